/*
 * Walks the modules of a definition and registers each layer under a name joined from module and
 * layer, either as an opened layer or as a bare definition. Names already registered are skipped,
 * so repeated calls leave existing entries alone. The other functions build layers on top of
 * registered ones and read a layer's update time. RegisterPathLimLayer needs its base layer
 * registered beforehand and asserts otherwise.
 */
#include "UBaseDataModule.h"

#include "datalayer/UDataLayerFactory.h"
#include "log/ULog.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelXml.h"

#include <QMetaObject>
#include <QObject>

// For "self", a frame of class TStartFrame gives "StartFrameDataModule". The frame may be null for
// any other name, which is returned unchanged.
QString DataModuleName(const QObject* frame, const QString& name) {
  if (name.compare(QLatin1String("self"), Qt::CaseInsensitive) != 0) return name;
  VYM_ASSERT(frame);
  return QString::fromLatin1(frame->metaObject()->className()).mid(1) + QStringLiteral("DataModule");
}

void OpenDataModules(const QObject* frame, const TXmlNode& modulesNode, bool open) {
  for (const TXmlNode& item : modulesNode.ChildElements()) {
    const QString module = DataModuleName(frame, NodeAsStrOrDie(item, QStringLiteral("@name")));
    // An item may mount its layers from a file that several pages share.
    for (const TXmlNode& layer : MountableNode(item).ChildElements()) {
      const QString name = module + u'.' + layer.Name();
      // The first registration wins: a layer registered as a definition stays one here even when a
      // later call passes open as true.
      if (DataLayerFactory().IsRegistered(name)) continue;
      const TXmlNode def = MountableNode(layer);
      // Used only in the log: the table's file if the definition names one, else the mounted file,
      // else the registry name.
      QString fileText = name;
      if (XPathExists(def, QStringLiteral("//table/file")))
        fileText = NormalDir(GetNodeAsFileName(def, QStringLiteral("//table/local-path"))) +
                   NodeAsStr(def, QStringLiteral("//table/file"), QString());
      else if (XPathExists(layer, QStringLiteral("mount/@src")))
        fileText = GetNodeAsFileName(layer, QStringLiteral("mount/@src"));
      const bool remote = NodeAsBoolean(def, QStringLiteral("@is-remote"), false);
      if (open) {
        LogMsgFmt(lmtInfo, QStringLiteral("Открытие \"%1\"..."), fileText);
        TComPtr<IDataLayer> dataLayer = CreateDataLayer(def);
        VYM_ASSERT(dataLayer);
        DataLayerFactory().RegisterLayer(name, dataLayer.Get(), remote);
        LogMsgFmt(lmtSuccess, QStringLiteral("\"%1\" успешно открыта"), fileText);
      } else {
        LogMsgFmt(lmtInfo, QStringLiteral("Регистрация \"%1\"..."), fileText);
        // No layer is created here; the registry keeps the definition for the first request.
        DataLayerFactory().RegisterDefinition(name, def, remote);
        LogMsgFmt(lmtSuccess, QStringLiteral("\"%1\" успешно зарегистрирован"), fileText);
      }
    }
  }
}

TXmlDocument BasedOnDefinition(const QString& basedOn, std::optional<bool> limAndSortInBased) {
  TXmlDocument def = TXmlDocument::WithRoot(QStringLiteral("data-layer"));
  TXmlNode root = def.DocumentElement();
  root.SetAttr(QStringLiteral("class"), QStringLiteral("DL.DataLayer"));
  root.SetAttr(QStringLiteral("based-on"), basedOn);
  // Without the flag the attribute is left out altogether, which is different from writing
  // "False".
  if (limAndSortInBased)
    root.SetAttr(QStringLiteral("lim-and-sort-in-based-dl"),
                 *limAndSortInBased ? QStringLiteral("True") : QStringLiteral("False"));
  return def;
}

void RegisterPathLimLayer(const QString& pageKey, const QString& moduleName, const QString& layerName) {
  const QString name = pageKey + QStringLiteral(".DLWWithPathLim");
  if (DataLayerFactory().IsRegistered(name)) return;
  const QString baseName = moduleName + u'.' + layerName;
  const std::optional<TComPtr<IDataLayer>> base = DataLayerFactory().Find(baseName);
  VYM_ASSERT(base.has_value());
  auto inside = base->As<IDataLayerInside>();
  VYM_ASSERT(inside);
  // The new layer takes over the base layer's own choice of where filter and sort are applied, so
  // both agree.
  const TXmlDocument def = BasedOnDefinition(baseName, inside->LimAndSortInBased());
  TComPtr<IDataLayer> layer = CreateDataLayer(def.DocumentElement());
  VYM_ASSERT(layer);
  DataLayerFactory().RegisterLayer(name, layer.Get(), false);
}

// Statistics take precedence, and once present they must hold max-updt. Otherwise the record at
// index 0 alone is read, without scanning the rest. The result is empty when there is no such
// record, field or value, or when the object is no data layer.
std::optional<int> GetMaxUpdt(IUnknown* layer) {
  VYM_ASSERT(layer);
  if (auto inside = ComQuery<IDataLayerInside>(layer))
    if (const std::optional<TXmlDocument> statistic = inside->Statistic())
      return NodeAsIntOrDie(statistic->AsNode(), QStringLiteral("//statistic/max-updt"));
  auto dataLayer = ComQuery<IDataLayer>(layer);
  if (!dataLayer) return std::nullopt;
  const std::optional<int> first = dataLayer->RecIdByIdx(0);
  const std::optional<int> field = dataLayer->GetFieldIdByName(QStringLiteral("max_updt"));
  if (!first || !field) return std::nullopt;
  const std::optional<QVariant> value = dataLayer->GetFieldValue(*first, *field, vkInteger);
  if (!value) return std::nullopt;
  return value->toInt();
}
