#pragma once
// The action objects of internal URLs that the host offers; the "actions" section of the definition
// names them by class.

#include "VymFrameLib/VymComponents.h"

#include "com/UComObject.h"

class QWidget;

// "VymHost.OpenPageAction": opens the page of the URL, or of the parameter "url" when the routing
// rewrote it, through the main form. A host that shows pages inside pages or loads a page again
// derives from it and registers its own under the same class id.
class TOpenPageAction : public TComObject<IUrlAction> {
 public:
  static constexpr TGUID CLSID = TGUID::FromString("{9C3F6A1D-2B47-4E85-B0D6-7A1E4C9F2B63}");
  static constexpr const char* ProgId = kOpenPageActionProgId;
  HRESULT Execute(IVymMainForm* host, const QString& url, const QString& params) override;

 protected:
  // "inplace=1": the page of Url below Parent, a widget of the calling page; false when not done.
  virtual bool OpenInPlace(const QString& url, QWidget* parent);
  // "refresh=1": the page just opened loads again.
  virtual void RefreshOpenedPage();
};

// "VymHost.LogSendAction" (tolvar://nol5/log-send/): sends the message file that the definition
// names at "//log-send-data-file" to the service at "//log-send-url", as it is, and says so.
class TLogSendAction : public TComObject<IUrlAction> {
 public:
  static constexpr TGUID CLSID = TGUID::FromString("{4E2B7C90-6A13-4D58-9F0E-2C8B5A71D346}");
  static constexpr const char* ProgId = kLogSendActionProgId;
  HRESULT Execute(IVymMainForm* host, const QString& url, const QString& params) override;
};

// "VymHost.UpdateAction" (tolvar://nol5/update/, tolvar://nol5/update-my-base/): sends the user's base
// ("//my-base" of the definition): every table that takes part is marked as sent and its upload time
// written into the base's upload ini file; the pages then hear WM_NOLSESSIONFINISHED, WParam 1 when
// all went well, 0 when not.
class TUpdateAction : public TComObject<IUrlAction> {
 public:
  static constexpr TGUID CLSID = TGUID::FromString("{B4D61E27-93A0-4C5F-8E12-6F0A7C3D9B45}");
  static constexpr const char* ProgId = kUpdateActionProgId;
  HRESULT Execute(IVymMainForm* host, const QString& url, const QString& params) override;
};

// Makes the three known to the object factory; safe to call more than once.
void RegisterUrlActions();
