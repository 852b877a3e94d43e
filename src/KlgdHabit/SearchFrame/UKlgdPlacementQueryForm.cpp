/*
 * Runs the modal picker of districts and streets. The constructor builds the controls and wires
 * them; Execute then fills the lists from two open layers, restores the earlier choice and shows
 * the dialog, and OK turns the chosen ids into comma text. ChosenRgns and ChosenStreets hold the
 * result while lbSelected shows it, so whatever changes one must change the other. Streets are
 * also grouped by district once, and the second tab is filled from those groups.
 */
#include "UKlgdPlacementQueryForm.h"

#include "common/UGeoUtils.h"
#include "common/UPickerUtils.h"
#include "ui/UGuard.h"
#include "ui/UUserDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kIdRole = Qt::UserRole;
// Set only on the items of lbSelected, where districts and streets are mixed; items of the source
// lists carry the id alone.
constexpr int kIsStreetRole = Qt::UserRole + 1;

// Returns the widget it names, so that creating, naming and storing fit in one expression.
template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The edit arrives without a parent and becomes a child of the row, so hiding or showing the row
// does the same to the edit. As the label's buddy it also takes the focus on the label's shortcut.
QWidget* SearchRow(QWidget* parent, QLineEdit* edit, const char* name) {
  auto* row = Named(new QWidget(parent), name);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(QStringLiteral("&Поиск"), row);
  label->setBuddy(edit);
  layout->addWidget(label);
  edit->setParent(row);
  layout->addWidget(edit, 1);
  return row;
}

// The item belongs to no list yet; the list it is added to becomes its owner.
QListWidgetItem* PlaceItem(const QString& name, int id) {
  auto* item = new QListWidgetItem(name);
  item->setData(kIdRole, id);
  return item;
}

}  // namespace

std::optional<TKlgdArea> TKlgdPlacementQueryForm::Query(const TXmlNode& def, const TDataLayerWrap& rgnDLW,
                                                        const TDataLayerWrap& streetDLW,
                                                        const TKlgdArea& area) {
  TKlgdPlacementQueryForm form(def, rgnDLW, streetDLW, DialogParent());
  return form.Execute(area);
}

// The layers are kept by reference, so they must outlive the form. Query meets this by keeping the
// form on its own stack for the length of the call.
TKlgdPlacementQueryForm::TKlgdPlacementQueryForm(const TXmlNode& def, const TDataLayerWrap& rgnDLW,
                                                 const TDataLayerWrap& streetDLW, QWidget* owner)
    : TBaseModalForm(owner), Def(def), RgnDLW(rgnDLW), StreetDLW(streetDLW) {
  setObjectName(QStringLiteral("KlgdPlacementQueryForm"));
  setWindowTitle(QStringLiteral("Выбор местоположения"));
  SetPosition(TPosition::MainFormCenter);
  FormStorage().SetSection(QStringLiteral("KlgdPlacementQueryForm"));
  // The part before the dot is an object name given in BuildControls; keep the two in step when
  // renaming a panel.
  FormStorage().SetStoredProperties({QStringLiteral("PanelRgn.Width"), QStringLiteral("PanelTop.Height")});
  // The controls must exist before ConnectControls, which uses their pointers and walks the form's
  // children.
  BuildControls();
  ConnectControls();
  setMinimumSize(508, 581);
  resize(508, 581);
}

