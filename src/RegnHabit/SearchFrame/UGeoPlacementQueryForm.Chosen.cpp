// The chosen list: it never holds a place together with one of its ancestors or descendants.

#include "UGeoPlacementQueryForm.h"
#include "UGeoPlacementItems.h"

#include "common/UGeoPlacementList.h"

#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>

// The list item keeps a bare pointer, so the copy lives on the heap: its address stays the same
// when PlacementObjects grows. Deleting an item does not free its placement.
TGeoPlacement* TGeoPlacementQueryForm::NewPlacement(const TGeoPlacement& placement) {
  PlacementObjects.push_back(std::make_unique<TGeoPlacement>(placement));
  return PlacementObjects.back().get();
}

// The newest choice wins over its relatives: adding a city while its region is chosen drops the
// region, and adding the region drops the chosen cities in it. An equal place leaves the list as
// it was.
void TGeoPlacementQueryForm::AddChosen(const TGeoPlacement& placement, const QString& caption) {
  // Going from the last row up, a removal does not shift the rows still to be visited.
  for (int row = lbSelected->count() - 1; row >= 0; --row) {
    const TGeoPlacement* chosen = PlacementOf(lbSelected->item(row));
    if (chosen->Equals(placement)) return;
    if (chosen->Includes(placement) || placement.Includes(*chosen)) delete lbSelected->takeItem(row);
  }
  auto* item = new QListWidgetItem(caption.isEmpty() ? placement.GetCaption(*Dic.Get()) : caption);
  SetPlacement(item, NewPlacement(TGeoPlacement::IdsOf(placement)));
  lbSelected->addItem(item);
}

void TGeoPlacementQueryForm::AddCurrentOf(QWidget* chooser) {
  const TGeoPlacement* placement = nullptr;
  if (chooser == TV)
    placement = PlacementOf(SelectedItemOf(TV));
  else if (chooser == lbPlace || chooser == lbStreet)
    placement = PlacementOf(SelectedItemOf(static_cast<QListWidget*>(chooser)));
  if (placement) AddChosen(*placement, QString());
}

void TGeoPlacementQueryForm::RemoveChosen(int row, bool showNext) {
  if (row < 0 || row >= lbSelected->count()) return;
  delete lbSelected->takeItem(row);
  if (!showNext || lbSelected->count() == 0) return;
  // Of three rows, removing row 2 leaves two and selects min(2, 1) = 1; removing row 0 selects the
  // new row 0.
  const int next = std::min(row, lbSelected->count() - 1);
  lbSelected->setCurrentRow(next);
  ShowChosen(lbSelected->item(next));
}

void TGeoPlacementQueryForm::ShowChosen(QListWidgetItem* item) {
  if (const TGeoPlacement* placement = PlacementOf(item)) SelectPlacementInView(*placement);
}

void TGeoPlacementQueryForm::ClearChosen() {
  lbSelected->clear();
  // Otherwise OkClick, finding the list empty, would add the selection of the chooser used before
  // the clearing.
  LastChooser = nullptr;
}

void TGeoPlacementQueryForm::UpdateLocationLabel() {
  if (PageControl->currentIndex() != kTreePage) return;
  const TGeoPlacement* placement = PlacementOf(SelectedItemOf(TV));
  LocationLabel->setText(placement && Dic ? placement->GetCaption(*Dic.Get()) : QString());
}

std::optional<TGeoPlacement> TGeoPlacementQueryForm::CurrentPlacementOf(int page) const {
  const TGeoPlacement* placement =
      page == kTreePage ? PlacementOf(SelectedItemOf(TV)) : PlacementOf(SelectedItemOf(lbPlace));
  if (!placement) return std::nullopt;
  return *placement;
}

// If no chooser has had the focus or it has nothing selected, the result is built from an empty
// vector and the form still closes.
void TGeoPlacementQueryForm::OkClick() {
  // Nothing chosen: what the person looked at last is meant.
  if (lbSelected->count() == 0 && LastChooser) AddCurrentOf(LastChooser);
  std::vector<TGeoPlacement> chosen;
  for (int row = 0; row < lbSelected->count(); ++row) {
    // A copy, so the caption set next does not alter the placement that the item points to.
    TGeoPlacement placement = *PlacementOf(lbSelected->item(row));
    placement.Caption = lbSelected->item(row)->text();
    chosen.push_back(placement);
  }
  Result = BuildPlacementList(chosen);
  accept();
}
