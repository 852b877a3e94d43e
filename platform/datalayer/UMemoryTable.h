#pragma once
// A table held wholly in memory: inline XML tables ("DL.XMLTable") and the view tables of the grid.

#include "UTable.h"
#include "xml/UXmlDom.h"

#include <map>

class TMemoryTable : public TTable {
 public:
  TMemoryTable(QString name, std::vector<TFieldDef> fields);
  // <table class="DL.XMLTable"><fields><field name="" type="int" default=""/>...</fields>
  // <records><record a="1" .../>...</records></table>; a field's value is the record's attribute of
  // its name, else its child element of that name.
  static std::shared_ptr<TMemoryTable> FromXml(const TXmlNode& table);
  std::int32_t Add(const TRecordValues& values);

 protected:
  void ReadAll(const std::vector<int>& fields, TRowSink& sink) const override;
  std::optional<TRecordValues> ReadRecord(std::int32_t recId) const override;
  std::int32_t WriteRecord(std::int32_t recId, TFieldChanges& changes) override;

 private:
  mutable std::mutex DataLock;
  std::map<std::int32_t, TRecordValues> Records;
  std::int32_t NextId = 1;
};
