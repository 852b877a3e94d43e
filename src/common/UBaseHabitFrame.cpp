/*
 * Runs a page that pairs a search form with a grid of results. The order, held in Params as XML,
 * is turned by a stylesheet into a filter text, and SetFilterLim hands that text to the data layer
 * behind the grid. Leaving the search tab takes the conditions from the form, applies them and
 * shows the grid; an order from the host enters through ApplySearchParams. A worker may filter the
 * same layer, so the page tests LayerBusy() before touching it and otherwise puts the work off
 * until the search ends. ApplySearchParams must have prepared the defaults before an order can be
 * compared with the whole base.
 */
#include "UBaseHabitFrame.h"

#include "UBaseDataModule.h"
#include "USearchTabFrame.h"

#include "VymFrameLib/VymMessages.h"

#include "com/UDomObject.h"
#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "datalayer/UNumberFormat.h"
#include "grid/UDataLayerGrid.h"
#include "log/ULog.h"
#include "ui/UGuard.h"
#include "ui/USplashForm.h"
#include "ui/UWaitCursor.h"
#include "utils/UFileUtils.h"
#include "utils/UFlagScope.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelXml.h"
#include "vantrel/UVantrelXsl.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace {

// Both attributes hold file aliases, resolved through FileSpecByAlias before loading. The first is
// required by AfterFormCreate, the second is optional.
const QString kParamsXslAttr = QStringLiteral("//search-frame/@Params2LimXSL");
const QString kCaptionXslAttr = QStringLiteral("//search-frame/@Params2CaptionXSL");

// Returns the pointer with its own type, so a widget can be created, named and stored in one
// expression.
template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QString ZebDateText(std::int32_t time) {
  return QLocale().toString(ZEBTimeToDateTime(time).date(), QLocale::ShortFormat);
}

}  // namespace

// A null node gives a null string, so an order that does not exist yet can still be compared as
// text in TakeSearchTabParams.
QString ParamsXmlText(const TXmlNode& node) {
  return node.IsNull() ? QString() : node.Xml();
}

// The form is built before the workers exist. AutoSearchThread gets no OnDone here;
// PageControlChanging installs one when the grid has to wait for a running search.
TBaseHabitFrame::TBaseHabitFrame(QWidget* owner) : TBasePageFrame(owner) {
  BuildHabitForm();
  AutoSearchThread = new TBaseThread(this);
  AutoSearchThread->OnExecute = [this](TBaseThread* t) { AutoSearchThreadExecute(t); };
  AutoSearchThread->OnError = [this](TBaseThread* t) { AutoSearchThreadError(t); };
  StatisticsThread = new TBaseThread(this);
  StatisticsThread->OnExecute = [this](TBaseThread* t) { StatisticsThreadExecute(t); };
  StatisticsThread->OnDone = [this](TBaseThread* t) { StatisticsThreadDone(t); };
}

TBaseHabitFrame::~TBaseHabitFrame() {
  // The workers end before anything they touch goes: no callback runs from here on.
  StopWorkers();
  // The memo is flushed after the workers have been stopped, so the write does not compete with
  // them for the data.
  FlushUserMemoOnDestroy();
}

void TBaseHabitFrame::StopWorkers() {
  // The flag goes up before either Stop call, so a statistics pass can already see it when its
  // thread is told to end.
  StatisticsCancel = true;
  AutoSearchThread->Stop();
  StatisticsThread->Stop();
}

void TBaseHabitFrame::FinalizePage() {
  StopWorkers();
  TBasePageFrame::FinalizePage();
}

