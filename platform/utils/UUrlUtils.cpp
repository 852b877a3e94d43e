#include "UUrlUtils.h"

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
