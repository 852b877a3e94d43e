/*
 * Lets the person pick areas from a tree in a modal dialog and gives them back as a comma list of
 * id paths, or nothing when the dialog is not accepted. Execute fills the form from the incoming
 * list, runs the dialog and then reads the result. Chosen and the rows of lbSelected run in
 * parallel, so a change to one needs the same change at the same index of the other. Paths taken
 * from the tree get the page's default area list in front.
 */
#include "URegnPlacementQueryForm.h"

#include "common/UPickerUtils.h"
#include "ui/UGuard.h"
#include "ui/UUserDialogs.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelPtr.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

std::optional<QString> TRegnPlacementQueryForm::Query(const TXmlNode& def, const TDataLayerWrap& source,
                                                      const QString& areaList) {
  TRegnPlacementQueryForm form(def, DialogParent());
  return form.Execute(source, areaList);
}

TRegnPlacementQueryForm::TRegnPlacementQueryForm(const TXmlNode& def, QWidget* owner)
    : TBaseModalForm(owner), Def(def) {
  setObjectName(QStringLiteral("RegnPlacementQueryForm"));
  setWindowTitle(QStringLiteral("Выбор местоположения"));
  SetPosition(TPosition::MainFormCenter);
  FormStorage().SetSection(QStringLiteral("RegnPlacementQueryForm"));
  FormStorage().SetStoredProperties({QStringLiteral("TV.Height")});
  BuildControls();
  setMinimumSize(551, 607);
  resize(551, 607);
}

