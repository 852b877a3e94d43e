// The banner package that the host ships, in the search tab.
#include "TestSupport.h"

#include "common/USearchTabFrame.h"
#include "common/photo/UHtmlDocUtils.h"

#include "SearchTestSupport.h"

#include "browser/UWebBrowser.h"
#include "com/UDomObject.h"
#include "utils/UFileUtils.h"
#include "vantrel/UHtmlPackage.h"
#include "vantrel/UVantrelPtr.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The least a search tab can host as its inner frame: it accepts any parameters and gives back an
// empty params element, which leaves the banners as the only thing under test.
class TPlainSearchFrame : public TVantrelFrame, public IXMLDefinable, public IParamDepot {
  Q_OBJECT
  VYM_FRAME_INTERFACES(TVantrelFrame, IXMLDefinable, IParamDepot)
 public:
  // Qt can create an object from its meta-object only through an invokable constructor, and the
  // test passes this class on as a meta-object.
  Q_INVOKABLE explicit TPlainSearchFrame(QWidget* owner) : TVantrelFrame(owner) {}
  HRESULT Init(IUnknown*) override { return S_OK; }
  HRESULT SetParams(const QString&) override { return S_OK; }
  // Detach gives the reference up to the caller, who has to release it.
  HRESULT GetParams(IUnknown** params) override {
    *params = MakeDomObject(TXmlDocument::Parse(QStringLiteral("<params/>"))).Detach();
    return S_OK;
  }
};

// Only the file name is compared, so the folder the package was unpacked to does not matter.
QString Shown(TWebBrowser* browser) {
  return QFileInfo(browser->LocationURL().toLocalFile()).fileName();
}

TEST(ShippedBanners, RotateUnderTheConditionsWithTheirPageBesideTheButtons) {
  TTempFolder folder;
  QDir().mkpath(folder.File(QStringLiteral("data")));
  ASSERT_TRUE(QFile::copy(QStringLiteral(VYM_BANNER_PACKAGE), folder.File(QStringLiteral("data/400.dic"))));
  const QString dic = folder.File(QStringLiteral("data/400.dic"));

  // Every page of the package is a bottom banner with its height, but the two beside the buttons.
  const QStringList pages = ExtractHTMLPackage(dic);
  ASSERT_TRUE(pages.contains(QStringLiteral("index_r.html")));
  ASSERT_TRUE(pages.contains(QStringLiteral("index_r1.html")));
  int bottom = 0;
  for (const QString& page : pages) {
    // The default of 0 makes a page without a height read as 0, which is what the pages beside the
    // buttons must give.
    const int height = GetBannerIntParam(DicPath(dic) + page, QStringLiteral("html-height"), 0);
    const bool beside = page.startsWith(QLatin1String("index_r"));
    EXPECT_EQ(height, beside ? 0 : 60) << page.toStdString();
    bottom += !beside;
  }
  EXPECT_GE(bottom, 3);

  // Index is stored before the tab opens and Stored after. Index 3 shows index3.html and leaves 4;
  // index 4 shows index.html and leaves 1, just as 0 does. With use-only set, index 2 shows
  // index1.html whatever its turn, yet still moves on to 3.
  struct TCase {
    const char* Index;
    const char* UseOnly;
    const char* Bottom;
    const char* Right;
    const char* Stored;
  };
  // The stored index of a page beside the buttons moves on to the next banner, round the list.
  for (const TCase& c :
       {TCase{"0", "", "index.html", "index_r.html", "1"}, TCase{"4", "", "index.html", "index_r.html", "1"},
        TCase{"3", "", "index3.html", "index_r.html", "4"},
        TCase{"2", "index1.html", "index1.html", "index_r1.html", "3"}}) {
    const QString defFile = folder.Write(
        QStringLiteral("page.xml"),
        QStringLiteral("<page><search-frame><banner><file-name use-only=\"%1\">..\\data\\400.dic</file-name>"
                       "<last-file-index>%2</last-file-index></banner></search-frame></page>")
            .arg(QLatin1String(c.UseOnly), QLatin1String(c.Index))
            .toUtf8());
    // The definition names the package as ..\data\400.dic, so it has to sit one folder below the
    // root for that path to reach the copy in data.
    QDir().mkpath(folder.File(QStringLiteral("MskHabit")));
    const QString placed = folder.File(QStringLiteral("MskHabit/MskHabit.xml"));
    // QFile::rename does not overwrite, so the file of the previous case has to go first.
    QFile::remove(placed);
    ASSERT_TRUE(QFile::rename(defFile, placed));
    const TXmlDocument def = TXmlDocument::Load(placed);
    TPageDesc desc;
    desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/habit/");
    // The attribute holds the address of desc, which therefore has to outlive the tab; being
    // declared earlier, it is destroyed later.
    SavePtrToAttr(def.DocumentElement(), QStringLiteral("page-desc"), &desc);
    QWidget page;
    TFrameClass cls{TPlainSearchFrame::staticMetaObject};
    // The tab is declared after its parent widget, so it is deleted first and leaves the parent's
    // children before the parent would delete it too.
    std::unique_ptr<TSearchTabFrame> tab(
        TSearchTabFrame::Create(&page, def.DocumentElement(), TXmlNode(), &cls));
    EXPECT_FALSE(tab->WebPanel->isHidden()) << c.Index;
    EXPECT_EQ(Shown(tab->WebBrowser), QLatin1String(c.Bottom)) << c.Index;
    EXPECT_FALSE(tab->RightWebPanel->isHidden()) << c.Index;
    EXPECT_EQ(Shown(tab->RightWebBrowser), QLatin1String(c.Right)) << c.Index;
    // The file is loaded afresh to prove that the new index reached the disk and not just the
    // document in memory.
    EXPECT_EQ(TXmlDocument::Load(placed)
                  .DocumentElement()
                  .SelectSingleNode(QStringLiteral("//last-file-index"))
                  .Text(),
              QLatin1String(c.Stored))
        << c.Index;
  }
}

}  // namespace

#include "BannerPackageTest.moc"
