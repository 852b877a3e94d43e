// The banners of the search tab: one under the conditions, one at the foot of the buttons.
#include "USearchTabFrame.h"

#include "photo/UHtmlDocUtils.h"

#include "browser/UWebBrowser.h"
#include "log/ULog.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UHtmlPackage.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsStorage.h"
#include "vantrel/UVantrelXml.h"

#include <QFileInfo>
#include <QFrame>

namespace {
bool IsBottomBanner(const QString& file) {
  return QFileInfo::exists(file) && GetBannerIntParam(file, QStringLiteral("html-height"), 0) > 0;
}
}  // namespace

void TSearchTabFrame::LoadBanner() {
  const TXmlNode banner = NodeOrDie(XmlDef(), QStringLiteral("//search-frame/banner"));
  BannerIndexNode = NodeOrDie(banner, QStringLiteral("last-file-index"));
  BannerIndex = BannerIndexNode.Text().trimmed().toInt();
  const QString dic = GetNodeAsFileName(banner, QStringLiteral("file-name"), QStringLiteral("data\\400.dic"));
  BannerUseOnly = NodeAsStr(banner, QStringLiteral("file-name/@use-only"), QString());
  if (const std::optional<QStringList> files = ExtractHTMLPackageList(dic)) {
    BannerFiles = *files;
    if (BannerIndex >= BannerFiles.size()) BannerIndex = 0;
    BannerFolder = DicPath(dic);
  } else {
    BannerFolder.clear();
  }

  // Under the conditions: the file to show always, else the next of the list.
  QString file;
  if (!BannerUseOnly.isEmpty()) {
    file = BannerFolder + BannerUseOnly;
    if (!QFileInfo::exists(file)) {
      LogMsgFmt(lmtWarning, QStringLiteral("%1.LoadBanner: File \"%2\" not exists"),
                QString::fromLatin1(metaObject()->className()), file);
      file.clear();
    }
  } else if (BannerIndex >= 0 && BannerIndex < BannerFiles.size()) {
    // Pages without a height (the right banners lie in the same package) are passed over: the index
    // moves on only after a shown banner, so it would stop at the first of them for good.
    for (qsizetype tried = 0; tried < BannerFiles.size(); ++tried) {
      const int at = int((BannerIndex + tried) % BannerFiles.size());
      if (IsBottomBanner(BannerFolder + BannerFiles[at])) {
        BannerIndex = at;
        file = BannerFolder + BannerFiles[at];
        break;
      }
    }
  }
  const bool bottom = !BannerFolder.isEmpty() && !file.isEmpty() && IsBottomBanner(file);
  if (bottom) {
    try {
      WebBrowser->NavigateFile(file);
      WebPanel->show();
    } catch (const std::exception& e) {
      LogMsgFmt(lmtError, QStringLiteral("WebBrowser.Navigate(\"%1\"): %2"), file, ExceptionText(e));
      BannerFolder.clear();
    }
    if (!BannerFiles.isEmpty()) {
      BannerIndex = (BannerIndex + 1) % BannerFiles.size();
      UpdateValueInStorage(BannerIndexNode, QStringLiteral("."), QString::number(BannerIndex));
    }
  }
  if (BannerFolder.isEmpty()) return;
  // Beside the buttons: its own page, another one for the "index1.html" banner.
  const QString right =
      BannerFolder + (BannerUseOnly.compare(QLatin1String("index1.html"), Qt::CaseInsensitive) == 0
                          ? QStringLiteral("index_r1.html")
                          : QStringLiteral("index_r.html"));
  if (!QFileInfo::exists(right)) {
    LogMsgFmt(lmtInfo, QStringLiteral("%1.LoadBanner: File \"%2\" not exists"),
              QString::fromLatin1(metaObject()->className()), right);
    return;
  }
  try {
    RightWebBrowser->NavigateFile(right);
    RightWebPanel->show();
  } catch (const std::exception& e) {
    LogMsgFmt(lmtError, QStringLiteral("RightWebBrowser.Navigate(\"%1\"): %2"), right, ExceptionText(e));
  }
}
