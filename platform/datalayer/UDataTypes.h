#pragma once
// Values, field types, time stamps and chain ids shared by every table and layer.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <limits>
#include <optional>

// Kinds of a requested value, numbered as the callers pass them.
enum TValueKind { vkInteger = 3, vkDouble = 5, vkString = 256 };

enum class TFieldType { Int, Float, Text, Bin };

QString FieldTypeName(TFieldType type);
std::optional<TFieldType> FieldTypeFromName(const QString& name);

// A missing integer is stored as this value; a post of it is refused.
constexpr std::int32_t kNullInt = std::numeric_limits<std::int32_t>::min();

// Turns a value into the field's type. Empty text or a null variant is "no value" (nullopt);
// a text that is no number for a numeric field raises EVymError naming the field.
std::optional<QVariant> CoerceValue(const QVariant& value, TFieldType type, const QString& field);
// A stored value as the caller asked for it; nullopt when it cannot be had in that kind.
std::optional<QVariant> ValueAsKind(const QVariant& value, int kind);
QString ValueToText(const QVariant& value);

// Table-file time: whole seconds since 1970-01-01 UTC; a day is 86400.
QDateTime ZEBTimeToDateTime(std::int32_t time);
std::int32_t DateTimeToZEBTime(const QDateTime& time);

// A record across table files: the file's own id and the record id inside it.
struct TChainId {
  std::uint32_t FileId = 0;
  std::int32_t RecId = 0;
  friend bool operator==(const TChainId&, const TChainId&) = default;
};
// Packed form as it travels in page descriptions: decimal text of (FileId << 32) | RecId.
QString PackChainId(const TChainId& id);
std::optional<TChainId> UnPackChainId(const QString& packed);
// The text kept in a record's "ruid" field.
QString ChainIdAsString(const TChainId& id);
