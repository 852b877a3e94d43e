#pragma once
// What every sample generator does with its table files: declares fields, starts a table afresh and
// writes rows of values in the order of its fields.

#include "datalayer/UTableFile.h"

#include "log/ULog.h"

#include <QVariantList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

TFieldDef SampleField(const char* name, TFieldType type, QVariant def = {});
// The file made anew, its journal files gone with it.
std::shared_ptr<TTableFile> FreshTable(const QString& file, const std::vector<TFieldDef>& fields);
// Each row holds a value for every field of the table but the system ones, in their order.
void FillTable(TTableFile& table, const std::vector<QVariantList>& rows);
// The indexes of the fields in the table, in their order.
std::vector<int> FieldIndexes(TTableFile& table, const std::vector<TFieldDef>& defs);
// A row's values into a record: an invalid value leaves the field empty.
void PutRow(TRecordValues& v, const QVariantList& row);
// The parts one after the other.
std::vector<TFieldDef> JoinFields(std::initializer_list<std::vector<TFieldDef>> parts);

// What a flat holds: rooms, areas, floors, the house and its fittings, "rooms" to "san_id".
std::vector<TFieldDef> FlatFields();
// What every published flat advert keeps after its own fields: "phones" to "offer_status_id".
std::vector<TFieldDef> AdvertStateFields();

// The log job of a generator with its caller's progress: both hear of each hundredth of the count.
class TSampleProgress {
 public:
  TSampleProgress(const QString& text, int count, std::function<void(int, int)> progress);
  // Done adverts written so far.
  void Tell(int done);
  // Ends the job with the number written; the caller hears the whole count.
  int Finish(int written);

 private:
  TLogJob Job;
  int Count;
  int Step;
  std::function<void(int, int)> Progress;
};
