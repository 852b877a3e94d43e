/*
 * Builds, runs and tears down a modal dialog for choosing geographic places. Query creates the
 * form and Execute runs it over the caller's list, giving back a new node on acceptance. The
 * constructor only creates and connects controls; the first showEvent posts WM_DEFERREDLOAD, and
 * WndProc turns that into the actual data load. The same WndProc serves the message with which the
 * tree asks for a later street list refresh. Dic stays empty until the deferred load, so the
 * destructor uses it to tell whether there is anything to save and unregister.
 */
#include "UGeoPlacementQueryForm.h"

#include "common/UPickerUtils.h"

#include "VymFrameLib/VymMessages.h"
#include "common/UGeoPlacementList.h"
#include "log/ULog.h"
#include "ui/UGuard.h"
#include "ui/UUserDialogs.h"
#include "vantrel/USettingsStorage.h"
#include "vantrel/UVantrelPtr.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The returned row has no parent yet; the caller must add it to a layout, which then owns it.
QHBoxLayout* SearchRow(QWidget* parent, QLineEdit* edit) {
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("&Поиск"), parent);
  // The ampersand in the label gives a keyboard shortcut, and the buddy is the edit that receives
  // the focus.
  label->setBuddy(edit);
  row->addWidget(label);
  row->addWidget(edit, 1);
  return row;
}

// Returns the widget in its own type, so that creating, naming and storing it fit in one
// expression.
template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

// The list must be a real node even when nothing is chosen yet. It is replaced only on acceptance;
// after a cancel the caller's node is left as it was.
bool TGeoPlacementQueryForm::Query(const TXmlNode& geoDicsNode, TXmlNode& placementList, bool showStreets) {
  VYM_ASSERT(!placementList.IsNull());
  TGeoPlacementQueryForm form(geoDicsNode, showStreets, DialogParent());
  const std::optional<TXmlNode> result = form.Execute(placementList);
  if (!result) return false;
  placementList = *result;
  return true;
}

TGeoPlacementQueryForm::TGeoPlacementQueryForm(const TXmlNode& geoDicsNode, bool showStreets, QWidget* owner)
    : TBaseModalForm(owner), GeoDicsNode(geoDicsNode), ShowStreets(showStreets) {
  VYM_ASSERT(!GeoDicsNode.IsNull());
  // A raw pointer that the destructor does not free, so the page description must outlive the
  // dialog. GetDataType asserts that it is set.
  PageDesc = LoadPtrFromAttr<TPageDesc>(GeoDicsNode, QStringLiteral("page-desc"));
  setObjectName(QStringLiteral("GeoPlacementQueryForm"));
  setWindowTitle(QStringLiteral("Выбор местоположения"));
  SetPosition(TPosition::MainFormCenter);
  FormStorage().SetSection(QStringLiteral("GeoPlacementQueryForm"));
  FormStorage().SetStoredProperties({QStringLiteral("PanelSelected.Height")});
  // Controls must exist before they are connected: the connections use the member pointers, and
  // the event filter goes on the children found at that moment.
  BuildControls();
  ConnectControls();
  setMinimumSize(587, 679);
  resize(587, 679);
}

// Without a dictionary the saved tab was never restored, and writing the current index would
// overwrite the stored one with the default. The two steps have separate try blocks, so a failed
// save does not prevent unregistering, and no standard exception leaves the destructor.
TGeoPlacementQueryForm::~TGeoPlacementQueryForm() {
  if (!Dic) return;
  try {
    UpdateValueInStorage(GeoDicsNode, QStringLiteral("placement/active-page-index"),
                         QString::number(PageControl->currentIndex()));
  } catch (const std::exception& e) {
    LogException(e, QStringLiteral("TGeoPlacementQueryForm"));
  }
  try {
    // The dictionary holds the form without a reference, so it must let go before the form is
    // destroyed.
    Dic->SetDatalayerEventReceiver(nullptr);
  } catch (const std::exception& e) {
    LogException(e, QStringLiteral("TGeoPlacementQueryForm"));
  }
}

