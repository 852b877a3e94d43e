/*
 * Escapes text for HTML and fills templates. Values are inserted exactly as given, so callers
 * escape plain text with HtmlEscaped first and pass ready markup as it is.
 */
#include "UHtmlTemplate.h"

#include <algorithm>

QString HtmlEscaped(const QString& text) {
  QString out;
  out.reserve(text.size() + text.size() / 8);
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '&':
        out += QLatin1String("&amp;");
        break;
      case '<':
        out += QLatin1String("&lt;");
        break;
      case '>':
        out += QLatin1String("&gt;");
        break;
      case '"':
        out += QLatin1String("&quot;");
        break;
      case '\'':
        out += QLatin1String("&#39;");
        break;
      default:
        out += c;
    }
  }
  return out;
}

QString FillHtmlTemplate(const QString& html, const std::vector<std::pair<QString, QString>>& values) {
  struct TSpot {
    qsizetype At;
    qsizetype Length;
    const QString* Value;
  };
  std::vector<TSpot> spots;
  for (const auto& [key, value] : values) {
    const qsizetype at = html.indexOf(key, 0, Qt::CaseInsensitive);
    // A placeholder the template lacks is skipped. The spot points into values, which outlives it.
    if (at >= 0) spots.push_back({at, key.size(), &value});
  }
  std::sort(spots.begin(), spots.end(), [](const TSpot& a, const TSpot& b) { return a.At < b.At; });
  QString out;
  qsizetype done = 0;
  // For "a%X%b" with "1" for "%X%" the spot is at 1 with length 3: "a" and "1" are added, done
  // becomes 4, and the tail "b" gives "a1b".
  for (const TSpot& spot : spots) {
    if (spot.At < done) continue;  // overlaps a placeholder already replaced
    out += QStringView(html).mid(done, spot.At - done);
    out += *spot.Value;
    done = spot.At + spot.Length;
  }
  out += QStringView(html).mid(done);
  return out;
}
