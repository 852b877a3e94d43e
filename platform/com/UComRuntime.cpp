#include "UComRuntime.h"

#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "xml/UXmlDom.h"

#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

#include <map>
#include <memory>

namespace {

QRecursiveMutex gComMutex;

struct TInProcessClass {
  QString ProgId;
  TInProcessCreator Create;
};

std::map<QString, TInProcessClass>& InProcessClasses() {
  static std::map<QString, TInProcessClass> classes;
  return classes;
}

std::map<QString, std::unique_ptr<QLibrary>>& LoadedLibraries() {
  static std::map<QString, std::unique_ptr<QLibrary>> libraries;
  return libraries;
}

using DllGetClassObjectFn = HRESULT (*)(const TGUID&, const TGUID&, void**);
using DllCanUnloadNowFn = HRESULT (*)();
using DllEntryFn = HRESULT (*)();

TXmlDocument LoadRegistry() {
  const QString file = TComRegistry::FileName();
  if (!QFileInfo::exists(file)) {
    TXmlDocument doc = TXmlDocument::WithRoot(QStringLiteral("registry"));
    doc.SetFileName(file);
    return doc;
  }
  return TXmlDocument::Load(file);
}

TComClassEntry EntryOf(const TXmlNode& node) {
  return {TGUID::FromQString(node.Attr(QStringLiteral("clsid"))), node.Attr(QStringLiteral("progid")),
          node.Attr(QStringLiteral("server")), node.Attr(QStringLiteral("threading-model"))};
}

QLibrary* LoadServer(const QString& path) {
  auto& libraries = LoadedLibraries();
  auto it = libraries.find(path);
  if (it != libraries.end() && it->second->isLoaded()) return it->second.get();
  auto library = std::make_unique<QLibrary>(path);
  if (!library->load()) {
    SetComErrorInfo(QStringLiteral("Не удалось загрузить %1: %2").arg(path, library->errorString()));
    return nullptr;
  }
  QLibrary* raw = library.get();
  libraries[path] = std::move(library);
  return raw;
}

}  // namespace

QString TComRegistry::FileName() {
  return ExePath() + QStringLiteral("ComRegistry.xml");
}

void TComRegistry::RegisterClass(const TComClassEntry& entry) {
  QMutexLocker lock(&gComMutex);
  TXmlDocument doc = LoadRegistry();
  const QString id = entry.ClsId.ToString();
  TXmlNode root = doc.DocumentElement();
  for (const TXmlNode& old : root.ChildElements(QStringLiteral("class")))
    if (old.Attr(QStringLiteral("clsid")) == id) root.RemoveChild(old);
  TXmlNode node = root.AppendElement(QStringLiteral("class"));
  node.SetAttr(QStringLiteral("clsid"), id);
  node.SetAttr(QStringLiteral("progid"), entry.ProgId);
  node.SetAttr(QStringLiteral("server"), entry.Server);
  if (!entry.ThreadingModel.isEmpty()) node.SetAttr(QStringLiteral("threading-model"), entry.ThreadingModel);
  doc.Save(FileName());
}

void TComRegistry::UnregisterClass(const TGUID& clsid) {
  QMutexLocker lock(&gComMutex);
  TXmlDocument doc = LoadRegistry();
  TXmlNode root = doc.DocumentElement();
  for (const TXmlNode& old : root.ChildElements(QStringLiteral("class")))
    if (old.Attr(QStringLiteral("clsid")) == clsid.ToString()) root.RemoveChild(old);
  doc.Save(FileName());
}

void TComRegistry::RegisterTypeLib(const TGUID& libid, const QString& name, const QString& server) {
  QMutexLocker lock(&gComMutex);
  TXmlDocument doc = LoadRegistry();
  TXmlNode root = doc.DocumentElement();
  for (const TXmlNode& old : root.ChildElements(QStringLiteral("typelib")))
    if (old.Attr(QStringLiteral("libid")) == libid.ToString()) root.RemoveChild(old);
  TXmlNode node = root.AppendElement(QStringLiteral("typelib"));
  node.SetAttr(QStringLiteral("libid"), libid.ToString());
  node.SetAttr(QStringLiteral("name"), name);
  node.SetAttr(QStringLiteral("server"), server);
  doc.Save(FileName());
}

void TComRegistry::UnregisterTypeLib(const TGUID& libid) {
  QMutexLocker lock(&gComMutex);
  TXmlDocument doc = LoadRegistry();
  TXmlNode root = doc.DocumentElement();
  for (const TXmlNode& old : root.ChildElements(QStringLiteral("typelib")))
    if (old.Attr(QStringLiteral("libid")) == libid.ToString()) root.RemoveChild(old);
  doc.Save(FileName());
}

bool TComRegistry::HasTypeLib(const TGUID& libid) {
  return !TypeLibServer(libid).isEmpty();
}

