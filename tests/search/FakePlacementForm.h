#pragma once
// A stand-in for the host's placement-query form, for the search frames with a placement button:
// registered under its own class name, it answers as the test sets it.

#include "VymFrameLib/VymInterfaces.h"

#include "com/UComObject.h"
#include "com/UDomObject.h"
#include "ui/UBaseModalForm.h"
#include "xml/UXmlDom.h"

#include <QTimer>

// The host's placement form as the frame relies on it: Init, SetParams, a modal run, GetParams.
class TFakePlacementForm : public TBaseModalForm, public IXMLDefinable, public IParamDepot {
  Q_OBJECT
 public:
  HRESULT QueryInterface(const TGUID& iid, void** out) override {
    if (iid == IXMLDefinable::IID)
      *out = static_cast<IXMLDefinable*>(this);
    else if (iid == IParamDepot::IID)
      *out = static_cast<IParamDepot*>(this);
    else
      return TBaseModalForm::QueryInterface(iid, out);
    return S_OK;
  }
  // A form counts no references: it lives until the frame releases it.
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  Q_INVOKABLE explicit TFakePlacementForm(QWidget* owner) : TBaseModalForm(owner) { ++Made; }
  ~TFakePlacementForm() override { ++Released; }
  HRESULT Init(IUnknown* xmlDef) override {
    Definition = DomNodeOf(xmlDef).Xml();
    return S_OK;
  }
  HRESULT SetParams(const QString& xml) override {
    Given = xml;
    return S_OK;
  }
  HRESULT GetParams(IUnknown** params) override {
    *params = MakeDomObject(TXmlDocument::Parse(Answer)).Detach();
    return S_OK;
  }

  static inline bool Accept = true;
  static inline QString Answer;
  static inline QString Definition, Given;
  static inline int Made = 0, Released = 0;

 protected:
  void showEvent(QShowEvent* event) override {
    TBaseModalForm::showEvent(event);
    QTimer::singleShot(0, this, [this] { Accept ? accept() : reject(); });
  }
};

class TFakePlacementFormClass : public TComObject<IVCLClass> {
 public:
  HRESULT GetClass(const QMetaObject** result) override {
    *result = &TFakePlacementForm::staticMetaObject;
    return S_OK;
  }

 protected:
  void* QueryExtra(const TGUID&) override { return nullptr; }
};

inline const TGUID kFakeForm = TGUID::FromString("{5C7A2E10-3B44-4F1D-9B0E-7A51C2D8E901}");
