#pragma once
// One field of a table, held in memory for filters and sorts: a typed vector indexed by row.
// Texts are kept as codes into a pool of distinct values, so a text limit tests each distinct
// value once and then runs one loop over integers.

#include "UDataTypes.h"

#include <QHash>
#include <QString>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

class TColumn {
 public:
  explicit TColumn(TFieldType type);

  TFieldType Type() const { return FieldType; }
  std::size_t Size() const { return FieldType == TFieldType::Float ? Floats.size() : Ints.size(); }
  void Reserve(std::size_t rows);
  void Append(const std::optional<QVariant>& value);
  // Typed appends for loading, without a variant per value.
  void AppendInt(std::int32_t v) { Ints.push_back(v); }
  void AppendFloat(double v) { Floats.push_back(v); }
  void AppendText(const QString& text) { Ints.push_back(Intern(text)); }
  void AppendNull();
  void Set(std::size_t row, const std::optional<QVariant>& value);
  std::optional<QVariant> Get(std::size_t row) const;
  bool HasValue(std::size_t row) const;

  // Int: the values (kNullInt when none). Text: pool codes (0 when none).
  const std::int32_t* IntData() const { return Ints.data(); }
  const double* FloatData() const { return Floats.data(); }  // NaN when none
  const std::vector<QString>& Pool() const { return Strings; }
  std::int32_t CodeOf(const QString& text) const { return Codes.value(text, -1); }
  std::size_t MemoryBytes() const;

 private:
  std::int32_t Intern(const QString& text);
  TFieldType FieldType;
  std::vector<std::int32_t> Ints;
  std::vector<double> Floats;
  std::vector<QString> Strings{QString()};
  QHash<QString, std::int32_t> Codes;
};

inline bool IsNullFloat(double v) {
  return std::isnan(v);
}
