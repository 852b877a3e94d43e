#include "USampleTables.h"

#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QFile>

TFieldDef SampleField(const char* name, TFieldType type, QVariant def) {
  return {QString::fromLatin1(name), type, std::move(def), false};
}

std::shared_ptr<TTableFile> FreshTable(const QString& file, const std::vector<TFieldDef>& fields) {
  for (const QString& f : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")})
    if (QFile::exists(f)) CheckDeleteFile(f);
  return TTableFile::Open(file, fields, true);
}

void FillTable(TTableFile& table, const std::vector<QVariantList>& rows) {
  std::vector<int> fields;
  for (const TFieldDef& f : table.Fields())
    if (!f.System) fields.push_back(*table.FieldIndex(f.Name));
  // A table already open with other fields (the user's base keeps its tables open) would take the
  // values into the wrong fields.
  for (const QVariantList& row : rows)
    if (std::size_t(row.size()) != fields.size())
      throw EVymError(QStringLiteral("%1: %2 полей, а значений %3")
                          .arg(table.FileName())
                          .arg(fields.size())
                          .arg(row.size()));
  std::size_t i = 0;
  table.InsertMany(fields, [&](TRecordValues& v) {
    if (i == rows.size()) return false;
    for (std::size_t k = 0; k < fields.size(); ++k) v[k] = rows[i][qsizetype(k)];
    ++i;
    return true;
  });
}
