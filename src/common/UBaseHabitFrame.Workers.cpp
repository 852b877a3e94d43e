// The automatic search of a result page: while the person is on the search tab, every change of the
// conditions filters the main layer on the page's worker, and the result tab's caption shows the new
// count. The conditions are read here, on the user-interface thread, and handed over as text; the
// grid has let go of the layer before the worker is asked, and nothing on this thread touches the
// layer until the worker has reported.

#include "UBaseHabitFrame.h"
#include "USearchTabFrame.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UTable.h"
#include "grid/UDataLayerGrid.h"
#include "log/ULog.h"
#include "ui/UUserDialogs.h"
#include "utils/UFlagScope.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelXsl.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTabWidget>
#include <QThread>

bool TBaseHabitFrame::LayerBusy() const {
  return !InSearchReport && !AutoSearchThread->IsIdle();
}

QString TBaseHabitFrame::LayerLim() const {
  if (LayerBusy()) return AppliedLim;
  return DLW->GetActive() ? DLW->GetLimXML() : QString();
}

void TBaseHabitFrame::StartAutoSearch() {
  if (!DLW->GetActive() || PageControl->currentWidget() == tsGrid || !isVisible() || TabLeaving) return;
  if (!SearchTab) return;
  {
    const TFlagScope onWorker(SearchOnWorker);
    UpdateGridTabCaption(true, false);
  }
  SetStatisticsPending(true);
  SetGridActive(false, true);
  OnRetryGetData = [this] { StartAutoSearch(); };
  RequestAutoSearch(SearchTab->GetParams().Xml());
}

void TBaseHabitFrame::RequestAutoSearch(const QString& paramsXml) {
  StopStatistics();
  {
    const std::lock_guard lock(AutoSearchMutex);
    AutoSearchParamsXml = paramsXml;
  }
  if (AutoSearchThread->IsIdle() && !ActivateAfterSearch)
    AutoSearchThread->OnDone = [this](TBaseThread* worker) { AutoSearchThreadDone(worker); };
  // A request during a run folds into one more run with these conditions.
  AutoSearchThread->Resume();
}

namespace {
// Gives every empty condition of an order a value, so that its filter names every field it can use.
void FillEmptyConditions(TXmlNode node) {
  const TXmlNodeList children = node.ChildElements();
  for (const QString& name : node.AttrNames())
    if (name == QLatin1String("value") && node.Attr(name).isEmpty()) node.SetAttr(name, QStringLiteral("1"));
  if (children.empty() && node.Text().trimmed().isEmpty()) node.SetText(QStringLiteral("1"));
  for (const TXmlNode& child : children) FillEmptyConditions(child);
}
}  // namespace

void TBaseHabitFrame::PreloadSearchColumns() {
  if (IsOnlineDataLayer() || !SearchTab || !DLW->GetActive() || !DLW->Inside()) return;
  try {
    TXmlDocument order = TXmlDocument::Parse(SearchTab->GetParams().Xml(), QStringLiteral("params"));
    FillEmptyConditions(order.DocumentElement());
    const TXmlDocument lim = TransformWithHelperImpl(Params2LimProcessor, order.DocumentElement());
    QStringList fields;
    for (const TXmlNode& field : lim.AsNode().SelectNodes(QStringLiteral("//@field")))
      if (!fields.contains(field.Text())) fields << field.Text();
    const std::lock_guard lock(AutoSearchMutex);
    PreloadFields = fields;
  } catch (const std::exception& e) {
    // Without it the first search reads its columns itself.
    LogException(e, ClassName() + QStringLiteral(".PreloadSearchColumns"));
  }
}

void TBaseHabitFrame::LoadColumns(const QStringList& fields) {
  IDataLayerInside* inside = DLW->Inside();
  if (!inside) return;
  const TTablePtr table = inside->Table();
  if (!table) return;
  std::vector<int> indices;
  for (const QString& name : fields)
    if (const std::optional<int> index = table->FieldIndex(name);
        index && table->Fields()[std::size_t(*index)].Type != TFieldType::Bin)
      indices.push_back(*index);
  if (!indices.empty()) (void)table->Columns(indices);
}

