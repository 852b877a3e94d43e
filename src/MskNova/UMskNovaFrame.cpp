/*
 * Runs a result page with two stacked grids, the complexes above and the apartments below, the
 * latter borrowed from an embedded page that this one creates, drives and destroys. Marking a
 * complex starts a timer that switches to the second apartments tab, where the marks become a
 * filter on the layer DLWByBld; the first tab shows the apartments' own layer DLW. ApartTab and
 * ShowOnlyMarkedByTab keep the state of the tabs between switches. While a worker holds the layers
 * the grids are detached and tab refreshes are skipped; UpdateResultInfo runs them afterwards.
 * Most base operations are overridden to act on the complexes first and then on the apartments.
 */
#include "UMskNovaFrame.h"

#include "UMskNovaApartFrame.h"

#include "main/UComServer.h"

#include "com/UDomObject.h"
#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UNumberFormat.h"
#include "grid/UDataLayerGrid.h"
#include "log/ULog.h"
#include "ui/UGuard.h"
#include "ui/USpeedButton.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelXml.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <utility>

VYM_COCLASS(TMskNovaFrameClass, "MskNovaFrameClass", TMskNovaFrame)

namespace {

// Hands the widget back with its own type, so that creating, naming and storing it fit in one
// expression.
template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The captions without a count, used until UpdateApartTabs has one to show.
const QString kAllApartments = QStringLiteral("Все квартиры");
const QString kMarkedApartments = QStringLiteral("Квартиры по отмеченным ЖК");

}  // namespace

