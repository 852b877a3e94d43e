/*
 * Gives one numbering to the stored fields of a table and the computed fields of a layer, and
 * reads both through it. Ids start at 1 with the table fields, and computed ones follow: after 5
 * table fields the first computed field has id 6. Value computes a single record, while Prepare
 * hands out whole columns and keeps the computed ones in Built for later calls.
 */
#include "ULayerFields.h"

#include "utils/UVymError.h"

#include <algorithm>

TLayerFields::TLayerFields(TTablePtr table, std::shared_ptr<const TLayerFields> parent,
                           std::vector<std::unique_ptr<TDerivedField>> own)
    : Tab(std::move(table)) {
  if (parent) Derived = parent->Derived;
  for (auto& d : own) {
    // Only names of table fields are refused. An own field may repeat an inherited name: both keep
    // an id, and the later insert into DerivedByName makes the name lead to the own one.
    if (Tab->FieldIndex(d->Name()))
      throw EVymError(QStringLiteral("Поле \"%1\" уже есть в таблице \"%2\"").arg(d->Name(), Tab->Name()));
    Derived.push_back(std::shared_ptr<TDerivedField>(std::move(d)));
  }
  for (std::size_t i = 0; i < Derived.size(); ++i)
    DerivedByName.insert(Derived[i]->Name().toLower(), int(Tab->Fields().size() + i + 1));
}

std::optional<int> TLayerFields::FieldId(const QString& name) const {
  if (const auto f = Tab->FieldIndex(name)) return *f + 1;
  const auto it = DerivedByName.constFind(name.toLower());
  if (it == DerivedByName.constEnd()) return std::nullopt;
  return *it;
}

TFieldType TLayerFields::FieldType(int id) const {
  VYM_ASSERT(Valid(id));
  return IsDerived(id) ? DerivedOf(id).Type() : Tab->Fields()[std::size_t(id - 1)].Type;
}

QString TLayerFields::FieldName(int id) const {
  VYM_ASSERT(Valid(id));
  return IsDerived(id) ? DerivedOf(id).Name() : Tab->Fields()[std::size_t(id - 1)].Name;
}

bool TLayerFields::IsReadOnly(int id) const {
  return IsDerived(id) || Tab->Fields()[std::size_t(id - 1)].System;
}

std::optional<QVariant> TLayerFields::Value(std::int32_t recId, int id) const {
  VYM_ASSERT(Valid(id));
  if (!IsDerived(id)) return Tab->Value(recId, TableField(id));
  TDerivedField& d = DerivedOf(id);
  d.Prepare();
  if (!Tab->HasRecord(recId)) return std::nullopt;
  return d.Compute([&](int tableField) { return Tab->Value(recId, tableField); });
}

// A computed field must have been in the list given to Prepare, otherwise at() throws.
const TColumn& TLayerFields::TEval::Column(int fieldId) const {
  if (!Owner->IsDerived(fieldId)) return ViewHolder->Column(Owner->TableField(fieldId));
  return *DerivedCols.at(fieldId);
}

std::unique_ptr<TLayerFields::TEval> TLayerFields::Prepare(const std::vector<int>& fieldIds) const {
  std::vector<int> tableFields;
  std::map<int, std::uint64_t> stamps;
  for (int id : fieldIds) {
    VYM_ASSERT(Valid(id));
    if (!IsDerived(id)) {
      tableFields.push_back(TableField(id));
      continue;
    }
    TDerivedField& d = DerivedOf(id);
    stamps[id] = d.Prepare();  // outside the table's lock: it may read other layers
    for (int s : d.Sources()) tableFields.push_back(s);
  }
  auto eval = std::make_unique<TEval>();
  eval->Owner = this;
  eval->ViewHolder = std::make_unique<TColumnsView>(Tab->Columns(tableFields));
  const TColumnsView& view = *eval->ViewHolder;
  // Read while the view is held, so that the generation belongs to the rows in it.
  const std::uint64_t gen = Tab->Generation();
  for (const auto& [id, stamp] : stamps) {
    std::lock_guard lock(BuiltLock);
    TBuilt& built = Built[id];
    // The lock covers the build too, so two threads don't build one column twice. An eval still
    // using a replaced column keeps it alive through its shared_ptr.
    if (!built.Column || built.TableGen != gen || built.Stamp != stamp ||
        built.Column->Size() != view.RowCount()) {
      const TDerivedField& d = DerivedOf(id);
      auto col = std::make_shared<TColumn>(d.Type());
      col->Reserve(view.RowCount());
      for (std::size_t row = 0; row < view.RowCount(); ++row)
        col->Append(d.Compute([&](int f) { return view.Column(f).Get(row); }));
      built = {std::move(col), gen, stamp};
    }
    eval->DerivedCols[id] = built.Column;
  }
  return eval;
}
