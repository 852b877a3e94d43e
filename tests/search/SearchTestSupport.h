#pragma once
// What the search tests share: a coclass stand-in that answers one frame class, the library's own
// coclass factories, and a layer's records.

#include "main/UComServer.h"

#include "VymFrameLib/VymInterfaces.h"

#include "com/UComRuntime.h"
#include "datalayer/IDataLayer.h"

#include <QMetaObject>

#include <algorithm>
#include <vector>

// The library's factory of the coclass of that name, or null.
inline const TComObjectFactory* FindFactory(const QString& coclass) {
  const auto& factories = ComFactories();
  const auto it = std::find_if(factories.begin(), factories.end(),
                               [&](const TComObjectFactory* f) { return f->CoclassName() == coclass; });
  return it == factories.end() ? nullptr : *it;
}

// The ids of a layer's records, in its order.
inline std::vector<int> LayerIds(IDataLayer* layer) {
  std::vector<int> ids;
  for (int i = 0; i < layer->RecordCount(); ++i) ids.push_back(*layer->RecIdByIdx(i));
  return ids;
}

class TFrameClass : public IVCLClass {
 public:
  explicit TFrameClass(const QMetaObject& cls) : Cls(cls) {}
  HRESULT QueryInterface(const TGUID& iid, void** out) override {
    *out = iid == IVCLClass::IID || iid == IUnknown::IID ? static_cast<IVCLClass*>(this) : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  HRESULT GetClass(const QMetaObject** result) override {
    *result = &Cls;
    return S_OK;
  }

 private:
  const QMetaObject& Cls;
};