TMskNovaFrame::TMskNovaFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  PageControl->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: 220px; }"));
  ViewMainMenuItem->setTitle(QStringLiteral("Вид (ЖК)"));

  // The command panel is one line: the address of the complex, the list commands, the complaint.
  CommandPanel->setFixedHeight(28);
  for (QWidget* hidden : {static_cast<QWidget*>(AvgPrcPanel), static_cast<QWidget*>(btnPrint),
                          static_cast<QWidget*>(PrintSpeedButton), static_cast<QWidget*>(SalePanel),
                          static_cast<QWidget*>(DetailPanel), static_cast<QWidget*>(CurrencyRateEdit)})
    hidden->hide();
  // The print command stays in the menus; its button is no part of this panel.
  disconnect(ActionPrint, nullptr, btnPrint, nullptr);
  CommandRow->addWidget(CurrencyRatePanel, 1);
  // The button is sized first because its width sets the minimum of the panel: a button 90 wide
  // gives 100.
  ButtonComplain->adjustSize();
  CurrencyRatePanel->setMinimumWidth(ButtonComplain->width() + 10);
  PanelAddr = Named(new QFrame(CommandPanel), "PanelAddr");
  CommandRow->insertWidget(0, PanelAddr);
  // The label belongs to no layout; LayoutComplain places it whenever the panel is resized, which
  // is why the panel is watched too.
  LabelComplain = Named(new QLabel(QStringLiteral("Пожаловаться"), CurrencyRatePanel), "LabelComplain");
  LabelComplain->setCursor(Qt::PointingHandCursor);
  LabelComplain->hide();
  LabelComplain->installEventFilter(this);
  // A label does not follow an action as a button does, so its enabled state is copied on every
  // change. The event filter reads that state before it runs the command.
  connect(ActionComplain, &QAction::changed, LabelComplain,
          [this] { LabelComplain->setEnabled(ActionComplain->isEnabled()); });
  CurrencyRatePanel->installEventFilter(this);

  // The apartments fill the rest of the result tab, under the complexes.
  auto* tabGrid = qobject_cast<QBoxLayout*>(PanelTabGrid->layout());
  VYM_ASSERT(tabGrid);
  SplitterApart = Named(new QSplitter(Qt::Vertical, PanelTabGrid), "SplitterApart");
  SplitterApart->setChildrenCollapsible(false);
  SplitterApart->setHandleWidth(3);
  // The layout hands back the old widget's item, which is ours to delete.
  delete tabGrid->replaceWidget(SplitterBottomPanel, SplitterApart);
  // Comes after replaceWidget: moving the panel into the splitter takes it out of the old layout,
  // and there would be no item left to replace.
  SplitterApart->addWidget(SplitterBottomPanel);
  PanelApart = Named(new QFrame(SplitterApart), "PanelApart");
  // ApplyGridHeight reads this minimum back when it works out how much room the complexes may
  // take.
  PanelApart->setMinimumHeight(200);
  SplitterApart->addWidget(PanelApart);
  SplitterApart->setStretchFactor(0, 0);
  // Extra height goes to the apartments; the complexes keep theirs when the window grows.
  SplitterApart->setStretchFactor(1, 1);
  SplitterApart->installEventFilter(this);
  auto* apart = new QVBoxLayout(PanelApart);
  apart->setContentsMargins(0, 2, 0, 0);
  apart->setSpacing(0);
  TabControlApart = Named(new QTabBar(PanelApart), "TabControlApart");
  // The tabs are added before the signal is connected, because the first addTab already makes a
  // tab current and would run the handler on a page that is half built.
  TabControlApart->addTab(kAllApartments);
  TabControlApart->addTab(kMarkedApartments);
  TabControlApart->setCurrentIndex(0);
  TabControlApart->setExpanding(false);
  apart->addWidget(TabControlApart);
  // A click or a key: the state of the tab left is kept first.
  connect(TabControlApart, &QTabBar::currentChanged, this, Guarded([this](int index) {
            // A negative index means that no tab is current. An index equal to ApartTab has been
            // dealt with already.
            if (index < 0 || index == ApartTab) return;
            TabControlApartChanging();
            ApartTab = index;
            TabControlApartChange();
          }));

  // The timer repeats by default, so its handler stops it. MarksChanged starts it anew at each
  // mark.
  ToggleMarkTimer = new QTimer(this);
  ToggleMarkTimer->setObjectName(QStringLiteral("ToggleMarkTimer"));
  ToggleMarkTimer->setInterval(1000);
  connect(ToggleMarkTimer, &QTimer::timeout, this, Guarded([this] { ToggleMarkTimerTimer(); }));
  connect(Grid, &QAbstractItemView::doubleClicked, this, Guarded([this] { GridDblClick(); }));

  // Needs PanelApart and its layout, where the apartments' result panel is put.
  CreateApartFrame();
  // The map button and the address of the complex go to the command panel.
  DetailControlsPanel->hide();
  // The button at the left, the address right after it; on a narrow window the address gives way
  // first, so that the page does not squeeze the host's section tree.
  auto* addr = new QHBoxLayout(PanelAddr);
  addr->setContentsMargins(5, 0, 5, 0);
  addr->setSpacing(1);
  addr->addWidget(ShowMapButton, 0, Qt::AlignVCenter);
  addr->addWidget(eAddr, 1, Qt::AlignVCenter);
  eAddr->setMinimumWidth(80);
  eAddr->setMaximumWidth(260);
  ShowMapButton->show();
  eAddr->show();
  PanelAddr->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Negative means not looked up yet; HasPhotoContent finds the field at its first call.
  BldCommentFieldId = -1;
  // The apartments page is named after this one.
  connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
    // The name matters beyond lookup: the apartments page builds the reference to its own layer
    // from it. A page named Nova1 gives Nova1ApartFrame, and DLWByBld is then based on
    // Nova1ApartFrame.DLW.
    if (ApartFrame) ApartFrame->setObjectName(name + QStringLiteral("ApartFrame"));
  });
}

// Order matters throughout: the timer and both pages' workers stop before any layer is touched,
// then the layers are released, and the embedded page is deleted while the widgets of this one
// still exist.
TMskNovaFrame::~TMskNovaFrame() {
  ToggleMarkTimer->stop();
  StopWorkers();
  if (ApartFrame) {
    ApartFrame->StopWorkers();
    // An exception leaving a destructor would end the program, so a failure here is logged and the
    // teardown goes on.
    try {
      // ShowMarkedApartments made the embedded page the receiver of this layer's events; the
      // source must not keep a pointer to a page about to be deleted.
      if (ApartFrame->DLWByBld->GetActive())
        if (auto source = ComQuery<IDataLayerEventSource>(ApartFrame->DLWByBld->DataLayer()))
          source->SetEventReceiver(nullptr);
      // Its own FinalizePage does nothing: the work of the base's is done here.
      ApartFrame->FinalizeFromHost();
    } catch (const std::exception& e) {
      LogException(e, ClassName() + QStringLiteral(".Destroy"));
    }
    // Its result panel goes back to it, and it goes before this page's own parts; its grid lets go
    // of the layers first, which die before the panel does.
    ApartFrame->Grid->SetContent(nullptr);
    ApartFrame->DLWByBld->SetActive(false);
    // The panel is a child of PanelApart at this point. Given back, it is deleted together with
    // the page whose members point into it.
    ApartFrame->ResultPanel()->setParent(ApartFrame);
    delete ApartFrame;
    ApartFrame = nullptr;
  }
}