void TBaseHabitFrame::AutoSearchThreadExecute(TBaseThread*) {
  StepLog(QStringLiteral("AutoSearchThreadExecute"), QStringLiteral("start"));
  VYM_ASSERT(Params2LimProcessor);
  QString xml;
  QStringList preload;
  {
    const std::lock_guard lock(AutoSearchMutex);
    xml = AutoSearchParamsXml;
    preload.swap(PreloadFields);
  }
  // The columns of every condition at once, before the first search needs them one by one.
  if (!preload.isEmpty()) LoadColumns(preload);
  const TXmlNode params = TXmlDocument::Parse(xml, QStringLiteral("params")).DocumentElement();
  StepLog(QStringLiteral("AutoSearchThreadExecute"), QStringLiteral("1"));
  ApplyParamsNode(params);
  {
    const std::lock_guard lock(AutoSearchMutex);
    AppliedParamsXml = xml;
  }
  StepLog(QStringLiteral("AutoSearchThreadExecute"), QStringLiteral("finish"));
}

void TBaseHabitFrame::ApplyParamsNode(const TXmlNode& params) {
  VYM_ASSERT(!params.IsNull());
  VYM_ASSERT(Params2LimProcessor);
  IDataLayer* layer = DLW->DataLayer();
  VYM_ASSERT(layer);
  layer->ClearAllMarks();
  if (const TXmlNode marked = params.SelectSingleNode(QStringLiteral("//marked")))
    layer->SetAllMarks(marked.Xml());
  StepLog(QStringLiteral("AutoSearchThreadExecute"), QStringLiteral("2"));
  const QString lim = TransformParams(params);
  StepLog(QStringLiteral("AutoSearchThreadExecute"), QStringLiteral("3"));
  if (lim != layer->GetLimXML()) {
    VYM_ASSERT(!Grid->GetContent());
    if (layer->GetShowOnlyMarked()) layer->SetShowOnlyMarked(false);
    SetLayerLim(lim, true);
    SortDirty = true;
  }
  const std::lock_guard lock(AutoSearchMutex);
  AppliedLim = lim;
}

void TBaseHabitFrame::AutoSearchThreadDone(TBaseThread*) {
  const TFlagScope report(InSearchReport);
  ++LayerGeneration;
  {
    const std::lock_guard lock(AutoSearchMutex);
    if (!AppliedParamsXml.isEmpty()) SetParamsFromXml(AppliedParamsXml);
  }
  // The worker may have switched off the show-only-marked state: the command follows the layer.
  if (ActionToggleShowOnlyMarked->isChecked() && !DLW->GetShowOnlyMarked()) {
    const QSignalBlocker block(ActionToggleShowOnlyMarked);
    ActionToggleShowOnlyMarked->setChecked(false);
  }
  UpdateGridTabCaption(false, false);
  if (RefreshPending) WMLiteRefresh();
}

void TBaseHabitFrame::AutoSearchThreadError(TBaseThread* worker) {
  const TFlagScope report(InSearchReport);
  ++LayerGeneration;
  const QString error = worker->ErrorText();
  const bool activate = std::exchange(ActivateAfterSearch, false);
  AutoSearchThread->OnDone = [this](TBaseThread* w) { AutoSearchThreadDone(w); };
  if (error.contains(QStringLiteral("getdata.fpsp")))
    ShowGetDataError(true, tsGrid);
  else
    ShowExceptionDialog(error);
  // What waited for the search runs however it ended.
  if (activate) ActivateTabGridReplyWrap(worker);
  if (RefreshPending) WMLiteRefresh();
}

void TBaseHabitFrame::OnDataLayerEvent(std::uint8_t event) {
  // A remote layer fetching on the worker reports from there: the page hears it on its own thread.
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(
        this,
        [page = QPointer<TBaseHabitFrame>(this), event] {
          if (page) page->TBasePageFrame::OnDataLayerEvent(event);
        },
        Qt::QueuedConnection);
    return;
  }
  TBasePageFrame::OnDataLayerEvent(event);
}
