#pragma once
// The action objects of internal URLs that the host offers; the "actions" section of the definition
// names them by class.

#include "VymFrameLib/VymComponents.h"

#include "com/UComObject.h"

// "VymHost.OpenPageAction": opens the page of the URL, or of the parameter "url" when the routing
// rewrote it, through the main form.
class TOpenPageAction : public TComObject<IUrlAction> {
 public:
  static constexpr TGUID CLSID = TGUID::FromString("{9C3F6A1D-2B47-4E85-B0D6-7A1E4C9F2B63}");
  static constexpr const char* ProgId = "VymHost.OpenPageAction";
  HRESULT Execute(IVymMainForm* host, const QString& url, const QString& params) override;
};

// "VymHost.LogSendAction" (tolvar://nol5/log-send/): sends the message file that the definition
// names at "//log-send-data-file" to the service at "//log-send-url", as it is, and says so.
class TLogSendAction : public TComObject<IUrlAction> {
 public:
  static constexpr TGUID CLSID = TGUID::FromString("{4E2B7C90-6A13-4D58-9F0E-2C8B5A71D346}");
  static constexpr const char* ProgId = "VymHost.LogSendAction";
  HRESULT Execute(IVymMainForm* host, const QString& url, const QString& params) override;
};

// "VymHost.UpdateAction" (tolvar://nol5/update/, tolvar://nol5/update-my-base/): sends the user's base
// ("//my-base" of the definition): every table that takes part is marked as sent and its upload time
// written into the base's upload ini file; the pages then hear WM_NOLSESSIONFINISHED, WParam 1 when
// all went well, 0 when not.
class TUpdateAction : public TComObject<IUrlAction> {
 public:
  static constexpr TGUID CLSID = TGUID::FromString("{B4D61E27-93A0-4C5F-8E12-6F0A7C3D9B45}");
  static constexpr const char* ProgId = "VymHost.UpdateAction";
  HRESULT Execute(IVymMainForm* host, const QString& url, const QString& params) override;
};

void RegisterHostUrlActions();
