#pragma once
// The HTTP transport that definitions name ("VymHost.HTTPTransport"): GET into a stream and POST of a
// stream, each waited for in a local event loop and given up after the time-out of its definition
// ("timeout-ms", default 30 s).

#include "VymFrameLib/VymComponents.h"

#include "com/UComObject.h"
#include "vantrel/UVantrelFactory.h"

#include <QNetworkAccessManager>

class THTTPTransport : public TComObject<IHTTPTransport, IXMLDefinable> {
 public:
  static constexpr TGUID CLSID = TGUID::FromString("{4B1E2C7A-9D35-4F60-8A21-6C0E5D7B3F94}");
  static constexpr const char* ProgId = kHTTPTransportProgId;
  static constexpr int kDefaultTimeoutMs = 30000;

  HRESULT Init(IUnknown* xmlDef) override;
  HRESULT Get(const QString& url, QIODevice* response, QString* statusText) override;
  HRESULT Post(const QString& url, QIODevice* request, QIODevice* response, const QString& contentType,
               QString* statusText) override;

  int TimeoutMs() const { return Timeout; }

 private:
  void Run(QNetworkAccessManager::Operation operation, const QString& url, QIODevice* request,
           QIODevice* response, const QString& contentType, QString* statusText);
  int Timeout = kDefaultTimeoutMs;
};
