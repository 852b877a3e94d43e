#pragma once
// The interfaces between host, library and the components they create. A page's own interfaces are
// not reference-counted: the page lives until the control that owns it destroys it.

#include "TPageDesc.h"

#include "com/UComBase.h"
#include "ui/UMessages.h"
#include "vantrel/UVantrelFactory.h"  // IXMLDefinable: the factory hands definitions over

#include <QString>

class QMenuBar;
class QMetaObject;

// XML parameter sets in and out of a component: search conditions, a placement query, the print form.
// Both calls follow the safe-call convention: a failure is a failing result with error information.
class IParamDepot : public IUnknown {
 public:
  VYM_INTERFACE_ID("{3B180BBD-9792-4FDC-848D-14A734BA8E2A}");
  // Shows the parameter set given as XML text.
  virtual HRESULT SetParams(const QString& xml) = 0;
  // Result: the current set as a DOM object with a reference for the caller; query it for the DOM
  // interface needed.
  virtual HRESULT GetParams(IUnknown** params) = 0;

 protected:
  ~IParamDepot() = default;
};

// Every coclass answers the class of its page; the host constructs the page from it.
class IVCLClass : public IUnknown {
 public:
  VYM_INTERFACE_ID("{59348403-347F-4974-8F6F-1C54340EA595}");
  // Result: the page class, constructible with one QWidget* owner; may be null with success.
  virtual HRESULT GetClass(const QMetaObject** result) = 0;

 protected:
  ~IVCLClass() = default;
};

// Declared for hosts; the library has no implementation.
class IBaseDataModuleFactory : public IUnknown {
 public:
  VYM_INTERFACE_ID("{AE42783A-4197-4C55-B871-4EEEAC7E1035}");
  virtual HRESULT HasKey(const QString& key, bool* found) = 0;
  virtual HRESULT SetKeyValue(const QString& key, IUnknown* value) = 0;
  virtual HRESULT GetKeyValue(const QString& key, IUnknown** value, bool* found) = 0;
  virtual HRESULT Clear() = 0;

 protected:
  ~IBaseDataModuleFactory() = default;
};

class IPageRefresh : public IUnknown {
 public:
  VYM_INTERFACE_ID("{D13A4C46-AF19-45AA-9E30-419624561B2F}");
  virtual bool Refresh() = 0;

 protected:
  ~IPageRefresh() = default;
};

class IPageFrameControl : public IPageRefresh {
 public:
  VYM_INTERFACE_ID("{1DD4D9F4-521D-4472-9408-4F48FF4B5956}");
  virtual bool GetSearchParams(QString& paramsXml, QString& caption) = 0;
  virtual bool GetResultSearchParams(QString& paramsXml) = 0;
  virtual void ApplySearchParams(const QString& searchParamsXml, const QString& caption,
                                 const QString& pathParamsXml) = 0;
  virtual int GetViewIndex() = 0;
  virtual void SetViewIndex(int index) = 0;
  virtual void GetSortXml(QString& xml) = 0;
  virtual void SetSortXml(const QString& xml) = 0;
  virtual TPageDesc* GetPageDesc() = 0;
  virtual void SetFocusOnGrid() = 0;
  virtual int GetRecordIndex() = 0;
  virtual void SetRecordIndex(int index) = 0;
  virtual void ShowPaidNote(std::uint8_t kind, int x, const QString& folder) = 0;
  virtual void GetHabitText(QString& text) = 0;
  virtual bool GetRecordNote(IUnknown** node) = 0;
  virtual void GetRecordText(bool withSection, bool withId, const QString& separator, QString& text) = 0;

 protected:
  ~IPageFrameControl() = default;
};

class IPageFrame : public IUnknown {
 public:
  VYM_INTERFACE_ID("{BF8D980A-7FA5-4232-BFAB-35300D870D08}");
  virtual void Activate(TPageDesc* pageDesc) = 0;
  virtual void SetHost(IUnknown* host) = 0;
  virtual void UpdateMenu(QMenuBar* mainMenu, bool active) = 0;
  virtual void GetPageControl(IPageFrameControl** control) = 0;

 protected:
  ~IPageFrame() = default;
};

class IHabitTextHolder : public IUnknown {
 public:
  VYM_INTERFACE_ID("{AD0377F9-395A-41F8-AB50-93A6350A314B}");
  virtual void SetHabitText(const QString& text) = 0;

 protected:
  ~IHabitTextHolder() = default;
};

// The host's object in TPageDesc::Context.
class IPageContext : public IUnknown {
 public:
  VYM_INTERFACE_ID("{7A40C1E2-5B8D-4E0F-A3C6-91D2E4F60B17}");
  // The page's control, as IPageFrame::GetPageControl gives it, or null.
  virtual void GetPageControl(IPageFrameControl** control) = 0;

 protected:
  ~IPageContext() = default;
};

// The host's main form.
class IVymMainForm : public IUnknown {
 public:
  VYM_INTERFACE_ID("{DC5E7002-FFC2-405E-B854-16C253B6A928}");
  // The library passes index -1 and flags 0.
  virtual void OpenPage(const QString& url, int index, const QString& paramsXml, const QString& caption,
                        int flags, IUnknown** page) = 0;
  virtual void SetPageTitle(const QString& fileName, const QString& title) = 0;
  // The host sees an embedded browser's messages first; false means default handling.
  virtual bool HandleBrowserMessage(TMessage& message) = 0;
  virtual void PageStateChanged(TPageDesc* pageDesc) = 0;

 protected:
  ~IVymMainForm() = default;
};

// The host's object at Parent->Context of a result page inside a host page.
class IHostPageTab : public IUnknown {
 public:
  VYM_INTERFACE_ID("{F9329D4A-79B4-482E-BF7C-C759FA3F161E}");
  virtual void SetPaidCount(bool flag, const QString& text) = 0;

 protected:
  ~IHostPageTab() = default;
};

// Shows a failure in the error panel of the dialog that hosts an editor.
class IErrorControl : public IUnknown {
 public:
  VYM_INTERFACE_ID("{D13A4C46-AF19-45AA-9E30-41962456FFFF}");
  virtual void ShowError(const QString& text) = 0;

 protected:
  ~IErrorControl() = default;
};

// The host's store of web accounts, found in the object registry.
class IAccountStore : public IUnknown {
 public:
  VYM_INTERFACE_ID("{3E9D7B21-6C4A-4F8E-B0D5-27A1C8E94F36}");
  virtual bool HasCurrentAccount() = 0;
  virtual QString CurrentLogin() = 0;
  virtual QString CurrentPassword() = 0;

 protected:
  ~IAccountStore() = default;
};