void TBaseHabitFrame::BuildHabitForm() {
  PageControl->setTabText(PageControl->indexOf(tsGrid), QStringLiteral("Вся база"));

  LabelFilterNotImplemented = Named(new QLabel(tsSearch), "LabelFilterNotImplemented");
  LabelFilterNotImplemented->setAlignment(Qt::AlignCenter);
  LabelFilterNotImplemented->hide();

  ActionFilter = ActionList->Add(QStringLiteral("ActionFilter"), QStringLiteral("Задать условия"));
  ActionFilter->SetHint(QStringLiteral("Заказ"));
  ActionFilter->SetShortCut(QStringLiteral("Ctrl+F"));
  ActionFilter->OnExecute = [this] { ActionFilterExecute(); };
  // A second key for the same handler: an action here carries one shortcut, so F7 needs an action
  // of its own beside Ctrl+F.
  Action1 = ActionList->Add(QStringLiteral("Action1"));
  Action1->SetShortCut(QStringLiteral("F7"));
  Action1->OnExecute = [this] { ActionFilterExecute(); };
  ActionComplain = ActionList->Add(QStringLiteral("ActionComplain"), QStringLiteral("Пожаловаться"));
  ActionComplain->SetHint(
      QStringLiteral("Отправить в TolVAR сообщение о неточностях, \r\nошибках в объявлении"));
  ActionComplain->SetShortCut(QStringLiteral("F4"));
  ActionComplain->OnExecute = [this] { ActionComplainExecute(); };
  addActions({ActionFilter, Action1, ActionComplain});

  // The command panel gets a second row for the averages and the currency line, which do not fit
  // beside the list commands on a usual screen.
  auto* commands = qobject_cast<QBoxLayout*>(CommandPanel->layout());
  VYM_ASSERT(commands);
  // A trailing spacer would end up between the moved commands and btnQuery. takeAt gives up
  // ownership, hence the delete; a new stretch is added after the button.
  if (commands->count() > 0 && commands->itemAt(commands->count() - 1)->spacerItem())
    delete commands->takeAt(commands->count() - 1);
  CommandRow = new QHBoxLayout;
  CommandRow->setSpacing(commands->spacing());
  while (commands->count() > 0) CommandRow->addItem(commands->takeAt(0));
  // The margins are read while the old layout still exists. It must be deleted before the
  // QVBoxLayout is created, because Qt does not install a second layout on a widget that has one.
  // Its items already sit in CommandRow, so no command is lost with it.
  const QMargins margins = commands->contentsMargins();
  delete commands;
  auto* rows = new QVBoxLayout(CommandPanel);
  rows->setContentsMargins(margins);
  rows->setSpacing(2);
  rows->addLayout(CommandRow);
  auto* statsRow = new QHBoxLayout;
  statsRow->setSpacing(CommandRow->spacing());
  rows->addLayout(statsRow);
  // The height is fixed, so the second row needs its own 34 pixels: a panel 40 high becomes 74.
  CommandPanel->setFixedHeight(CommandPanel->height() + 34);

  // The button keeps its own caption; the action's hint names the current order.
  btnQuery = Named(new QPushButton(QStringLiteral("Заказ"), CommandPanel), "btnQuery");
  connect(btnQuery, &QPushButton::clicked, ActionFilter, [this] { ActionFilter->Execute(); });
  // The button is not bound to the action as a whole, so its enabled state and tooltip have to be
  // copied at every change. SetFilterLim changes the hint, and the tooltip follows from here.
  connect(ActionFilter, &QAction::changed, btnQuery, [this] {
    btnQuery->setEnabled(ActionFilter->isEnabled());
    btnQuery->setToolTip(ActionFilter->Hint());
  });
  CommandRow->addWidget(btnQuery);
  CommandRow->addStretch(1);

  AvgPrcPanel = Named(new QFrame(CommandPanel), "AvgPrcPanel");
  auto* avg = new QGridLayout(AvgPrcPanel);
  avg->setContentsMargins(0, 0, 0, 0);
  avg->setHorizontalSpacing(4);
  avg->setVerticalSpacing(0);
  PrcLabel = Named(new QLabel(QStringLiteral("?"), AvgPrcPanel), "PrcLabel");
  PrcCaptionLabel = Named(new QLabel(QStringLiteral("- цена (средняя)"), AvgPrcPanel), "PrcCaptionLabel");
  PrcSqLabel = Named(new QLabel(QStringLiteral("?"), AvgPrcPanel), "PrcSqLabel");
  PrcSqCaptionLabel =
      Named(new QLabel(QStringLiteral("- кв.м. (средняя)"), AvgPrcPanel), "PrcSqCaptionLabel");
  for (QLabel* value : {PrcLabel, PrcSqLabel}) {
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setStyleSheet(QStringLiteral("font-weight: bold;"));
  }
  avg->addWidget(PrcLabel, 0, 0);
  avg->addWidget(PrcCaptionLabel, 0, 1);
  avg->addWidget(PrcSqLabel, 1, 0);
  avg->addWidget(PrcSqCaptionLabel, 1, 1);
  statsRow->addWidget(AvgPrcPanel);

  CurrencyRatePanel = Named(new QFrame(CommandPanel), "CurrencyRatePanel");
  CurrencyRateEdit = Named(new QLineEdit(CurrencyRatePanel), "CurrencyRateEdit");
  CurrencyRateEdit->setReadOnly(true);
  CurrencyRateEdit->setToolTip(QStringLiteral("Текущий курс"));
  CurrencyRateEdit->setFixedWidth(170);
  CurrencyRateEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  // CopyTarget is set before the menu opens, so the menu's command knows which edit it was called
  // for.
  connect(CurrencyRateEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    CopyTarget = CurrencyRateEdit;
    pmCopyToClipboard->popup(CurrencyRateEdit->mapToGlobal(pos));
  });
  CurrencyRateEdit->installEventFilter(this);
  ButtonComplain =
      Named(new QPushButton(QStringLiteral("Пожаловаться"), CurrencyRatePanel), "ButtonComplain");
  LinkButtonToAction(ButtonComplain, ActionComplain);
  statsRow->addWidget(CurrencyRatePanel, 1);
  // This panel has no layout. Its edit and button are placed by CurrencyRatePanelResize, which
  // runs only because the resize event is watched here.
  CurrencyRatePanel->installEventFilter(this);

  N6 = pmGrid->addAction(ActionComplain->text());
  N6->setObjectName(QStringLiteral("N6"));
  connect(N6, &QAction::triggered, ActionComplain, &QAction::trigger);
  connect(ActionComplain, &QAction::changed, N6, [this] { N6->setEnabled(ActionComplain->isEnabled()); });
  // The order item of the grid menu may be absent, so its wiring is conditional.
  if (OrderMenuItem) {
    connect(OrderMenuItem, &QAction::triggered, ActionFilter, &QAction::trigger);
    connect(ActionFilter, &QAction::changed, OrderMenuItem,
            [this] { OrderMenuItem->setEnabled(ActionFilter->isEnabled()); });
  }

  tsSearch->installEventFilter(this);
  // The handler already installed is kept and runs first. ActionListUpdate comes last so that its
  // hiding of the map action has the final word.
  const auto previous = ActionList->OnUpdate;
  ActionList->OnUpdate = [this, previous] {
    if (previous) previous();
    ActionListUpdate();
  };
}

// Resize events are acted on and still passed to the base class. A key press in the currency edit
// is swallowed only when cbPhonesKeyDown reports it as handled.
bool TBaseHabitFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    if (watched == tsSearch) GuardedCall([this] { tsSearchResize(); });
    if (watched == CurrencyRatePanel) CurrencyRatePanelResize();
  }
  if (watched == CurrencyRateEdit && event->type() == QEvent::KeyPress) {
    bool handled = false;
    GuardedCall([&] { handled = cbPhonesKeyDown(CurrencyRateEdit, static_cast<QKeyEvent*>(event)); });
    if (handled) return true;
  }
  return TBasePageFrame::eventFilter(watched, event);
}

void TBaseHabitFrame::CurrencyRatePanelResize() {
  // The edit keeps to the left and the button to the right, both centred vertically: a panel 34
  // high with an edit 22 high puts the edit at y = 6.
  CurrencyRateEdit->move(4, (CurrencyRatePanel->height() - CurrencyRateEdit->height()) / 2);
  ButtonComplain->adjustSize();
  ButtonComplain->move(CurrencyRatePanel->width() - ButtonComplain->width() - 5,
                       (CurrencyRatePanel->height() - ButtonComplain->height()) / 2);
}

void TBaseHabitFrame::ActionListUpdate() {
  // The order of the tests matters: the grid's content is asked for only once GridHasContent()
  // holds. IsActivated() is false while a filter is being set, so the command is disabled for that
  // time.
  ActionComplain->setEnabled(IsActivated() && GridHasContent() && Grid->GetContent()->RecordCount() > 0);
  // Repeated at every update, since the handler run before this one may have shown or enabled the
  // action again.
  if (MapActionDisabled) {
    ActionShowMap->setVisible(false);
    ActionShowMap->setEnabled(false);
  }
}

void TBaseHabitFrame::WndProc(TMessage& message) {
  if (message.Msg == WM_ADDRECORD) return;  // adverts are not added on a result page
  TBasePageFrame::WndProc(message);
}

bool TBaseHabitFrame::IsActivated() {
  // FilterBusy is raised by SetFilterLim for as long as it works, and the page does not count as
  // activated until it drops.
  return TBasePageFrame::IsActivated() && !FilterBusy;
}

