/*
 * Builds tables and layers from XML definitions and keeps layers under names in one registry for
 * the process. A definition based on another layer looks that layer up by name, and the registry
 * opens it on first use through the same CreateDataLayer, so a chain of layers opens recursively
 * with the lowest finished first. Lock guards the map and is held only for short map operations,
 * while each entry's OpenLock is held for as long as its layer takes to open.
 */
#include "UDataLayerFactory.h"

#include "UDataLayer.h"
#include "UMemoryTable.h"
#include "URemoteTable.h"
#include "UTableFile.h"
#include "UUnionTable.h"
#include "utils/UFileUtils.h"
#include "utils/UProcessState.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelFactory.h"

#include <QFileInfo>

#include <set>

namespace {

// The default applies only when the attribute is absent. Any present value other than the three
// accepted words, an empty one included, means false; " TRUE " counts as true.
bool Flag(const TXmlNode& node, const QString& name, bool def) {
  if (!node.HasAttr(name)) return def;
  const QString v = node.Attr(name).trimmed().toLower();
  return v == u"1" || v == u"true" || v == u"yes";
}

// File names in a definition are resolved against the folder of its document, or against the
// program's folder when the document did not come from a file.
QString BaseDir(const TXmlNode& node) {
  const QString file = node.OwnerDocument().FileName();
  return file.isEmpty() ? ExePath() : QFileInfo(file).absolutePath();
}

std::vector<TFieldDef> DeclaredFields(const TXmlNode& table) {
  std::vector<TFieldDef> fields;
  for (const TXmlNode& f : table.SelectNodes(QStringLiteral("fields/field"))) {
    // Passed over before the check below, so an entry with a class needs neither a name nor a
    // known type here.
    if (f.HasAttr(QStringLiteral("class"))) continue;
    TFieldDef def;
    def.Name = f.Attr(QStringLiteral("name"));
    const auto type = FieldTypeFromName(f.Attr(QStringLiteral("type")));
    if (def.Name.isEmpty() || !type)
      throw EVymError(
          QStringLiteral("Описание таблицы: поле \"%1\" без имени или с неизвестным типом").arg(def.Name));
    def.Type = *type;
    // Kept as text and converted to the field's type only when a value is asked for.
    if (f.HasAttr(QStringLiteral("default"))) def.Default = f.Attr(QStringLiteral("default"));
    fields.push_back(def);
  }
  return fields;
}

// Ties a layer's definition text to the thread opening it, so a definition based on itself fails.
thread_local std::set<QString> Opening;

}  // namespace

TTablePtr CreateTable(const TXmlNode& table) {
  const QString cls = table.Attr(QStringLiteral("class"));
  if (cls == u"DL.XMLTable") return TMemoryTable::FromXml(table);
  if (cls == u"DL.ZEBFile") {
    QString name = table.SelectSingleNode(QStringLiteral("file")).Text().trimmed();
    if (name.isEmpty()) throw EVymError(QStringLiteral("DL.ZEBFile: не указан файл таблицы"));
    // The folder is put in front of the name before resolving, so a relative local-path is itself
    // taken from the definition's folder.
    const QString folder = table.SelectSingleNode(QStringLiteral("local-path")).Text().trimmed();
    if (!folder.isEmpty()) name = NormalDir(folder) + name;
    const QString file = ResolveFileName(name, BaseDir(table));
    return TTableFile::Open(file, DeclaredFields(table), Flag(table, QStringLiteral("create"), false));
  }
  if (cls == u"DL.UnionTable") return TUnionTable::FromXml(table);
  if (cls == u"DL.RemoteTable") return TRemoteTable::FromXml(table, BaseDir(table));
  throw EVymError(QStringLiteral("Неизвестный класс таблицы \"%1\"").arg(cls));
}

namespace {
// Definitions name layers by class like any other object.
[[maybe_unused]] const bool NodeCreatorRegistered = [] {
  // Runs while the program's statics are initialised; the constant exists only to trigger it.
  RegisterNodeCreator(QStringLiteral("DL.DataLayer"),
                      [](const TXmlNode& definition) { return CreateDataLayer(definition).As<IUnknown>(); });
  return true;
}();
}  // namespace