// Creates the embedded page once; a further call does nothing. The page itself stays hidden and
// only its result panel is shown, moved into PanelApart.
void TMskNovaFrame::CreateApartFrame() {
  if (ApartFrame) return;
  ApartFrame = new TMskNovaApartFrame(this);
  ApartFrame->setObjectName(objectName() + QStringLiteral("ApartFrame"));
  ApartFrame->hide();
  QFrame* panel = ApartFrame->ResultPanel();
  panel->setParent(PanelApart);
  PanelApart->layout()->addWidget(panel);
  // Changing the parent of a widget hides it, so it has to be shown again.
  panel->show();
  // The call comes out of the embedded page's signal handler, so errors are caught here and do not
  // travel back through it.
  ApartFrame->OnApartRecordChanged = [this] { GuardedCall([this] { ApartGridRecordChanged(); }); };
}

HRESULT TMskNovaFrame::Init(IUnknown* xmlDef) {
  // The base goes first because the apartments' definition is searched for in XmlDef. Any result
  // other than S_OK is returned at once, and the apartments are then left without initialization.
  const HRESULT result = TBaseHabitFrame::Init(xmlDef);
  if (result != S_OK || !ApartFrame) return result;
  return ComGuard([&] {
    VYM_ASSERT(VCLSupports<IXMLDefinable>(ApartFrame));
    const TXmlNode apartDef = MountableNodeOrDie(XmlDef, QStringLiteral("//MskNovaApart"));
    OleCheck(ApartFrame->Init(MakeDomObject(apartDef).Get()));
  });
}

void TMskNovaFrame::Activate(TPageDesc* pageDesc) {
  TBaseHabitFrame::Activate(pageDesc);
  if (ApartFrame) ApartFrame->Activate(pageDesc);
}

void TMskNovaFrame::AfterOpenDL() {
  TBaseHabitFrame::AfterOpenDL();
  // Kept for ShowMarkedApartments, which turns marked records into ids. A layer without this field
  // stops at the assertion below.
  IdFieldId = DLW->GetFieldIdByName(QStringLiteral("id")).value_or(-1);
  VYM_ASSERT(IdFieldId >= 0);
  if (!ApartFrame) return;
  // The automatic search filters both layers: the apartments are open as soon as the complexes are.
  ApartFrame->EnsureDatabaseOpen();
}

// ---- the apartments tabs

void TMskNovaFrame::TabControlApartChanging() {
  // The tab being left: the bar may show the next one already.
  if (ApartFrame && (ApartTab == 0 || ApartTab == 1))
    ShowOnlyMarkedByTab[ApartTab] = ApartFrame->Grid->GetShowOnlyMarked();
}

// Switches the tab from code. It does its work even when the tab is already current, which the
// click handler skips: a new mark made while the second tab is open must still renew the filter.
void TMskNovaFrame::SelectApartTab(int index) {
  TabControlApartChanging();
  {
    // Without the block setCurrentIndex would run the click handler, and the same switch would be
    // made twice.
    const QSignalBlocker block(TabControlApart);
    TabControlApart->setCurrentIndex(index);
  }
  ApartTab = index;
  TabControlApartChange();
}

void TMskNovaFrame::TabControlApartChange() {
  // While the worker filters the apartments nothing here may touch them; its report comes back here.
  if (!ApartFrame || LayerBusy()) return;
  // The mark counter and the only-marked box belong to the first tab alone, since the second one
  // always turns that mode off.
  const bool marked = TabControlApart->currentIndex() == 1;
  for (QWidget* markPanel : {static_cast<QWidget*>(ApartFrame->MarkedCountLabel),
                             static_cast<QWidget*>(ApartFrame->FilteredCheckBox)})
    markPanel->setVisible(!marked);
  if (marked)
    ShowMarkedApartments();
  else
    ShowAllApartments();
}

