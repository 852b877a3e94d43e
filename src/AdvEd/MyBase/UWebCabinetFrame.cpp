#include "UWebCabinetFrame.h"

#include "VymFrameLib/VymInterfaces.h"

#include "log/ULog.h"
#include "main/UComServer.h"
#include "ui/UGuard.h"
#include "utils/UFileUtils.h"
#include "utils/UUrlUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

VYM_COCLASS(TWebCabinetFrameClass, "WebCabinetFrameClass", TWebCabinetFrame)

bool IsWebCabinetTitle(const QString& title) {
  static const QString expected = QStringLiteral("WEB-кабинет");
  if (title.size() != expected.size()) return false;
  for (qsizetype i = 0; i < title.size(); ++i) {
    const QChar a = title[i], b = expected[i];
    const bool latin = a.unicode() < 128 && b.unicode() < 128;
    if (latin ? a.toLower() != b.toLower() : a != b) return false;
  }
  return true;
}

QString WebCabinetUrl(const QString& url, const QString& own, const QString& password) {
  // The password goes only to the site (scheme, host and port) the definition names, never to a page given by
  // a link.
  const QUrl target(url), site(own);
  if (url.isEmpty() || !target.isValid() || target.host().isEmpty() ||
      target.host().compare(site.host(), Qt::CaseInsensitive) != 0 ||
      target.scheme().compare(site.scheme(), Qt::CaseInsensitive) != 0 || target.port() != site.port())
    return url;
  return url + QStringLiteral("&password=") + QString::fromLatin1(QUrl::toPercentEncoding(password));
}

TWebCabinetFrame::TWebCabinetFrame(QWidget* owner) : TBaseHTMLFrame(owner) {
  LogUrl = NodeAsBoolean(XMLDefRootNode(), QStringLiteral("//log-webcabinet-url"), false);
  connect(WB, &TWebBrowser::DocumentComplete, this,
          Guarded([this](const QUrl& url, bool) { WBDocumentComplete(url); }));
}

TWebCabinetFrame::~TWebCabinetFrame() = default;

HRESULT TWebCabinetFrame::Init(IUnknown* xmlDef) {
  return TBaseHTMLFrame::Init(xmlDef);
}

QString TWebCabinetFrame::GetUrl() {
  QString password;
  if (auto store = VantrelFactory()->FindObject(QStringLiteral("AccountStore")).As<IAccountStore>())
    if (store->HasCurrentAccount()) password = store->CurrentPassword();
  const QString url =
      WebCabinetUrl(TBaseHTMLFrame::GetUrl(), NodeAsStr(XmlDef, QStringLiteral("url")).trimmed(), password);
  if (LogUrl) LogMsg(lmtInfo, QStringLiteral("Вызов \"%1\". . .").arg(MaskUrlPassword(url)));
  return url;
}

bool TWebCabinetFrame::RefreshPage() {
  if (!Loaded) return true;
  Url = GetUrl();
  Navigate();
  return true;
}

QString TWebCabinetFrame::ErrorPageFile() const {
  return ErrorPageDir ? ErrorPageDir->filePath(QStringLiteral("ServerNotFound.html")) : QString();
}

void TWebCabinetFrame::WBDocumentComplete(const QUrl& url) {
  const QString text = url.toString();
  if (text.contains(QLatin1String("ServerNotFound.html")) || text.contains(QLatin1String("BadWebPassword")))
    return;
  // The empty page that a reload passes through is no answer of the site.
  if (!WB->HasView() || WB->LocationURL().isEmpty() || url.scheme() == QLatin1String("about")) return;
  if (IsWebCabinetTitle(WB->Title())) return;
  ShowServerNotFound();
}

void TWebCabinetFrame::ShowServerNotFound() {
  QString page = FileToStr(FileSpecByAlias(QStringLiteral("ServerNotFound.html")));
  static const QRegularExpression placeholder(QStringLiteral("%tolvar-url%"),
                                              QRegularExpression::CaseInsensitiveOption);
  page.replace(placeholder, NodeAsStr(XmlDef, QStringLiteral("tolvar-url")));
  if (!ErrorPageDir || !ErrorPageDir->isValid())
    ErrorPageDir = std::make_unique<QTemporaryDir>(GetTempDir() + QStringLiteral("webcabinet-XXXXXX"));
  if (!ErrorPageDir->isValid()) throw EVymError(QStringLiteral("Не удалось создать временную папку"));
  const QString file = ErrorPageFile();
  CheckDeleteFile(file);
  StrToFile(page, file);
  WB->Navigate(QUrl(FileNameToUrl(file) + QStringLiteral("?_target=self")));
}
