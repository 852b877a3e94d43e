/*
 * Cuts the pattern into a prefix, a digit part from the first to the last mark, and a suffix, then
 * rebuilds the digit part from the rounded value. With "### ##0.0#", 1234.5 is first printed as
 * "1234.50", loses one zero and comes out as "1 234.5".
 */
#include "UNumberFormat.h"

#include <cmath>

QString FormatNumber(double value, const QString& pattern) {
  auto isDigitMark = [](QChar c) { return c == u'#' || c == u'0'; };
  qsizetype first = -1, last = -1;
  for (qsizetype i = 0; i < pattern.size(); ++i)
    if (isDigitMark(pattern[i])) {
      if (first < 0) first = i;
      last = i;
    }
  // Without a mark the whole pattern is a prefix: "No " and 5 give "No 5".
  if (first < 0) return pattern + QString::number(value, 'f', 0);
  const QString number = pattern.mid(first, last - first + 1);
  const qsizetype point = number.indexOf(u'.');
  const int decimals = point < 0 ? 0 : int(number.size() - point - 1);
  const bool group = number.left(point < 0 ? number.size() : point).contains(u' ');
  const QString digits = QString::number(std::abs(value), 'f', decimals);
  QString whole = digits.section(u'.', 0, 0), fraction = digits.section(u'.', 1);
  // A "#" after the point is a digit shown only when it is not a trailing zero; a "0" always shows.
  const qsizetype required = point < 0 ? 0 : number.mid(point + 1).lastIndexOf(u'0') + 1;
  while (fraction.size() > required && fraction.endsWith(u'0')) fraction.chop(1);
  // Working from the right keeps the remaining positions valid: "1234567" becomes "1234 567", then
  // "1 234 567".
  if (group)
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u' ');
  QString text = (value < 0 && std::abs(value) >= 0.5 ? QStringLiteral("-") : QString()) + whole;
  if (!fraction.isEmpty()) text += u'.' + fraction;
  return pattern.left(first) + text + pattern.mid(last + 1);
}