// Shows the apartments of the marked complexes: the marks are turned into a list of complex ids,
// DLWByBld is filtered by it and given to the grid. With no marks the layer is closed and a notice
// is shown instead.
void TMskNovaFrame::ShowMarkedApartments() {
  TMskNovaApartFrame* apart = ApartFrame;
  TDataLayerGrid* grid = apart->Grid;
  TDataLayerWrap* byBld = apart->DLWByBld;
  // The mode is switched off only for this tab; the value saved on leaving the first tab is put
  // back by ShowAllApartments.
  if (grid->GetContent()) grid->SetShowOnlyMarked(false);
  // DLWByBld is built over the apartments' own layer, so there is nothing to filter until that one
  // is open.
  if (!apart->DLW->GetActive()) return;
  const int n = DLW->GetActive() ? DLW->MarkedCount() : 0;
  if (n == 0) {
    grid->SetContent(byBld);
    apart->ShowGridInfo(true, true, QStringLiteral("Не отмечен ни один ЖК"));
    byBld->SetActive(false);
    UpdateApartTabs();
    // The record handlers are called directly, so that what depends on the current record is
    // brought up to date for a grid with no records.
    apart->GridRecordChangedImmediate();
    apart->GridRecordChanged();
    return;
  }
  const TXmlDocument marks = DLW->GetAllMarks();
  VYM_ASSERT(!marks.IsNull());
  const TXmlNodeList keys = marks.AsNode().SelectNodes(QStringLiteral("/marked/ruid"));
  // Holds because the case of no marks has already returned.
  VYM_ASSERT(!keys.empty());
  // A table file names its records by chain id in the marks; the apartments name their complex by id.
  const std::optional<int> ruidField = DLW->GetFieldIdByName(QStringLiteral("ruid"));
  QStringList ids;
  for (const TXmlNode& key : keys) {
    const QString text = key.Text().trimmed();
    bool number = false;
    text.toInt(&number);
    // A numeric key is taken as the id itself, and so is any text when the layer has no ruid
    // field. With keys 15 and A7, where the record of A7 has id 42, the list becomes 15,42.
    if (number || !ruidField) {
      ids << text;
      continue;
    }
    // A key without a record, or a record without an id, adds nothing to the list.
    if (const std::optional<int> recId = DLW->GetRecIdByKey(QStringLiteral("ruid"), text))
      if (const std::optional<QVariant> id = DLW->GetFieldValue(*recId, IdFieldId, vkInteger))
        ids << QString::number(id->toInt());
  }
  BeginJob(2, QStringLiteral("Установка фильтра по отмеченным ЖК..."), 100);
  TabControlApart->setTabText(1, QStringLiteral("      Идет поиск...      "));
  // Paints at once: the filtering below blocks the event loop, and an ordinary update would show
  // the caption only after the search had ended.
  repaint();
  if (!byBld->GetActive()) {
    byBld->SetActive(true);
    // Set at every opening, since the layer is closed again when the marks are gone or a new
    // search arrives.
    if (auto source = ComQuery<IDataLayerEventSource>(byBld->DataLayer())) source->SetEventReceiver(apart);
  }
  {
    TDisabledControls disabled(*byBld);
    TXmlDocument lim = TXmlDocument::WithRoot(QStringLiteral("lim"));
    // The filter keeps the apartments whose msk_nova_bld_id is in the list; for complexes 15 and
    // 42 the values attribute is "15,42".
    TXmlNode limit = lim.DocumentElement().AppendElement(QStringLiteral("limit"));
    limit.SetAttr(QStringLiteral("class"), QStringLiteral("DL.IntSetLimit"));
    limit.SetAttr(QStringLiteral("field"), QStringLiteral("msk_nova_bld_id"));
    limit.SetAttr(QStringLiteral("values"), ids.join(u','));
    limit.SetAttr(QStringLiteral("not-null-meets"), QStringLiteral("1"));
    // The filter precedes SetContent, so a grid coming from the other tab receives the layer
    // already narrowed.
    byBld->SetLimXML(lim.DocumentElement().Xml());
    grid->SetContent(byBld);
    grid->viewport()->update();
    disabled.Commit();
  }
  // Runs after the filter, because the caption takes its count from the filtered layer.
  UpdateApartTabs();
  EndJob(2, 0, QStringLiteral("Фильтр установлен"));
  apart->CalcAvgPrc();
  if (byBld->RecordCount() == 0)
    apart->ShowGridInfo(true, true, QStringLiteral("Нет квартир по отмеченым ЖК"));
  else
    apart->ShowGridInfo(false, false, QString());
}

