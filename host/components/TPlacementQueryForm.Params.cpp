// The placement element in and out of the form.
#include "TPlacementQueryForm.h"

#include "com/UDomObject.h"
#include "ui/UCheckListBox.h"
#include "utils/UVymError.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace {

// A missing node or attribute value gives an empty set, and parts that are not numbers are
// skipped: "3, x,17" gives 3 and 17.
QSet<int> IdsOf(const TXmlNode& placement, const QString& path) {
  const TXmlNode node = placement.SelectSingleNode(path);
  QSet<int> ids;
  if (!node) return ids;
  for (const QString& part : node.Attr(QStringLiteral("value")).split(u',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int id = part.trimmed().toInt(&ok);
    if (ok) ids.insert(id);
  }
  return ids;
}

// Child Name of Parent, made at the end when missing.
TXmlNode ChildOf(TXmlNode parent, const QString& name) {
  const TXmlNode child = parent.FirstChildElement(name);
  return child ? child : parent.AppendElement(name);
}

// Writes just these two attributes, so others on the node and its children stay as they were.
void SetPart(TXmlNode node, const TPlaceCheckList* list) {
  node.SetAttr(QStringLiteral("value"), list->CheckedIds());
  node.SetAttr(QStringLiteral("caption"), list->CheckedCaptions());
}

}  // namespace

HRESULT TPlacementQueryForm::SetParams(const QString& xml) {
  return ComGuard([&] {
    VYM_ASSERT(!Def.IsNull());  // the dictionaries come with Init
    TXmlDocument given = TXmlDocument::Parse(xml);
    if (given.DocumentElement().Name() != QLatin1String("placement"))
      throw EVymError(QStringLiteral("TPlacementQueryForm.SetParams: ожидается элемент placement, получен %1")
                          .arg(given.DocumentElement().Name()));
    // Replaced only after the root element has been checked, so a refused text leaves the earlier
    // placement in force.
    Given = std::move(given);
    Restore(Given.DocumentElement());
  });
}

// Road is restored before RoadRgn, and the narrowing comes last, because NarrowRoadTowns unticks
// the towns that lie along no ticked highway. Ids that have no row in a list tick nothing.
void TPlacementQueryForm::Restore(const TXmlNode& placement) {
  {
    // Ticks set from the element are not the person's doing, so the handler that sets AreaTouched
    // must not run.
    const QSignalBlocker moscow(cbMoscow), region(cbRegion);
    const TXmlNode area = placement.FirstChildElement(QStringLiteral("area"));
    const QStringList ids = area ? area.Text().split(u',', Qt::SkipEmptyParts) : QStringList();
    const auto has = [&](const char* id) {
      return std::any_of(ids.begin(), ids.end(),
                         [&](const QString& s) { return s.trimmed() == QLatin1String(id); });
    };
    cbMoscow->setChecked(has("1"));
    cbRegion->setChecked(has("2"));
  }
  AreaTouched = false;
  Metro->SetChecked(IdsOf(placement, QStringLiteral("metro")));
  Street->SetChecked(IdsOf(placement, QStringLiteral("metro/street")));
  Rgn->SetChecked(IdsOf(placement, QStringLiteral("submoscow")));
  if (HasRoads) {
    Road->SetChecked(IdsOf(placement, QStringLiteral("road")));
    RoadRgn->SetChecked(IdsOf(placement, QStringLiteral("road/rgn")));
  }
  NarrowStreets();
  NarrowRoadTowns();
  Changed();
}

// Works on a clone, so Given stays as it came and the method can be called again after further
// ticks.
TXmlNode TPlacementQueryForm::Placement() const {
  TXmlDocument doc = Given.IsNull() ? TXmlDocument::WithRoot(QStringLiteral("placement")) : Given.Clone();
  TXmlNode root = doc.DocumentElement();
  // The area as it came, unless the person changed it: it may hold what the boxes cannot show.
  TXmlNode area = root.FirstChildElement(QStringLiteral("area"));
  // A given area of "1,5" ticks only Moscow and goes back as "1,5" while the boxes are untouched.
  // Once the region is ticked too, it becomes "1,2". A missing area is written in either case.
  if (!area) {
    area = root.AppendElement(QStringLiteral("area"));
    area.SetText(AreaText());
  } else if (AreaTouched) {
    area.SetText(AreaText());
  }
  TXmlNode metro = ChildOf(root, QStringLiteral("metro"));
  SetPart(metro, Metro);
  SetPart(ChildOf(metro, QStringLiteral("street")), Street);
  SetPart(ChildOf(root, QStringLiteral("submoscow")), Rgn);
  // Without a road layer the lists are empty, and writing them would wipe the road element that
  // was given.
  if (HasRoads) {
    TXmlNode road = ChildOf(root, QStringLiteral("road"));
    SetPart(road, Road);
    SetPart(ChildOf(road, QStringLiteral("rgn")), RoadRgn);
  }
  return root;
}

// Detach passes the reference on to the caller, who has to release it.
HRESULT TPlacementQueryForm::GetParams(IUnknown** params) {
  return ComGuard([&] {
    VYM_ASSERT(params);
    *params = MakeDomObject(Placement()).Detach();
  });
}
