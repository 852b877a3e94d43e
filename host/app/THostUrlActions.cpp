#include "THostUrlActions.h"

#include "THTTPTransport.h"

#include "com/UComRuntime.h"
#include "ui/UApplication.h"
#include "ui/UUserDialogs.h"
#include "utils/UFileUtils.h"
#include "utils/UUrlUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelXml.h"

#include <QBuffer>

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

HRESULT TLogSendAction::Execute(IVymMainForm*, const QString&, const QString&) {
  return ComGuard([&] {
    const TXmlNode root = XMLDefRootNode();
    const QString file = GetNodeAsFileName(root, QStringLiteral("//log-send-data-file"));
    const QString url = NodeAsStr(root, QStringLiteral("//log-send-url")).trimmed();
    if (file.isEmpty() || url.isEmpty()) throw EVymError(QStringLiteral("Отправка сообщений не настроена"));
    QBuffer request;
    request.setData(FileToBytes(file));
    request.open(QIODevice::ReadOnly);
    QBuffer response;
    response.open(QIODevice::WriteOnly);
    QString status;
    const TComPtr<IHTTPTransport> transport(new THTTPTransport);
    if (Failed(transport->Post(url, &request, &response, QStringLiteral("text/xml; charset=windows-1251"),
                               &status)))
      throw EVymError(QStringLiteral("Не удалось отправить сообщение: %1").arg(status));
    ShowInfo(QStringLiteral("Сообщение отправлено"), QStringLiteral("Отправка сообщения"));
  });
}

void RegisterHostUrlActions() {
  RegisterInProcessClass(TLogSendAction::CLSID, QString::fromLatin1(TLogSendAction::ProgId),
                         []() -> IUnknown* { return static_cast<IUrlAction*>(new TLogSendAction); });
  RegisterInProcessClass(TOpenPageAction::CLSID, QString::fromLatin1(TOpenPageAction::ProgId),
                         []() -> IUnknown* { return static_cast<IUrlAction*>(new TOpenPageAction); });
}
