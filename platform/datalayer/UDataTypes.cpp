/*
 * Converts values between the stored field types, the kinds callers ask for and plain text, and
 * turns times and chain ids to and from their external forms. CoerceValue is the strict way in and
 * raises on unsuitable input; ValueAsKind is the lenient way out and answers nullopt instead. Both
 * take an invalid or null variant as no value.
 */
#include "UDataTypes.h"

#include "utils/UVymError.h"

#include <QTimeZone>

#include <cmath>

QString FieldTypeName(TFieldType type) {
  switch (type) {
    case TFieldType::Int:
      return QStringLiteral("int");
    case TFieldType::Float:
      return QStringLiteral("float");
    case TFieldType::Text:
      return QStringLiteral("text");
    case TFieldType::Bin:
      return QStringLiteral("bin");
  }
  return QString();
}

std::optional<TFieldType> FieldTypeFromName(const QString& name) {
  const QString n = name.trimmed().toLower();
  if (n == u"int" || n == u"integer") return TFieldType::Int;
  if (n == u"float" || n == u"double") return TFieldType::Float;
  if (n.isEmpty() || n == u"text" || n == u"string") return TFieldType::Text;
  if (n == u"bin") return TFieldType::Bin;
  return std::nullopt;
}

std::optional<QVariant> CoerceValue(const QVariant& value, TFieldType type, const QString& field) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  const auto bad = [&](const QString& what) {
    return EVymError(
        QStringLiteral("Поле \"%1\": значение \"%2\" не является %3").arg(field, value.toString(), what));
  };
  switch (type) {
    case TFieldType::Int: {
      if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // 7.0 passes and becomes 7, 2.5 is refused. NaN is refused too, as it is unequal to
        // itself. The lower bound excludes kNullInt, since a stored kNullInt would read as a
        // missing value.
        if (d != std::floor(d) || d <= kNullInt || d > std::numeric_limits<std::int32_t>::max())
          throw bad(QStringLiteral("целым числом"));
        return QVariant(std::int32_t(d));
      }
      // Everything but a double goes through its text, so " 12 " gives 12 and blank text gives no
      // value.
      const QString text = value.toString().trimmed();
      if (text.isEmpty()) return std::nullopt;
      bool ok = false;
      const qlonglong v = text.toLongLong(&ok);
      if (!ok || v <= kNullInt || v > std::numeric_limits<std::int32_t>::max())
        throw bad(QStringLiteral("целым числом"));
      return QVariant(std::int32_t(v));
    }
    case TFieldType::Float: {
      QString text = value.toString().trimmed();
      if (text.isEmpty()) return std::nullopt;
      // A decimal comma is accepted: "12,5" becomes 12.5. "1,234.5" turns into "1.234.5" and is
      // refused.
      text.replace(u',', u'.');
      bool ok = false;
      const double v = text.toDouble(&ok);
      if (!ok || std::isnan(v)) throw bad(QStringLiteral("числом"));
      return QVariant(v);
    }
    // Unlike the numeric types, an empty string is kept here as a value.
    case TFieldType::Text:
      return QVariant(value.toString());
    case TFieldType::Bin:
      return QVariant(value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                              : value.toString().toUtf8());
  }
  return std::nullopt;
}

std::optional<QVariant> ValueAsKind(const QVariant& value, int kind) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  switch (kind) {
    case vkInteger: {
      bool ok = false;
      if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        if (d < std::numeric_limits<std::int32_t>::min() || d > std::numeric_limits<std::int32_t>::max())
          return std::nullopt;
        // Rounds to nearest, halves away from zero: 2.6 gives 3 and -2.5 gives -3. The text "2.5"
        // takes the path below, fails to parse as an integer and gives nullopt.
        return QVariant(std::int32_t(std::llround(d)));
      }
      const qlonglong v = value.toString().trimmed().toLongLong(&ok);
      if (!ok || v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
      return QVariant(std::int32_t(v));
    }
    case vkDouble: {
      bool ok = false;
      const double v = value.toString().trimmed().replace(u',', u'.').toDouble(&ok);
      if (!ok) return std::nullopt;
      return QVariant(v);
    }
    case vkString:
      return QVariant(ValueToText(value));
    // A kind not listed gets the value as it is stored.
    default:
      return value;
  }
}

QString ValueToText(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QString();
  // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3", and 5.0 gives "5", the
  // same text as the integer 5.
  if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'g', 15);
  if (value.typeId() == QMetaType::QByteArray) return QString::fromUtf8(value.toByteArray());
  return value.toString();
}

QDateTime ZEBTimeToDateTime(std::int32_t time) {
  return QDateTime::fromSecsSinceEpoch(time, QTimeZone::utc()).toLocalTime();
}

std::int32_t DateTimeToZEBTime(const QDateTime& time) {
  return std::int32_t(time.toSecsSinceEpoch());
}

QString PackChainId(const TChainId& id) {
  // The cast to quint32 stops a negative RecId from spreading its sign into the file half: FileId
  // 1 with RecId -1 packs to 8589934591, with RecId 5 to 4294967301.
  const quint64 packed = (quint64(id.FileId) << 32) | quint32(id.RecId);
  return QString::number(packed);
}

std::optional<TChainId> UnPackChainId(const QString& packed) {
  bool ok = false;
  const quint64 v = packed.trimmed().toULongLong(&ok);
  if (!ok) return std::nullopt;
  // The low half returns through quint32 to a signed number, so a packed -1 comes back as -1.
  return TChainId{std::uint32_t(v >> 32), std::int32_t(quint32(v & 0xFFFFFFFFu))};
}

QString ChainIdAsString(const TChainId& id) {
  // The file id is padded to eight hexadecimal digits and the record id is decimal: 0x1A2B and 7
  // give "00001A2B-7".
  return QStringLiteral("%1-%2").arg(id.FileId, 8, 16, QChar(u'0')).arg(id.RecId).toUpper();
}