HRESULT TGeoPlacementQueryForm::QueryInterface(const TGUID& iid, void** out) {
  if (!out) return E_POINTER;
  // Both identifiers yield the same interface address. The cast is needed because the form has
  // several bases, and this on its own may point elsewhere.
  if (iid == IDataLayerEventReceiver::IID || iid == IUnknown::IID) {
    *out = static_cast<IDataLayerEventReceiver*>(this);
    // No reference is counted here, as AddRef and Release are constant and the form's lifetime
    // belongs to its owner.
    return S_OK;
  }
  return TBaseModalForm::QueryInterface(iid, out);
}

// InputList is stored before exec because DeferredLoad reads it from inside the dialog's event
// loop. Any outcome but Accepted gives nullopt, and Result is not looked at.
std::optional<TXmlNode> TGeoPlacementQueryForm::Execute(const TXmlNode& placementList) {
  VYM_ASSERT(!placementList.IsNull());
  InputList = placementList;
  if (exec() != QDialog::Accepted) return std::nullopt;
  return Result;
}

// The form posts both messages to itself, so their work starts after the handler that posted them
// has returned. They are consumed here and do not reach the base class.
void TGeoPlacementQueryForm::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_DEFERREDLOAD:
      GuardedCall([&] { DeferredLoad(); });
      break;
    case WM_GEOPLACEMENTQUERYFORM:
      GuardedCall([&] { WMGeoPlacementQueryForm(); });
      break;
    default:
      TBaseModalForm::WndProc(message);
  }
}

// A dialog can receive several show events; DeferredPosted lets only the first one post the load.
void TGeoPlacementQueryForm::showEvent(QShowEvent* event) {
  TBaseModalForm::showEvent(event);
  // The dialog paints before the first request.
  if (!std::exchange(DeferredPosted, true)) PostMessage(this, WM_DEFERREDLOAD);
}

// The information panel is in no layout, so it has to follow its host by hand. Until a request has
// picked a host, PlaceInfoPanel returns at once.
void TGeoPlacementQueryForm::resizeEvent(QResizeEvent* event) {
  TBaseModalForm::resizeEvent(event);
  PlaceInfoPanel();
}