void TMskNovaFrame::ShowAllApartments() {
  TMskNovaApartFrame* apart = ApartFrame;
  apart->ShowGridInfo(false, false, QString());
  TDataLayerGrid* grid = apart->Grid;
  // Takes the grid back from the marked complexes' layer. An empty grid is attached only if the
  // complexes' grid has its layer; when both are detached, the layers are in use elsewhere and
  // must be left alone.
  if (grid->GetContent() == apart->DLWByBld || (!grid->GetContent() && Grid->GetContent()))
    grid->SetContent(apart->DLW);
  if (apart->DLW->GetActive() && grid->GetContent() == apart->DLW) {
    const bool onlyMarked = ShowOnlyMarkedByTab[0];
    // Compared first, so that returning to the tab in an unchanged mode does not set it again.
    if (grid->GetShowOnlyMarked() != onlyMarked) grid->SetShowOnlyMarked(onlyMarked);
    {
      // The check mark only has to match the grid; unblocked, it would signal a toggle as if the
      // person had made it.
      const QSignalBlocker block(apart->ActionToggleShowOnlyMarked);
      apart->ActionToggleShowOnlyMarked->setChecked(onlyMarked);
    }
    grid->viewport()->update();
    apart->CalcAvgPrc();
  }
  UpdateApartTabs();
}

void TMskNovaFrame::UpdateApartTabs() {
  if (!ApartFrame || LayerBusy()) return;
  TMskNovaApartFrame* apart = ApartFrame;
  TabControlApart->setTabText(0, apart->DLW->GetActive()
                                     ? QStringLiteral("Все квартиры (%1)").arg(apart->FormatRecordCount())
                                     : kAllApartments);
  TDataLayerWrap* byBld = apart->DLWByBld;
  // The count appears only while complexes are marked and their layer is open. In other cases the
  // plain caption returns, so no number from an earlier filter stays behind.
  if (DLW->GetActive() && DLW->MarkedCount() > 0 && byBld->GetActive())
    TabControlApart->setTabText(
        1, QStringLiteral("Квартиры по отмеченным ЖК (%1)")
               .arg(FormatNumber(byBld->RecordCount(), QStringLiteral("### ### ##0")).trimmed()));
  else
    TabControlApart->setTabText(1, kMarkedApartments);
}

void TMskNovaFrame::UpdateGridTabCaption(bool searching, bool error) {
  // A running search, an error or a busy layer leaves the caption to the base, since the counts
  // cannot be relied on then.
  if (searching || error || LayerBusy()) {
    TBaseHabitFrame::UpdateGridTabCaption(searching, error);
    if (!searching) UpdateApartTabs();
    return;
  }
  // Closed, the complexes have no filter and no count yet.
  if (!DLW->GetActive()) {
    PageControl->setTabText(PageControl->indexOf(tsGrid), QStringLiteral(" Вся база "));
    UpdateApartTabs();
    return;
  }
  const QString complexes = QStringLiteral("ЖК (%1) ").arg(FormatRecordCount());
  QString apartments = QStringLiteral(" ");
  // The page counts as the whole base only if neither layer is filtered: a condition on the
  // apartments alone is enough to drop that heading.
  bool whole = IsWholeBaseLim(LayerLim());
  if (ApartFrame) {
    TDataLayerWrap* layer = ApartFrame->DLW;
    apartments = QStringLiteral(", квартиры (%1) ")
                     .arg(layer->GetActive() ? ApartFrame->FormatRecordCount() : QStringLiteral("0"));
    whole = whole && IsWholeBaseLim(layer->GetActive() ? layer->GetLimXML() : QString());
  }
  PageControl->setTabText(
      PageControl->indexOf(tsGrid),
      whole ? QStringLiteral(" Вся база: ") + complexes + apartments : complexes + apartments);
  UpdateApartTabs();
}