QString TComRegistry::TypeLibServer(const TGUID& libid) {
  QMutexLocker lock(&gComMutex);
  const TXmlDocument doc = LoadRegistry();
  for (const TXmlNode& node : doc.DocumentElement().ChildElements(QStringLiteral("typelib")))
    if (node.Attr(QStringLiteral("libid")) == libid.ToString()) return node.Attr(QStringLiteral("server"));
  return {};
}

std::optional<TComClassEntry> TComRegistry::FindClass(const TGUID& clsid) {
  QMutexLocker lock(&gComMutex);
  const TXmlDocument doc = LoadRegistry();
  for (const TXmlNode& node : doc.DocumentElement().ChildElements(QStringLiteral("class")))
    if (node.Attr(QStringLiteral("clsid")) == clsid.ToString()) return EntryOf(node);
  return std::nullopt;
}

std::optional<TComClassEntry> TComRegistry::FindProgId(const QString& progId) {
  QMutexLocker lock(&gComMutex);
  const TXmlDocument doc = LoadRegistry();
  for (const TXmlNode& node : doc.DocumentElement().ChildElements(QStringLiteral("class")))
    if (node.Attr(QStringLiteral("progid")).compare(progId, Qt::CaseInsensitive) == 0) return EntryOf(node);
  return std::nullopt;
}

void RegisterInProcessClass(const TGUID& clsid, const QString& progId, TInProcessCreator create) {
  QMutexLocker lock(&gComMutex);
  InProcessClasses()[clsid.ToString()] = {progId, std::move(create)};
}

void UnregisterInProcessClass(const TGUID& clsid) {
  QMutexLocker lock(&gComMutex);
  InProcessClasses().erase(clsid.ToString());
}

HRESULT CoGetClassObject(const TGUID& clsid, const TGUID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  QMutexLocker lock(&gComMutex);
  const std::optional<TComClassEntry> entry = TComRegistry::FindClass(clsid);
  if (!entry) return REGDB_E_CLASSNOTREG;
  QLibrary* library = LoadServer(entry->Server);
  if (!library) return E_FAIL;
  auto get = reinterpret_cast<DllGetClassObjectFn>(library->resolve("DllGetClassObject"));
  if (!get) return E_FAIL;
  return get(clsid, iid, out);
}

HRESULT CoCreateInstance(const TGUID& clsid, const TGUID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  TInProcessCreator inProcess;
  {
    QMutexLocker lock(&gComMutex);
    auto it = InProcessClasses().find(clsid.ToString());
    if (it != InProcessClasses().end()) inProcess = it->second.Create;
  }
  if (inProcess) {
    HRESULT hr = E_FAIL;
    const HRESULT guarded = ComGuard([&] {
      IUnknown* object = inProcess();
      if (!object) return;
      object->AddRef();
      hr = object->QueryInterface(iid, out);
      object->Release();
    });
    return Failed(guarded) ? guarded : hr;
  }
  TComPtr<IClassFactory> factory;
  const HRESULT hr = CoGetClassObject(clsid, IClassFactory::IID, factory.PutVoid());
  if (Failed(hr)) return hr;
  return factory->CreateInstance(nullptr, iid, out);
}

HRESULT CLSIDFromProgID(const QString& progId, TGUID* clsid) {
  if (!clsid) return E_POINTER;
  {
    QMutexLocker lock(&gComMutex);
    for (const auto& [id, cls] : InProcessClasses())
      if (cls.ProgId.compare(progId, Qt::CaseInsensitive) == 0) {
        *clsid = TGUID::FromQString(id);
        return S_OK;
      }
  }
  const std::optional<TComClassEntry> entry = TComRegistry::FindProgId(progId);
  if (!entry) return REGDB_E_CLASSNOTREG;
  *clsid = entry->ClsId;
  return S_OK;
}

void CoFreeUnusedLibraries() {
  QMutexLocker lock(&gComMutex);
  auto& libraries = LoadedLibraries();
  for (auto it = libraries.begin(); it != libraries.end();) {
    auto canUnload = reinterpret_cast<DllCanUnloadNowFn>(it->second->resolve("DllCanUnloadNow"));
    if (canUnload && canUnload() == S_OK) {
      it->second->unload();
      it = libraries.erase(it);
    } else {
      ++it;
    }
  }
}

HRESULT CallLibraryEntry(const QString& library, const char* entry) {
  QMutexLocker lock(&gComMutex);
  QLibrary* loaded = LoadServer(QFileInfo(library).absoluteFilePath());
  if (!loaded) return E_FAIL;
  auto fn = reinterpret_cast<DllEntryFn>(loaded->resolve(entry));
  if (!fn) {
    SetComErrorInfo(QStringLiteral("%1 не экспортирует %2").arg(library, QString::fromLatin1(entry)));
    return E_FAIL;
  }
  return fn();
}