void TGeoPlacementQueryForm::BuildControls() {
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(10, 10, 10, 10);

  auto* top = new QHBoxLayout;
  top->addWidget(Named(new QLabel(QStringLiteral("Выбрано: "), this), "LabelSelected"));
  LocationLabel = Named(new QLabel(this), "LocationLabel");
  top->addWidget(LocationLabel, 1);
  main->addLayout(top);

  Splitter = Named(new QSplitter(Qt::Vertical, this), "Splitter");
  Splitter->setChildrenCollapsible(false);
  auto* upper = Named(new QWidget(Splitter), "PanelTop");
  auto* upperRow = new QHBoxLayout(upper);
  upperRow->setContentsMargins(0, 0, 0, 0);

  PageControl = Named(new QTabWidget(upper), "PageControl");
  // Created without a parent, as is the centres page below; addTab gives each its owner.
  TV = Named(new QTreeWidget, "TV");
  TV->setHeaderHidden(true);
  TV->setColumnCount(1);
  TV->setSelectionMode(QAbstractItemView::SingleSelection);
  TV->setSelectionBehavior(QAbstractItemView::SelectRows);
  TV->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A double-click adds the place to the chosen list, so it must not expand the node as well.
  TV->setExpandsOnDoubleClick(false);
  // The order of the two addTab calls must match kTreePage = 0 and kRegionalCentresPage = 1, which
  // are compared with the current index.
  PageControl->addTab(TV, QStringLiteral("Все регионы"));
  auto* centres = Named(new QWidget, "tsRegionalCentres");
  auto* centresColumn = new QVBoxLayout(centres);
  eSearchPlace = Named(new QLineEdit(centres), "eSearchPlace");
  centresColumn->addLayout(SearchRow(centres, eSearchPlace));
  lbPlace = Named(new QListWidget(centres), "lbPlace");
  centresColumn->addWidget(lbPlace, 1);
  PageControl->addTab(centres, QStringLiteral("Все областные центры"));
  upperRow->addWidget(PageControl, 1);

  gbStreet = Named(new QGroupBox(QStringLiteral(" Улицы по нас. пункту "), upper), "gbStreet");
  auto* streetColumn = new QVBoxLayout(gbStreet);
  eSearchStreet = Named(new QLineEdit(gbStreet), "eSearchStreet");
  streetColumn->addLayout(SearchRow(gbStreet, eSearchStreet));
  lbStreet = Named(new QListWidget(gbStreet), "lbStreet");
  streetColumn->addWidget(lbStreet, 1);
  upperRow->addWidget(gbStreet, 1);
  // Without streets the page control takes the whole width.
  gbStreet->setVisible(ShowStreets);

  const TSelectedPanel selected =
      MakeSelectedPanel(Splitter, QStringLiteral("Очистить весь список выбранного"));
  SelectedClearButton = selected.ClearButton;
  lbSelected = selected.List;
  // Qt multiplies these factors by the initial sizes, so they favour the upper part when the form
  // grows but do not fix a 3:1 ratio.
  Splitter->setStretchFactor(0, 3);
  Splitter->setStretchFactor(1, 1);
  main->addWidget(Splitter, 1);

  auto* bottom = new QHBoxLayout;
  cbOnlyWithData =
      Named(new QCheckBox(QStringLiteral("Только с существующими данными"), this), "cbOnlyWithData");
  cbOnlyWithData->setToolTip(
      QStringLiteral("Показывать только те округи, регионы, нас. пункты и улицы,\r\n"
                     "по которым есть хотя бы одно объявление"));
  bottom->addWidget(cbOnlyWithData);
  bottom->addStretch(1);
  ButtonOk = Named(new QPushButton(QStringLiteral("OK"), this), "ButtonOk");
  ButtonOk->setToolTip(QStringLiteral("Ctrl+Enter"));
  ButtonCancel = Named(new QPushButton(QStringLiteral("Отмена"), this), "ButtonCancel");
  // Enter belongs to the lists and edits; Ctrl+Enter confirms.
  for (QPushButton* button : {ButtonOk, ButtonCancel}) {
    // Push buttons in a QDialog are auto-default unless told otherwise, and would then react to
    // Enter.
    button->setAutoDefault(false);
    button->setDefault(false);
    bottom->addWidget(button);
  }
  main->addLayout(bottom);

  // Lies over the other controls instead of sitting in the main layout: ShowInfoPanel sizes it to
  // the list being loaded and raises it. The filled background keeps that list from showing
  // through.
  InfoPanel = Named(new QFrame(this), "InfoPanel");
  InfoPanel->setFrameShape(QFrame::StyledPanel);
  InfoPanel->setAutoFillBackground(true);
  auto* infoColumn = new QVBoxLayout(InfoPanel);
  infoColumn->addStretch(1);
  auto* fetching = Named(new QLabel(QStringLiteral("Получение данных..."), InfoPanel), "InfoLabel");
  fetching->setAlignment(Qt::AlignCenter);
  infoColumn->addWidget(fetching);
  // Nested in the information panel, so hiding that one hides both, while ShowInfoPanel can switch
  // the error part separately.
  ErrorPanel = Named(new QFrame(InfoPanel), "ErrorPanel");
  auto* errorColumn = new QVBoxLayout(ErrorPanel);
  auto* errorText =
      Named(new QLabel(QStringLiteral("При получении данных возникла ошибка"), ErrorPanel), "ErrorLabel");
  errorText->setStyleSheet(QStringLiteral("color: maroon"));
  errorText->setAlignment(Qt::AlignCenter);
  errorColumn->addWidget(errorText);
  RetryButton = Named(new QPushButton(QStringLiteral("Повторить запрос"), ErrorPanel), "RetryButton");
  RetryButton->setAutoDefault(false);
  errorColumn->addWidget(RetryButton, 0, Qt::AlignCenter);
  infoColumn->addWidget(ErrorPanel, 0, Qt::AlignCenter);
  infoColumn->addStretch(1);
  InfoPanel->hide();

  // Each call places the second widget right after the first, so the chain has to be written from
  // front to back.
  setTabOrder(PageControl, TV);
  setTabOrder(TV, eSearchPlace);
  setTabOrder(eSearchPlace, lbPlace);
  setTabOrder(lbPlace, eSearchStreet);
  setTabOrder(eSearchStreet, lbStreet);
  setTabOrder(lbStreet, SelectedClearButton);
  setTabOrder(SelectedClearButton, lbSelected);
  setTabOrder(lbSelected, cbOnlyWithData);
  setTabOrder(cbOnlyWithData, ButtonOk);
  setTabOrder(ButtonOk, ButtonCancel);
}

