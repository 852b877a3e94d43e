// The page's layers: the main one through DLW, the local-edit one for sale marks, the base filter,
// the grid binding, the refresh, the layer's fetch events and the error panels.
#include "UBasePageFrame.h"

#include "UBaseDataModule.h"

#include "VymFrameLib/VymMessages.h"

#include "VymSetupView/libVymSetupView_TLB_Prepared.h"
#include "datalayer/UDataLayerFactory.h"
#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "log/ULog.h"
#include "ui/UGuard.h"
#include "ui/UMessages.h"
#include "ui/USplashForm.h"
#include "ui/UWaitCursor.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelXml.h"
#include "xml/UXslt.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <utility>

namespace {}  // namespace

// The name comes from the meta-object of the object's actual class, so a derived page that has its
// own Q_OBJECT reports itself. Called from a base constructor it would still give the base's name.
// Error contexts and the default data module name are built from it.
QString TBasePageFrame::ClassName() const {
  return QString::fromLatin1(metaObject()->className());
}

// The main module is the item marked main-dm when that attribute reads as true. Otherwise the
// class name loses its first letter and gains a suffix: TBasePageFrame gives
// BasePageFrameDataModule.
QString TBasePageFrame::CreateDataModule() {
  QString name;
  if (NodeAsBoolean(XmlDef, QStringLiteral("data-module/item/@main-dm"), false))
    name = NodeAsStr(XmlDef, QStringLiteral("data-module/item[@main-dm]/@name"), QString());
  else
    name = ClassName().mid(1) + QStringLiteral("DataModule");
  OpenDataModules(this, NodeOrDie(XmlDef, QStringLiteral("data-module")), true);
  return DataModuleName(this, name);
}

QString TBasePageFrame::MainLayerName() const {
  return NodeAsStr(XmlDef, QStringLiteral("data/data-layer-name"), QStringLiteral("DLW"));
}

// Exceptions derived from std::exception stop here: both layers are closed and OpenDLError takes
// over. A caller therefore learns the outcome from DLW->GetActive(), not from an exception.
void TBasePageFrame::OpenDatabase(bool quiet) {
  if (!quiet) TSplashForm::LogStr(QString());
  TLogJob job(1, QStringLiteral("Открытие баз данных..."), 100);
  try {
    BeforeOpenDL();
    QString module;
    {
      // The flag is raised only while the module is being created, and its earlier value comes
      // back on both the normal and the throwing path, so a nested call does not clear it too
      // soon.
      const bool was = std::exchange(CreatingDataModule, true);
      try {
        module = CreateDataModule();
      } catch (...) {
        CreatingDataModule = was;
        throw;
      }
      CreatingDataModule = was;
    }
    // Closed first, so that a page whose definition has no dlwLocalEdit element is left with an
    // inactive layer; SetSaleMark then writes nothing.
    dlwLocalEdit->SetActive(false);
    if (const TXmlNode local = XmlDef.SelectSingleNode(QStringLiteral("data-module/item/dlwLocalEdit"))) {
      const QString localModule = DataModuleName(this, local.Parent().Attr(QStringLiteral("name")));
      dlwLocalEdit->SetInitXml(
          BasedOnDefinition(localModule + QStringLiteral(".dlwLocalEdit"), std::nullopt).Xml());
      dlwLocalEdit->SetActive(true);
    }
    QString mainName;
    if (IsOnlineDataLayer()) {
      mainName = module + u'.' + MainLayerName();
    } else {
      // Offline, DLW stands on a layer registered under the page key, which carries the base
      // filter. A key of "flats" gives "flats.DLWWithPathLim"; ApplyBaseFilter builds the same
      // name, so the two must change together.
      RegisterPathLimLayer(GetPageKey(false), module, MainLayerName());
      mainName = GetPageKey(false) + QStringLiteral(".DLWWithPathLim");
      if (const std::optional<TComPtr<IDataLayer>> restricted = DataLayerFactory().Find(mainName))
        (*restricted)->SetLimXmlEx(BaseLimXml, lfQuiet);  // keeps the last base filter across reopening
    }
    const std::optional<TComPtr<IDataLayer>> main = DataLayerFactory().Find(mainName);
    VYM_ASSERT(main.has_value());
    auto inside = main->As<IDataLayerInside>();
    VYM_ASSERT(inside);
    DLW->SetInitXml(BasedOnDefinition(mainName, inside->LimAndSortInBased()).Xml());
    DLW->SetActive(true);
    // Online there is no path-limited layer beneath, so the last base filter is put on DLW itself,
    // once it is active.
    if (IsOnlineDataLayer()) DLW->SetLimXML(BaseLimXml);
    // Zero stands for a layer without this field.
    SpecTariffFieldId = DLW->GetFieldIdByName(QStringLiteral("is_spec_tariff")).value_or(0);
    if (DLW->GetActive()) job.Finish(lmtSuccess, QStringLiteral("База данных открыта"));
  } catch (const std::exception& e) {
    TSplashForm::Clear();
    DLW->SetActive(false);
    dlwLocalEdit->SetActive(false);
    job.Finish(lmtError, QStringLiteral("Не удалось открыть базу данных, ошибка: %1").arg(ExceptionText(e)));
    OpenDLError(e);
  }
  UpdateMemoEnabled();
  // This runs outside the try above: a failure in AfterOpenDL reaches the caller with the context
  // added, and the layer stays open.
  if (DLW->GetActive())
    WithErrorContext(ClassName() + QStringLiteral(".AfterOpenDL"), [&] { AfterOpenDL(); });
}