// ---- the definition's search frame and stylesheets

void TBaseHabitFrame::AfterFormCreate() {
  TBasePageFrame::AfterFormCreate();
  // A definition without a search frame is an error here, even for a page that never opens its
  // search tab.
  const TXmlNode frameNode = NodeOrDie(XmlDef, QStringLiteral("//search-frame"));
  SearchFrameClass = VantrelFactory()->CreateObjectFromXMLNode(frameNode).As<IVCLClass>();
  VYM_ASSERT(SearchFrameClass);

  const QString file = FileSpecByAlias(NodeAsStrOrDie(XmlDef, kParamsXslAttr));
  TXmlDocument params2Lim = TXmlDocument::Load(file);
  // Mountable nodes are expanded before the stylesheet is compiled, so the processor receives the
  // finished text together with the file it came from.
  const TXmlNode expanded = ExpandMountableNodes(params2Lim.DocumentElement());
  Params2LimProcessor = CreateXSLProcessorFromXMLStr(expanded.Xml(), file);
  {
    // The remembered filter belongs to the previous stylesheet. clear() makes the key a null
    // string, which TransformParams reads as "nothing remembered".
    const std::lock_guard lock(LastLimMutex);
    LastLimParamsXml.clear();
    LastLim.clear();
  }

  // Without this attribute Params2CaptionProcessor stays unset, and GetSearchParams then leaves
  // the caption empty unless the whole base is shown.
  if (XPathExists(XmlDef, kCaptionXslAttr)) {
    const QString captionFile = FileSpecByAlias(NodeAsStr(XmlDef, kCaptionXslAttr));
    Params2CaptionProcessor =
        CreateXSLProcessorFromXMLStr(TXmlDocument::Load(captionFile).DocumentElement().Xml(), captionFile);
  }
}

// Remembers the last order and its filter, so asking twice for the same XML runs the stylesheet
// once. The lock is not held during the transformation: two threads may both compute, but each
// returns its own result, and the later one is remembered. Key and value are written under one
// lock and so always belong together.
QString TBaseHabitFrame::TransformParams(const TXmlNode& params) const {
  VYM_ASSERT(Params2LimProcessor);
  const QString xml = params.Xml();
  {
    const std::lock_guard lock(LastLimMutex);
    if (!LastLimParamsXml.isNull() && xml == LastLimParamsXml) return LastLim;
  }
  const QString lim = TransformWithHelperImpl(Params2LimProcessor, params).Xml();
  const std::lock_guard lock(LastLimMutex);
  LastLimParamsXml = xml;
  LastLim = lim;
  return lim;
}

void TBaseHabitFrame::AfterOpenDL() {
  TBasePageFrame::AfterOpenDL();
  InitFieldIds();
  ShowCurrencyRates();
}

void TBaseHabitFrame::InitFieldIds() {
  // Looked up once the layer is open. Zero stands for a field the layer does not have, and
  // IsGraySaleMark skips such a field.
  ActFieldId = DLW->GetFieldIdByName(GetActFieldName()).value_or(0);
  SaleMarkFieldId = DLW->GetFieldIdByName(QStringLiteral("sale_mark")).value_or(0);
}

QString TBaseHabitFrame::GetParamsKeyPrefix() {
  // The key is the host's object name, so the page needs a parent: under a host named "tab3" the
  // order is registered as "tab3last.zk5".
  VYM_ASSERT(parentWidget());
  return parentWidget()->objectName();
}

TXmlNode TBaseHabitFrame::GetPageDefaultParams() {
  return GetDefSearchParams(GetPageKey(false));
}

// ---- the order

void TBaseHabitFrame::SetParamsFromXml(const QString& xml) {
  Params = CreateNode(xml, QStringLiteral("params"));
}

void TBaseHabitFrame::InitSearchParams() {
  // A copy: what the page writes into its order never reaches the registered default.
  SetParamsFromXml(ParamsXmlText(GetPageDefaultParams()));
  // No result has been shown for the new order, so GetResultSearchParams returns false until the
  // grid is next activated.
  ResultParamsXml.clear();
  const QString alias = NodeAsStrOrDie(XmlDef, kParamsXslAttr);
  SetNodeValue(Params, QStringLiteral("xsl-file-name"), alias);
  SetNodeValue(Params, QStringLiteral("check-url"), PageDesc ? PageDesc->Url : QString());
  // The filter that an order without conditions produces. A stylesheet may give non-empty text
  // even then, so IsWholeBaseLim needs this sample to compare with.
  EmptyParamsLim = TransformParams(TXmlDocument::WithRoot(QStringLiteral("params")).DocumentElement());
  UpdateSearchParamsMinUpdt();
  SetDefSearchParams(Params, GetPageKey(false));
  // Parsed anew after being registered, so the page goes on with a tree apart from the node it
  // handed over as the default.
  SetParamsFromXml(Params.Xml());
  WholeBaseLim = TransformParams(GetAllBaseSearchParams(GetPageKey(false)));
}