// Call once, after BuildControls: a second call would connect every handler twice, and widgets
// created later get no event filter.
void TGeoPlacementQueryForm::ConnectControls() {
  connect(TV, &QTreeWidget::itemExpanded, this, Guarded([this](QTreeWidgetItem* node) { TVExpanded(node); }));
  // The node is null when the tree loses its current item; TVChange then forgets the pending node
  // and posts nothing.
  connect(TV, &QTreeWidget::currentItemChanged, this,
          Guarded([this](QTreeWidgetItem* node, QTreeWidgetItem*) { TVChange(node); }));
  connect(TV, &QTreeWidget::itemDoubleClicked, this, Guarded([this] { AddCurrentOf(TV); }));
  connect(lbPlace, &QListWidget::itemDoubleClicked, this, Guarded([this] { AddCurrentOf(lbPlace); }));
  connect(lbStreet, &QListWidget::itemDoubleClicked, this, Guarded([this] { AddCurrentOf(lbStreet); }));
  // This signal follows a mouse press, not a change of the current row, so pressing the same
  // centre again reloads its streets.
  connect(lbPlace, &QListWidget::itemPressed, this,
          Guarded([this](QListWidgetItem* item) { PlaceListPressed(item); }));
  // A double-click begins with an ordinary click, so ShowChosen has already run for the item by
  // the time it is removed.
  connect(lbSelected, &QListWidget::itemDoubleClicked, this,
          Guarded([this](QListWidgetItem* item) { RemoveChosen(lbSelected->row(item), false); }));
  connect(lbSelected, &QListWidget::itemClicked, this,
          Guarded([this](QListWidgetItem* item) { ShowChosen(item); }));
  connect(SelectedClearButton, &QToolButton::clicked, this, Guarded([this] { ClearChosen(); }));
  connect(cbOnlyWithData, &QCheckBox::toggled, this,
          Guarded([this](bool checked) { OnlyWithDataChange(checked); }));
  connect(RetryButton, &QPushButton::clicked, this, Guarded([this] { RetryClick(); }));
  // Connected after the tabs are added, because adding the first tab changes the current index and
  // would otherwise call PageChange.
  connect(PageControl, &QTabWidget::currentChanged, this, Guarded([this](int index) { PageChange(index); }));
  connect(eSearchPlace, &QLineEdit::textChanged, this,
          Guarded([this] { SearchChange(eSearchPlace, lbPlace); }));
  connect(eSearchStreet, &QLineEdit::textChanged, this,
          Guarded([this] { SearchChange(eSearchStreet, lbStreet); }));
  connect(ButtonOk, &QPushButton::clicked, this, Guarded([this] { OkClick(); }));
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The form sees every key first, and which chooser had the focus last.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}
