// The embedded browser on real local pages.
#include "TestSupport.h"

#include "browser/UBrowserPage.h"
#include "browser/UWebBrowser.h"
#include "utils/UVymError.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// A file asked for before the widget is shown is remembered, and the web view is made only at
// showing.
TEST(WebBrowser, NoViewUntilShownThenLoads) {
  TTempFolder folder;
  const QString file =
      folder.Write(QStringLiteral("a.html"), "<html><head><title>Привет</title></head><body>x</body></html>");
  TWebBrowser browser;
  browser.NavigateFile(file);
  EXPECT_FALSE(browser.HasView());
  // Connected before show(), which starts the load, so the signal cannot be missed.
  QSignalSpy complete(&browser, &TWebBrowser::DocumentComplete);
  browser.resize(400, 300);
  browser.show();
  ASSERT_TRUE(WaitFor([&] { return complete.count() > 0; }));
  EXPECT_EQ(browser.ReadyState(), rsComplete);
  EXPECT_EQ(browser.Title(), QStringLiteral("Привет"));
  // ExecScript returns the script's value directly, so no waiting is needed here.
  EXPECT_EQ(browser.ExecScript(QStringLiteral("1 + 2")).toInt(), 3);
  EXPECT_EQ(browser.ExecScript(QStringLiteral("document.body.textContent")).toString(), QStringLiteral("x"));
  // An error inside the page surfaces as an EVymError whose text carries the script's message.
  // FAIL() is reached only if nothing was thrown.
  try {
    browser.ExecScript(QStringLiteral("noSuchFunction()"));
    FAIL();
  } catch (const EVymError& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("noSuchFunction"))) << e.text().toStdString();
  }
}

TEST(WebBrowser, InternalLinksAreStoppedAndReported) {
  TTempFolder folder;
  const QString file = folder.Write(QStringLiteral("b.html"),
                                    "<html><body><a id='in' href='tolvar://vym5/iwant/msk/?a=1'>in</a>"
                                    "<a id='out' href='http://127.0.0.1:1/x'>out</a></body></html>");
  TWebBrowser browser;
  QStringList asked;
  // Returning true stops the navigation. Only file addresses go on, so neither link leaves the
  // page, but both are noted in asked first.
  browser.OnBeforeNavigate = [&](const QUrl& url, bool) {
    asked << url.toString();
    return url.scheme() != QLatin1String("file");  // stay on local pages
  };
  QSignalSpy complete(&browser, &TWebBrowser::DocumentComplete);
  browser.show();
  browser.NavigateFile(file);
  ASSERT_TRUE(WaitFor([&] { return complete.count() > 0; }));
  const QUrl before = browser.LocationURL();
  browser.ExecScript(QStringLiteral("document.getElementById('in').click()"));
  // The click reaches the handler through the event loop, some time after the script has returned,
  // hence the wait.
  ASSERT_TRUE(WaitFor([&] { return asked.contains(QStringLiteral("tolvar://vym5/iwant/msk/?a=1")); }));
  browser.ExecScript(QStringLiteral("document.getElementById('out').click()"));
  ASSERT_TRUE(WaitFor([&] { return asked.contains(QStringLiteral("http://127.0.0.1:1/x")); }));
  // Gives a navigation that was not stopped time to show itself. The address must then be
  // unchanged and the page must still answer scripts.
  QTest::qWait(200);
  EXPECT_EQ(browser.LocationURL(), before);
  EXPECT_EQ(browser.ExecScript(QStringLiteral("document.getElementById('in').id")).toString(),
            QStringLiteral("in"));
}

// The page comes into a modal window that is on screen already: the window stays the one the window
// system knows, focused and modal. Made anew, a real X server takes its focus and the application
// forgets that it is modal.
TEST(WebBrowser, AWindowThatShowsAPageIsNotMadeAnew) {
  TTempFolder folder;
  const QString file = folder.Write(QStringLiteral("c.html"), "<html><body>x</body></html>");
  QWidget window;
  window.setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(&window);
  auto* browser = new TWebBrowser(&window);
  layout->addWidget(browser);
  window.resize(400, 300);
  window.show();
  // A guarded pointer turns null if the window object is destroyed. A plain one could match a new
  // window made at the same address. It is taken after show(), when the native window exists.
  const QPointer<QWindow> handle = window.windowHandle();
  ASSERT_TRUE(handle);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QSignalSpy complete(browser, &TWebBrowser::DocumentComplete);
  // Navigation starts only once the window is exposed, so the page arrives in a window already in
  // use.
  browser->NavigateFile(file);
  ASSERT_TRUE(WaitFor([&] { return complete.count() > 0; }));
  QTest::qWait(300);  // the page's first frames reach the window
  EXPECT_TRUE(handle);
  EXPECT_EQ(window.windowHandle(), handle.data());
  EXPECT_EQ(QGuiApplication::modalWindow(), window.windowHandle());
}

TEST(WebBrowser, ScriptStringsCannotBreakOut) {
  // The quotes around the result are part of it. Quote, backslash and newline are escaped, and
  // "</" becomes "<\/", so the text cannot close the script element that holds it.
  EXPECT_EQ(JsString(QStringLiteral("a\"b\\c\n</script>")), QStringLiteral("\"a\\\"b\\\\c\\n<\\/script>\""));
}
}  // namespace
