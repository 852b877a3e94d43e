#pragma once
// What the place picker's files share: tree nodes and list items carry a placement that the form
// owns, and the form runs its own request events around each load.

#include "common/UGeoUtils.h"
#include "datalayer/IDataLayer.h"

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

// Runs the form's own begin event now and its end event when it goes, so that a load shows the
// information panel and keeps the form disabled even where no layer fetches.
class TFormRequest {
 public:
  explicit TFormRequest(IDataLayerEventReceiver* form) : Form(form) { Form->OnDataLayerEvent(dleBegin); }
  ~TFormRequest() { Form->OnDataLayerEvent(dleEnd); }
  TFormRequest(const TFormRequest&) = delete;
  TFormRequest& operator=(const TFormRequest&) = delete;

 private:
  IDataLayerEventReceiver* Form;
};
