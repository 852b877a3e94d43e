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

namespace {
// "//google-map-type" of the definition root, where stored settings keep the user's choice (it may
// mount a file of its own); null when the root has none, and the map settings keep it then.
TXmlNode RootMapTypeNode() {
  const TXmlNode root = XMLDefRootNode();
  if (root.IsNull()) return TXmlNode();
  const TXmlNode node = root.SelectSingleNode(QStringLiteral("//") + kMapType);
  return node.IsNull() ? node : MountableNode(node);
}
}  // namespace

QString UserMapType() {
  if (const TXmlNode node = RootMapTypeNode(); !node.IsNull()) return NormalType(node.Text());
  return NormalType(NodeAsStr(MapSetupNode(), kMapType, QStringLiteral("3")));
}

void StoreUserMapType(const QString& type) {
  if (const TXmlNode node = RootMapTypeNode(); !node.IsNull())
    UpdateValueInStorage(node, QStringLiteral("."), NormalType(type));
  else
    UpdateValueInStorage(MapSetupNode(), kMapType, NormalType(type));
}