void TKlgdPlacementQueryForm::BuildControls() {
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(10, 10, 10, 10);
  Splitter1 = Named(new QSplitter(Qt::Vertical, this), "Splitter1");
  Splitter1->setChildrenCollapsible(false);

  PanelTop = Named(new QWidget(Splitter1), "PanelTop");
  auto* topRow = new QHBoxLayout(PanelTop);
  topRow->setContentsMargins(0, 0, 0, 0);
  PanelRgn = Named(new QWidget(PanelTop), "PanelRgn");
  auto* rgnColumn = new QVBoxLayout(PanelRgn);
  rgnColumn->setContentsMargins(0, 0, 0, 0);
  rgnColumn->addWidget(Named(new QLabel(QStringLiteral("Районы"), PanelRgn), "Label2"));
  lbRgn = Named(new QListWidget(PanelRgn), "lbRgn");
  rgnColumn->addWidget(lbRgn, 1);
  // Each half of the top panel, whatever its width.
  topRow->addWidget(PanelRgn, 1);

  pcStreet = Named(new QTabWidget(PanelTop), "pcStreet");
  // Tab pages are made without a parent; addTab gives them to the tab widget.
  tsStreet = Named(new QWidget, "tsStreet");
  auto* streetColumn = new QVBoxLayout(tsStreet);
  eSearchStreet = Named(new QLineEdit, "eSearchStreet");
  streetColumn->addWidget(SearchRow(tsStreet, eSearchStreet, "PanelSearchStreet"));
  lbStreet = Named(new QListWidget(tsStreet), "lbStreet");
  streetColumn->addWidget(lbStreet, 1);
  pcStreet->addTab(tsStreet, QStringLiteral("Все улицы"));

  tsStreetByRgn = Named(new QWidget, "tsStreetByRgn");
  auto* byRgnColumn = new QVBoxLayout(tsStreetByRgn);
  PanelStreetByRgn = Named(new QLabel(QStringLiteral("Не выбран район"), tsStreetByRgn), "PanelStreetByRgn");
  PanelStreetByRgn->setAlignment(Qt::AlignCenter);
  byRgnColumn->addWidget(PanelStreetByRgn, 1);
  eSearchStreetByRgn = Named(new QLineEdit, "eSearchStreetByRgn");
  PanelSearchStreetByRgn = SearchRow(tsStreetByRgn, eSearchStreetByRgn, "PanelSearchStreetByRgn");
  byRgnColumn->addWidget(PanelSearchStreetByRgn);
  lbStreetByRgn = Named(new QListWidget(tsStreetByRgn), "lbStreetByRgn");
  byRgnColumn->addWidget(lbStreetByRgn, 1);
  // Until a district's streets are shown, this page holds only the caption that no district is
  // chosen; ShowRgnStreets swaps the three widgets.
  PanelSearchStreetByRgn->hide();
  lbStreetByRgn->hide();
  pcStreet->addTab(tsStreetByRgn, QStringLiteral("Улицы по району"));
  pcStreet->setCurrentIndex(0);
  topRow->addWidget(pcStreet, 1);

  const TSelectedPanel selected = MakeSelectedPanel(Splitter1, QStringLiteral("Очистить список выбранного"));
  SelectedClearButton = selected.ClearButton;
  lbSelected = selected.List;
  // Spare height is shared three parts to one between the source lists and the chosen places.
  Splitter1->setStretchFactor(0, 3);
  Splitter1->setStretchFactor(1, 1);
  main->addWidget(Splitter1, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  ButtonOk = Named(new QPushButton(QStringLiteral("OK"), this), "ButtonOk");
  ButtonOk->setToolTip(QStringLiteral("Применить (Ctrl+Enter)"));
  ButtonCancel = Named(new QPushButton(QStringLiteral("Отмена"), this), "ButtonCancel");
  // Enter adds the place under the cursor; Ctrl+Enter confirms.
  for (QPushButton* button : {ButtonOk, ButtonCancel}) {
    button->setAutoDefault(false);
    bottom->addWidget(button);
  }
  main->addLayout(bottom);

  setTabOrder(lbRgn, pcStreet);
  setTabOrder(pcStreet, eSearchStreet);
  setTabOrder(eSearchStreet, lbStreet);
  setTabOrder(lbStreet, eSearchStreetByRgn);
  setTabOrder(eSearchStreetByRgn, lbStreetByRgn);
  setTabOrder(lbStreetByRgn, SelectedClearButton);
  setTabOrder(SelectedClearButton, lbSelected);
  setTabOrder(lbSelected, ButtonOk);
  setTabOrder(ButtonOk, ButtonCancel);
}

void TKlgdPlacementQueryForm::ConnectControls() {
  connect(lbRgn, &QListWidget::itemClicked, this, Guarded([this] { lbRgnClick(); }));
  connect(lbRgn, &QListWidget::itemDoubleClicked, this, Guarded([this] { lbRgnDblClick(); }));
  connect(lbStreet, &QListWidget::itemDoubleClicked, this, Guarded([this] { lbStreetDblClick(); }));
  connect(lbStreetByRgn, &QListWidget::itemDoubleClicked, this, Guarded([this] { lbStreetByRgnDblClick(); }));
  connect(lbSelected, &QListWidget::itemDoubleClicked, this, Guarded([this] { lbSelectedDblClick(); }));
  connect(SelectedClearButton, &QToolButton::clicked, this, Guarded([this] { SelectedClearButtonClick(); }));
  // Connected after the tabs were added and the first was made current, so building the form
  // doesn't run pcStreetChange.
  connect(pcStreet, &QTabWidget::currentChanged, this, Guarded([this](int index) { pcStreetChange(index); }));
  connect(eSearchStreet, &QLineEdit::textChanged, this, Guarded([this] { eSearchStreetChange(); }));
  connect(eSearchStreetByRgn, &QLineEdit::textChanged, this, Guarded([this] { eSearchStreetByRgnChange(); }));
  connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // This is how the form sees keys before its controls do. The filter goes on the descendants that
  // exist at this moment, so a control created later needs its own installEventFilter.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

// Prepare only appends to the lists, so a form is meant to be filled once; Query makes a new one
// for each choice.
std::optional<TKlgdArea> TKlgdPlacementQueryForm::Execute(const TKlgdArea& area) {
  {
    // The inner block ends the wait cursor and the update locks before exec, so they don't last
    // while the dialog is open.
    const TWaitCursor wait;
    const TUpdatesLocked rgnLocked(lbRgn), streetLocked(lbStreet);
    Prepare(area);
  }
  if (exec() != QDialog::Accepted) return std::nullopt;
  // Districts 3 and 17 become "3,17"; a kind with nothing chosen gives empty text.
  return TKlgdArea{ChosenRgns.join(u','), ChosenStreets.join(u',')};
}

void TKlgdPlacementQueryForm::Prepare(const TKlgdArea& area) {
  VYM_ASSERT(RgnDLW.GetActive());
  VYM_ASSERT(StreetDLW.GetActive());
  const int rgnId = RgnDLW.FieldIdByName(QStringLiteral("id"));
  const int rgnName = RgnDLW.FieldIdByName(QStringLiteral("name"));
  for (int index = 0; index < RgnDLW.RecordCount(); ++index) {
    // Fields are read by record id, not by position, so each index is translated first.
    const std::optional<int> recId = RgnDLW.RecIdByIdx(index);
    VYM_ASSERT(recId);
    const auto id = RgnDLW.GetFieldValue(*recId, rgnId, vkInteger);
    const auto name = RgnDLW.GetFieldValue(*recId, rgnName, vkString);
    // Districts keep the order of their layer, while streets below go through InsertSorted. A
    // missing name becomes empty text and a missing id 0.
    lbRgn->addItem(PlaceItem(name ? name->toString() : QString(), id ? id->toInt() : 0));
  }
  const int streetId = StreetDLW.FieldIdByName(QStringLiteral("id"));
  const int streetName = StreetDLW.FieldIdByName(QStringLiteral("name"));
  const int streetRgn = StreetDLW.FieldIdByName(QStringLiteral("rgn_id"));
  for (int index = 0; index < StreetDLW.RecordCount(); ++index) {
    const std::optional<int> recId = StreetDLW.RecIdByIdx(index);
    VYM_ASSERT(recId);
    const auto id = StreetDLW.GetFieldValue(*recId, streetId, vkInteger);
    const auto name = StreetDLW.GetFieldValue(*recId, streetName, vkString);
    const auto rgn = StreetDLW.GetFieldValue(*recId, streetRgn, vkInteger);
    const TStreet street{id ? id->toInt() : 0, name ? name->toString() : QString()};
    InsertSorted(lbStreet, PlaceItem(street.Name, street.Id));
    // A street without a district is still listed among all streets but belongs to no group, so
    // the second tab won't show it.
    if (rgn) StreetsByRgn[rgn->toInt()].push_back(street);
  }
  LoadChosen(area.RgnIds, RgnDLW, ChosenRgns);
  LoadChosen(area.StreetIds, StreetDLW, ChosenStreets);
  // Gives the district list a selection from the start, so opening the second tab at once has a
  // district to show.
  if (lbRgn->count() > 0) lbRgn->setCurrentRow(0);
}

// Restores one kind of place from its comma text: "3, 17,,3" gives 3 and 17, as empty parts are
// skipped, blanks trimmed and repeats ignored. The names come from the layer, since the text holds
// ids alone.
void TKlgdPlacementQueryForm::LoadChosen(const QString& ids, const TDataLayerWrap& layer,
                                         QStringList& chosen) {
  for (const QString& text : ids.split(u',', Qt::SkipEmptyParts)) {
    const QString id = text.trimmed();
    bool ok = false;
    const int value = id.toInt(&ok);
    const std::optional<int> recId = ok ? layer.GetRecIdByKey(QStringLiteral("id"), value) : std::nullopt;
    // Text that is no number and an id the layer doesn't know both end in this assertion, before
    // the record id is used.
    GEO_ASSERT_TEXT(recId, QStringLiteral("TKlgdPlacementQueryForm: нет места с кодом %1").arg(id));
    if (chosen.contains(id)) continue;
    const auto name = layer.GetFieldValue(*recId, QStringLiteral("name"), vkString);
    chosen << id;
    QListWidgetItem* item = PlaceItem(name ? name->toString() : QString(), value);
    // As in AddPlace, the address of the list tells the kind, so "chosen" must be one of the two
    // members.
    item->setData(kIsStreetRole, &chosen == &ChosenStreets);
    lbSelected->addItem(item);
  }
}

// Refills the second tab for the selected district and puts its name on the tab. With no district
// selected the page stays as it was.
void TKlgdPlacementQueryForm::ShowRgnStreets() {
  const QList<QListWidgetItem*> selected = lbRgn->selectedItems();
  if (selected.isEmpty()) return;
  const TWaitCursor wait;
  const QListWidgetItem* rgn = selected.front();
  lbStreetByRgn->clear();
  // A district without streets has no group yet; operator[] creates an empty one and the list
  // comes up empty.
  for (const TStreet& street : StreetsByRgn[rgn->data(kIdRole).toInt()])
    InsertSorted(lbStreetByRgn, PlaceItem(street.Name, street.Id));
  pcStreet->setTabText(pcStreet->indexOf(tsStreetByRgn), rgn->text());
  PanelStreetByRgn->hide();
  PanelSearchStreetByRgn->show();
  lbStreetByRgn->show();
}

// Filling on every switch to the second tab picks up a district clicked while the first was shown.
// On leaving, the tab gets its general caption back.
void TKlgdPlacementQueryForm::pcStreetChange(int index) {
  if (pcStreet->widget(index) == tsStreetByRgn)
    ShowRgnStreets();
  else
    pcStreet->setTabText(pcStreet->indexOf(tsStreetByRgn), QStringLiteral("Улицы по району"));
}
