#pragma once
// The library's COM server: its object and lock counts and the class factories of its pages.
// A page unit registers its factory once, while the library loads, with VYM_REGISTER_COCLASS.

#include "VymFrameLib/VymCoclasses.h"
#include "VymFrameLib/VymInterfaces.h"

#include "com/UComObject.h"
#include "com/UDomObject.h"

#include <QMetaObject>

#include <vector>

TComServer& ComServer();

// Every factory of the library, in the order the units registered them.
const std::vector<const TComObjectFactory*>& ComFactories();
const TCoclassInfo* FindCoclassInfo(const char* coclass);

// Registers every factory of the library with the process's class registry under its ProgID
// ("VymFrameLib." + coclass), as a host that links the library in does instead of loading it.
void RegisterLibraryClassesInProcess();

// Adds the factory of one coclass of the table; returns true so that a unit can keep it in a static.
bool RegisterCoclassFactory(const char* coclass, const char* autoClass, TComObjectFactory::Creator create);

// A coclass object: holds no state, answers its page class, and ignores Init.
class TPageCoclassBase : public TComObject<IVCLClass, IXMLDefinable> {
 public:
  TPageCoclassBase() : TComObject(&ComServer()) {}
  HRESULT Init(IUnknown*) override { return S_OK; }
};

template <class Page>
class TPageCoclass : public TPageCoclassBase {
 public:
  HRESULT GetClass(const QMetaObject** result) override {
    if (!result) return E_POINTER;
    *result = &Page::staticMetaObject;
    return S_OK;
  }
};

// Declares the automation class AutoClass for Page and registers its factory under Coclass.
#define VYM_COCLASS(AutoClass, Coclass, Page)                                                     \
  class AutoClass final : public TPageCoclass<Page> {};                                           \
  namespace {                                                                                     \
  [[maybe_unused]] const bool Registered##AutoClass = RegisterCoclassFactory(                     \
      Coclass, #AutoClass, []() -> IUnknown* { return static_cast<IVCLClass*>(new AutoClass); }); \
  }
