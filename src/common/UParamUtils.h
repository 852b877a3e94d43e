#pragma once
// Helpers around saved search parameters ("params" documents) and host settings.

#include "xml/UXmlDom.h"

#include <QString>
#include <QStringList>

// The Params2Lim transform a parameter set without "xsl-file-name" was made for, judged by which
// elements it has; empty when its shape fits no market.
QString GetParams2LimXsl(const TXmlNode& params);

struct TParamSetMatch {
  bool Same = false;
  // Not the same page, but the set's page differs from the current one only in its last path segment
  // (a neighbouring page of the same market), so most of the set still applies.
  bool LastSegmentDiffers = false;
};
// Whether Params was made for the transform Xsl and the page CheckUrl. A set that names no page
// belongs to every page of its transform.
TParamSetMatch SameParamSet(const QString& xsl, const QString& checkUrl, const TXmlNode& params);

// The non-empty segments of a URL path, in order.
QStringList SplitUrlPath(const QString& path);

// Stores Value as "ce-session-type" below Node, in Node's settings file.
void SetCeSessionType(const TXmlNode& node, const QString& value);

// The maker's site that help and the information pages are reached through: the setting
// "//help-site" of the definition root, without a trailing "/".
QString GetHelpSite();
// The help pages of this program's branch: the help site + "/help/tolvar5/" + "//branch-name" of the
// root ("stable" when not given). Callers append the page of a chapter.
QString GetHelpUrl();