void TBaseHabitFrame::ApplySearchParams(const QString& searchParamsXml, const QString& caption,
                                        const QString& pathParamsXml) {
  // Kept first, so that RetryApplySearchParams can repeat the call if a later step throws. On a
  // retry the arguments refer to these same members, and assigning a QString to itself is
  // harmless.
  LastSearchParamsXml = searchParamsXml;
  LastCaption = caption;
  LastPathParamsXml = pathParamsXml;
  StepLog(QStringLiteral("ApplySearchParams"), QStringLiteral("start, ASearchParamsXml=") + searchParamsXml);
  StopStatistics();
  TBasePageFrame::ApplySearchParams(searchParamsXml, caption, pathParamsXml);
  StepLog(QStringLiteral("ApplySearchParams"), QStringLiteral("1"));
  // The flag is set at the end of this block. If opening the database or reading the dates throws,
  // it stays false, and the retry prepares everything again from the start.
  if (!ParamsPrepared) {
    // The update window and the automatic search need the layer from the start.
    EnsureDatabaseOpen();
    InitSearchParams();
    const QString key = GetPageKey(false);
    // The registered default order itself: the path parameters become part of it.
    TXmlNode defaults = GetPageDefaultParams();
    if (!pathParamsXml.isEmpty()) {
      const TXmlNode path =
          TXmlDocument::Parse(pathParamsXml, QStringLiteral("path params")).DocumentElement();
      SetPathSearchParams(path, key);
      // A second preparation finds them there already.
      for (const TXmlNode& child : path.ChildElements())
        for (const TXmlNode& old : defaults.ChildElements(child.Name())) defaults.RemoveChild(old);
      AppendNodes(defaults, path, QStringLiteral("*"));
      // The whole base of the page now holds the path parameters too.
      WholeBaseLim = TransformParams(GetAllBaseSearchParams(key));
    }
    SetParamsFromXml(defaults.Xml());
    StepLog(QStringLiteral("ApplySearchParams"), QStringLiteral("2"));
    // The result is shown at once if the page asks for it or has no search tab. Otherwise
    // ActionFilterExecute toggles to the other tab.
    if (PageDesc && PageDesc->ShowResultAtOnce)
      SetGridActive(true, true);
    else if (HasSearchTab())
      ActionFilterExecute();
    else
      SetGridActive(true, true);
    // Prepared once: an order handed over next (the host opens a page, then gives it the order of
    // the page that links to it) must not switch the tabs again or bring the default order back.
    ParamsPrepared = true;
  }
  StepLog(QStringLiteral("ApplySearchParams"), QStringLiteral("3"));
  // An empty order leaves the defaults in force. With the grid in front the new order filters it
  // straight away; with the search tab in front it goes into the form, and the filter follows when
  // that tab is left.
  if (!searchParamsXml.isEmpty()) {
    ParamsCaption = caption;
    SetParamsFromXml(searchParamsXml);
    if (GetActiveTabIndex() != 0) {
      ApplyParamsToFilter(true);
    } else if (SearchTab) {
      SearchTab->SetParams(Params.Xml());
      StartAutoSearch();
    }
    ParamsPrepared = true;
  }
  StepLog(QStringLiteral("ApplySearchParams"), QStringLiteral("finish"));
}

void TBaseHabitFrame::RetryApplySearchParams() {
  ShowGetDataError(false, PageControl);
  ApplySearchParams(LastSearchParamsXml, LastCaption, LastPathParamsXml);
}

void TBaseHabitFrame::ShowDateLayerError() {
  // The panel's retry repeats the whole ApplySearchParams call, not just the reading of dates,
  // because the order depends on both.
  ShowGetDataError(true, PageControl);
  OnRetryGetData = [this] { RetryApplySearchParams(); };
}

// Finds the update window in several steps: online from the open layer's info or from a small
// separate layer, offline from the page definition, and failing that from the newest record or the
// clock. The result is true when a date was found, and also when the online source answered with
// zeros and defaults were used instead.
bool TBaseHabitFrame::ExtractMinMaxUpdt(std::int32_t& minUpdt, std::int32_t& maxUpdt) {
  maxUpdt = DateTimeToZEBTime(QDateTime::currentDateTime());
  minUpdt = GetDefaultMinUpdt(maxUpdt);
  bool result = false;
  const bool online = IsOnlineDataLayer();
  if (online) {
    if (DLW->GetActive()) {
      TXmlDocument info;
      VYM_ASSERT(GetDBInfo(info));
      // The default computed above is passed as the fallback, so a missing node keeps it.
      minUpdt = NodeAsInt(info.AsNode(), QStringLiteral("//statistic/min-updt"), minUpdt);
      maxUpdt = NodeAsInt(info.AsNode(), QStringLiteral("//statistic/max-updt"), maxUpdt);
    } else {
      TSplashForm::LogStr(QStringLiteral("Получение дат обновления..."), -1, 100);
      TComPtr<IDataLayer> layer;
      // The error panel, with its retry, is put up before the exception travels on, so the caller
      // still sees the failure.
      try {
        layer = VantrelFactory()
                    ->CreateObjectFromXMLNode(NodeOrDie(XmlDef, QStringLiteral("//db-info-datalayer")))
                    .As<IDataLayer>();
        VYM_ASSERT(layer);
      } catch (...) {
        ShowDateLayerError();
        throw;
      }
      // Both dates sit in the first record. Without a record lo is empty too, so the assert on lo
      // also covers the use of *first that follows.
      const std::optional<int> first = layer->RecIdByIdx(0);
      const std::optional<QVariant> lo =
          first ? layer->GetFieldValue(*first, layer->FieldIdByName(QStringLiteral("min_updt")), vkInteger)
                : std::nullopt;
      VYM_ASSERT(lo.has_value());
      const std::optional<QVariant> hi =
          layer->GetFieldValue(*first, layer->FieldIdByName(QStringLiteral("max_updt")), vkInteger);
      VYM_ASSERT(hi.has_value());
      minUpdt = lo->toInt();
      maxUpdt = hi->toInt();
    }
    result = true;
  } else {
    maxUpdt = NodeAsInt(XmlDef, QStringLiteral("//db-info/@max-updt"), 0);
    minUpdt = NodeAsInt(XmlDef, QStringLiteral("//db-info/@min-updt"), 0);
  }
  // Only two zeros mean "not found"; one known date is enough. With min 0 and max 1700000000 the
  // pair is returned as it stands.
  if (maxUpdt != 0 || minUpdt != 0) return true;
  LogMsg(lmtWarning,
         online ? QStringLiteral("Даты обновления из DBInfo.ini не найдены, используем даты по умолчанию")
                : QStringLiteral("Даты обновления из //db-info не найдены, используем даты по умолчанию"));
  maxUpdt = DateTimeToZEBTime(QDateTime::currentDateTime());
  // An open layer with records gives a better upper date than the clock: its newest record. In the
  // other cases the current time set just above remains, and the lower date is derived from
  // whichever was chosen.
  if (DLW->GetActive() && DLW->RecordCount() > 0) {
    const std::optional<int> newest = GetMaxUpdt(DLW->DataLayer());
    if (newest)
      maxUpdt = *newest;
    else
      LogMsg(lmtWarning, ClassName() + QStringLiteral(".ExtractMinMaxUpdt: Не удалось получить max_updt"));
  }
  minUpdt = GetDefaultMinUpdt(maxUpdt);
  return result;
}