void TMskNovaFrame::UpdateResultInfo() {
  TBaseHabitFrame::UpdateResultInfo();
  // Carries out the tab refresh that TabControlApartChange skipped while the worker was busy.
  TabControlApartChange();
}

// ---- marks

void TMskNovaFrame::MarksChanged(bool byGrid) {
  TBaseHabitFrame::MarksChanged(byGrid);
  // Starting a running timer restarts its interval, so a series of marks causes one filtering.
  // Marks made at 0, 400 and 900 ms lead to a single switch at about 1900 ms.
  ToggleMarkTimer->start();
}

void TMskNovaFrame::ToggleMarkTimerTimer() {
  // Stopped first, or the repeating timer would filter again every second.
  ToggleMarkTimer->stop();
  SelectApartTab(1);
}

void TMskNovaFrame::GridDblClick() {
  if (!DLW->GetActive()) return;
  // A double click only ever adds a mark; on a complex already marked it just shows the
  // apartments.
  if (const std::optional<int> recId = Grid->GetCurRecId(); recId && !DLW->IsMarked(*recId)) {
    DLW->SetMarked(*recId, true);
    Grid->viewport()->update();
    // The tab is switched right below, so a timer started by this mark would only repeat the work
    // a second later.
    ToggleMarkTimer->stop();
  }
  SelectApartTab(1);
}

// ---- following an apartment

void TMskNovaFrame::ApartGridRecordChanged() {
  // Moves the complexes' grid to the complex of the current apartment. It acts only while the
  // apartments' grid has focus, so a change of record caused by filtering does not shift the
  // person's place among the complexes.
  VYM_ASSERT(ApartFrame);
  TDataLayerGrid* apartGrid = ApartFrame->Grid;
  TDataLayerWrap* apartments = apartGrid->GetContent();
  // The grid reports a change late, also after it let go of its layer for a search: nothing to follow.
  if (!apartments || !apartGrid->hasFocus() || !DLW->GetActive() || !apartments->GetActive()) return;
  if (DLW->RecordCount() == 0 || apartments->RecordCount() == 0) return;
  const std::optional<int> apartment = apartGrid->GetCurRecId();
  if (!apartment) return;
  // Looked up at each call because the grid may show either of the two apartment layers.
  const std::optional<int> field = apartments->GetFieldIdByName(QStringLiteral("msk_nova_bld_id"));
  VYM_ASSERT(field.has_value());
  const std::optional<QVariant> bld = apartments->GetFieldValue(*apartment, *field, vkInteger);
  if (!bld) {
    LogMsg(lmtError,
           ClassName() +
               QStringLiteral(".ApartGridRecordChanged: Не удалось получить msk_nova_apart.msk_nova_bld_id"));
    return;
  }
  // The complex may be missing from the filtered list; that is logged and the current record
  // stays.
  const std::optional<int> complex = DLW->GetRecIdByKey(QStringLiteral("id"), bld->toInt());
  if (!complex) {
    LogMsg(lmtError,
           ClassName() + QStringLiteral(".ApartGridRecordChanged: Не удалось найти msk_nova_apart.id = %1")
                             .arg(bld->toInt()));
    return;
  }
  Grid->SetCurRecId(*complex);
}

// ---- the record's note and photos

bool TMskNovaFrame::GetRecordNote(IUnknown** node) {
  // The note of a complex is made only when its grid has focus; otherwise the base answers.
  if (!Grid->hasFocus() || !DLW->GetActive()) return TBaseHabitFrame::GetRecordNote(node);
  const std::optional<int> recId = Grid->GetCurRecId();
  // Without a current record, or with an empty field, it gives an empty string, so the note is
  // built all the same.
  auto field = [&](const char* name) {
    const std::optional<QVariant> value =
        recId ? DLW->GetFieldValue(*recId, QLatin1String(name)) : std::optional<QVariant>();
    return value ? value->toString() : QString();
  };
  QString text;
  GetHabitText(text);
  // Built node by node: any text keeps the note well-formed.
  TXmlDocument note = TXmlDocument::WithRoot(QStringLiteral("note"));
  TXmlNode root = note.DocumentElement();
  root.SetAttr(QStringLiteral("show-in-photo-preview-form"), QStringLiteral("1"));
  root.AppendElement(QStringLiteral("note-title"), QStringLiteral("ЖК ") + field("estate_name"));
  root.AppendElement(QStringLiteral("note-text"), field("bld_cm_fmt"));
  root.AppendElement(QStringLiteral("all-fields-str"), text);
  // Detach passes the reference to the caller, who must release it. A null pointer is accepted,
  // and the call then only reports that there is a note.
  if (node) *node = MakeDomObject(note).Detach();
  return true;
}

