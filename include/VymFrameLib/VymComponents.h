#pragma once
// Interfaces of the outside components that definitions name by class and that the host offers:
// the action objects of internal URLs, the HTTP transport and the view-setup form.

#include "VymInterfaces.h"

#include "com/UComBase.h"
#include "xml/UXmlDom.h"

#include <QString>

class QIODevice;
class QWidget;

// What an internal URL does. Url has neither port nor parameters; Params is "name=value" pairs
// joined by "&" (values percent-encoded where the library added them).
class IUrlAction : public IUnknown {
 public:
  VYM_INTERFACE_ID("{68E5E7A2-4EA4-477E-8E10-7D2E9CC85815}");
  // Host may be null.
  virtual HRESULT Execute(IVymMainForm* host, const QString& url, const QString& params) = 0;

 protected:
  ~IUrlAction() = default;
};

// HTTP for the library. Only http and https URLs are fetched; an HTTP error status, a network error
// and a time-out fail with a text that names the URL without its password. The body of a failed
// answer is not written. StatusText (may be null) gets the status line, such as "200 OK".
class IHTTPTransport : public IUnknown {
 public:
  VYM_INTERFACE_ID("{D17180BA-BEE8-4854-8B2D-DE0FE6C8EEAB}");
  virtual HRESULT Get(const QString& url, QIODevice* response, QString* statusText) = 0;
  // Request is sent byte for byte from its current position to its end.
  virtual HRESULT Post(const QString& url, QIODevice* request, QIODevice* response,
                       const QString& contentType, QString* statusText) = 0;

 protected:
  ~IHTTPTransport() = default;
};

// The form that chooses, orders and names the columns of a grid view. Its settings node (given by
// IXMLDefinable::Init) carries "parent-form" (the handle of the page that opened it), "immediate-apply"
// and "is-print-setup"; while open the form keeps the view under edit as the node's child "view". With
// "immediate-apply" every change is sent to the owner as WM_VIEWSETUPCHANGED, WParam the view's index
// in the views document (-1 when it is not there) and LParam this interface. OK stores the view into
// the views document; Cancel stores nothing.
class IViewSetupForm : public IUnknown {
 public:
  VYM_INTERFACE_ID("{717BAA9D-E0B5-4E05-A987-84660DC3905C}");
  virtual HRESULT SetOwner(QWidget* owner) = 0;
  // The view to edit, as XML text of a "view" element.
  virtual HRESULT SetViewXml(const QString& xml) = 0;
  // Ok is true when the person pressed OK.
  virtual HRESULT ShowModal(bool* ok) = 0;
  virtual TXmlNode SettingsNode() = 0;

 protected:
  ~IViewSetupForm() = default;
};

// The class that the host offers for IViewSetupForm.
inline constexpr TGUID CLSID_ViewSetupForm = TGUID::FromString("{FC9CDDA7-F0EB-4EB7-916E-16E7500B1BC4}");
