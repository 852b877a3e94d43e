#include "UColumn.h"

#include <limits>

namespace {
constexpr double kNullFloat = std::numeric_limits<double>::quiet_NaN();
}

TColumn::TColumn(TFieldType type) : FieldType(type) {}

void TColumn::Reserve(std::size_t rows) {
  if (FieldType == TFieldType::Float)
    Floats.reserve(rows);
  else
    Ints.reserve(rows);
}

std::int32_t TColumn::Intern(const QString& text) {
  const auto it = Codes.constFind(text);
  if (it != Codes.constEnd()) return *it;
  const auto code = std::int32_t(Strings.size());
  Strings.push_back(text);
  Codes.insert(text, code);
  return code;
}

void TColumn::Append(const std::optional<QVariant>& value) {
  switch (FieldType) {
    case TFieldType::Int:
      Ints.push_back(value ? value->toInt() : kNullInt);
      break;
    case TFieldType::Float:
      Floats.push_back(value ? value->toDouble() : kNullFloat);
      break;
    case TFieldType::Text:
    case TFieldType::Bin:
      Ints.push_back(value ? Intern(ValueToText(*value)) : 0);
      break;
  }
}

void TColumn::AppendNull() {
  if (FieldType == TFieldType::Float)
    Floats.push_back(kNullFloat);
  else
    Ints.push_back(FieldType == TFieldType::Int ? kNullInt : 0);
}

void TColumn::Set(std::size_t row, const std::optional<QVariant>& value) {
  switch (FieldType) {
    case TFieldType::Int:
      Ints[row] = value ? value->toInt() : kNullInt;
      break;
    case TFieldType::Float:
      Floats[row] = value ? value->toDouble() : kNullFloat;
      break;
    case TFieldType::Text:
    case TFieldType::Bin:
      Ints[row] = value ? Intern(ValueToText(*value)) : 0;
      break;
  }
}

bool TColumn::HasValue(std::size_t row) const {
  switch (FieldType) {
    case TFieldType::Int:
      return Ints[row] != kNullInt;
    case TFieldType::Float:
      return !IsNullFloat(Floats[row]);
    default:
      return Ints[row] != 0;
  }
}

std::optional<QVariant> TColumn::Get(std::size_t row) const {
  if (!HasValue(row)) return std::nullopt;
  switch (FieldType) {
    case TFieldType::Int:
      return QVariant(Ints[row]);
    case TFieldType::Float:
      return QVariant(Floats[row]);
    default:
      return QVariant(Strings[std::size_t(Ints[row])]);
  }
}

std::size_t TColumn::MemoryBytes() const {
  std::size_t bytes = Ints.capacity() * sizeof(std::int32_t) + Floats.capacity() * sizeof(double);
  for (const QString& s : Strings) bytes += sizeof(QString) + std::size_t(s.capacity()) * 2;
  bytes += std::size_t(Codes.capacity()) * (sizeof(QString) + sizeof(std::int32_t) + 8);
  return bytes;
}
