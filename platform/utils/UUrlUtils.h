#pragma once
// A URL taken apart for comparing and rebuilding "scheme://host/path": on QUrl, so nothing is parsed by
// hand. Knows nothing of the pages that use it.

#include <QString>

struct TUrlParts {
  QString Scheme;  // lower case, as QUrl normalises it
  QString Host;    // lower case
  int Port = -1;   // -1 when the URL gives none
  QString Path;    // "/iwant/msk/" with its slashes as written
  QString Params;  // what follows the path: "?" and the query, "#" and the fragment; empty when none
};

// An unreadable URL gives empty parts.
TUrlParts ParseUrl(const QString& url);

// The value of the first parameter Name in "a=1&b=2" (a leading "?" is skipped), percent-decoded;
// empty when it is missing.
QString UrlParamValue(const QString& params, const QString& name,
                      Qt::CaseSensitivity cs = Qt::CaseInsensitive);
// Whether the parameter Name has Value, both without regard to case.
bool HasUrlParam(const QString& params, const QString& name, const QString& value);

// Any text with URLs in it, with the password of "user:password@" and every "password=" value
// replaced by "***": for log lines and exception texts.
QString MaskUrlPassword(const QString& text);
