#include "UAdvUtils.h"

#include "utils/UNumUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsStorage.h"
#include "vantrel/UVantrelXml.h"

#include <memory>

namespace {

// Freed with the library's statics when it unloads.
std::unique_ptr<TAdvSetup> gAdvSetup;

TXmlNode SetupNodeOf(const TXmlNode& def) {
  VYM_ASSERT(!def.IsNull());
  // A page definition usually mounts its settings from a file of their own.
  return MountableNode(NodeOrDie(def, QStringLiteral("//setup")));
}

}  // namespace

TAptpArea AdvKindToAptpArea(TAdvKind kind) {
  switch (kind) {
    case TAdvKind::CityFlat:
      return {1, 1};
    case TAdvKind::CityRoom:
      return {2, 1};
    case TAdvKind::RegionFlat:
      return {1, 2};
    case TAdvKind::RegionRoom:
      return {2, 2};
    case TAdvKind::None:
      break;
  }
  // Also kinds cast from a page description's byte that are none of the above.
  VYM_ASSERT(!"advert kind outside 0..3");
}

TAdvKind AptpAreaToAdvKind(int aptp, int area, int cityArea, int regionArea) {
  if (aptp == 1 && area == cityArea) return TAdvKind::CityFlat;
  if (aptp == 2 && area == cityArea) return TAdvKind::CityRoom;
  if (aptp == 1 && area == regionArea) return TAdvKind::RegionFlat;
  if (aptp == 2 && area == regionArea) return TAdvKind::RegionRoom;
  VYM_ASSERT(!"aptp_id and area_id form no advert kind");
}

TAdvSetup::TAdvSetup(const TXmlNode& def) : Def(def), Setup(SetupNodeOf(def)) {}

QString TAdvSetup::AgencyName() const {
  return NodeAsStr(Setup, QStringLiteral("agency-name"));
}

void TAdvSetup::SetAgencyName(const QString& name) {
  UpdateValueInStorage(Setup, QStringLiteral("agency-name"), name);
}

bool TAdvSetup::BrokerAddPhones() const {
  return NodeAsBoolean(Setup, QStringLiteral("broker-add-phones"), false);
}

void TAdvSetup::SetBrokerAddPhones(bool add) {
  UpdateValueInStorage(Setup, QStringLiteral("broker-add-phones"),
                       add ? QStringLiteral("true") : QStringLiteral("false"));
}

TAdvSetup& GetAdvSetup(const TXmlNode& def) {
  if (!gAdvSetup) gAdvSetup = std::make_unique<TAdvSetup>(def);
  return *gAdvSetup;
}

QString NormalizeIntText(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok && value >= 0 ? QString::number(value) : text;
}

QString NormalizeFloatText(const QString& text) {
  if (!text.contains(u'.') && !text.contains(u',')) return NormalizeIntText(text);
  const std::optional<double> value = GetFloatValue(text);
  return value ? QString::number(*value, 'f', 1) : text;
}
