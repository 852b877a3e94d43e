/*
 * Carries out three internal URL actions: opening a page, posting a prepared message file and
 * marking the tables of the user's base as sent. Each Execute does its work inside ComGuard, where
 * a failure is thrown as an exception and the caller gets an HRESULT. The last two ignore the URL
 * and its parameters and take their paths and addresses from the definition's root node.
 * RegisterUrlActions gives the object factory a creator for each class.
 */
#include "TUrlActions.h"

#include "THTTPTransport.h"

#include "VymFrameLib/VymMessages.h"

#include "com/UComRuntime.h"
#include "datalayer/UDataTypes.h"
#include "datalayer/UTableFile.h"
#include "log/ULog.h"
#include "ui/UApplication.h"
#include "ui/UMessages.h"
#include "ui/UUserDialogs.h"
#include "utils/UFileUtils.h"
#include "utils/UIniFile.h"
#include "utils/UUrlUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelXml.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QSettings>

namespace {
// A live widget by the number a page gave as its identity; null for any other number.
QWidget* FindWidgetByIdentity(const QString& identity) {
  // The number is only compared with the addresses of existing widgets and never turned into a
  // pointer, so a number with no live widget behind it gives null.
  bool ok = false;
  const quintptr id = identity.toULongLong(&ok);
  if (!ok || id == 0) return nullptr;
  for (QWidget* widget : QApplication::allWidgets())
    if (quintptr(widget) == id) return widget;
  return nullptr;
}

// Marks one table of the base as sent and records when.
void SendTable(const TXmlNode& table, QSettings& uploaded, std::int32_t now) {
  // A table without these attributes takes part, since the first defaults to true and the second
  // to false.
  if (!NodeAsBoolean(table, QStringLiteral("@zeb2-to-zeb3"), true) ||
      NodeAsBoolean(table, QStringLiteral("@is-dic"), false))
    return;
  const TXmlNode def = MountableNode(table);
  if (!XPathExists(def, QStringLiteral("//table/file"))) return;
  const QString file = NormalDir(GetNodeAsFileName(def, QStringLiteral("//table/local-path"))) +
                       NodeAsStr(def, QStringLiteral("//table/file"));
  // A table whose file is not on disk is passed over without an error and gets no upload time.
  if (!QFileInfo::exists(file)) return;
  LogMsgFmt(lmtInfo, QStringLiteral("Отправка таблицы \"%1\"..."), table.Name());
  // Marking comes before the time is written: if opening or marking throws, this table gets no new
  // upload time.
  TTableFile::Open(file, {}, false)->SetSynchronized(true);
  uploaded.setValue(table.Name(), now);
}
}  // namespace

HRESULT TOpenPageAction::Execute(IVymMainForm* host, const QString& url, const QString& params) {
  return ComGuard([&] {
    // Requests to the host come without one: the application's main form serves them.
    TComPtr<IVymMainForm> form =
        host ? TComPtr<IVymMainForm>(host) : VCLSupports<IVymMainForm>(ApplicationMainForm());
    if (!form) throw EVymError(QStringLiteral("Нет главного окна программы"));
    const QString rewritten = UrlParamValue(params, QStringLiteral("url"));
    const QString target = rewritten.isEmpty() ? url : rewritten;
    // A page of the user's base opens its pages inside itself, below its browser.
    if (UrlParamValue(params, QStringLiteral("inplace")) == QLatin1String("1"))
      if (QWidget* parent = FindWidgetByIdentity(UrlParamValue(params, QStringLiteral("inplace-parent"))))
        if (OpenInPlace(target, parent)) return;
    // Also reached when the parent widget is not found or OpenInPlace declines, so the page then
    // opens through the main form. A page opened in place has returned above and skips the refresh
    // too.
    form->OpenPage(target, -1, QString(), QString(), 0, nullptr);
    // "refresh=1" loads an open page again (the web cabinet's retry from its local error page).
    if (UrlParamValue(params, QStringLiteral("refresh")) == QLatin1String("1")) RefreshOpenedPage();
  });
}

bool TOpenPageAction::OpenInPlace(const QString&, QWidget*) {
  return false;
}

// Empty here, so with this class "refresh=1" adds nothing to the OpenPage call.
void TOpenPageAction::RefreshOpenedPage() {}

HRESULT TLogSendAction::Execute(IVymMainForm*, const QString&, const QString&) {
  return ComGuard([&] {
    const TXmlNode root = XMLDefRootNode();
    const QString file = GetNodeAsFileName(root, QStringLiteral("//log-send-data-file"));
    const QString url = NodeAsStr(root, QStringLiteral("//log-send-url")).trimmed();
    if (file.isEmpty() || url.isEmpty()) throw EVymError(QStringLiteral("Отправка сообщений не настроена"));
    QBuffer request;
    // QBuffer ignores setData while it is open, so the bytes go in before open.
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

HRESULT TUpdateAction::Execute(IVymMainForm*, const QString&, const QString&) {
  bool sent = false;
  const HRESULT result = ComGuard([&] {
    const TXmlNode base = MountableNodeOrDie(XMLDefRootNode(), QStringLiteral("//my-base"));
    // Taken once, so all tables marked in this run get the same upload time.
    const std::int32_t now = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());
    const TXmlNode item = NodeOrDie(MountableNodeOrDie(base, QStringLiteral("data-module")),
                                    QStringLiteral("item[@name=\"MyBaseDataModule\"]"));
    EditIniFile(ResolveFileName(NodeAsStrOrDie(base, QStringLiteral("uploaded-ini-file")), ExePath()),
                [&](QSettings& uploaded) {
                  for (const TXmlNode& table : MountableNode(item).ChildElements())
                    SendTable(table, uploaded, now);
                });
    // Must stay the last statement of the guarded block: an exception above leaves it false, and
    // the queued message then carries 0.
    sent = true;
  });
  // After the page's request has returned: the pages count and stamp once the upload is over.
  QMetaObject::invokeMethod(
      qApp,
      [sent] {
        // Runs from the event loop after Execute has returned, which is why sent is captured by
        // value and the main form is looked up only now; without a form nobody is told.
        if (QWidget* form = ApplicationMainForm())
          BroadcastMessageByControls(form, WM_NOLSESSIONFINISHED, sent ? 1 : 0);
      },
      Qt::QueuedConnection);
  return result;
}

void RegisterUrlActions() {
  RegisterInProcessClass(TUpdateAction::CLSID, QString::fromLatin1(TUpdateAction::ProgId),
                         []() -> IUnknown* { return static_cast<IUrlAction*>(new TUpdateAction); });
  RegisterInProcessClass(TLogSendAction::CLSID, QString::fromLatin1(TLogSendAction::ProgId),
                         []() -> IUnknown* { return static_cast<IUrlAction*>(new TLogSendAction); });
  RegisterInProcessClass(TOpenPageAction::CLSID, QString::fromLatin1(TOpenPageAction::ProgId),
                         []() -> IUnknown* { return static_cast<IUrlAction*>(new TOpenPageAction); });
}
