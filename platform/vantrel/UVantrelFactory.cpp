/*
 * Builds objects from XML definitions and keeps the process-wide tables of named objects, file
 * aliases and node creators. A definition node is first resolved through its mount, then its class
 * is looked up among the node creators, and only when none matches is the object made through the
 * component model and given its definition. Creators have a table and mutex of their own; objects
 * and aliases share the factory's mutex. Objects are released outside that mutex, because their
 * destructors may call back into the factory.
 */
#include "UVantrelFactory.h"

#include "UMountable.h"
#include "UVantrelXml.h"

#include "com/UComRuntime.h"
#include "com/UDomObject.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <map>

namespace {

struct TNodeCreators {
  QMutex Mutex;
  std::map<QString, TNodeCreator> ByProgId;  // lower case
};
// Built on first use, so RegisterNodeCreator also works when called from a static initialiser in
// another source file.
TNodeCreators& NodeCreators() {
  static TNodeCreators creators;
  return creators;
}
// The pointer is used after the lock is gone. That holds because map nodes do not move on
// insertion and RegisterNodeCreator does not overwrite an entry. It also lets a creator call back
// into this table without deadlock.
const TNodeCreator* FindNodeCreator(const QString& progId) {
  TNodeCreators& all = NodeCreators();
  QMutexLocker lock(&all.Mutex);
  const auto it = all.ByProgId.find(progId.toLower());
  return it == all.ByProgId.end() ? nullptr : &it->second;  // entries are never removed
}

class TVantrelFactory : public IVantrelFactory {
 public:
  // Process-wide and never released: it lives as long as the process.
  HRESULT QueryInterface(const TGUID& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = iid == IID || iid == IUnknown::IID ? static_cast<IVantrelFactory*>(this) : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  // Fixed counts: nothing is counted, which is why QueryInterface hands out the pointer without an
  // AddRef.
  std::uint32_t AddRef() override { return 2; }
  std::uint32_t Release() override { return 1; }

  TComPtr<IUnknown> CreateObjectFromXMLNode(const TXmlNode& node) override {
    return WithErrorContext(QStringLiteral("TVantrelFactory.CreateObjectFromXMLNode"), [&] {
      // NodeOrDie with "." turns a null node into an error. From here on the mounted element is
      // used, so "class" is read from it and not from the node that mounts it.
      const TXmlNode definition = MountableNode(NodeOrDie(node, QStringLiteral(".")));
      const QString progId = definition.Attr(QStringLiteral("class")).trimmed();
      if (progId.isEmpty())
        throw EVymError(QStringLiteral("Не указан атрибут \"class\" в %1").arg(DescribeNode(definition)));
      // A creator receives the whole definition, so its object is returned without the Init call
      // below.
      if (const TNodeCreator* create = FindNodeCreator(progId)) return (*create)(definition);
      TComPtr<IUnknown> object = CreateObjectByClassName(progId);
      if (auto definable = object.As<IXMLDefinable>())
        OleCheck(definable->Init(MakeDomObject(definition).Get()));
      return object;
    });
  }

  TComPtr<IUnknown> CreateObjectFromXMLText(const QString& text) override {
    const TXmlDocument doc = TXmlDocument::Parse(text);
    return CreateObjectFromXMLNode(doc.DocumentElement());
  }

  TComPtr<IUnknown> CreateObjectByClassName(const QString& progId) override {
    TGUID clsid;
    if (Failed(CLSIDFromProgID(progId, &clsid)))
      // Definitions name components that the host offers: say so to its developer.
      throw EVymError(
          QStringLiteral("Класс \"%1\" не зарегистрирован: его предлагает программа "
                         "(RegisterInProcessClass) или регистрирует его библиотека (DllRegisterServer)")
              .arg(progId));
    TComPtr<IUnknown> object;
    const HRESULT hr = CoCreateInstance(clsid, IUnknown::IID, object.PutVoid());
    if (Failed(hr)) {
      // The error text left by the failed call is preferred. Without one the code is shown, cast
      // to unsigned so that it prints as eight hex digits: E_NOINTERFACE reads 80004002.
      const QString reason = TakeComErrorInfo();
      throw EVymError(QStringLiteral("Не удалось создать объект класса \"%1\": %2")
                          .arg(progId, reason.isEmpty() ? QStringLiteral("код %1").arg(quint32(hr), 8, 16,
                                                                                       QLatin1Char('0'))
                                                        : reason));
    }
    if (!object) throw EVymError(QStringLiteral("Класс \"%1\" не создал объекта").arg(progId));
    return object;
  }

  void RegisterObject(const QString& name, const TComPtr<IUnknown>& object) override {
    TComPtr<IUnknown> previous;  // released after the lock: its destructor may call back
    QMutexLocker lock(&Mutex);
    auto it = Objects.find(name);
    if (it != Objects.end()) {
      previous = std::move(it->second);
      Objects.erase(it);
    }
    // emplace does not replace an existing entry, hence the erase above.
    if (object) Objects.emplace(name, object);
    lock.unlock();
  }

  // Names match by exact case here, unlike aliases and class names. The returned pointer takes its
  // reference under the lock, so a replacement in another thread cannot release the object first.
  TComPtr<IUnknown> FindObject(const QString& name) override {
    QMutexLocker lock(&Mutex);
    auto it = Objects.find(name);
    return it == Objects.end() ? TComPtr<IUnknown>() : it->second;
  }

  // The map is emptied by a swap under the lock and the objects die after the unlock. A destructor
  // can therefore call FindObject or RegisterObject; the mutex is not recursive and would deadlock
  // otherwise. Whatever a destructor registers stays in the map.
  void ClearObjects() override {
    std::map<QString, TComPtr<IUnknown>> released;
    QMutexLocker lock(&Mutex);
    released.swap(Objects);
    lock.unlock();
  }

  void RegisterFileAliases(const TXmlNode& definition) override {
    if (definition.IsNull()) return;
    // Aliases are gathered here first and published together at the end, so a bad entry raises
    // with the table unchanged, and the lock is not held while XML is read. Within one definition
    // the last of two equal names wins, and a later call replaces earlier aliases.
    std::map<QString, QString> found;
    for (const TXmlNode& holder :
         definition.SelectNodes(QStringLiteral("descendant-or-self::file-aliases"))) {
      const TXmlNode aliases = MountableNode(holder);
      for (const TXmlNode& alias : aliases.ChildElements(QStringLiteral("alias"))) {
        const QString name = alias.Attr(QStringLiteral("name")).trimmed();
        const QString file = alias.Attr(QStringLiteral("file")).trimmed();
        if (name.isEmpty() || file.isEmpty())
          throw EVymError(
              QStringLiteral("Псевдоним файла без \"name\" или \"file\" в %1").arg(DescribeNode(alias)));
        // The base path comes from the alias node itself and not from the node passed in, as the
        // list may have been mounted from another file.
        found[name.toLower()] = ResolveFileName(file, GetNodeBasePath(alias));
      }
    }
    QMutexLocker lock(&Mutex);
    for (auto& [name, file] : found) Aliases[name] = file;
  }

  std::optional<QString> FindFileSpecByAlias(const QString& alias) override {
    QMutexLocker lock(&Mutex);
    auto it = Aliases.find(alias.trimmed().toLower());
    if (it == Aliases.end()) return std::nullopt;
    return NormalizeFileName(it->second);  // the file may have appeared since with other letter case
  }

  bool DeveloperMode() override { return Developer; }
  void SetDeveloperMode(bool on) override { Developer = on; }

 private:
  QMutex Mutex;
  std::map<QString, TComPtr<IUnknown>> Objects;
  std::map<QString, QString> Aliases;  // lower-case alias -> file
  // Atomic because it is read and set without the mutex.
  std::atomic<bool> Developer{false};
};

}  // namespace

IVantrelFactory* VantrelFactory() {
  // Never destroyed: registered objects may come from libraries that are gone at exit.
  static TVantrelFactory* factory = new TVantrelFactory;
  return factory;
}

std::optional<QString> FindFileSpecByAlias(const QString& alias) {
  return VantrelFactory()->FindFileSpecByAlias(alias);
}

QString FileSpecByAlias(const QString& alias) {
  if (std::optional<QString> file = FindFileSpecByAlias(alias)) return *file;
  throw EVymError(QStringLiteral("Псевдоним файла \"%1\" не объявлен").arg(alias));
}

void RegisterNodeCreator(const QString& progId, TNodeCreator create) {
  TNodeCreators& all = NodeCreators();
  QMutexLocker lock(&all.Mutex);
  // The first registration of a class name stays; a later one under the same name, in any case, is
  // ignored. Replacing it would change a function that FindNodeCreator may already have handed
  // out.
  all.ByProgId.emplace(progId.toLower(), std::move(create));
}
