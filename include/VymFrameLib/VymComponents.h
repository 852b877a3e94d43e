#pragma once
// Interfaces of the outside components that definitions name by class and that the host offers:
// the action objects of internal URLs and the HTTP transport.

#include "VymInterfaces.h"

#include "com/UComBase.h"

#include <QString>

class QIODevice;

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
