#include "THostComponents.h"

#include "THTTPTransport.h"

#include "com/UComRuntime.h"

void RegisterHostComponents() {
  RegisterInProcessClass(THTTPTransport::CLSID, QString::fromLatin1(THTTPTransport::ProgId),
                         []() -> IUnknown* { return static_cast<IHTTPTransport*>(new THTTPTransport); });
}
