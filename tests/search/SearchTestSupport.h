#pragma once
// A coclass stand-in for the search tests: it answers one frame class.

#include "VymFrameLib/VymInterfaces.h"

#include <QMetaObject>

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
