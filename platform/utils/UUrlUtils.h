#pragma once
// URLs as values: the parts of a URL, parameters of a query text, and URLs made fit for logs and error
// texts. Every decision about a URL (internal or not, which site) goes by its parsed parts; nothing
// is parsed by hand.

#include <QString>

struct TUrlParts {
  QString Scheme;  // lower case
  QString Host;    // lower case
  int Port = -1;   // -1 when the URL gives none
  QString Path;    // "/iwant/msk/" with its slashes as written
  QString Query;   // without "?"
  QString Params;  // what follows the path as written: "?" and the query, "#" and the fragment
};
using TParsedUrl = TUrlParts;

// An unreadable URL gives empty parts.
TUrlParts ParseUrl(const QString& url);

// The value of the first parameter Name in "a=1&b=2" (a leading "?" is skipped), percent-decoded;
// empty when it is missing.
QString UrlParamValue(const QString& params, const QString& name,
                      Qt::CaseSensitivity cs = Qt::CaseInsensitive);
bool HasUrlParam(const QString& params, const QString& name, const QString& value);

// Any text with URLs in it, with the password of "user:password@" and every "password=" value
// replaced by "***": for log lines and exception texts.
QString MaskUrlPassword(const QString& text);