void TBaseHabitFrame::UpdateSearchParamsMinUpdt() {
  VYM_ASSERT(!Params.IsNull());
  try {
    BeginJob(252, QStringLiteral("Поиск даты обновления ..."), 100);
    ExtractMinMaxUpdt(MinUpdt, MaxUpdt);
    // A base stamped ahead of this computer's clock must not push the window into the future.
    MaxUpdt = std::min(MaxUpdt, DateTimeToZEBTime(QDateTime::currentDateTime()));
    // Missing elements are created first, because the lines below write into them without a null
    // check.
    for (const char* name : {"deep", "min-updt", "max-updt"})
      if (Params.FirstChildElement(QLatin1String(name)).IsNull()) Params.AppendElement(QLatin1String(name));
    TXmlNode deep = Params.FirstChildElement(QStringLiteral("deep"));
    // A depth already in the order is kept; only a blank one is filled, and never earlier than
    // MinUpdt. With MaxUpdt 864000, 7 default days and MinUpdt 300000, 864000 - 604800 = 259200 is
    // too early, so 300000 is written. The two dates after it are overwritten every time.
    if (deep.Text().trimmed().isEmpty())
      deep.SetText(QString::number(std::max(MaxUpdt - GetDefaultDeepDays() * 86400, MinUpdt)));
    Params.FirstChildElement(QStringLiteral("min-updt")).SetText(QString::number(MinUpdt));
    Params.FirstChildElement(QStringLiteral("max-updt")).SetText(QString::number(MaxUpdt));
    EndJob(252, 0,
           QStringLiteral("Даты обновления: с %1 по %2").arg(ZebDateText(MinUpdt), ZebDateText(MaxUpdt)));
  } catch (const std::exception& e) {
    // The job is closed on failure too, before the error goes on with the class and method added
    // to its text.
    EndJob(252, 3, ExceptionText(e));
    throw EVymError(ClassName() + QStringLiteral(".UpdateSearchParamsMinUpdt: ") + ExceptionText(e));
  }
}

// Puts the layer's marks into the order so that they survive the next filter; SetLayerLim reads
// them back. True means marks were added. A closed or busy layer cannot be asked, and then the
// order keeps the marks it had.
bool TBaseHabitFrame::AddMarkedToParams() {
  if (!DLW->GetActive() || LayerBusy()) return false;
  // Old marks go before the count is looked at, so marks that were removed in the grid do not
  // return and repeated calls do not pile up copies.
  for (const TXmlNode& old : Params.ChildElements(QStringLiteral("marked"))) Params.RemoveChild(old);
  const int n = DLW->MarkedCount();
  if (n == 0) return false;
  BeginJobFmt(1, QStringLiteral("Получение выделенных записей (%1)..."), 100, n);
  // Exactly 1000 marks are still carried over; 1001 are dropped as a whole, not cut to the first
  // 1000.
  if (n > 1000) {
    EndJobFmt(1, 1, QStringLiteral("Выделенных записей больше 1000 (%1)"), n);
    // A job's end is no line of the status line: the person is told there why the marks go.
    LogMsg(lmtWarning,
           QStringLiteral("Отмечено записей: %1. Отметки больше чем 1000 записей при новом поиске не "
                          "сохраняются.")
               .arg(n));
    return false;
  }
  const TXmlDocument marks = DLW->GetAllMarks();
  VYM_ASSERT(!marks.IsNull());
  if (marks.AsNode().SelectNodes(QStringLiteral("/marked/ruid")).empty()) {
    EndJob(1, 1, QStringLiteral("Выделенные записи получены"));
    return false;
  }
  // The attribute is set on the node AppendChild returns, the one that now belongs to the order.
  TXmlNode marked = Params.AppendChild(marks.DocumentElement());
  marked.SetAttr(QStringLiteral("grid"), QStringLiteral("1"));
  EndJob(1, 1, QStringLiteral("Выделенные записи получены"));
  return true;
}

int TBaseHabitFrame::GetPrcUnit() {
  // No order, or an attribute that is not a number, gives 0.
  return Params.IsNull() ? 0 : Params.Attr(QStringLiteral("prc-unit")).toInt();
}

bool TBaseHabitFrame::GetSearchParams(QString& paramsXml, QString& caption) {
  paramsXml.clear();
  caption.clear();
  if (Params.IsNull()) return false;
  paramsXml = Params.Xml();
  // Whether this is the whole base is judged by the filter in the layer, while the XML comes from
  // Params. The two can differ when the order has changed but has not been applied.
  if (IsWholeBaseLim(LayerLim()))
    caption = QStringLiteral("Вся база");
  else if (Params2CaptionProcessor)
    caption = TransformWithHelperToStreamImpl(Params2CaptionProcessor, Params);
  return true;
}

bool TBaseHabitFrame::GetResultSearchParams(QString& paramsXml) {
  // The order of the last result shown, as ActivateTabGrid stored it. Conditions changed on the
  // search tab since then are not in it.
  paramsXml = ResultParamsXml;
  return !paramsXml.isEmpty();
}

// ---- from the order to the filter

void TBaseHabitFrame::ApplyParamsToFilter(bool doRegister) {
  VYM_ASSERT(!Params.IsNull());
  // The filter is set before the order is registered, so an order whose filter throws is not
  // recorded as the last one.
  SetFilterLim(TransformParams(Params));
  if (doRegister)
    VantrelFactory()->RegisterObject(GetParamsKeyPrefix() + QStringLiteral("last.zk5"),
                                     MakeDomObject(Params));
}

void TBaseHabitFrame::SetFilterLim(const QString& lim) {
  if (!DLW->GetActive()) return;
  // The same filter text is not set twice, since that would cost a search for an equal result;
  // only the caption is brought up to date.
  if (!GridHasContent() || Grid->GetContent()->GetLimXML() == lim) {
    UpdateGridTabCaption(false, false);
    return;
  }
  VYM_ASSERT(!Params.IsNull());
  VYM_ASSERT(Params2LimProcessor);
  // Lowered again on every way out, exceptions included, so a failed search cannot leave the page
  // looking inactive.
  const TFlagScope busy(FilterBusy);
  TWaitCursor wait;
  // Line breaks are removed from this copy for the one-line job message. The hint further down
  // uses ParamsCaption with its breaks intact.
  QString caption = ParamsCaption;
  caption.remove(QStringLiteral("\r\n"));
  UpdateGridTabCaption(true, false);
  BeginJob(2, QStringLiteral("Установка фильтра ..."), 100);
  // The base method is called directly: this class's override would also start the averages, which
  // would be thrown away with the filter about to be replaced.
  if (ActionToggleShowOnlyMarked->isChecked()) {
    ActionToggleShowOnlyMarked->setChecked(false);
    TBasePageFrame::SetShowOnlyMarked(false);
  }
  SetLayerLim(lim, false);
  // The content is asked for its filter again, so the hint follows what the layer now holds. A
  // narrowed result without a caption keeps the earlier hint.
  if (IsWholeBaseLim(Grid->GetContent()->GetLimXML()))
    ActionFilter->SetHint(QStringLiteral("Заказ"));
  else if (!ParamsCaption.isEmpty())
    ActionFilter->SetHint(ParamsCaption);
  if (!caption.isEmpty())
    EndJobFmt(2, 0, QStringLiteral("Установлен фильтр: %1"), caption);
  else
    EndJob(2, 0, QStringLiteral("Фильтр установлен"));
  CalcAvgPrc();
  UpdateGridTabCaption(false, false);
  TSplashForm::Clear();
}

