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
