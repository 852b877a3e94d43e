#include "UNumUtils.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

std::optional<double> GetFloatValue(const QString& text) {
  // toDouble alone would also take "inf", "nan" and hex floats, which nobody types as a price.
  static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
  QString trimmed = text.trimmed();
  if (!number.match(trimmed).hasMatch()) return std::nullopt;
  trimmed.replace(u',', u'.');
  bool ok = false;
  const double value = QLocale::c().toDouble(trimmed, &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}