// A complex has something to preview if it has either photos or a comment, so the comment field is
// consulted besides the content passed in.
bool TMskNovaFrame::HasPhotoContent(const QString& content, int row) {
  if (BldCommentFieldId < 0) {
    BldCommentFieldId = DLW->GetFieldIdByName(QStringLiteral("bld_cm_fmt")).value_or(-1);
    VYM_ASSERT(BldCommentFieldId >= 0);
  }
  if (row <= 0) return false;
  // Grid rows count from 1, with row 0 above the records, while the layer counts from 0: row 1 is
  // record index 0.
  const std::optional<int> recId = DLW->RecIdByIdx(row - 1);
  if (!recId) return false;
  const std::optional<QVariant> comment = DLW->GetFieldValue(*recId, BldCommentFieldId);
  return (comment && !comment->toString().isEmpty()) || !content.isEmpty();
}

// ---- the layout

int TMskNovaFrame::GetGridHeight() {
  return Grid->height();
}

void TMskNovaFrame::SetGridHeight(int height) {
  // Zero stands for no height to set and leaves both the layout and a waiting height untouched.
  if (height == 0) return;
  // Stored before it is applied, because the splitter may have no size yet; eventFilter tries
  // again on resize and show.
  PendingGridHeight = height;
  ApplyGridHeight();
}

void TMskNovaFrame::ApplyGridHeight() {
  // The bottom panel holds the command panel alone.
  const int bottom = CommandPanel->height() + SplitterBottomPanel->handleWidth();
  const int total = SplitterApart->height();
  // Before the first layout the room is not known: the height waits for it.
  if (total <= bottom + PanelApart->minimumHeight()) return;
  // With 33 for the bottom part, a total of 700, a minimum of 200 and a handle of 3, the room is
  // 464. A wanted height of 500 is cut to 464, and the sizes passed are 497 and 203.
  const int room = total - bottom - PanelApart->minimumHeight() - SplitterApart->handleWidth();
  // The grid's own minimum is applied last and wins even when the room is smaller.
  const int grid = std::max(Grid->minimumHeight(), std::min(PendingGridHeight, room));
  SplitterApart->setSizes({grid + bottom, total - grid - bottom});
  // While the splitter is hidden its size may still change, so the height is kept and applied
  // again when it is shown.
  if (SplitterApart->isVisible()) PendingGridHeight = 0;
}

// Places the label 10 from the right edge, centred vertically: a label of 80 by 16 in a panel of
// 140 by 28 goes to 50, 6.
void TMskNovaFrame::LayoutComplain() {
  LabelComplain->adjustSize();
  LabelComplain->move(CurrencyRatePanel->width() - LabelComplain->width() - 10,
                      (CurrencyRatePanel->height() - LabelComplain->height()) / 2);
}

bool TMskNovaFrame::eventFilter(QObject* watched, QEvent* event) {
  // The base sees every event first, and its answer is returned except for a click on the
  // complaint label, which is consumed here.
  const bool handled = TBaseHabitFrame::eventFilter(watched, event);
  if (watched == SplitterApart && PendingGridHeight > 0 &&
      (event->type() == QEvent::Resize || event->type() == QEvent::Show))
    ApplyGridHeight();
  if (watched == CurrencyRatePanel && event->type() == QEvent::Resize) LayoutComplain();
  if (watched == LabelComplain && event->type() == QEvent::MouseButtonRelease && LabelComplain->isEnabled()) {
    GuardedCall([this] { LabelComplainClick(); });
    return true;
  }
  return handled;
}

void TMskNovaFrame::LabelComplainClick() {
  ActionComplain->Execute();
}

// ---- what reaches the apartments through here

bool TMskNovaFrame::WMLiteRefresh() {
  // The complexes stay; a refresh of the host reads the apartments again.
  return ApartFrame ? ApartFrame->WMLiteRefresh() : false;
}