// Called after each successful opening, so a reopened layer also reports its fetch events to
// OnDataLayerEvent.
void TBasePageFrame::AfterOpenDL() {
  SetDatalayerEventReceiver(this);
}

// Empty parameters keep the earlier ones. With the layer closed the filter is only marked as
// pending, and EnsureDatabaseOpen applies it after opening.
void TBasePageFrame::ApplySearchParams(const QString&, const QString&, const QString& pathParamsXml) {
  if (pathParamsXml.isEmpty()) return;
  BaseParamsXml = pathParamsXml;
  if (DLW->GetActive())
    ApplyBaseFilter();
  else
    BaseFilterPending = true;
}

// The stored parameters are turned into a limit by XSLT and compared with the limit in force. The
// layer must be active and the parameters non-empty. An offline page whose path-limited layer is
// not registered is left alone.
void TBasePageFrame::ApplyBaseFilter() {
  VYM_ASSERT(DLW->GetActive());
  VYM_ASSERT(!BaseParamsXml.isEmpty());
  TWaitCursor wait;
  const QString restrictedName = GetPageKey(false) + QStringLiteral(".DLWWithPathLim");
  const bool restricted = DataLayerFactory().IsRegistered(restrictedName);
  if (!restricted && !IsOnlineDataLayer()) return;
  TLogJob job(2, QStringLiteral("Установка базового фильтра ..."), 100);
  const TXslProcessorPtr processor = GetParams2LimProcessor();
  VYM_ASSERT(processor);
  const QString lim = processor->Transform(TXmlDocument::Parse(BaseParamsXml).DocumentElement()).Xml();
  if (restricted) {
    const TComPtr<IDataLayer> layer = FindDataLayer(restrictedName);
    // The comparison ignores letter case; an equal limit spares the refresh.
    if (lim.compare(layer->GetLimXML(), Qt::CaseInsensitive) != 0) {
      BaseLimXml = lim;
      // The limit is set on the lower layer before DLW is refreshed, since DLW is defined on top
      // of it. BaseLimXml remembers it for the next OpenDatabase.
      layer->SetLimXmlEx(lim, lfNotify);
      BaseFilterPending = false;
      DLW->Refresh();
    }
  } else if (lim.compare(DLW->GetLimXML(), Qt::CaseInsensitive) != 0) {
    BaseLimXml = lim;
    DLW->SetLimXML(lim);
    BaseFilterPending = false;
  }
  job.Finish(lmtSuccess, QStringLiteral("Базовый фильтр установлен"));
}

bool TBasePageFrame::Refresh() {
  return WMLiteRefresh();
}