void TBaseHabitFrame::SetLayerLim(const QString& lim, bool direct) {
  if (direct) {
    // On the worker: the layer alone, without the wrapper's signals, fetched here.
    IDataLayer* layer = DLW->DataLayer();
    layer->SetLimXmlEx(lim, lfQuiet);
    layer->RecordCount();
    return;
  }
  // Statistics stop before the marks and the filter change under them. The marks are cleared and
  // refilled from the order, then the filter is set, so it is applied with the marks already in
  // place.
  StopStatistics();
  DLW->ClearAllMarks();
  if (const TXmlNode marked = Params.SelectSingleNode(QStringLiteral("//marked")))
    DLW->SetAllMarks(marked.Xml());
  DLW->SetLimXML(lim);
}

bool TBaseHabitFrame::IsWholeBaseLim(const QString& lim) const {
  // Three forms count as the whole base: no filter, the filter of an order without conditions, and
  // the filter of the page's all-base parameters, which may include path parameters.
  return lim.isEmpty() || lim == EmptyParamsLim || lim == WholeBaseLim;
}

QString TBaseHabitFrame::FormatRecordCount() const {
  return FormatNumber(DLW->RecordCount(), QStringLiteral("### ### ##0")).trimmed();
}

void TBaseHabitFrame::UpdateGridTabCaption(bool searching, bool error) {
  const int index = PageControl->indexOf(tsGrid);
  QString caption;
  // While the worker filters the layer its count is not read here.
  const bool layerFree = !LayerBusy();
  if (searching)
    caption = QStringLiteral("      Идет поиск...      ");
  else if (error)
    caption = QStringLiteral("Ошибка");
  else if (DLW->GetActive() && layerFree && !IsWholeBaseLim(LayerLim()))
    caption = QStringLiteral("Результат поиска (%1)").arg(FormatRecordCount());
  else if (DLW->GetActive() && layerFree)
    caption = QStringLiteral("Вся база (%1)").arg(FormatRecordCount());
  else
    caption = QStringLiteral("Вся база");
  PageControl->setTabText(index, caption);
  // A search on this thread holds the event loop, so the caption is painted before it; the worker's
  // search leaves the loop free, and painting the page at once would only add a pause.
  if (searching && !SearchOnWorker) PageControl->repaint();
}

void TBaseHabitFrame::SetHabitText(const QString& text) {
  TBasePageFrame::SetHabitText(text);
  if (PageDesc) PageDesc->HabitText = text;
}

void TBaseHabitFrame::SetSearchAreaVisible(bool visible) {
  if (SearchTab) SearchTab->setVisible(visible);
}

void TBaseHabitFrame::SetShowOnlyMarked(bool value) {
  // Statistics over the old set of records end before the set changes; the averages are computed
  // again afterwards for the new one.
  StopStatistics();
  TBasePageFrame::SetShowOnlyMarked(value);
  CalcAvgPrc();
}

// sale_mark decides whenever it has a value, and the act field is read only without one. With
// sale_mark 1 and act 2 the answer is false.
bool TBaseHabitFrame::IsGraySaleMark(int recIndex) {
  if (!DLW->GetActive() || DLW->RecordCount() == 0) return false;
  const std::optional<int> recId = DLW->RecIdByIdx(recIndex);
  if (!recId) return false;
  if (SaleMarkFieldId) {
    if (const auto mark = DLW->GetFieldValue(*recId, SaleMarkFieldId, vkInteger)) return mark->toInt() > 1;
  }
  if (ActFieldId) {
    if (const auto act = DLW->GetFieldValue(*recId, ActFieldId, vkInteger)) return act->toInt() > 1;
  }
  return false;
}

void TBaseHabitFrame::SaveUserMemo() {
  // The asserts come before the edit begins, so a missing field or an inactive local layer stops
  // the save with no edit half done. The memo is stored under the record's id, not its position in
  // the result, so it does not depend on the current filter or sort.
  VYM_ASSERT(GridHasContent());
  if (DLW->RecordCount() == 0) return;
  VYM_ASSERT(MemoRecId >= 0);
  const std::optional<QVariant> id = DLW->GetFieldValue(MemoRecId, DLW->FieldIdByName(QStringLiteral("id")));
  VYM_ASSERT(DLW->GetFieldIdByName(QStringLiteral("id")).has_value());
  VYM_ASSERT(dlwLocalEdit->GetActive());
  const QVariant key = id ? *id : QVariant();
  VYM_ASSERT(dlwLocalEdit->GetFieldIdByName(QStringLiteral("user_memo")).has_value());
  EditLocalRecord(key);
  dlwLocalEdit->SetFieldValue(QStringLiteral("user_memo"), MemoText);
  dlwLocalEdit->PostChanges();
}

// ---- the two tabs

void TBaseHabitFrame::ActionFilterExecute() {
  // During a refresh the toggle is ignored, because WMLiteRefresh is about to restore the order,
  // sort and row of the page as it was.
  if (Refreshing) return;
  SwitchToTab(GetActiveTabIndex() == 0 ? 1 : 0);
}

void TBaseHabitFrame::SearchTabFind() {
  SwitchToTab(1);
}

void TBaseHabitFrame::PageControlChanging() {
  const TFlagScope leaving(TabLeaving);
  TBasePageFrame::PageControlChanging();
  // The switch has not happened yet, so the current widget is the tab being left. Leaving the grid
  // only fills in the update window if the order has none.
  if (PageControl->currentWidget() == tsGrid) {
    if (!Params.IsNull() && Params.FirstChildElement(QStringLiteral("max-updt")).Text().isEmpty())
      UpdateSearchParamsMinUpdt();
    return;
  }
  // Leaving the search tab: the result comes from the conditions as they are now.
  if (!LayerBusy()) {
    // With the layer free the result is activated here. The null sender is neither the worker nor
    // a retry button, so the conditions are read from the form.
    ActivateTabGridReplyWrap(nullptr);
    return;
  }
  // The running search may be for older conditions, so the current ones are requested before
  // waiting. The grid is activated from OnDone, with the worker as sender; this tells
  // ActivateTabGridImpl not to read the form again.
  if (SearchTab && PageControl->currentWidget() == tsSearch) RequestAutoSearch(SearchTab->GetParams().Xml());
  ActivateAfterSearch = true;
  AutoSearchThread->OnDone = [this](TBaseThread* worker) {
    const TFlagScope report(InSearchReport);
    ActivateAfterSearch = false;
    AutoSearchThreadDone(worker);
    ActivateTabGridReplyWrap(worker);
  };
}

