/*
 * Helpers for building sample tables: they compose field lists, open an empty table file and fill
 * it with rows. Values are tied to fields by position, so a list of fields and the rows made for
 * it must keep one order. FillTable takes a finished set of rows, while FieldIndexes and PutRow
 * serve callers that insert through their own callback. TSampleProgress reports a long run to a
 * job and to an optional callback.
 */
#include "USampleTables.h"

#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QFile>

#include <algorithm>

TFieldDef SampleField(const char* name, TFieldType type, QVariant def) {
  return {QString::fromLatin1(name), type, std::move(def), false};
}

// Removes the old file before opening. The -wal and -shm names are those SQLite gives its side
// files, which must go too, as they belong to the old contents.
std::shared_ptr<TTableFile> FreshTable(const QString& file, const std::vector<TFieldDef>& fields) {
  for (const QString& f : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")})
    if (QFile::exists(f)) CheckDeleteFile(f);
  return TTableFile::Open(file, fields, true);
}

// Takes the table's own fields in their order, without the system ones. All rows are checked
// before the first insert, so a row of the wrong length throws with nothing written.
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
    // Copies values as they are; unlike PutRow, it doesn't turn an invalid QVariant into nullopt.
    for (std::size_t k = 0; k < fields.size(); ++k) v[k] = rows[i][qsizetype(k)];
    ++i;
    return true;
  });
}

// The indexes follow the order of defs, not the table's. Each name must exist in the table, as the
// result of the lookup is dereferenced unchecked.
std::vector<int> FieldIndexes(TTableFile& table, const std::vector<TFieldDef>& defs) {
  std::vector<int> fields;
  for (const TFieldDef& f : defs) fields.push_back(*table.FieldIndex(f.Name));
  return fields;
}

// The row needs at least as many values as v has slots.
void PutRow(TRecordValues& v, const QVariantList& row) {
  for (std::size_t k = 0; k < v.size(); ++k)
    v[k] = row[qsizetype(k)].isValid() ? std::optional<QVariant>(row[qsizetype(k)]) : std::nullopt;
}

// Parts are joined in the order given, and a name that occurs in two of them is kept twice.
std::vector<TFieldDef> JoinFields(std::initializer_list<std::vector<TFieldDef>> parts) {
  std::vector<TFieldDef> fields;
  for (const std::vector<TFieldDef>& part : parts) fields.insert(fields.end(), part.begin(), part.end());
  return fields;
}

std::vector<TFieldDef> FlatFields() {
  using T = TFieldType;
  return {SampleField("rooms", T::Int),   SampleField("tlrmqt", T::Int),     SampleField("slrmqt", T::Int),
          SampleField("sqtl", T::Float),  SampleField("sqlf", T::Float),     SampleField("sqkt", T::Float),
          SampleField("bldflr", T::Int),  SampleField("bldht", T::Int),      SampleField("bldtp_id", T::Int),
          SampleField("balcony", T::Int), SampleField("phone_line", T::Int), SampleField("san_id", T::Int)};
}

std::vector<TFieldDef> AdvertStateFields() {
  using T = TFieldType;
  return {SampleField("phones", T::Text),
          SampleField("crdt", T::Int),
          SampleField("updt", T::Int),
          SampleField("act_id", T::Int, 1),
          SampleField("is_spec_tariff", T::Int, 0),
          SampleField("photos", T::Text),
          SampleField("photo_count", T::Int, 0),
          SampleField("cm_fmt", T::Bin),
          SampleField("dead", T::Int, 0),
          SampleField("archive", T::Int, 0),
          SampleField("mark_for_publication", T::Int, 0),
          SampleField("for_publication", T::Int),
          SampleField("agency", T::Text),
          SampleField("is_owner", T::Int, 0),
          SampleField("offer_status_id", T::Int, 0)};
}

// Step is about one percent of the count: 5000 gives 50. Below 100 it is held at 1, since Tell
// divides by it.
TSampleProgress::TSampleProgress(const QString& text, int count, std::function<void(int, int)> progress)
    : Job(252, text, 100), Count(count), Step(std::max(1, count / 100)), Progress(std::move(progress)) {}

void TSampleProgress::Tell(int done) {
  if (done % Step != 0) return;
  // With a Count of 250, 100 done is 40 percent. Count must not be 0 here.
  Job.Progress(done * 100 / Count);
  if (Progress) Progress(done, Count);
}

int TSampleProgress::Finish(int written) {
  Job.Finish(lmtSuccess, QStringLiteral("Создано объявлений: %1").arg(written));
  // Tell may stop short of the end: for 255 adverts the step is 2 and its last report is 254. This
  // call closes the progress at the full count.
  if (Progress) Progress(Count, Count);
  return written;
}