// The refresh is a full close and reopen. It returns true for a closed layer too, and also when
// reopening fails inside OpenDatabase, so the result does not say that data are available.
bool TBasePageFrame::WMLiteRefresh() {
  if (!DLW->GetActive()) return true;
  WithErrorContext(ClassName() + QStringLiteral(".WMLiteRefresh, DLW.Active := False"),
                   [&] { DLW->SetActive(false); });
  WithErrorContext(ClassName() + QStringLiteral(".WMLiteRefresh, OpenDatabase"), [&] {
    OpenDatabase(true);
    // A sort order that survived the reopening is kept; the default fills only an empty one.
    if (DLW->GetActive() && DLW->GetSortXML().isEmpty()) SetDefaultSortXml();
  });
  return true;
}

void TBasePageFrame::SetDatalayerEventReceiver(IDataLayerEventReceiver* receiver) {
  WithErrorContext(ClassName() + QStringLiteral(".SetDatalayerEventReceiver"), [&] {
    if (!DLW || !DLW->DataLayer()) return;
    // A layer that does not offer the event interface is passed over silently.
    if (auto source = ComQuery<IDataLayerEventSource>(DLW->DataLayer())) source->SetEventReceiver(receiver);
  });
}

void TBasePageFrame::CancelFetch() {
  if (!DLW || !DLW->DataLayer()) return;
  if (auto source = ComQuery<IDataLayerEventSource>(DLW->DataLayer())) source->SetFetching(false);
}

// Fetches may nest, and FetchDepth counts them. For Begin, Begin, End, End the depth goes 1, 2, 1,
// 0: the page is disabled at the first event and enabled at the last, and the inner pair changes
// nothing on screen.
void TBasePageFrame::OnDataLayerEvent(std::uint8_t event) {
  switch (event) {
    case dleBegin:
      if (FetchDepth == 0) SetBusy(true);
      ++FetchDepth;
      [[fallthrough]];
    case dleContinue:
      if (FetchDepth <= 1) {
        if (TargetSheet != tsSearch) {
          PanelFetchError->hide();
          ShowGridInfo(true, false, QStringLiteral("Получение данных..."));
          // Lets the notice be painted in the middle of the fetch. Between Begin and End the page
          // is disabled, so clicks handled here do not reach its controls.
          QCoreApplication::processEvents();
        } else if (TSplashForm::IsActive()) {
          TSplashForm::LogStr(QStringLiteral("Получение данных..."));
        }
      }
      return;
    case dleEnd:
      --FetchDepth;
      if (FetchDepth == 0) SetBusy(false);
      [[fallthrough]];
    case dleSettled:
      // An inner end, or a settled event during an outer fetch, must not take the notice down.
      if (FetchDepth > 0) return;
      if (GridHasContent()) GridWidget()->update();
      TSplashForm::Clear();
      ShowGridInfo(false, false, QString());
      return;
    case dleError:
      TSplashForm::Clear();
      // PanelFetchError is a child of PanelGridInfo and can be seen only while that panel is
      // shown, hence both calls.
      ShowGridInfo(true, false, QString());
      PanelFetchError->show();
      return;
    default:
      VYM_ASSERT(false);
  }
}

void TBasePageFrame::SetBusy(bool busy) {
  setEnabled(!busy);
}

void TBasePageFrame::ShowGridInfo(bool visible, bool red, const QString& text) {
  if (!visible) {
    PanelGridInfo->hide();
    return;
  }
  PanelGridInfo->setToolTip(text);
  PanelGridInfoCaption()->setText(text);
  PanelGridInfoCaption()->setStyleSheet(red ? QStringLiteral("color: maroon;") : QString());
  PanelGridInfo->show();
  PanelGridInfo->raise();
  // The panel floats outside the layouts, so it is placed explicitly and then painted at once; a
  // fetch may hold up the event loop.
  RelayoutNow();
  PanelGridInfo->repaint();
}

