#include "UComObject.h"

TComObjectFactory::TComObjectFactory(TComServer* server, const TGUID& clsid, QString coclassName,
                                     QString className, TThreadingModel model, Creator create)
    : Server(server),
      ClsId(clsid),
      Coclass(std::move(coclassName)),
      AutoClassName(std::move(className)),
      ThreadingModel(model),
      Create(std::move(create)) {}

HRESULT TComObjectFactory::QueryInterface(const TGUID& iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IUnknown::IID || iid == IClassFactory::IID) {
    *out = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT TComObjectFactory::CreateInstance(IUnknown* outer, const TGUID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  HRESULT hr = E_FAIL;
  const HRESULT guarded = ComGuard([&] {
    IUnknown* object = Create();
    if (!object) {
      hr = E_FAIL;
      return;
    }
    object->AddRef();
    hr = object->QueryInterface(iid, out);
    object->Release();
  });
  return Failed(guarded) ? guarded : hr;
}

HRESULT TComObjectFactory::LockServer(bool lock) {
  if (Server) Server->Lock(lock);
  return S_OK;
}
