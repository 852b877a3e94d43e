#pragma once
// The fields of a layer: those of its table, then the ones its definition adds (dictionary names,
// converted and formatted prices, values joined from another layer, texts put together from other
// fields). Added fields are computed per record for the rows on screen, and built into a column,
// kept until their sources change, when a filter or sort asks for them.

#include "ULimits.h"
#include "UTable.h"
#include "xml/UXmlDom.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>

using TSourceGetter = std::function<std::optional<QVariant>(int tableField)>;

class TDerivedField {
 public:
  virtual ~TDerivedField() = default;
  const QString& Name() const { return FieldName; }
  TFieldType Type() const { return FieldKind; }
  // Table fields of the layer's own table that the value is made of.
  virtual std::vector<int> Sources() const = 0;
  // Brings outside sources (other layers) up to date; called outside every table lock. Returns a
  // stamp that changes whenever they change.
  virtual std::uint64_t Prepare() { return 0; }
  virtual std::optional<QVariant> Compute(const TSourceGetter& get) const = 0;

 protected:
  TDerivedField(QString name, TFieldType type) : FieldName(std::move(name)), FieldKind(type) {}

 private:
  QString FieldName;
  TFieldType FieldKind;
};

// Reads "fields/field" elements that carry a class; others describe stored fields.
std::vector<std::unique_ptr<TDerivedField>> ReadDerivedFields(const TXmlNode& fieldsNode,
                                                              const TTable& table);

class TLayerFields : public TFieldSource {
 public:
  TLayerFields(TTablePtr table, std::shared_ptr<const TLayerFields> parent,
               std::vector<std::unique_ptr<TDerivedField>> own);

  const TTablePtr& Table() const { return Tab; }
  int Count() const { return int(Tab->Fields().size() + Derived.size()); }
  std::optional<int> FieldId(const QString& name) const override;
  TFieldType FieldType(int id) const override;
  QString FieldName(int id) const override;
  bool IsDerived(int id) const { return id > int(Tab->Fields().size()); }
  bool IsReadOnly(int id) const;
  int TableField(int id) const { return id - 1; }
  bool Valid(int id) const { return id >= 1 && id <= Count(); }

  std::optional<QVariant> Value(std::int32_t recId, int id) const;

  // Columns for a filter or sort over the listed fields, under the table's shared lock.
  class TEval : public TEvalColumns {
   public:
    const TColumn& Column(int fieldId) const override;
    const TColumnsView& View() const { return *ViewHolder; }

   private:
    friend class TLayerFields;
    const TLayerFields* Owner = nullptr;
    std::unique_ptr<TColumnsView> ViewHolder;
    std::map<int, std::shared_ptr<const TColumn>> DerivedCols;
  };
  std::unique_ptr<TEval> Prepare(const std::vector<int>& fieldIds) const;

 private:
  TDerivedField& DerivedOf(int id) const { return *Derived[std::size_t(id - 1) - Tab->Fields().size()]; }

  TTablePtr Tab;
  // Shared with the layers this one is based on, which own the fields they declared.
  std::vector<std::shared_ptr<TDerivedField>> Derived;
  QHash<QString, int> DerivedByName;

  struct TBuilt {
    std::shared_ptr<const TColumn> Column;
    std::uint64_t TableGen = 0, Stamp = 0;
  };
  mutable std::mutex BuiltLock;
  mutable std::map<int, TBuilt> Built;
};
