// Reads and writes on the photo pages' documents, in the real browser and off screen.
#include "TestSupport.h"

#include "common/photo/UHtmlDocUtils.h"

#include "browser/UWebBrowser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
// Reads and changes elements of small HTML pages, in a live TWebBrowser in the first test and
// straight from files in the others. The live page has to finish loading before its elements are
// read, and effects of its scripts are awaited through the event loop. The file-based calls need
// no browser object from the caller and answer a missing file with no value or with the caller's
// default.
const char* kPage =
    "<html><head><title>p</title></head><body>"
    "<input id='window-width' value='640'><span id='window-height'>480</span>"
    "<input name='MaxWidth' value='abc'><div id='error_msg'>old</div>"
    "<input type='button' id='StateButton' value='0' onclick='document.title=\"state \"+this.value'>"
    "</body></html>";

TEST(HtmlDoc, ElementsOfTheShownPage) {
  TTempFolder folder;
  const QString file = folder.Write(QStringLiteral("upload.html"), kPage);
  TWebBrowser wb;
  wb.show();
  wb.NavigateFile(file);
  ASSERT_TRUE(wb.WaitReadyState(rsComplete, false, 15000));
  // An input gives its value attribute, while the span checked next gives its text; callers need
  // not know which kind the page uses.
  EXPECT_EQ(GetHtmlElementValue(QStringLiteral("window-width"), &wb),
            std::optional<QString>(QStringLiteral("640")));
  EXPECT_EQ(GetHtmlElementValue(QStringLiteral("window-height"), &wb),
            std::optional<QString>(QStringLiteral("480")));
  EXPECT_EQ(GetHtmlElementValue(QStringLiteral("nothing"), &wb), std::nullopt);
  // This input has a name and no id, and is still found. Its "abc" is not a number, so the
  // caller's default of 800 comes back.
  EXPECT_EQ(GetHtmlElementInt(QStringLiteral("MaxWidth"), &wb, 800), 800);
  EXPECT_EQ(GetDocWindowSize(&wb), std::optional<QSize>(QSize(640, 480)));

  // The quotes and tags have to come back unchanged, which shows that the message is inserted as
  // text and not parsed as markup.
  SetErrorMessage(&wb, QStringLiteral("Файл \"a\" <b>не</b> опознан"));
  EXPECT_EQ(GetHtmlElementValue(QStringLiteral("error_msg"), &wb),
            std::optional<QString>(QStringLiteral("Файл \"a\" <b>не</b> опознан")));
  // Sets the button's value and clicks it: the page's onclick then writes "state 2" into the
  // title, which proves that the script ran with the new value.
  SetStateButton(&wb, 2);
  QElapsedTimer t;
  t.start();
  while (wb.Title() != QStringLiteral("state 2") && t.elapsed() < 5000) QCoreApplication::processEvents();
  EXPECT_EQ(wb.Title(), QStringLiteral("state 2"));
  ClearBrowser(&wb);
  EXPECT_EQ(wb.LocationURL().toString(), QStringLiteral("about:blank"));
}

TEST(HtmlDoc, WindowSizeOfAFileSizesTheForm) {
  TTempFolder folder;
  const QString file = folder.Write(QStringLiteral("upload.html"), kPage);
  EXPECT_EQ(GetHtmlFileWindowSize(file), std::optional<QSize>(QSize(640, 480)));
  EXPECT_EQ(GetHtmlFileWindowSize(folder.File(QStringLiteral("missing.html"))), std::nullopt);
  // Only the width is given. A size needs both numbers, so the result is no value rather than 640
  // by 0.
  const QString half =
      folder.Write(QStringLiteral("half.html"), "<html><body><input id='window-width' value='640'>");
  EXPECT_EQ(GetHtmlFileWindowSize(half), std::nullopt);
  QWidget form;
  form.resize(100, 100);
  SizeFormFromHtmlFile(&form, half);
  // Without a full size in the file the form keeps the size it had.
  EXPECT_EQ(form.size(), QSize(100, 100));
  SizeFormFromHtmlFile(&form, file);
  EXPECT_EQ(form.size(), QSize(640, 480));
}
}  // namespace

namespace {
TEST(HtmlDoc, BannerParametersCountOnlyInsideTheirBlock) {
  TTempFolder folder;
  // Each input of the block tests one path: html-height holds a number, width holds the text x,
  // and other lies outside the parameters element.
  const QString banner = folder.Write(
      QStringLiteral("b.html"),
      "<html><body><div id='parameters'><input id='html-height' value='60'><span id='width'>x</span></div>"
      "<input id='other' value='5'></body></html>");
  EXPECT_EQ(GetBannerIntParam(banner, QStringLiteral("html-height"), 0), 60);
  EXPECT_EQ(GetBannerIntParam(banner, QStringLiteral("width"), 7), 7);  // not a number
  EXPECT_EQ(GetBannerIntParam(banner, QStringLiteral("other"), 3), 3);  // outside the block
  // A missing file gives the default too, so a caller need not check for the banner first.
  EXPECT_EQ(GetBannerIntParam(folder.File(QStringLiteral("none.html")), QStringLiteral("html-height"), 0), 0);
}
}  // namespace
