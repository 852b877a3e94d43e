#pragma once
// One editable table over the tables of several registered layers (the recycle bin lists the
// adverts of every table of the user's base). A record's id carries its part in the high bits;
// a post goes to the part's own table. Fields are those of all parts by name, plus constant values
// given per part:
//   <table class="DL.UnionTable">
//     <part based-on="MyBaseDataModule.msk-habit-ed"><value name="iwant">Квартиры</value></part>
//   </table>

#include "UTable.h"
#include "xml/UXmlDom.h"

class TUnionTable : public TTable {
 public:
  static constexpr int kPartShift = 26;
  static std::shared_ptr<TUnionTable> FromXml(const TXmlNode& table);

 protected:
  void ReadAll(const std::vector<int>& fields, TRowSink& sink) const override;
  std::optional<TRecordValues> ReadRecord(std::int32_t recId) const override;
  std::int32_t WriteRecord(std::int32_t recId, TFieldChanges& changes) override;
  bool Stale() const override;

 private:
  struct TPart {
    TTablePtr Table;
    std::vector<int> FieldOf;                    // by union field: the part's field, or -1
    std::map<int, QVariant> Constants;           // by union field
    mutable std::atomic<std::uint64_t> Seen{0};  // the part's generation when last read
  };
  TUnionTable() : TTable(QStringLiteral("union")) {}
  std::vector<std::unique_ptr<TPart>> Parts;
};