void TMskNovaFrame::SetGridActive(bool active, bool setSort) {
  // The complexes go first, because the test below looks at whether their grid has received its
  // layer.
  TBaseHabitFrame::SetGridActive(active, setSort);
  if (!ApartFrame) return;
  // The apartments follow: while the worker holds the layers the grid stays detached.
  if (active && !Grid->GetContent()) return;
  ApartFrame->SetGridActive(active, setSort);
  // A closed layer of the marked complexes' apartments still counts as shown: the grid lets go of it
  // too, for the worker owns the layers now.
  if (!active) ApartFrame->Grid->SetContent(nullptr);
}

// The embedded page is driven from here, so a retry or a cancel is passed on to it after the base
// has handled the complexes.
void TMskNovaFrame::RetryFetch() {
  TBaseHabitFrame::RetryFetch();
  if (ApartFrame) ApartFrame->RetryFetch();
}

void TMskNovaFrame::RetryGetData() {
  TBaseHabitFrame::RetryGetData();
  if (ApartFrame) ApartFrame->RetryGetData();
}

void TMskNovaFrame::CancelFetch() {
  TBaseHabitFrame::CancelFetch();
  if (ApartFrame) ApartFrame->CancelFetch();
}

void TMskNovaFrame::ApplyParamsNode(const TXmlNode& params) {
  TBaseHabitFrame::ApplyParamsNode(params);
  // The embedded page works on its own copy without the complexes' marks and keeps it for its next
  // activation, so this must come before ActivateTabGridImpl.
  if (ApartFrame) ApartFrame->ApplyParamsNode(params);
}

void TMskNovaFrame::ActivateTabGridImpl(QObject* sender) {
  if (ApartFrame) {
    // The marked complexes' layer rests on the apartments' layer, which is about to show a new
    // result. The grid lets go of it before it is closed, and ShowMarkedApartments opens it again
    // when needed.
    if (ApartFrame->Grid->GetContent() == ApartFrame->DLWByBld) ApartFrame->Grid->SetContent(nullptr);
    ApartFrame->DLWByBld->SetActive(false);
  }
  TBaseHabitFrame::ActivateTabGridImpl(sender);
  // The sender is passed on unchanged: the embedded page compares it with this page's search
  // worker to decide whether to adopt the order kept by ApplyParamsNode.
  if (ApartFrame) ApartFrame->ActivateTabGridImpl(sender);
}

void TMskNovaFrame::SetStatisticsPending(bool value) {
  TBaseHabitFrame::SetStatisticsPending(value);
  if (ApartFrame) ApartFrame->SetStatisticsPending(value);
}

void TMskNovaFrame::MergeMenu(QMenuBar* mainMenu, bool merge) {
  if (merge) {
    TBaseHabitFrame::MergeMenu(mainMenu, true);
    // A second merge in a row must not move another menu, so one already moved ends the work here.
    if (!ApartFrame || MergedApartItem) return;
    const QList<QAction*> items = ApartFrame->FrameMenu->actions();
    VYM_ASSERT(items.size() > 1);
    QAction* item = items[1];
    const QList<QAction*> bar = mainMenu->actions();
    ApartFrame->FrameMenu->removeAction(item);
    // Goes before the fifth entry of the bar as the base has left it; with four entries or fewer
    // value gives null, and the menu is added at the end.
    mainMenu->insertAction(bar.value(4, nullptr), item);
    MergedApartItem = item;
    MergedBar = mainMenu;
    return;
  }
  // Exactly the item that went in comes out, back to its place.
  if (MergedApartItem) {
    if (MergedBar) MergedBar->removeAction(MergedApartItem);
    // Inserted before whatever now stands second: A, B, C without B is A, C, and B goes back
    // before C. The next merge relies on finding it at index 1 again.
    if (ApartFrame)
      ApartFrame->FrameMenu->insertAction(ApartFrame->FrameMenu->actions().value(1, nullptr),
                                          MergedApartItem);
  }
  MergedApartItem = nullptr;
  MergedBar = nullptr;
  // The base takes its own menus out last, the reverse of the order in which they were merged.
  TBaseHabitFrame::MergeMenu(mainMenu, false);
}
