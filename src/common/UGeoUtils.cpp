/*
 * Orders geography items, keeps them in plain or sorted lists, and carries them into and out of
 * the rows of a Qt model. CompareGeoItems is the one measure of order and equality: both lists
 * search by it, and the sorted list also inserts by it. Ids play no part, so two different places
 * with the same name and order compare equal.
 */
#include "UGeoUtils.h"

#include <QAbstractItemModel>
#include <QCollator>
#include <QLocale>

#include <algorithm>

const std::array<const char*, kGeoDataTypeCount> GeoCountFieldNames = {
    "count_habit_apart", "count_habit_room",       "count_cottage",
    "count_commre",      "count_forn_habit_apart", "count_forn_habit_room",
};

QString GeoCountFieldName(TGeoDataType kind) {
  VYM_ASSERT(kind < kGeoDataTypeCount);
  return QString::fromLatin1(GeoCountFieldNames[kind]);
}

int CompareGeoItems(const TGeoItem& a, const TGeoItem& b) {
  // The sign is reversed to put larger values first: orders 1 and 3 give 1, so the item with 3
  // precedes.
  if (a.HasAOrder && b.HasAOrder && a.AOrder != b.AOrder) return a.AOrder < b.AOrder ? 1 : -1;
  // Names are Russian whatever the desktop's language.
  thread_local const QCollator collator = [] {
    // Built once per thread, as setting up a collator for every comparison of a sort would be
    // costly.
    QCollator c{QLocale(QLocale::Russian, QLocale::Russia)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  const int byName = collator.compare(a.Name, b.Name);
  return byName < 0 ? -1 : byName > 0 ? 1 : 0;
}

const TGeoItem& TGeoItemList::GetItem(int index) const {
  if (index < 0 || index >= Count())
    throw EVymError(QStringLiteral("Индекс списка вне границ (%1)").arg(index));
  return Items[std::size_t(index)];
}

void TGeoItemList::InsertItem(int index, const TGeoItem& item) {
  // An index equal to Count is allowed and appends. The sorted list inherits this method, which
  // checks no order, while its binary searches rely on it: the index must fit the order there.
  if (index < 0 || index > Count())
    throw EVymError(QStringLiteral("Индекс списка вне границ (%1)").arg(index));
  Items.insert(Items.begin() + index, item);
}

std::optional<int> TGeoItemList::Search(const TGeoItem& item) const {
  const auto it = std::find_if(Items.begin(), Items.end(),
                               [&](const TGeoItem& other) { return CompareGeoItems(item, other) == 0; });
  if (it == Items.end()) return std::nullopt;
  return int(it - Items.begin());
}

int TGeoItemList::Add(const TGeoItem& item) {
  Items.push_back(item);
  return Count() - 1;
}

std::optional<int> TGeoItemSortedList::Search(const TGeoItem& item) const {
  const auto it =
      std::lower_bound(Items.begin(), Items.end(), item,
                       [](const TGeoItem& a, const TGeoItem& b) { return CompareGeoItems(a, b) < 0; });
  // The lower bound is the first item not less than the one sought, so it may be a greater one and
  // equality is still to be checked.
  if (it == Items.end() || CompareGeoItems(*it, item) != 0) return std::nullopt;
  return int(it - Items.begin());
}

int TGeoItemSortedList::Add(const TGeoItem& item) {
  // After every equal item, so that equal names keep the order in which they came.
  const auto it =
      std::upper_bound(Items.begin(), Items.end(), item,
                       [](const TGeoItem& a, const TGeoItem& b) { return CompareGeoItems(a, b) < 0; });
  // Taken before the insertion, which invalidates the iterator. Adding a second "B" to "A", "B",
  // "C" gives index 2.
  const int index = int(it - Items.begin());
  Items.insert(it, item);
  return index;
}

void GeoItemListToStrings(const TGeoItemList& list, QAbstractItemModel* strings) {
  VYM_ASSERT(strings);
  for (const TGeoItem& item : list) {
    // The row count is read again for each item, so new rows always follow those already there.
    const int row = strings->rowCount();
    const bool inserted = strings->insertRow(row);
    VYM_ASSERT(inserted);
    const QModelIndex index = strings->index(row, 0);
    strings->setData(index, item.Name, Qt::DisplayRole);
    strings->setData(index, QVariant::fromValue(TGeoItemHolder{item}), Qt::UserRole);
  }
}

std::optional<TGeoItem> HeldGeoItem(const QAbstractItemModel* strings, int row) {
  // A missing model, a row out of range and a row without a holder all give nullopt, so a caller
  // may pass a view's current row of -1.
  if (!strings || row < 0 || row >= strings->rowCount()) return std::nullopt;
  const QVariant data = strings->index(row, 0).data(Qt::UserRole);
  if (!data.canConvert<TGeoItemHolder>()) return std::nullopt;
  return data.value<TGeoItemHolder>().Item;
}