void TBaseHabitFrame::PageControlChange() {
  TBasePageFrame::PageControlChange();
  // The result was activated while the other tab was being left, which also updated the host, so
  // only the focus remains to be set.
  if (PageControl->currentWidget() == tsGrid) {
    SetFocusOnGrid();
    return;
  }
  if (PageControl->currentWidget() == tsSearch) ActivateTabSearchReplyWrap();
  UpdateHostTabInfo();
}

void TBaseHabitFrame::ActivateTabSearchReplyWrap() {
  CancelFetch();
  // The retry is set before the attempt, so it is ready if the attempt fails. Only data errors
  // turn into the retry panel; others are passed on.
  OnRetryGetData = [this] { ActivateTabSearchReplyWrap(); };
  try {
    ActivateTabSearch();
  } catch (const std::exception& e) {
    if (!IsGetDataError(e)) throw;
    ShowGetDataError(true, nullptr);
  }
}

void TBaseHabitFrame::ActivateTabSearch() {
  StepLog(QStringLiteral("ActivateTabSearch"), QStringLiteral("start"));
  tsSearch->setUpdatesEnabled(false);
  TWaitCursor wait;
  // A destructor turns painting back on, because this method also leaves early or by an exception,
  // and the sheet would otherwise stay frozen.
  struct TRestore {
    QWidget* Sheet;
    ~TRestore() { Sheet->setUpdatesEnabled(true); }
  } restore{tsSearch};
  if (!HasSearchTab()) {
    LabelFilterNotImplemented->setText(
        QStringLiteral("Возможность наложения условия\r\nпока не реализована для этой вкладки"));
    LabelFilterNotImplemented->setGeometry(tsSearch->rect());
    LabelFilterNotImplemented->show();
    return;
  }
  // Remembered before the tab is created below, since afterwards SearchTab no longer tells a first
  // visit from a later one.
  const bool firstShow = !SearchTab;
  if (!SearchTab) TSplashForm::LogStr(QString(), -1, 100);
  ShowNextBottomBanner();
  // The tab is built on the first visit and kept. If Create throws, SearchTab stays unset and the
  // next visit tries again.
  if (!SearchTab) {
    StepLog(QStringLiteral("ActivateTabSearch"), QStringLiteral("1"));
    SearchTab = TSearchTabFrame::Create(this, XmlDef, PageSetup, SearchFrameClass.Get());
    StepLog(QStringLiteral("ActivateTabSearch"), QStringLiteral("2"));
    // What the tab asks of the page fails as the page's own handlers do.
    SearchTab->OnFind = [this](TSearchTabFrame*) { PageCall([this] { SearchTabFind(); }); };
    SearchTab->OnAutoSearch = [this](TSearchTabFrame*) { PageCall([this] { StartAutoSearch(); }); };
    SearchTab->OnDefaultOrderSaved = [this](const TXmlNode& params) { Params = params; };
    // Relative to the program folder, as the settings dialog shows it.
    SearchTab->SharedFolder = [this] {
      const QString path = NodeAsStr(CommonSetup, QStringLiteral("shared-path")).trimmed();
      return path.isEmpty() ? path : ResolveFileName(path, GetNodeBasePath(SetupDoc.DocumentElement()));
    };
    SearchTab->RebuildDirFilesMenu();
    SearchTab->setParent(tsSearch);
    SearchTab->move(0, 0);
  }
  SearchTab->SetDataActive(DLW->GetActive());
  SearchTab->show();
  LayoutSearchTab();
  StepLog(QStringLiteral("ActivateTabSearch"), QStringLiteral("3"));
  // The marks have to be in Params before its XML goes to the form, because the order read back
  // from the form replaces Params when the tab is left.
  AddMarkedToParams();
  SearchTab->SetParams(Params.Xml());
  TSplashForm::Clear();
  if (firstShow && SearchTab->chkAutoUpdate->isChecked()) {
    // With automatic search on, the first visit counts the current conditions on the worker, and
    // reads the columns of the others with them; with it off nothing is fetched before "Найти".
    PreloadSearchColumns();
    StartAutoSearch();
  }
  StepLog(QStringLiteral("ActivateTabSearch"), QStringLiteral("finish"));
}

void TBaseHabitFrame::tsSearchResize() {
  LayoutSearchTab();
}

void TBaseHabitFrame::LayoutSearchTab() {
  // A resize can arrive before the first visit has created the tab.
  if (!SearchTab) return;
  const int width = SearchTab->sizeHint().width();
  // The form takes its preferred width, at most the sheet's, and the banner gets the rest. A
  // preferred 600 on a sheet of 1000 leaves 400 for the banner; on a sheet of 500 the form gets
  // 500 and the banner 0.
  SearchTab->resize(std::min(width, tsSearch->width()), tsSearch->height());
  ShowTabSearchBanner(
      QRect(SearchTab->width(), 0, tsSearch->width() - SearchTab->width(), SearchTab->height()));
}

void TBaseHabitFrame::ActivateTabGridReplyWrap(QObject* sender) {
  StepLog(QStringLiteral("ActivateTabGridReplyWrap"), QStringLiteral("start"));
  CancelFetch();
  // A retry passes its button as the sender. That makes ActivateTabGridImpl apply an unchanged
  // order again and keeps PressRetryButtons from pressing the same button once more.
  OnRetryGetData = [this] { ActivateTabGridReplyWrap(ButtonReplyGetData); };
  try {
    ActivateTabGrid(sender);
  } catch (const std::exception& e) {
    if (!IsGetDataError(e)) throw;
    ShowGetDataError(true, nullptr);
  }
  PressRetryButtons(sender);
  StepLog(QStringLiteral("ActivateTabGridReplyWrap"), QStringLiteral("finish"));
}

void TBaseHabitFrame::PressRetryButtons(QObject* sender) {
  // A failed first attempt is repeated once without the user. When the retry itself fails, its
  // sender is ButtonReplyGetData, so that button is not pressed again and the panel stays for the
  // user.
  if (sender != ButtonReplyGetData && PanelGetDataError->isVisible())
    ButtonReplyGetData->click();
  else if (PanelFetchError->isVisible())
    ButtonReplyFetch->click();
}

