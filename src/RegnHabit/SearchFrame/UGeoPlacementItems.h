#pragma once
// Tree nodes and list items of the place picker carry a placement that the form owns.

#include "common/UGeoUtils.h"

#include <QListWidgetItem>
#include <QTreeWidgetItem>

constexpr int kPlacementRole = Qt::UserRole;

inline TGeoPlacement* PlacementOf(const QTreeWidgetItem* item) {
  return item ? reinterpret_cast<TGeoPlacement*>(item->data(0, kPlacementRole).value<quintptr>()) : nullptr;
}

inline TGeoPlacement* PlacementOf(const QListWidgetItem* item) {
  return item ? reinterpret_cast<TGeoPlacement*>(item->data(kPlacementRole).value<quintptr>()) : nullptr;
}

inline void SetPlacement(QTreeWidgetItem* item, TGeoPlacement* placement) {
  item->setData(0, kPlacementRole, QVariant::fromValue(reinterpret_cast<quintptr>(placement)));
}

inline void SetPlacement(QListWidgetItem* item, TGeoPlacement* placement) {
  item->setData(kPlacementRole, QVariant::fromValue(reinterpret_cast<quintptr>(placement)));
}

// The selected item, not merely the current one.
template <class TView>
auto SelectedItemOf(const TView* view) {
  const auto items = view->selectedItems();
  return items.isEmpty() ? nullptr : items.front();
}
