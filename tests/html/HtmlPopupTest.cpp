// The balloon note over a list page: made when first shown, its timer, its place and its links.
#include "HtmlTestSupport.h"
#include "TestDialogs.h"

#include "main/UHtmlPopup.h"

#include "browser/UWebBrowser.h"
#include "common/UBaseHTMLFrame.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class HtmlPopup : public testing::Test {
 protected:
  void SetUp() override {
    RegisterTestActions();
    // After XML parsing the host reads a"b</script>. The quote and the tag would break a script
    // built by plain pasting, which the calculator test relies on.
    Def = InstallDefinition(
        Folder,
        "<vym><actions><mount src='actions.xml'/></actions>"
        "<calc-frame><host>a\"b&lt;/script&gt;</host><path>/calc</path><debug>true</debug></calc-frame></"
        "vym>",
        "<actions><nol5><action url='/log-send/' class='Test.RecordingAction'/></nol5></actions>");
    // InitCalcFrame here just keeps its three arguments in window.calc, where a test can read back
    // what the popup passed.
    Note = Folder.Write(QStringLiteral("PaidNote1.html"),
                        "<html><body><script>function InitCalcFrame(h,p,d){window.calc=[h,p,d];}</script>"
                        "<a id='send' href='tolvar://nol5/log-send/?a=1'>send</a></body></html>");
    Page.resize(800, 600);
    // A child widget counts as visible in Qt only while its parents are shown, so without this the
    // balloon's IsVisible could not become true.
    Page.show();
  }
  void TearDown() override {
    // The file lies beside the executable, outside Folder. Removing it here cleans up after a
    // failed test too; where no test made it, the call does nothing.
    QFile::remove(ExePath() + QStringLiteral("CalcFrame.ini"));
    UnregisterTestActions();
  }
  // Shows the fixture's Note and waits for one completion more than before. The first call can
  // attach the spy only after Show, since the browser does not exist earlier. The spy then stays
  // with that browser, so a test may use this with one popup.
  bool ShowAndWait(THtmlPopup& popup, int x, int y, int timeoutMs) {
    const int before = Complete ? int(Complete->count()) : 0;
    popup.Show(x, y, 300, 200, Note, timeoutMs);
    if (!Complete) Complete = std::make_unique<QSignalSpy>(popup.Browser(), &TWebBrowser::DocumentComplete);
    return WaitFor([&] { return Complete->count() > before; });
  }

  TTempFolder Folder;
  TXmlDocument Def;
  // A test may replace this before it calls ShowAndWait, which loads whatever note is named here.
  QString Note;
  TFakeMainForm Page;  // the list page, and the application's main form
  std::unique_ptr<QSignalSpy> Complete;
  TTestDialogs Dialogs;
};

TEST_F(HtmlPopup, IsMadeOnFirstShowAndPointsItsBeakAtThePlaceAsked) {
  THtmlPopup popup(&Page);
  EXPECT_FALSE(popup.Balloon());
  EXPECT_FALSE(popup.IsVisible());
  // With no balloon yet, the question must be answered with false and not touch a missing widget.
  EXPECT_FALSE(popup.ContainsScreenPoint(Page.mapToGlobal(QPoint(100, 100))));

  ASSERT_TRUE(ShowAndWait(popup, 100, 50, 0));
  EXPECT_FALSE(popup.Timer());  // no time-out, no timer
  ASSERT_TRUE(popup.IsVisible());
  EXPECT_EQ(popup.Balloon()->parentWidget(), &Page);
  // The balloon moves left by the beak's offset, so the beak's tip lands at x = 100. Its height is
  // the 200 asked for the note plus a 40 strip above, and the browser starts below that strip.
  EXPECT_EQ(popup.Balloon()->geometry(), QRect(100 - TBalloonWidget::kBeakX, 50, 300, 240));
  EXPECT_EQ(popup.Browser()->geometry(), QRect(0, 40, 300, 200));
  EXPECT_TRUE(popup.ContainsScreenPoint(popup.Balloon()->mapToGlobal(QPoint(150, 120))));
  // The balloon ends at y = 50 + 240 = 290, so a point at y = 500 lies well below it.
  EXPECT_FALSE(popup.ContainsScreenPoint(Page.mapToGlobal(QPoint(700, 500))));

  popup.Hide();
  EXPECT_FALSE(popup.IsVisible());
  // The same point was inside a moment ago; a hidden balloon contains nothing.
  EXPECT_FALSE(popup.ContainsScreenPoint(popup.Balloon()->mapToGlobal(QPoint(150, 120))));
}