void TBaseHabitFrame::ActivateTabGrid(QObject* sender) {
  BeginJob(31232, QStringLiteral("Активация результата поиска..."), 100);
  {
    TWaitCursor wait;
    // Clears FilterBusy when the block ends, by an exception too, so the page can count as
    // activated again.
    struct TFree {
      bool& Busy;
      ~TFree() { Busy = false; }
    } free{FilterBusy};
    PanelTabGrid->show();
    ActivateTabGridImpl(sender);
    {
      // When a worker's search ends the grid may not be in front yet. Signals are blocked because
      // switching here would run the tab handlers and start a second activation from inside this
      // one.
      const QSignalBlocker block(PageControl);
      PageControl->setCurrentWidget(tsGrid);
    }
    UpdateResultInfo();
    ReportPageState();
    // Reached only if nothing above threw, so after a failure the order of the last good result
    // remains.
    if (!Params.IsNull()) ResultParamsXml = Params.Xml();
  }
  EndJob(31232, 1, QStringLiteral("Результат поиска активирован"));
}

void TBaseHabitFrame::ActivateTabGridImpl(QObject* sender) {
  StepLog(QStringLiteral("ActivateTabGridImpl"), QStringLiteral("start"));
  bool changed = true;
  // After a worker's search the form is not read and changed stays true, so the order in Params is
  // applied.
  if (sender != AutoSearchThread) {
    if (Params.IsNull()) InitSearchParams();
    changed = TakeSearchTabParams(Params);
    // The failed attempt has already taken the form's conditions, so a comparison would find no
    // change. A button as sender forces the filter to be applied all the same.
    if (qobject_cast<QPushButton*>(sender)) changed = true;
  }
  StepLog(QStringLiteral("ActivateTabGridImpl"), QStringLiteral("1"));
  // The sort is brought up to date before the grid is attached to the layer. The flag drops after
  // RefreshSort, so a failure leaves it set for the next activation.
  if (!IsOnlineDataLayer() && SortDirty && DLW->GetActive()) {
    BeginJob(34254325, QStringLiteral("Обновление сортировки после автопоиска..."), 100);
    DLW->RefreshSort();
    SortDirty = false;
    EndJob(34254325, 1, QStringLiteral("Сортировки после автопоиска успешно обновлены"));
  }
  StepLog(QStringLiteral("ActivateTabGridImpl"), QStringLiteral("2"));
  if (changed) UpdateGridTabCaption(true, false);
  StepLog(QStringLiteral("ActivateTabGridImpl"), QStringLiteral("3"));
  // The grid is attached before the filter is applied, because SetFilterLim does nothing but
  // refresh the caption while the grid has no content or the layer is closed.
  SetGridActive(true, false);
  StepLog(QStringLiteral("ActivateTabGridImpl"), QStringLiteral("4"));
  if (changed) ApplyParamsToFilter(true);
  StepLog(QStringLiteral("ActivateTabGridImpl"), QStringLiteral("5"));
  if (DLW->GetActive() && DLW->GetSortXML().isEmpty()) SetDefaultSortXml();
  StepLog(QStringLiteral("ActivateTabGridImpl"), QStringLiteral("finish"));
}

// Reads the form only while the search tab is in front; otherwise params stays as it is and counts
// as unchanged. The comparison is by XML text, so the same conditions written in another order
// count as a change.
bool TBaseHabitFrame::TakeSearchTabParams(TXmlNode& params) {
  if (!SearchTab || PageControl->currentWidget() != tsSearch) return false;
  const QString before = ParamsXmlText(params);
  const TXmlNode taken = SearchTab->GetParams();
  params = taken;
  return ParamsXmlText(taken) != before;
}

void TBaseHabitFrame::UpdateResultInfo() {
  UpdateGridTabCaption(false, false);
  UpdateHostTabInfo();
}

void TBaseHabitFrame::SetGridActive(bool active, bool setSort) {
  // While the worker filters the layer the grid stays away from it; the search's end attaches it.
  if (active && LayerBusy()) return;
  // Before the grid lets go of the layer, statistics running over it are stopped.
  if (!active) StopStatistics();
  TBasePageFrame::SetGridActive(active, setSort);
  if (!active) return;
  ShowCurrencyRates();
  // Averages left pending while the grid was detached are calculated now.
  if (StatisticsPending) CalcAvgPrc();
}

// ---- refresh

bool TBaseHabitFrame::WMLiteRefresh() {
  if (!IsOnlineDataLayer() && SearchTab) SearchTab->RefreshSearchFrame();
  if (!DLW->GetActive()) return TBasePageFrame::WMLiteRefresh();
  // The layer cannot be reloaded while a worker filters it. The refresh is noted as pending, and
  // true is returned as if it had been done.
  if (LayerBusy()) {
    RefreshPending = true;
    return true;
  }
  RefreshPending = false;
  const TFlagScope refreshing(Refreshing);
  CurrencyRatesShown = false;
  StopStatistics();
  // Marks, order, caption, sort and row are collected before the base class refreshes the layer,
  // since they are restored from these copies afterwards.
  AddMarkedToParams();
  QString xml;
  QString caption;
  GetSearchParams(xml, caption);
  QString sort;
  GetSortXml(sort);
  const int index = GetRecordIndex();
  const bool result = TBasePageFrame::WMLiteRefresh();
  // Marks the layer's data as a new generation, so results from before the refresh can be told
  // from later ones.
  ++LayerGeneration;
  UpdateSearchParamsMinUpdt();
  // The refreshed update window goes with the order, and into the default order too.
  if (!Params.IsNull()) xml = Params.Xml();
  // The second letter picks the value: 'i' in min-updt takes MinUpdt, 'a' in max-updt takes
  // MaxUpdt.
  if (const TXmlNode defaults = GetPageDefaultParams())
    for (const char* name : {"min-updt", "max-updt"})
      SetNodeValue(defaults, QLatin1String(name), QString::number(name[1] == 'i' ? MinUpdt : MaxUpdt));
  // The page is normally prepared by now, so this applies the saved order without switching tabs.
  // The sort is restored before the row, because the row index counts positions in the sorted
  // result.
  ApplySearchParams(xml, caption, QString());
  SetSortXml(sort);
  SetRecordIndex(index);
  CalcAvgPrc();
  return result;
}

void TBaseHabitFrame::DisableMapAction() {
  // The flag outlives this call: ActionListUpdate reads it and hides the action again after every
  // update.
  MapActionDisabled = true;
  ActionShowMap->setVisible(false);
  ActionShowMap->setEnabled(false);
}
