/*
 * Presents the records of several tables as one, with a shared field list and ids that say which
 * part a record belongs to. FromXml builds the field list and, for each part, a map from union
 * fields to its own. Reading goes through the parts' tables and puts constants in place of their
 * columns; writing translates the id and the fields back and posts to the part. Each part's
 * generation is noted when it is read, and Stale compares it to find out whether a part has
 * changed since.
 */
#include "UUnionTable.h"

#include "UDataLayerFactory.h"
#include "utils/UVymError.h"

#include <map>

std::shared_ptr<TUnionTable> TUnionTable::FromXml(const TXmlNode& table) {
  std::shared_ptr<TUnionTable> u(new TUnionTable());
  std::vector<TFieldDef> fields{{QStringLiteral("id"), TFieldType::Int, {}, true}};
  // Gives the position in the union, or -1 for a new name. Case is ignored, so "Price" in one part
  // and "price" in another share a field.
  auto indexOf = [&](const QString& name) -> int {
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].Name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
  };
  std::vector<std::pair<TTablePtr, std::map<QString, QString>>> parts;
  for (const TXmlNode& p : table.ChildElements(QStringLiteral("part"))) {
    const TComPtr<IDataLayer> layer = FindDataLayer(p.Attr(QStringLiteral("based-on")));
    const auto inside = layer.As<IDataLayerInside>();
    VYM_ASSERT(inside);
    std::map<QString, QString> constants;
    for (const TXmlNode& v : p.ChildElements(QStringLiteral("value")))
      constants[v.Attr(QStringLiteral("name"))] = v.Text();
    // The first part that brings a name settles its type and default. Constants that match no
    // field so far are added as system text fields.
    for (const TFieldDef& f : inside->Table()->Fields())
      if (f.Name != u"id" && indexOf(f.Name) < 0) fields.push_back({f.Name, f.Type, f.Default, f.System});
    for (const auto& [name, value] : constants)
      if (indexOf(name) < 0) fields.push_back({name, TFieldType::Text, {}, true});
    parts.emplace_back(inside->Table(), constants);
  }
  if (parts.empty()) throw EVymError(QStringLiteral("DL.UnionTable: нет ни одной части"));
  // The shift of 26 leaves 5 bits below the sign bit, and 32 parts or more are refused. The
  // highest part index is therefore 30, and the combined id stays a positive 32-bit number.
  if (parts.size() >= (std::size_t(1) << (31 - kPartShift)))
    throw EVymError(QStringLiteral("DL.UnionTable: слишком много частей"));
  u->SetFields(fields);
  for (auto& [tab, constants] : parts) {
    auto part = std::make_unique<TPart>();
    part->Table = tab;
    // Entry 0 stays -1, as the union makes its own id; WriteRecord therefore refuses a change of
    // that field.
    part->FieldOf.assign(fields.size(), -1);
    for (std::size_t i = 1; i < fields.size(); ++i)
      if (const auto f = tab->FieldIndex(fields[i].Name)) part->FieldOf[i] = *f;
    for (const auto& [name, value] : constants) part->Constants[indexOf(name)] = value;
    u->Parts.push_back(std::move(part));
  }
  return u;
}

bool TUnionTable::Stale() const {
  for (const auto& p : Parts)
    if (p->Seen.load() != p->Table->Generation()) return true;
  return false;
}

void TUnionTable::ReadAll(const std::vector<int>& fields, TRowSink& sink) const {
  TRecordValues values(fields.size());
  for (std::size_t pi = 0; pi < Parts.size(); ++pi) {
    const TPart& p = *Parts[pi];
    // Noted before the columns are read: if the part changes in the meantime, its generation has
    // moved past this number and Stale reports it.
    p.Seen = p.Table->Generation();
    std::vector<int> own;
    // Fields with a constant are left out, so a column whose value would be replaced is not
    // loaded.
    for (int f : fields)
      if (p.FieldOf[std::size_t(f)] >= 0 && !p.Constants.count(f)) own.push_back(p.FieldOf[std::size_t(f)]);
    const TColumnsView view = p.Table->Columns(own);
    for (std::size_t row = 0; row < view.RowCount(); ++row) {
      const std::int32_t id = view.RecIds()[row];
      // An id of 67108864 or more would run into the part bits and point to another part's record.
      if (id >= (1 << kPartShift))
        throw EVymError(QStringLiteral("DL.UnionTable: слишком большой номер записи %1").arg(id));
      for (std::size_t i = 0; i < fields.size(); ++i) {
        const int f = fields[i];
        // The constant comes before the part's own column. A field with neither is null, as when
        // another part alone has it.
        if (const auto c = p.Constants.find(f); c != p.Constants.end())
          values[i] = c->second;
        else if (f == 0)
          values[i] = QVariant(std::int32_t((pi << kPartShift) | std::size_t(id)));
        else
          values[i] =
              p.FieldOf[std::size_t(f)] >= 0 ? view.Column(p.FieldOf[std::size_t(f)]).Get(row) : std::nullopt;
      }
      // Record 5 of part 2 becomes 2 * 67108864 + 5 = 134217733.
      sink.Row(std::int32_t((pi << kPartShift) | std::size_t(id)), values);
    }
  }
}

std::optional<TRecordValues> TUnionTable::ReadRecord(std::int32_t recId) const {
  // Undoes the packing of ReadAll: 134217733 >> 26 is part 2, and the low 26 bits give record 5. A
  // negative id turns into a huge index here and is refused before use.
  const std::size_t pi = std::size_t(recId) >> kPartShift;
  if (recId < 0 || pi >= Parts.size()) return std::nullopt;
  const TPart& p = *Parts[pi];
  const std::int32_t own = recId & ((1 << kPartShift) - 1);
  if (!p.Table->HasRecord(own)) return std::nullopt;
  TRecordValues values(Fields().size());
  values[0] = QVariant(recId);
  for (std::size_t f = 1; f < values.size(); ++f) {
    if (const auto c = p.Constants.find(int(f)); c != p.Constants.end())
      values[f] = c->second;
    else if (p.FieldOf[f] >= 0)
      values[f] = p.Table->Value(own, p.FieldOf[f]);
  }
  return values;
}

std::int32_t TUnionTable::WriteRecord(std::int32_t recId, TFieldChanges& changes) {
  const std::size_t pi = std::size_t(recId) >> kPartShift;
  // A new record has a negative id and thus no part bits to say which table should take it.
  if (recId < 0 || pi >= Parts.size())
    throw EVymError(QStringLiteral("DL.UnionTable: новую запись нужно добавлять в её собственную таблицу"));
  TPart& p = *Parts[pi];
  TFieldChanges own;
  for (const auto& [field, value] : changes) {
    // The fields are translated before Post is called, so one that the part lacks stops the write
    // with nothing posted.
    if (p.FieldOf[std::size_t(field)] < 0)
      throw EVymError(QStringLiteral("DL.UnionTable: в таблице \"%1\" нет поля \"%2\"")
                          .arg(p.Table->Name(), Fields()[std::size_t(field)].Name));
    own.emplace_back(p.FieldOf[std::size_t(field)], value);
  }
  p.Table->Post(recId & ((1 << kPartShift) - 1), own);
  return recId;
}
