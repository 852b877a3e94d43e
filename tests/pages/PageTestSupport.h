#pragma once
// What the list-page tests share: a concrete page with the detail transform of a given alias, and a
// main form that stands for the host's.

#include "common/UBasePageFrame.h"
#include "main/UComServer.h"

#include "VymFrameLib/VymInterfaces.h"

#include "com/UDomObject.h"
#include "ui/UApplication.h"

#include <QWidget>

#include <algorithm>

class TTestListFrame : public TBasePageFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TTestListFrame(QWidget* owner) : TBasePageFrame(owner) {}
  using TBasePageFrame::ActionSetup;
  using TBasePageFrame::SetGridActive;
  using TBasePageFrame::ViewSetup;
  TDataLayerGrid* TheGrid() const { return Grid; }
  static inline QString DetailAlias = QStringLiteral("TestDetail");

 protected:
  void GetDetailPar2DepXsl(QString& alias) override { alias = DetailAlias; }
  void GetDetailDep2ParXsl(QString& alias) override { alias = DetailAlias; }
};

// Answers IVymMainForm and counts the page's state reports; opens nothing.
class TTestMainForm : public QWidget, public IInterfaceProvider, public IVymMainForm {
 public:
  TTestMainForm() { SetApplicationMainForm(this); }
  ~TTestMainForm() override {
    if (ApplicationMainForm() == this) SetApplicationMainForm(nullptr);
  }
  HRESULT QueryInterface(const TGUID& iid, void** out) override {
    *out = iid == IVymMainForm::IID ? static_cast<IVymMainForm*>(this) : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  void OpenPage(const QString&, int, const QString&, const QString&, int, IUnknown**) override {}
  void SetPageTitle(const QString&, const QString&) override {}
  bool HandleBrowserMessage(TMessage&) override { return false; }
  void PageStateChanged(TPageDesc*) override { ++StateReports; }
  int StateReports = 0;
};

// Builds a page as a host does: inside Owner, filling it, then Init with the definition and Activate
// with the description; Owner is shown. A failing Init raises.
template <class TPage>
TPage* OpenTestPage(QWidget& owner, const TXmlNode& definition, TPageDesc& desc) {
  auto* page = new TPage(&owner);
  page->FillParent(&owner);
  OleCheck(page->Init(MakeDomObject(definition).Get()));
  page->Activate(&desc);
  owner.show();
  return page;
}

// The class the library's coclass of that name gives, or null where there is no such coclass.
inline const QMetaObject* ClassOf(const char* coclass) {
  const auto& factories = ComFactories();
  const auto factory = std::find_if(
      factories.begin(), factories.end(),
      [coclass](const TComObjectFactory* f) { return f->CoclassName() == QLatin1String(coclass); });
  if (factory == factories.end()) return nullptr;
  TComPtr<IVCLClass> cls;
  OleCheck(const_cast<TComObjectFactory*>(*factory)->CreateInstance(nullptr, IVCLClass::IID, cls.PutVoid()));
  const QMetaObject* result = nullptr;
  OleCheck(cls->GetClass(&result));
  return result;
}
