#include "THostUrlActions.h"

#include "com/UComRuntime.h"
#include "ui/UApplication.h"
#include "utils/UUrlUtils.h"
#include "utils/UVymError.h"

HRESULT TOpenPageAction::Execute(IVymMainForm* host, const QString& url, const QString& params) {
  return ComGuard([&] {
    // Requests to the host come without one: the application's main form serves them.
    TComPtr<IVymMainForm> form =
        host ? TComPtr<IVymMainForm>(host) : VCLSupports<IVymMainForm>(ApplicationMainForm());
    if (!form) throw EVymError(QStringLiteral("Нет главного окна программы"));
    const QString rewritten = UrlParamValue(params, QStringLiteral("url"));
    form->OpenPage(rewritten.isEmpty() ? url : rewritten, -1, QString(), QString(), 0, nullptr);
  });
}

void RegisterHostUrlActions() {
  RegisterInProcessClass(TOpenPageAction::CLSID, QString::fromLatin1(TOpenPageAction::ProgId),
                         []() -> IUnknown* { return static_cast<IUrlAction*>(new TOpenPageAction); });
}