// A note longer and wider than its balloon shows no scroll bars, and the balloon no rim of another
// colour.
TEST_F(HtmlPopup, ShowsTheNoteFlatWithoutScrollBars) {
  // The doctype matters: in standards mode the root element's clientWidth and clientHeight give
  // the viewport without scroll bars, which the measurement below needs. The 900 by 900 block
  // overflows the 300 by 200 browser both ways.
  Note = Folder.Write(
      QStringLiteral("PaidNote2.html"),
      "<!DOCTYPE html><html><body style='background:#ffffe7'><div style='width:900px;height:900px'>x</div>"
      "</body></html>");
  THtmlPopup popup(&Page);
  ASSERT_TRUE(ShowAndWait(popup, 100, 50, 0));
  TWebBrowser* browser = popup.Browser();
  // The window's inner size includes a scroll bar and the root's client size does not, so the
  // difference is the bar's thickness and zero means there is none.
  const auto scrollBar = [&](const char* outer, const char* inner) {
    return browser
        ->ExecScript(QStringLiteral("window.%1 - document.documentElement.%2")
                         .arg(QLatin1String(outer), QLatin1String(inner)))
        .toInt();
  };
  EXPECT_EQ(scrollBar("innerWidth", "clientWidth"), 0);
  EXPECT_EQ(scrollBar("innerHeight", "clientHeight"), 0);

  // The rim where the beak's strip meets the body, above the browser: the body's own colour.
  const QImage balloon = popup.Balloon()->grab().toImage();
  // Both points lie above y = 40, where the browser starts, so the colour comes from the balloon's
  // own painting and has to equal the note's background.
  for (const QPoint at : {QPoint(0, 34), QPoint(150, TBalloonWidget::kBeakHeight / 2)})
    EXPECT_EQ(balloon.pixelColor(at).rgb(), QColor(0xFF, 0xFF, 0xE7).rgb()) << at.x() << "," << at.y();
}

TEST_F(HtmlPopup, TimerComesWithTheFirstTimeOutAndRestartsOnEveryShow) {
  THtmlPopup popup(&Page);
  int fired = 0;
  popup.OnTimer = [&] {
    ++fired;
    popup.Hide();  // hiding is the owner's decision
  };
  ASSERT_TRUE(ShowAndWait(popup, 10, 10, 0));
  EXPECT_FALSE(popup.Timer());
  // Kept to prove that later shows reuse this widget instead of making another.
  QWidget* balloon = popup.Balloon();
  ASSERT_TRUE(ShowAndWait(popup, 10, 10, 5000));  // the same balloon, navigated again
  EXPECT_EQ(popup.Balloon(), balloon);
  ASSERT_TRUE(popup.Timer());
  EXPECT_TRUE(popup.Timer()->isActive());
  EXPECT_EQ(popup.Timer()->interval(), 5000);

  // Shown again while the 5000 ms wait is still running: the new time-out replaces the old one,
  // and the callback comes once.
  ASSERT_TRUE(ShowAndWait(popup, 10, 10, 300));
  EXPECT_EQ(popup.Timer()->interval(), 300);
  ASSERT_TRUE(WaitFor([&] { return fired == 1; }));
  EXPECT_FALSE(popup.IsVisible());
  // The timer does not go on firing after the balloon is hidden; the next Show has to start it
  // again.
  EXPECT_FALSE(popup.Timer()->isActive());
}

TEST_F(HtmlPopup, MissingNoteRaisesBeforeTheBalloonShows) {
  THtmlPopup popup(&Page);
  EXPECT_THROW(popup.Show(10, 10, 300, 200, Folder.File(QStringLiteral("missing.html")), 0), EVymError);
  // The balloon is made before the note is found missing, so after the exception it exists but
  // stays hidden.
  ASSERT_TRUE(popup.Balloon());
  EXPECT_FALSE(popup.IsVisible());
}

TEST_F(HtmlPopup, LinksGoToTheRoutingAndThePaidNoteGetsItsCalculator) {
  BytesToFile("", ExePath() + QStringLiteral("CalcFrame.ini"));
  THtmlPopup popup(&Page);
  // DocumentComplete does not yet mean that the calculator was set up, hence the separate wait for
  // window.calc; "!!" turns an undefined value into false.
  ASSERT_TRUE(ShowAndWait(popup, 10, 10, 0));
  // The values reach the page's script as strings, quotes and tags included.
  ASSERT_TRUE(WaitFor([&] { return popup.Browser()->ExecScript(QStringLiteral("!!window.calc")).toBool(); }));
  // JSON keeps the types visible: host and path arrive as strings, debug as the boolean true. The
  // backslash before the inner quote is JSON's own escaping.
  EXPECT_EQ(popup.Browser()->ExecScript(QStringLiteral("JSON.stringify(window.calc)")).toString(),
            QStringLiteral("[\"a\\\"b</script>\",\"/calc\",true]"));

  popup.Browser()->ExecScript(QStringLiteral("document.getElementById('send').click()"));
  ASSERT_TRUE(WaitFor([] { return !TRecordingAction::Calls.empty(); }));
  EXPECT_EQ(TRecordingAction::Calls[0].Url, QStringLiteral("tolvar://nol5/log-send/"));
  EXPECT_EQ(TRecordingAction::Calls[0].Params, QStringLiteral("a=1"));
  // The popup was given no host; Page is the application's main form, since its constructor
  // registers it as such.
  EXPECT_EQ(TRecordingAction::Calls[0].Host, static_cast<IVymMainForm*>(&Page));
  // The link was handed to the action and not followed, so the balloon still shows its note.
  EXPECT_TRUE(popup.Browser()->LocationURL().toLocalFile().endsWith(QStringLiteral("PaidNote1.html")));
}

}  // namespace
