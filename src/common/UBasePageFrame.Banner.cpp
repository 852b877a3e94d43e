// The HTML banners of a page: beside the search conditions, and under the memo after printing.
#include "UBasePageFrame.h"

#include "common/UBaseHTMLFrame.h"
#include "main/UTolvarUrl.h"
#include "photo/UHtmlDocUtils.h"

#include "browser/UWebBrowser.h"
#include "log/ULog.h"
#include "ui/UGuard.h"
#include "utils/UFileUtils.h"
#include "vantrel/UHtmlPackage.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsStorage.h"
#include "vantrel/UVantrelXml.h"

#include <QFileInfo>
#include <QTimer>

// A failure here is logged and the page goes on without the banner. A missing visible setting
// counts as true, and an empty package name hides the panel.
void TBasePageFrame::LoadTabSearchBanner() {
  try {
    const TXmlNode root = XMLDefRootNode();
    if (!NodeAsBoolean(root, QStringLiteral("//tab-search-banner/@visible"), true)) return;
    const QString dic = GetNodeAsFileName(root, QStringLiteral("//tab-search-banner/html-file/@dic"));
    if (dic.isEmpty()) {
      PanelTabSearchBanner->hide();
      return;
    }
    // Just the file name of the setting is used, joined to the package's folder: pages\start.html
    // gives start.html. Backslashes are turned first because QFileInfo splits at them on Windows
    // only.
    const QString page =
        DicPath(dic) +
        QFileInfo(
            NodeAsStr(root, QStringLiteral("//tab-search-banner/html-file"), QString()).replace(u'\\', u'/'))
            .fileName();
    if (!QFileInfo::exists(page)) ExtractHTMLPackage(dic);
    TabSearchBannerFile = page;
    // The timer has the page as its context, so a routing still pending when the page is destroyed
    // is dropped.
    WBTabSearchBanner->OnBeforeNavigate = [this](const QUrl& url, bool) {
      if (!IsTolvarURL(url.toString())) return false;
      // Routed after the browser's callback returns.
      QTimer::singleShot(0, this, Guarded([this, url] {
                           VYM_ASSERT(Host);
                           NavigateTolvarURL(url.toString(), Host.Get(), QString(), false);
                         }));
      return true;
    };
    // Once however often the banner loads; a unique connection to a lambda would make none.
    disconnect(WBTabSearchBanner, &TWebBrowser::DocumentComplete, this, nullptr);
    connect(WBTabSearchBanner, &TWebBrowser::DocumentComplete, this,
            [this](const QUrl&, bool) { InitCalcFrame(WBTabSearchBanner); });
    WBTabSearchBanner->NavigateFile(page);
  } catch (const std::exception& e) {
    LogMsg(lmtError, QString::fromLatin1(metaObject()->className()) +
                         QStringLiteral(".LoadTabSearchBanner: ") + ExceptionText(e));
  }
}

// Uses the width of the rectangle alone. The file name stays empty until LoadTabSearchBanner has
// worked out a page, and until then nothing is shown.
void TBasePageFrame::ShowTabSearchBanner(const QRect& rect) {
  if (TabSearchBannerFile.isEmpty()) return;
  PanelTabSearchBanner->setFixedWidth(rect.width());
  PanelTabSearchBanner->show();
}

void TBasePageFrame::LoadBottomBanner() {
  const TXmlNode banner = XmlDef.SelectSingleNode(QStringLiteral("//bottom-banner"));
  if (!banner) return;
  BannerIndexNode = NodeOrDie(banner, QStringLiteral("last-file-index"));
  BannerIndex = NodeAsInt(BannerIndexNode, QStringLiteral("."), 0);
  const QString dic = GetNodeAsFileName(banner, QStringLiteral("file-name"), QStringLiteral("402.dic"));
  // No package and an empty one end alike, with no files and no folder, which ShowNextBottomBanner
  // takes as nothing to show.
  const std::optional<QStringList> pages = ExtractHTMLPackageList(dic);
  BannerFiles = pages.value_or(QStringList());
  BannerFolder = pages && !pages->isEmpty() ? DicPath(dic) : QString();
  // The stored index may come from a longer list: 4 with 3 files starts again at 0.
  if (BannerIndex >= BannerFiles.size()) BannerIndex = 0;
}

void TBasePageFrame::ShowNextBottomBanner() {
  const bool wasShown = !WebPanel->isHidden();
  bool show = false;
  if (!BannerFiles.isEmpty() && !BannerFolder.isEmpty()) {
    const QString file = BannerFolder + BannerFiles.value(BannerIndex);
    if (QFileInfo::exists(file)) {
      // The page states its own height. Without a positive one it is passed over, but the index
      // still moves on, so the next call tries the next page.
      const int h = GetBannerIntParam(file, QStringLiteral("html-height"), 0);
      if (h > 0) {
        try {
          WebPanel->setFixedHeight(h + 2);
          WebBrowser->NavigateFile(file);
          show = true;
        } catch (const std::exception&) {
          // A failed load ends the banners until LoadBottomBanner sets the folder again.
          BannerFolder.clear();
        }
      }
      // With 3 files and index 2 the third page has had its turn and 0 is stored.
      BannerIndex = (BannerIndex + 1) % BannerFiles.size();
      UpdateValueInStorage(BannerIndexNode, QStringLiteral("."), QString::number(BannerIndex));
    }
  }
  WebPanel->setVisible(show);
  if (show != wasShown) UpdateLayout();
}
