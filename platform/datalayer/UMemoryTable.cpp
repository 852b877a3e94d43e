/*
 * Keeps records in an ordered map behind one mutex, each value list holding the record's id again
 * in slot 0. The constructor puts the id field in front, so declared fields start at index 1. Rows
 * loaded by FromXml go in through Add, which shares the NextId counter with the inserting branch
 * of WriteRecord.
 */
#include "UMemoryTable.h"

#include "utils/UVymError.h"

#include <algorithm>

TMemoryTable::TMemoryTable(QString name, std::vector<TFieldDef> fields) : TTable(std::move(name)) {
  fields.insert(fields.begin(), TFieldDef{QStringLiteral("id"), TFieldType::Int, {}, true});
  SetFields(std::move(fields));
}

std::shared_ptr<TMemoryTable> TMemoryTable::FromXml(const TXmlNode& table) {
  std::vector<TFieldDef> fields;
  for (const TXmlNode& f : table.SelectNodes(QStringLiteral("fields/field"))) {
    TFieldDef def;
    def.Name = f.Attr(QStringLiteral("name"));
    if (def.Name.isEmpty()) throw EVymError(QStringLiteral("DL.XMLTable: поле без имени"));
    const auto type = FieldTypeFromName(f.Attr(QStringLiteral("type")));
    if (!type)
      throw EVymError(QStringLiteral("DL.XMLTable: неизвестный тип \"%1\" поля \"%2\"")
                          .arg(f.Attr(QStringLiteral("type")), def.Name));
    def.Type = *type;
    if (f.HasAttr(QStringLiteral("default"))) def.Default = f.Attr(QStringLiteral("default"));
    // The constructor supplies the id field itself, so a declared one is dropped here, though its
    // type must still be a known one.
    if (def.Name.compare(u"id", Qt::CaseInsensitive) != 0) fields.push_back(def);
  }
  auto result =
      std::make_shared<TMemoryTable>(table.Attr(QStringLiteral("name"), QStringLiteral("xml")), fields);
  const auto& all = result->Fields();
  for (const TXmlNode& r : table.SelectNodes(QStringLiteral("records/record"))) {
    TRecordValues values(all.size());
    // Slot 0 is skipped because Add overwrites it: records get ids 1, 2, 3 in document order,
    // whatever id the XML gives.
    for (std::size_t i = 1; i < all.size(); ++i) {
      QString text;
      bool present = false;
      if (r.HasAttr(all[i].Name)) {
        text = r.Attr(all[i].Name);
        present = true;
      } else if (const TXmlNode child = r.FirstChildElement(all[i].Name)) {
        text = child.Text();
        present = true;
      }
      values[i] = present ? CoerceValue(text, all[i].Type, all[i].Name) : std::nullopt;
      // The default applies only when attribute and child are both absent; one that is present but
      // empty counts as given.
      if (!present && all[i].Default.isValid())
        values[i] = CoerceValue(all[i].Default, all[i].Type, all[i].Name);
    }
    result->Add(values);
  }
  return result;
}

std::int32_t TMemoryTable::Add(const TRecordValues& values) {
  std::lock_guard lock(DataLock);
  const std::int32_t id = NextId++;
  TRecordValues v = values;
  // A short list is padded with missing values, so that indexing by field in ReadAll stays in
  // range.
  v.resize(Fields().size());
  v[0] = QVariant(id);
  Records[id] = std::move(v);
  return id;
}

// Rows come in ascending id order. The sink runs with DataLock held, and a std::mutex is not
// recursive, so it must not call back into a method that locks it. The buffer passed to it is
// reused for the next row.
void TMemoryTable::ReadAll(const std::vector<int>& fields, TRowSink& sink) const {
  std::lock_guard lock(DataLock);
  TRecordValues out(fields.size());
  for (const auto& [id, values] : Records) {
    for (std::size_t i = 0; i < fields.size(); ++i) out[i] = values[std::size_t(fields[i])];
    sink.Row(id, out);
  }
}

std::optional<TRecordValues> TMemoryTable::ReadRecord(std::int32_t recId) const {
  std::lock_guard lock(DataLock);
  const auto it = Records.find(recId);
  if (it == Records.end()) return std::nullopt;
  return it->second;
}

std::int32_t TMemoryTable::WriteRecord(std::int32_t recId, TFieldChanges& changes) {
  std::lock_guard lock(DataLock);
  std::int32_t id = recId;
  // A negative recId asks for a new record; an id given as a change to field 0 is used if it is
  // positive and free.
  if (recId < 0) {
    const auto given =
        std::find_if(changes.begin(), changes.end(), [](const auto& c) { return c.first == 0; });
    if (given != changes.end()) {
      id = given->second->toInt();
      if (id <= 0 || Records.count(id))
        throw EVymError(QStringLiteral("Таблица \"%1\": запись %2 уже есть").arg(Name()).arg(id));
      // Moves the counter past the given id: with NextId at 3 and a given id of 10, the next
      // automatic id is 11.
      NextId = std::max(NextId, id + 1);
    } else {
      id = NextId++;
    }
    Records[id] = TRecordValues(Fields().size());
    Records[id][0] = QVariant(id);
    // Tells the caller the id, and being last in the list it also decides what slot 0 holds after
    // the loop below.
    changes.emplace_back(0, QVariant(id));
  }
  const auto it = Records.find(id);
  // Only an update can fail here, and it does so before any value is changed.
  if (it == Records.end())
    throw EVymError(QStringLiteral("Таблица \"%1\": запись %2 не найдена").arg(Name()).arg(id));
  for (const auto& [field, value] : changes) it->second[std::size_t(field)] = value;
  return id;
}