void TBasePageFrame::ShowGetDataError(bool visible, QWidget* sheet) {
  TSplashForm::Clear();
  // Without a given sheet the target sheet is used, and failing that the current tab.
  if (!sheet) sheet = TargetSheet ? TargetSheet : PageControl->currentWidget();
  if (sheet == tsSearch)
    SetSearchAreaVisible(!visible);
  else
    PanelTabGrid->setVisible(!visible);
  if (!visible) PanelFetchError->hide();
  // SetGridActive consumes this flag at the next activation and makes the grid take the layer
  // again.
  if (visible && sheet == tsGrid) GridReadFailed = true;
  // Moving a widget to another parent hides it, so visibility is set only afterwards.
  PanelGetDataError->setParent(sheet);
  PanelGetDataError->setVisible(visible);
  if (visible) PanelGetDataError->raise();
  RelayoutNow();
  UpdateGridTabCaption(false, visible && sheet == tsGrid);
}

bool TBasePageFrame::IsGetDataError(const std::exception& e) {
  return ExceptionText(e).contains(QStringLiteral("getdata.fpsp"));
}

// Call this only from a catch handler: the bare throw rethrows the exception in hand and would
// terminate the program without one. The outer handler takes errors of other kinds, and also those
// raised while the panel is being shown.
void TBasePageFrame::ShowPageFailure() noexcept {
  try {
    try {
      throw;
    } catch (const std::exception& e) {
      if (!IsGetDataError(e)) throw;
      LogMsg(lmtError, ExceptionText(e));
      // The retry repeats what the page last asked of the server.
      ShowGetDataError(true, nullptr);
    }
  } catch (...) {
    ShowCurrentException();
  }
}

void TBasePageFrame::RetryGetData() {
  CancelFetch();
  PanelGetDataError->hide();
  // Gives the panel a chance to disappear before the repeated request, which may block.
  QCoreApplication::processEvents();
  if (OnRetryGetData) {
    TSplashForm::LogStr(QString());
    OnRetryGetData();
  }
}

void TBasePageFrame::RetryFetch() {
  CancelFetch();
  PanelFetchError->hide();
  PanelGridInfo->hide();
  GridWidget()->update();
}

void TBasePageFrame::ShowErrorAction(bool visible, const QString& text) {
  if (visible) ErrorActionLabel->setText(text);
  ButtonReplyAction->setVisible(FailedAction != nullptr);
  PanelErrorAction->setVisible(visible);
}

void TBasePageFrame::RetryAction() {
  CancelFetch();
  PanelErrorAction->hide();
  QCoreApplication::processEvents();
  if (OnRetryAction) OnRetryAction();
}

void TBasePageFrame::EnsureDatabaseOpen() {
  if (DLW->GetActive()) return;
  OpenDatabase(false);
  // The pending filter comes after opening, because ApplyBaseFilter asserts an active layer.
  if (DLW->GetActive() && BaseFilterPending && !BaseParamsXml.isEmpty()) ApplyBaseFilter();
  ReadSetup(false);
}

void TBasePageFrame::SetGridActive(bool active, bool setSort) {
  // An open layer without a view counts as inactive, so the code below still runs and selects a
  // view. The failure flag is read and cleared only when activating; a call with false leaves it
  // for later.
  bool isActive = Grid->GetContent() && Grid->GetContent()->GetActive() && !Grid->GetViewXML().isEmpty();
  // After a failure of the data server the grid takes the layer afresh, so that what it shows is
  // asked for again rather than left as it was.
  if (active && std::exchange(GridReadFailed, false) && isActive) {
    Grid->SetContent(nullptr);
    isActive = false;
  }
  if (isActive == active) return;
  if (!active) {
    // The memo belongs to a record of the layer the grid lets go of: it is written while it can be.
    FlushUserMemo();
    StepLog(QStringLiteral("SetGridActive"), QStringLiteral("Grid.Content := nil"));
    Grid->SetContent(nullptr);
    return;
  }
  EnsureDatabaseOpen();
  Grid->SetContent(DLW);
  StepLog(QStringLiteral("SetGridActive"), QStringLiteral("Grid.Content := DLW"));
  if (Grid->GetViewXML().isEmpty()) {
    ViewIndex = -1;
    SelectView(CurrentViewIndex(ViewsNode), false);
    SendMessage(Grid, WM_GRIDVIEWCHANGED);
  }
  if (setSort && DLW->GetActive() && DLW->GetSortXML().isEmpty()) SetDefaultSortXml();
}