TComPtr<IDataLayer> CreateDataLayer(const TXmlNode& node) {
  // Accepts a wrapper element around the layer's own one. A node that names a class is taken as
  // the definition itself, even if it contains a data-layer element.
  TXmlNode def = node;
  if (!def.HasAttr(QStringLiteral("class")) && def.FirstChildElement(QStringLiteral("data-layer")))
    def = def.FirstChildElement(QStringLiteral("data-layer"));
  const QString cls = def.Attr(QStringLiteral("class"), QStringLiteral("DL.DataLayer"));
  if (cls != u"DL.DataLayer")
    throw EVymError(QStringLiteral("Неизвестный класс слоя данных \"%1\"").arg(cls));

  TTablePtr table;
  std::shared_ptr<const TLayerFields> parentFields;
  TComPtr<IDataLayer> base;
  TDataLayer::TOptions options;
  const QString basedOn = def.Attr(QStringLiteral("based-on"));
  // A layer over another shares its base's table and starts from its fields, its record element
  // and its lim-and-sort setting. LimWithMarked is not inherited: it is true unless this
  // definition says otherwise.
  if (!basedOn.isEmpty()) {
    base = FindDataLayer(basedOn);
    auto* baseLayer = dynamic_cast<TDataLayer*>(base.Get());
    VYM_ASSERT(baseLayer);
    table = baseLayer->Table();
    parentFields = baseLayer->LayerFields();
    options.LimAndSortInBased = baseLayer->LimAndSortInBased();
    options.RecordElement = baseLayer->RecordElementName();
  } else {
    const TXmlNode tableNode = def.FirstChildElement(QStringLiteral("table"));
    if (!tableNode) throw EVymError(QStringLiteral("Описание слоя данных без таблицы и без \"based-on\""));
    table = CreateTable(tableNode);
    options.LimAndSortInBased = table->IsRemote();
  }
  // The value already in options serves as the default, so the definition's attribute wins over
  // the base or the table. With true inherited, no attribute keeps true and "0" turns it off.
  options.LimAndSortInBased =
      Flag(def, QStringLiteral("lim-and-sort-in-based-dl"), options.LimAndSortInBased);
  options.LimWithMarked = Flag(def, QStringLiteral("lim-with-marked"), true);
  options.RecordElement = def.Attr(QStringLiteral("record-element"), options.RecordElement);
  if (const TXmlNode lim = def.FirstChildElement(QStringLiteral("lim"))) options.Lim = lim.Xml();
  if (const TXmlNode sort = def.FirstChildElement(QStringLiteral("sort"))) options.Sort = sort.Xml();
  options.Statistic = def.FirstChildElement(QStringLiteral("statistic"));
  // A layer over another counts what its base counts, over its own records, unless it says otherwise.
  if (options.Statistic.IsNull() && base)
    if (auto* baseLayer = dynamic_cast<TDataLayer*>(base.Get()))
      options.Statistic = baseLayer->StatisticDefinition();

  auto fields = std::make_shared<const TLayerFields>(
      table, parentFields, ReadDerivedFields(def.FirstChildElement(QStringLiteral("fields")), *table));
  return TComPtr<IDataLayer>(new TDataLayer(table, fields, base, options));
}