void TRegnPlacementQueryForm::BuildControls() {
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(10, 10, 10, 10);
  Splitter1 = new QSplitter(Qt::Vertical, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setChildrenCollapsible(false);
  TV = new QTreeWidget(Splitter1);
  TV->setObjectName(QStringLiteral("TV"));
  TV->setHeaderHidden(true);
  TV->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TV->setSelectionBehavior(QAbstractItemView::SelectRows);
  // A double click adds the area to the chosen list, so it must not also open or close the branch.
  TV->setExpandsOnDoubleClick(false);
  TV->setMinimumSize(200, 200);
  const TSelectedPanel selected = MakeSelectedPanel(Splitter1, QStringLiteral("Очистить список выбранного"));
  SelectedClearButton = selected.ClearButton;
  lbSelected = selected.List;
  Splitter1->setSizes({374, 160});
  main->addWidget(Splitter1, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  ButtonOk = new QPushButton(QStringLiteral("OK"), this);
  ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
  ButtonOk->setDefault(true);
  ButtonCancel = new QPushButton(QStringLiteral("Отмена"), this);
  ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
  ButtonCancel->setAutoDefault(false);
  bottom->addWidget(ButtonOk);
  bottom->addWidget(ButtonCancel);
  main->addLayout(bottom);

  connect(TV, &QTreeWidget::itemDoubleClicked, this, Guarded([this] { TVDblClick(); }));
  connect(lbSelected, &QListWidget::itemClicked, this, Guarded([this] { lbSelectedClick(); }));
  connect(lbSelected, &QListWidget::itemDoubleClicked, this, Guarded([this] { lbSelectedDblClick(); }));
  connect(SelectedClearButton, &QToolButton::clicked, this, Guarded([this] { SelectedClearButtonClick(); }));
  connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<QString> TRegnPlacementQueryForm::Execute(const TDataLayerWrap& source,
                                                        const QString& areaList) {
  {
    // The inner block ends the wait cursor's life before the dialog starts.
    const TWaitCursor wait;
    Prepare(source, areaList);
  }
  if (exec() != QDialog::Accepted) return std::nullopt;
  return Result();
}

QString TRegnPlacementQueryForm::DefaultAreaList() const {
  return PageDesc ? PageDesc->DefaultAreaList : QString();
}

void TRegnPlacementQueryForm::Prepare(const TDataLayerWrap& source, const QString& areaList) {
  // The page description must be loaded first: the default list compared below and the tree's root
  // come from it.
  PageDesc = LoadPtrFromAttr<TPageDesc>(Def, QStringLiteral("page-desc"));
  VYM_ASSERT(PageDesc);
  VYM_ASSERT(source.GetActive());
  // Just the address is kept, and AddPath reads captions through it, so the layer must outlive the
  // dialog.
  Areas = &source;
  // A list equal to the page's default counts as no choice, so the chosen list starts empty.
  if (areaList != DefaultAreaList()) {
    for (QString path : areaList.split(u',', Qt::SkipEmptyParts)) {
      // Blanks and trailing dashes are removed, so "1-23-" is kept as "1-23"; AddPath relies on
      // this when it appends a dash to compare paths.
      path = path.trimmed();
      while (path.endsWith(u'-')) path.chop(1);
      if (path.isEmpty()) continue;
      Chosen << path;
      lbSelected->addItem(RegnAreaPathCaption(source, path, DefaultAreaList()));
    }
    // Remembered so that Result can tell a list the person emptied from one that was empty at the
    // start.
    StartCount = int(Chosen.size());
  }
  // An AreaKind of 0 falls back to root 1. The tree has to be filled before SelectPath can find
  // anything in it.
  BuildTree(source, PageDesc->AreaKind != 0 ? PageDesc->AreaKind : 1);
  if (!Chosen.isEmpty()) SelectPath(Chosen.back());
}

// Chosen paths win: "1-23" and "1-40" give "1-23,1-40". If nothing was chosen at the start or now,
// the item selected in the tree counts: default "1-" and item "23-456" give "1-23-456", and with
// no item selected the default list itself is returned.
QString TRegnPlacementQueryForm::Result() const {
  if (!Chosen.isEmpty()) return Chosen.join(u',');
  // The person emptied the list: no area at all.
  if (StartCount > 0) return QString();
  const QTreeWidgetItem* selected = TV->selectedItems().isEmpty() ? nullptr : TV->selectedItems().front();
  return DefaultAreaList() + (selected ? NodePath(selected) : QString());
}

// A path already in the list is ignored. Otherwise, adding "1-23" removes a chosen "1-23-456", and
// adding "1-23-456" removes a chosen "1-23".
void TRegnPlacementQueryForm::AddPath(const QString& path) {
  if (Chosen.contains(path)) return;
  // An area replaces its ancestors and descendants: whole ids, so that 1-2 never takes 1-23.
  for (int i = int(Chosen.size()) - 1; i >= 0; --i) {
    // Counting down keeps the indices still to be visited valid after a removal.
    const QString& other = Chosen[i];
    if (other.startsWith(path + u'-') || path.startsWith(other + u'-')) {
      Chosen.removeAt(i);
      // takeItem hands the item over to the caller, who has to delete it.
      delete lbSelected->takeItem(i);
    }
  }
  Chosen << path;
  lbSelected->addItem(RegnAreaPathCaption(*Areas, path, DefaultAreaList()));
}

void TRegnPlacementQueryForm::TVDblClick() {
  const QList<QTreeWidgetItem*> selected = TV->selectedItems();
  if (selected.isEmpty()) return;
  AddPath(DefaultAreaList() + NodePath(selected.front()));
}

void TRegnPlacementQueryForm::lbSelectedClick() {
  const int row = lbSelected->currentRow();
  if (row >= 0 && row < Chosen.size()) SelectPath(Chosen[row]);
}

// Removes the double-clicked area from both lists.
void TRegnPlacementQueryForm::lbSelectedDblClick() {
  const int row = lbSelected->currentRow();
  if (row < 0 || row >= Chosen.size()) return;
  Chosen.removeAt(row);
  delete lbSelected->takeItem(row);
  // The row that moved up becomes current, or the new last one: removing row 2 of three leaves two
  // rows and selects row 1.
  if (lbSelected->count() > 0) lbSelected->setCurrentRow(std::min(row, lbSelected->count() - 1));
}

// StartCount is left as it is, so clearing a list that came in filled makes Result return an empty
// string.
void TRegnPlacementQueryForm::SelectedClearButtonClick() {
  Chosen.clear();
  lbSelected->clear();
}
