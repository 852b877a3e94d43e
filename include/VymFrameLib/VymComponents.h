#pragma once
// The outside components that page definitions name by class and that the host offers in its process
// (RegisterInProcessClass) before it opens a page. The shipped definition names the sample host's
// classes below; a host links those from VymFrameLib::HostComponents (VymHost/THostComponents.h,
// VymHost/TUrlActions.h) or offers its own under the same names.
//
// "VymHost.PlacementQueryForm", at "placement-query-form" (and "-area1", "-area2") of a Moscow-style
//   search frame: the object made from that node (IXMLDefinable::Init gets the node) answers
//   IVCLClass::GetClass with a QDialog class constructible with a null owner. The frame constructs it,
//   queries it (IInterfaceProvider) for IXMLDefinable and Init's it with the node, for IParamDepot and
//   SetParams one "placement" element as text, runs exec(), and on Accepted takes the new "placement"
//   element through GetParams: "area" (1 Moscow, 2 the region), "metro" with "street", "submoscow",
//   "road" with "rgn", each a "value" of ids and a "caption"; other children stay as given. The node
//   names the registered dictionaries "metro-layer", "street-layer", "rgn-layer", "road-layer".
// "VymHost.PrintForm", at "print-form" of a list page: IVCLClass answers a widget class constructible
//   with a null owner that supports IXMLDefinable (the "print-form" node) and IParamDepot; SetParams
//   gets the print document ("root" with "table", the view, "export" with the file ending for an
//   export, attributes "fast-print" and "base-path") and prints or exports it; WM_CANCELPRINT stops it.
// "VymHost.ShortcutsFrame", at "shortcuts-frame" of the settings dialog: IVCLClass answers a frame
//   class constructible with its owner that supports IXMLDefinable (the node, listing "shortcut"s).
// "VymHost.HTTPTransport", at "http-transport": IHTTPTransport, with IXMLDefinable for its node.
// "VymHost.ViewSetupForm", class id CLSID_ViewSetupForm: IViewSetupForm, with IXMLDefinable.
// "VymHost.OpenPageAction", "VymHost.LogSendAction", "VymHost.UpdateAction", named by the "actions"
//   section of the host's definition: IUrlAction.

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

// The names by which the shipped definitions ask for the components above.
inline constexpr const char* kPlacementQueryFormProgId = "VymHost.PlacementQueryForm";
inline constexpr const char* kPrintFormProgId = "VymHost.PrintForm";
inline constexpr const char* kShortcutsFrameProgId = "VymHost.ShortcutsFrame";
inline constexpr const char* kHTTPTransportProgId = "VymHost.HTTPTransport";
inline constexpr const char* kViewSetupFormProgId = "VymHost.ViewSetupForm";
inline constexpr const char* kOpenPageActionProgId = "VymHost.OpenPageAction";
inline constexpr const char* kLogSendActionProgId = "VymHost.LogSendAction";
inline constexpr const char* kUpdateActionProgId = "VymHost.UpdateAction";
