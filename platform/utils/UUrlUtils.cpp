/*
 * Splits URLs with QUrl and scans query texts pair by pair for two lookups that share one loop.
 * Parameter names are compared as written, while values are percent-decoded first. Masking stands
 * apart from both: it works by pattern on any text, so it needs no valid URL.
 */
#include "UUrlUtils.h"

#include <QRegularExpression>
#include <QUrl>

TUrlParts ParseUrl(const QString& url) {
  const QUrl parsed(url.trimmed(), QUrl::TolerantMode);
  if (!parsed.isValid()) return {};
  TUrlParts parts;
  parts.Scheme = parsed.scheme();
  parts.Host = parsed.host();
  parts.Port = parsed.port();
  parts.Path = parsed.path();
  // Callers strip the "?" themselves and glue on their own parameters, so it stays in.
  if (parsed.hasQuery()) parts.Params = u'?' + parsed.query();
  if (parsed.hasFragment()) parts.Params += u'#' + parsed.fragment();
  return parts;
}

namespace {
// Calls f with each "name=value" pair of a query text until it answers true.
template <class F>
bool ForEachParam(const QString& params, F&& f) {
  QStringView text(params);
  if (text.startsWith(u'?')) text = text.mid(1);
  if (const qsizetype hash = text.indexOf(u'#'); hash >= 0) text = text.left(hash);
  for (QStringView pair : text.split(u'&', Qt::SkipEmptyParts)) {
    const qsizetype eq = pair.indexOf(u'=');
    const QStringView name = eq < 0 ? pair : pair.left(eq);
    // A name without "=" is still reported, with an empty value.
    const QStringView value = eq < 0 ? QStringView() : pair.mid(eq + 1);
    if (f(name, value)) return true;
  }
  return false;
}

QString Decoded(QStringView value) {
  QString text = value.toString();
  // Must come before the percent-decoding, so that an encoded plus survives: "a+b%2Bc" gives "a
  // b+c".
  text.replace(u'+', u' ');
  return QUrl::fromPercentEncoding(text.toUtf8());
}
}  // namespace

QString UrlParamValue(const QString& params, const QString& name, Qt::CaseSensitivity cs) {
  QString found;
  // The first match ends the scan: "a=1&a=2" gives "1" for a.
  ForEachParam(params, [&](QStringView n, QStringView v) {
    if (n.compare(name, cs) != 0) return false;
    found = Decoded(v);
    return true;
  });
  return found;
}

bool HasUrlParam(const QString& params, const QString& name, const QString& value) {
  // Goes on past a name whose value differs, so in "a=1&a=2" both 1 and 2 are found for a.
  return ForEachParam(params, [&](QStringView n, QStringView v) {
    return n.compare(name, Qt::CaseInsensitive) == 0 && Decoded(v).compare(value, Qt::CaseInsensitive) == 0;
  });
}

QString MaskUrlPassword(const QString& text) {
  // "://bob:pw@host" becomes "://bob:***@host"; a user name without a colon stays as it is.
  static const QRegularExpression userInfo(QStringLiteral("(://[^/?#@\\s:]*:)[^/?#@\\s]*@"));
  static const QRegularExpression param(QStringLiteral("((?:^|[?&;])password=)[^&#\\s\"]*"),
                                        QRegularExpression::CaseInsensitiveOption);
  QString masked = text;
  masked.replace(userInfo, QStringLiteral("\\1***@"));
  masked.replace(param, QStringLiteral("\\1***"));
  return masked;
}
