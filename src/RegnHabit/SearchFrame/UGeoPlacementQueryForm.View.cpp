// What the tabs show: the active tab loaded when stale, a placement shown on it, the street list
// following the tree, and the settings that reload it.

#include "UGeoPlacementQueryForm.h"
#include "UGeoPlacementItems.h"

#include "VymFrameLib/VymMessages.h"
#include "vantrel/USettingsStorage.h"

#include <QGroupBox>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>

void TGeoPlacementQueryForm::LoadActivePage(int takenFrom) {
  // Until the deferred load there is no dictionary; that load reads what was chosen meanwhile.
  if (!Dic) return;
  const int active = PageControl->currentIndex();
  const std::optional<TGeoPlacement> taken = CurrentPlacementOf(takenFrom < 0 ? active : takenFrom);
  bool reloaded = false;
  {
    const TFormRequest request(this);
    if (active == kTreePage && TreeStale) {
      ClearTree();
      LoadChildren(nullptr, nullptr);
      TreeStale = false;
      reloaded = true;
    } else if (active == kRegionalCentresPage && RegionalCentresStale) {
      LoadRegionalCentres();
      RegionalCentresStale = false;
      reloaded = true;
    }
  }
  if (!taken) return;
  const std::optional<TGeoPlacement> current = CurrentPlacementOf(active);
  if (reloaded || !current || !current->Equals(*taken)) SelectPlacementInView(*taken);
}

void TGeoPlacementQueryForm::SelectPlacementInView(const TGeoPlacement& placement) {
  TGeoPlacement target = TGeoPlacement::IdsOf(placement);
  target.Street = kGeoNotSet;
  if (PageControl->currentIndex() == kTreePage) {
    QTreeWidgetItem* found = nullptr;
    for (QTreeWidgetItemIterator it(TV); *it && !found; ++it)
      if (PlacementOf(*it)->Equals(target)) found = *it;
    const auto childOf = [&](QTreeWidgetItem* parent, const TGeoPlacement& ids) -> QTreeWidgetItem* {
      const int count = parent ? parent->childCount() : TV->topLevelItemCount();
      for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* child = parent ? parent->child(i) : TV->topLevelItem(i);
        if (PlacementOf(child)->Equals(ids)) return child;
      }
      return nullptr;
    };
    // Level by level from the top, loading what is not loaded yet.
    QTreeWidgetItem* parent = nullptr;
    for (int level = 1; !found && level <= target.Level(); ++level) {
      if (level == 3 && target.Area == kGeoNoArea) continue;  // places abroad hang under their region
      TGeoPlacement ids;
      for (int i = 1; i <= level; ++i) ids.SetId(i, target.GetId(i));
      QTreeWidgetItem* child = childOf(parent, ids);
      if (!child) {
        LoadChildren(parent, parent ? PlacementOf(parent) : nullptr);
        child = childOf(parent, ids);
      }
      if (!child) break;
      if (level == target.Level()) found = child;
      parent = child;
    }
    if (found) {
      TV->setCurrentItem(found);
      TV->scrollToItem(found);
    }
  } else {
    for (int row = 0; row < lbPlace->count(); ++row)
      if (PlacementOf(lbPlace->item(row))->Equals(target)) {
        lbPlace->setCurrentRow(row);
        lbPlace->scrollToItem(lbPlace->item(row));
        break;
      }
  }
  UpdateLocationLabel();
  if (QTreeWidgetItem* selected = SelectedItemOf(TV)) LoadChildren(selected, PlacementOf(selected));
}

void TGeoPlacementQueryForm::ClearTree() {
  PendingStreetNode = nullptr;
  TV->clear();
}

void TGeoPlacementQueryForm::WMGeoPlacementQueryForm() {
  QTreeWidgetItem* node = std::exchange(PendingStreetNode, nullptr);
  if (!node) return;
  lbStreet->clear();
  UpdateLocationLabel();
  gbStreet->setTitle(QStringLiteral(" Улицы по нас. пункту <не выбран нас. пункт> "));
  const TGeoPlacement* placement = PlacementOf(node);
  if (placement && placement->Level() == 4 && node->childCount() == 0) LoadChildren(node, placement);
}

void TGeoPlacementQueryForm::TVExpanded(QTreeWidgetItem* node) {
  const TGeoPlacement* placement = PlacementOf(node);
  if (placement && placement->Level() < 4 && node->childCount() == 0) LoadChildren(node, placement);
}

void TGeoPlacementQueryForm::TVChange(QTreeWidgetItem* node) {
  PendingStreetNode = node;
  // The street list follows later, so that moving through the tree does not wait for it.
  if (node) PostMessage(this, WM_GEOPLACEMENTQUERYFORM);
}

void TGeoPlacementQueryForm::PlaceListPressed(QListWidgetItem* item) {
  // A regional centre's streets load whatever the tree has selected.
  if (item && item->isSelected()) LoadChildren(nullptr, PlacementOf(item));
}

void TGeoPlacementQueryForm::PageChange(int index) {
  // Switching to the tree shows the regional centre chosen there.
  LoadActivePage(index == kTreePage ? kRegionalCentresPage : -1);
}

void TGeoPlacementQueryForm::OnlyWithDataChange(bool checked) {
  if (checked == OnlyWithData) return;
  PendingStreetNode = nullptr;
  OnlyWithData = checked;
  TreeStale = RegionalCentresStale = true;
  LoadActivePage();
  UpdateValueInStorage(GeoDicsNode, QStringLiteral("placement/show-only-with-data"),
                       checked ? QStringLiteral("true") : QStringLiteral("false"));
}

void TGeoPlacementQueryForm::RetryClick() {
  TreeStale = RegionalCentresStale = true;
  LoadActivePage();
}
