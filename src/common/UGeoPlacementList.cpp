#include "UGeoPlacementList.h"

namespace {

const char* const kLevelNames[] = {"okrug", "region", "area", "place", "street"};

int ReadId(const TXmlNode& placement, const char* name) {
  const TXmlNode child = placement.FirstChildElement(QString::fromLatin1(name));
  if (!child) return kGeoNotSet;
  bool ok = false;
  const int id = child.Text().trimmed().toInt(&ok);
  return ok ? id : kGeoNotSet;
}

}  // namespace

std::vector<TGeoPlacement> ReadPlacementList(const TXmlNode& node) {
  std::vector<TGeoPlacement> result;
  if (node.IsNull()) return result;
  for (const TXmlNode& element :
       node.SelectNodes(QStringLiteral("descendant-or-self::placement-list/placement"))) {
    TGeoPlacement placement;
    for (int level = 1; level <= 5; ++level) placement.SetId(level, ReadId(element, kLevelNames[level - 1]));
    // The written form keeps no -2: a place without an area is a place abroad, not its whole region.
    if (placement.Area == kGeoNotSet && placement.Place > 0) placement.Area = kGeoNoArea;
    if (placement.Level() == 0) continue;
    placement.Caption = element.Attr(QStringLiteral("caption"));
    result.push_back(placement);
  }
  return result;
}

TXmlNode BuildPlacementList(const std::vector<TGeoPlacement>& placements) {
  const TXmlDocument doc = TXmlDocument::WithRoot(QStringLiteral("placement-list"));
  TXmlNode root = doc.DocumentElement();
  QString captions;
  for (const TGeoPlacement& p : placements) captions += p.Caption + QStringLiteral("\r\n");
  root.AppendElement(QStringLiteral("caption"), captions);
  for (const TGeoPlacement& p : placements) {
    TXmlNode element = root.AppendElement(QStringLiteral("placement"));
    element.SetAttr(QStringLiteral("caption"), p.Caption);
    for (int level = 1; level <= 5; ++level) {
      const int id = p.GetId(level);
      element.AppendElement(QString::fromLatin1(kLevelNames[level - 1]),
                            id > 0 ? QString::number(id) : QString());
    }
  }
  return root;
}
