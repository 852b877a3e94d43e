#include "UMapSetup.h"

#include "vantrel/UMountable.h"
#include "vantrel/USettingsStorage.h"
#include "vantrel/UVantrelXml.h"

namespace {
const QString kMapType = QStringLiteral("google-map-type");

QString NormalType(const QString& type) {
  const QString t = type.trimmed();
  return t == QLatin1String("1") || t == QLatin1String("2") ? t : QStringLiteral("3");
}
}  // namespace

TXmlNode MapSetupNode() {
  return MountableNodeOrDie(XMLDefRootNode(), QStringLiteral("//map-setup"));
}

QString MapSetting(const QString& key) {
  return NodeAsStr(MapSetupNode(), key).trimmed();
}

QString UserMapType() {
  return NormalType(NodeAsStr(MapSetupNode(), kMapType, QStringLiteral("3")));
}

void StoreUserMapType(const QString& type) {
  UpdateValueInStorage(MapSetupNode(), kMapType, NormalType(type));
}
