#include "UMskNovaApartFrame.h"

#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "ui/USpeedButton.h"
#include "ui/UXMLDepot.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelXml.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

VYM_COCLASS(TMskNovaApartFrameClass, "MskNovaApartFameClass", TMskNovaApartFrame)

TMskNovaApartFrame::TMskNovaApartFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  // The complex's address and map are the host's; the button no longer follows the map command.
  disconnect(ActionShowMap, nullptr, ShowMapButton, nullptr);
  ShowMapButton->hide();
  ShowMapRxSpeedButton->hide();
  eAddr->hide();
  CurrencyRateEdit->hide();
  ViewMainMenuItem->setTitle(QStringLiteral("Вид (квартиры)"));
  DLWByBld = new TDataLayerWrap(this, QStringLiteral("DLWByBld"));
  // The detail controls go with the result panel into the host's window: the binder looks there.
  delete DetailDepot;
  DetailDepot = new TXMLDepot(PanelTabGrid);
  DetailDepot->setObjectName(QStringLiteral("DetailDepot"));
  ActionFilter->OnExecute = [this] { ActionFilterExecute(); };
  Action1->OnExecute = [this] { ActionFilterExecute(); };
  ActionShowMap->OnExecute = [] {};
  // After the base's own handler of the same signal.
  connect(Grid, &TDataLayerGrid::RecordChanged, this, [this] {
    if (OnApartRecordChanged) OnApartRecordChanged();
  });
}

TBaseHabitFrame* TMskNovaApartFrame::FindHostFrame() const {
  for (QWidget* w = PanelTabGrid->parentWidget(); w; w = w->parentWidget())
    if (auto* frame = qobject_cast<TBasePageFrame*>(w)) return qobject_cast<TBaseHabitFrame*>(frame);
  return nullptr;
}

void TMskNovaApartFrame::ActionFilterExecute() {
  if (TBaseHabitFrame* host = FindHostFrame()) host->ActionFilterExecute();
}

bool TMskNovaApartFrame::IsActivated() {
  const TBaseHabitFrame* host = FindHostFrame();
  return host && host->isVisible();
}

QString TMskNovaApartFrame::GetPageKey(bool isIWant) {
  return TBaseHabitFrame::GetPageKey(isIWant) + QStringLiteral("_apart");
}

void TMskNovaApartFrame::SetBusy(bool busy) {
  TBaseHabitFrame::SetBusy(busy);
  if (TBaseHabitFrame* host = FindHostFrame()) host->setEnabled(!busy);
}

void TMskNovaApartFrame::AfterOpenDL() {
  TBaseHabitFrame::AfterOpenDL();
  // Over this page's own layer as the registry names it; filter and sort where its records live,
  // and its marks are no part of the filter.
  TXmlDocument def = TXmlDocument::WithRoot(QStringLiteral("data-layer"));
  TXmlNode root = def.DocumentElement();
  root.SetAttr(QStringLiteral("class"), QStringLiteral("DL.DataLayer"));
  root.SetAttr(QStringLiteral("based-on"), objectName() + QStringLiteral(".DLW"));
  root.SetAttr(QStringLiteral("lim-and-sort-in-based-dl"), QStringLiteral("1"));
  root.SetAttr(QStringLiteral("lim-with-marked"), QStringLiteral("0"));
  DLWByBld->SetInitNode(root);
}

bool TMskNovaApartFrame::TakeSearchTabParams(TXmlNode& params) {
  TBaseHabitFrame* host = FindHostFrame();
  if (!host || !host->SearchTabFrame()) return false;
  const QString before = ParamsXmlText(params);
  params = host->SearchTabFrame()->GetParams();
  return ParamsXmlText(params) != before;
}

bool TMskNovaApartFrame::HasStatisticsData() {
  if (Grid->GetContent() == DLW) return TBaseHabitFrame::HasStatisticsData();
  return Grid->GetContent() == DLWByBld && DLWByBld->GetActive() && DLWByBld->RecordCount() > 0;
}

bool TMskNovaApartFrame::GetDBInfo(TXmlDocument& node) {
  node = TXmlDocument();
  TDataLayerWrap* shown = Grid->GetContent() ? Grid->GetContent() : DLW;
  IDataLayerInside* inside = shown->Inside();
  VYM_ASSERT(inside);
  const std::optional<TXmlDocument> statistic = inside->Statistic();
  if (!statistic) return false;
  node = *statistic;
  return true;
}

QString TMskNovaApartFrame::GetParamsKeyPrefix() {
  QWidget* holder = PanelTabGrid->parentWidget();
  VYM_ASSERT(holder);
  return holder->objectName();
}

void TMskNovaApartFrame::ApplyParamsNode(const TXmlNode& params) {
  // On the host's worker. The order is this page's own copy: the complexes' marks in it are not the
  // apartments'.
  TXmlDocument own = TXmlDocument::Parse(params.Xml(), QStringLiteral("params"));
  TXmlNode copy = own.DocumentElement();
  for (const TXmlNode& marked : copy.ChildElements(QStringLiteral("marked"))) copy.RemoveChild(marked);
  TBaseHabitFrame::ApplyParamsNode(copy);
  const std::lock_guard lock(WorkerParamsMutex);
  WorkerParamsXml = copy.Xml();
}

void TMskNovaApartFrame::ActivateTabGridImpl(QObject* sender) {
  TBaseHabitFrame* host = FindHostFrame();
  QString applied;
  {
    const std::lock_guard lock(WorkerParamsMutex);
    applied.swap(WorkerParamsXml);
  }
  if (host && sender == host->AutoSearchWorker() && !applied.isEmpty()) {
    // What the worker applied is the order now: the filter stays, and no older order comes back.
    Params = TXmlDocument::Parse(applied, QStringLiteral("params")).DocumentElement();
    TBaseHabitFrame::ActivateTabGridImpl(AutoSearchWorker());
    return;
  }
  TBaseHabitFrame::ActivateTabGridImpl(sender);
}
