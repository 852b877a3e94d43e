#include "UGeoUtils.h"

namespace {

const QString kSeparator = QStringLiteral(" => ");

QString NameOrEmpty(const std::optional<QString>& name) {
  return name.value_or(QString());
}

}  // namespace

TGeoPlacement::TGeoPlacement(int okrug, int region, int area, int place, int street)
    : Okrug(okrug), Region(region), Area(area), Place(place), Street(street) {}

TGeoPlacement TGeoPlacement::IdsOf(const TGeoPlacement& source) {
  return TGeoPlacement(source.Okrug, source.Region, source.Area, source.Place, source.Street);
}

int TGeoPlacement::Level() const {
  if (Okrug == kGeoNotSet) return 0;
  if (Region == kGeoNotSet) return 1;
  if (Area == kGeoNotSet) return 2;
  if (Place == kGeoNotSet) return 3;
  if (Street == kGeoNotSet) return 4;
  return 5;
}

void TGeoPlacement::SetNextLevel(int id) {
  const int level = Level();
  VYM_ASSERT(level < 5);
  SetId(level + 1, id);
}

int TGeoPlacement::GetId(int level) const {
  switch (level) {
    case 1:
      return Okrug;
    case 2:
      return Region;
    case 3:
      return Area;
    case 4:
      return Place;
    case 5:
      return Street;
  }
  VYM_ASSERT(level >= 1 && level <= 5);
  return kGeoNotSet;
}

void TGeoPlacement::SetId(int level, int id) {
  VYM_ASSERT(level >= 1 && level <= 5);
  int* const ids[] = {&Okrug, &Region, &Area, &Place, &Street};
  *ids[level - 1] = id;
}

bool TGeoPlacement::Equals(const TGeoPlacement& other) const {
  return Okrug == other.Okrug && Region == other.Region && Area == other.Area && Place == other.Place &&
         Street == other.Street;
}

bool TGeoPlacement::Includes(const TGeoPlacement& other) const {
  const int level = Level();
  for (int i = 1; i <= level; ++i)
    if (GetId(i) != other.GetId(i)) return false;
  return true;
}

QString TGeoPlacement::GetCaption(IBaseGeoDic& dic) const {
  if (!Caption.isEmpty()) return Caption;
  QString caption;
  // Each level by itself, not only the leading run: a caption shows every id it was given. A place
  // abroad has no area to name.
  for (int level = 1; level <= 5; ++level) {
    if (GetId(level) == kGeoNotSet || GetId(level) == kGeoNoArea) continue;
    int ids[5];
    for (int i = 1; i <= 5; ++i) ids[i - 1] = i <= level ? GetId(i) : kGeoNotSet;
    const QString name = NameOrEmpty(dic.GetName(ids[0], ids[1], ids[2], ids[3], ids[4]));
    if (level == 1)
      caption = name;
    else
      caption += kSeparator + name;
  }
  return caption;
}

QString TGeoPlacement::GetShortCaption(IBaseGeoDic& dic) const {
  if (!Caption.isEmpty()) return Caption;
  // A street is shown by its place: its own name says little without it.
  if (Street != kGeoNotSet || Place != kGeoNotSet)
    return NameOrEmpty(dic.GetName(Okrug, Region, Area, Place, kGeoNotSet));
  // A region without areas (places abroad) is named by its region.
  if (Area != kGeoNotSet && Area != kGeoNoArea)
    return NameOrEmpty(dic.GetName(Okrug, Region, Area, kGeoNotSet, kGeoNotSet));
  if (Region != kGeoNotSet)
    return NameOrEmpty(dic.GetName(Okrug, Region, kGeoNotSet, kGeoNotSet, kGeoNotSet));
  if (Okrug != kGeoNotSet)
    return NameOrEmpty(dic.GetName(Okrug, kGeoNotSet, kGeoNotSet, kGeoNotSet, kGeoNotSet));
  return QString();
}
