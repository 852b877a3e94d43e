#include "UComServer.h"

#include "com/UComRuntime.h"
#include "ui/UQtTranslations.h"
#include "utils/UVymError.h"

#include <QFileInfo>

#include <dlfcn.h>

#include <cstring>
#include <memory>

namespace {
std::vector<std::unique_ptr<TComObjectFactory>>& OwnedFactories() {
  static std::vector<std::unique_ptr<TComObjectFactory>> factories;
  return factories;
}
std::vector<const TComObjectFactory*>& FactoryList() {
  static std::vector<const TComObjectFactory*> list;
  return list;
}
// The creator of each factory, by the same index: a new object that nobody holds yet.
std::vector<TComObjectFactory::Creator>& FactoryCreators() {
  static std::vector<TComObjectFactory::Creator> creators;
  return creators;
}

QString LibraryPath() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&LibraryPath), &info) || !info.dli_fname) return {};
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

QString ProgIdOf(const TComObjectFactory& factory) {
  return QString::fromLatin1(kVymTypeLibName) + u'.' + factory.CoclassName();
}
}  // namespace

TComServer& ComServer() {
  static TComServer server;
  return server;
}

const std::vector<const TComObjectFactory*>& ComFactories() {
  return FactoryList();
}

const TCoclassInfo* FindCoclassInfo(const char* coclass) {
  for (const TCoclassInfo& info : kVymCoclasses)
    if (std::strcmp(info.Coclass, coclass) == 0) return &info;
  return nullptr;
}

bool RegisterCoclassFactory(const char* coclass, const char* autoClass, TComObjectFactory::Creator create) {
  const TCoclassInfo* info = FindCoclassInfo(coclass);
  // A unit that names a coclass outside the table, or one declared without a factory, is a build fault.
  VYM_ASSERT(info && info->Model != TCoclassModel::NoFactory && std::strcmp(info->AutoClass, autoClass) == 0);
  ComServer();  // the server object exists before the first factory
  // A host that did not install Qt's Russian texts still shows the pages' standard buttons in Russian,
  // also when it keeps a factory it got earlier or the class is offered in its own process.
  create = [create = std::move(create)] {
    InstallQtTranslations();
    return create();
  };
  FactoryCreators().push_back(create);
  auto factory = std::make_unique<TComObjectFactory>(
      &ComServer(), info->ClsId, QString::fromLatin1(coclass), QString::fromLatin1(autoClass),
      info->Model == TCoclassModel::Single ? TThreadingModel::Single : TThreadingModel::Apartment,
      std::move(create));
  FactoryList().push_back(factory.get());
  OwnedFactories().push_back(std::move(factory));
  return true;
}

// ---- the four exports

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(const TGUID& clsid,
                                                                            const TGUID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // A host that did not install Qt's Russian texts still shows the pages' standard buttons in Russian.
  InstallQtTranslations();
  for (const TComObjectFactory* factory : FactoryList())
    if (factory->ClassId() == clsid) return const_cast<TComObjectFactory*>(factory)->QueryInterface(iid, out);
  return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
  return ComServer().CanUnload() ? S_OK : S_FALSE;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {
  return ComGuard([] {
    const QString path = LibraryPath();
    VYM_ASSERT(!path.isEmpty());
    TComRegistry::RegisterTypeLib(LIBID_VymFrameLib, QString::fromLatin1(kVymTypeLibName), path);
    for (const TComObjectFactory* factory : FactoryList())
      TComRegistry::RegisterClass(
          {factory->ClassId(), ProgIdOf(*factory), path,
           factory->Model() == TThreadingModel::Apartment ? QStringLiteral("Apartment") : QString()});
  });
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() {
  return ComGuard([] {
    for (const TComObjectFactory* factory : FactoryList()) TComRegistry::UnregisterClass(factory->ClassId());
    TComRegistry::UnregisterTypeLib(LIBID_VymFrameLib);
  });
}

void RegisterLibraryClassesInProcess() {
  // An in-process creator hands over an object without a reference of its own: the factory's
  // CreateInstance would keep one that nobody releases.
  for (size_t i = 0; i < FactoryList().size(); ++i)
    RegisterInProcessClass(FactoryList()[i]->ClassId(), ProgIdOf(*FactoryList()[i]), FactoryCreators()[i]);
}