HRESULT TDataLayerFactory::QueryInterface(const TGUID& iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IUnknown::IID || iid == IDataLayerFactory::IID) {
    *out = static_cast<IDataLayerFactory*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

// Returns shared ownership, so the entry stays valid for the caller even if the name is
// unregistered or replaced right after the lock is released.
std::shared_ptr<TDataLayerFactory::TEntry> TDataLayerFactory::Entry(const QString& name) {
  std::lock_guard lock(Lock);
  const auto it = Entries.find(name);
  return it == Entries.end() ? nullptr : it->second;
}

void TDataLayerFactory::RegisterLayer(const QString& name, IDataLayer* layer, bool remote) {
  VYM_ASSERT(layer);
  auto entry = std::make_shared<TEntry>();
  entry->Layer = TComPtr<IDataLayer>(layer);
  entry->Remote = remote;
  std::lock_guard lock(Lock);
  Entries[name] = entry;  // the last registration under a name wins
}

// Nothing is opened here, so errors in the definition appear at the first Find. Registering a name
// again replaces its entry, but layers already handed out live on with their holders.
void TDataLayerFactory::RegisterDefinition(const QString& name, const TXmlNode& definition, bool remote) {
  VYM_ASSERT(!definition.IsNull());
  auto entry = std::make_shared<TEntry>();
  entry->Definition = definition;
  entry->Remote = remote;
  std::lock_guard lock(Lock);
  Entries[name] = entry;
}

std::optional<TComPtr<IDataLayer>> TDataLayerFactory::Find(const QString& name) {
  const auto entry = Entry(name);
  if (!entry) return std::nullopt;
  // Has to come before OpenLock: this thread already holds that lock further up the stack, and
  // taking it again would hang instead of failing. With A based on B and B on A, finding A opens
  // A, then B, and the second request for A throws here.
  if (Opening.count(name))
    throw EVymError(QStringLiteral("Слой данных \"%1\" основан сам на себе").arg(name));
  // Threads asking for the same name wait here and then receive the one layer that was opened. A
  // failed opening leaves the entry without a layer, so the next Find tries again.
  std::lock_guard open(entry->OpenLock);
  if (!entry->Layer) {
    VYM_ASSERT(!entry->Definition.IsNull());
    Opening.insert(name);
    try {
      entry->Layer = WithErrorContext(QStringLiteral("Открытие \"%1\"").arg(name),
                                      [&] { return CreateDataLayer(entry->Definition); });
    } catch (...) {
      // Without this, one failed opening would make every later Find of the name on this thread
      // report a layer based on itself.
      Opening.erase(name);
      throw;
    }
    Opening.erase(name);
  }
  return entry->Layer;
}

bool TDataLayerFactory::IsRegistered(const QString& name) {
  return Entry(name) != nullptr;
}

bool TDataLayerFactory::IsRemote(const QString& name) {
  const auto entry = Entry(name);
  return entry && entry->Remote;
}

void TDataLayerFactory::Unregister(const QString& name) {
  std::lock_guard lock(Lock);
  Entries.erase(name);
}

// The entries are copied so that Lock is free before any OpenLock is taken. A thread that is
// opening a layer holds its OpenLock and needs Lock to find the base, so holding Lock while
// waiting here could deadlock. The call may wait for a layer that is still opening.
QString TDataLayerFactory::RegisteredName(IDataLayer* layer) {
  std::vector<std::pair<QString, std::shared_ptr<TEntry>>> entries;
  {
    std::lock_guard lock(Lock);
    entries.assign(Entries.begin(), Entries.end());
  }
  for (const auto& [name, entry] : entries) {
    std::lock_guard open(entry->OpenLock);
    if (entry->Layer.Get() == layer) return name;
  }
  return QString();
}

// Returns a function that puts the registry back to the names it holds now. The snapshot shares
// the entries, so a definition opened later on stays open after the restore.
std::function<void()> TDataLayerFactory::TakeState() {
  std::lock_guard lock(Lock);
  return [this, entries = Entries] {
    auto released = entries;  // layers close after the lock: closing may find other layers
    std::lock_guard lock(Lock);
    // After the swap, released holds the entries being replaced. It is declared before the lock,
    // so it is destroyed after the unlock.
    released.swap(Entries);
  };
}

TDataLayerFactory& DataLayerFactory() {
  static TDataLayerFactory factory;
  return factory;
}

namespace {
[[maybe_unused]] const bool kKept = KeepProcessState([] { return DataLayerFactory().TakeState(); });
}

// Turns an unknown name into an error, for callers that cannot go on without the layer.
TComPtr<IDataLayer> FindDataLayer(const QString& name) {
  auto layer = DataLayerFactory().Find(name);
  if (!layer) throw EVymError(QStringLiteral("Слой данных \"%1\" не зарегистрирован").arg(name));
  return *layer;
}
