/*
 * Works out which stylesheet turns a parameter set into limits, tells whether a set belongs to a
 * given stylesheet and check address, and builds the help address from the XML definition. A set
 * that does not name its stylesheet is recognised by the nodes it contains, through
 * GetParams2LimXsl, which SameParamSet falls back on.
 */
#include "UParamUtils.h"

#include "utils/UUrlUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsStorage.h"
#include "vantrel/UVantrelXml.h"

namespace {

// No real site: a host that is meant to reach one says so in its definition.
const char* const kDefaultHelpSite = "http://help.vym.invalid";

bool Has(const TXmlNode& params, const char* path) {
  return XPathExists(params, QString::fromLatin1(path));
}

bool SameText(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Pages of one market share all but their last path segment.
bool OnlyLastSegmentDiffers(const QString& setUrl, const QString& checkUrl) {
  const TUrlParts a = ParseUrl(setUrl);
  const TUrlParts b = ParseUrl(checkUrl);
  if (!SameText(a.Scheme, b.Scheme) || !SameText(a.Host, b.Host) || a.Port != b.Port) return false;
  const QStringList left = SplitUrlPath(a.Path);
  const QStringList right = SplitUrlPath(b.Path);
  if (left.size() != right.size()) return false;
  // The first differing segment decides: /a/b/c and /a/b/d differ at index 2 of 3, the last, which
  // gives true, while /a/x/c and /a/b/c differ at index 1 and give false. Equal paths run through
  // the loop and give false as well.
  for (qsizetype i = 0; i < left.size(); ++i)
    if (!SameText(left[i], right[i])) return i == left.size() - 1;
  return false;
}

}  // namespace

// The first match wins, so the order of the tests matters. A set with both gas and water is taken
// for a cottage one even if it has a metro node, and one with area and metro but no submoscow gets
// the Spb stylesheet. An empty string means that nothing matched.
QString GetParams2LimXsl(const TXmlNode& params) {
  const bool area = Has(params, "/params/placement/area");
  const bool metro = Has(params, "/params/placement/metro");
  const bool submoscow = Has(params, "/params/placement/submoscow");
  if (area && metro && submoscow && Has(params, "/params/nova")) return QStringLiteral("Params2Lim.xsl");
  if (Has(params, "/params/gas") && Has(params, "/params/water"))
    return QStringLiteral("MskCottageParams2Lim.xsl");
  if (Has(params, "/params/minsq_min") && Has(params, "/params/parking"))
    return QStringLiteral("MskCommreParams2Lim.xsl");
  if (metro && !submoscow) return QStringLiteral("SpbHabitParams2Lim.xsl");
  if (Has(params, "/params/country") && Has(params, "/params/rgn"))
    return QStringLiteral("FornReParams2Lim.xsl");
  if (area && !submoscow && !metro) return QStringLiteral("RegnHabitParams2Lim.xsl");
  return QString();
}

TParamSetMatch SameParamSet(const QString& xsl, const QString& checkUrl, const TXmlNode& params) {
  QString setXsl = NodeAsStr(params, QStringLiteral("/params/xsl-file-name"));
  if (setXsl.isEmpty()) setXsl = GetParams2LimXsl(params);
  const QString setUrl = NodeAsStr(params, QStringLiteral("/params/check-url"));
  TParamSetMatch match;
  match.Same = SameText(setXsl, xsl);
  // A set without a check address is matched by its stylesheet alone.
  if (!match.Same || setUrl.isEmpty()) return match;
  match.Same = SameText(setUrl, checkUrl);
  // Looked at only when the stylesheets agree and the addresses do not, so Same and
  // LastSegmentDiffers are never both set here.
  if (!match.Same) match.LastSegmentDiffers = OnlyLastSegmentDiffers(setUrl, checkUrl);
  return match;
}

QStringList SplitUrlPath(const QString& path) {
  // Empty parts are dropped, so "/a//b/" and "a/b" both give a and b, and a trailing slash makes
  // no difference to a comparison.
  return path.split(u'/', Qt::SkipEmptyParts);
}

void SetCeSessionType(const TXmlNode& node, const QString& value) {
  UpdateValueInStorage(node, QStringLiteral("ce-session-type"), value);
}

// Surrounding spaces and all trailing slashes are cut, because GetHelpUrl appends a path that
// begins with a slash.
QString GetHelpSite() {
  QString site =
      NodeAsStr(XMLDefRootNode(), QStringLiteral("//help-site"), QString::fromLatin1(kDefaultHelpSite))
          .trimmed();
  while (site.endsWith(u'/')) site.chop(1);
  return site;
}

QString GetHelpUrl() {
  return GetHelpSite() + QStringLiteral("/help/tolvar5/") +
         NodeAsStr(XMLDefRootNode(), QStringLiteral("//branch-name"), QStringLiteral("stable"));
}
