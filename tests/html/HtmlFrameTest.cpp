// The HTML page frame on real pages in the real browser: where links go in normal and "-wb" mode,
// what reaches the host, and script errors as exceptions.
#include "HtmlTestSupport.h"
#include "TestDialogs.h"

#include "common/UBaseHTMLFrame.h"

#include "com/UDomObject.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QHttpServer>
#include <QHttpServerResponse>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// One exact path is mapped here. /iwant/msk/ under vym5 therefore reaches the recording action,
// while /unknown/ on the same host matches nothing and ends in the error the first test expects.
const QByteArray kActions =
    "<actions><vym5><action url='/iwant/msk/' class='Test.RecordingAction'/></vym5></actions>";
// The offline-site-host value equals the host of the 'offline' link in kLinks. That match is what
// lets the "-wb" test follow the link inside the frame.
const QByteArray kRoot =
    "<vym><actions><mount "
    "src='actions.xml'/></actions><offline-site-host>127.0.0.1</offline-site-host></vym>";

// The ids are the handles that Click passes to getElementById, so renaming one breaks the tests
// that use it. The tests start no server for the http links here: they compare where the URL went,
// not what it returned.
const QByteArray kLinks = R"html(<html><head><title>Ссылки</title></head><body>
<a id='internal' href='tolvar://vym5/iwant/msk/?a=1'>i</a>
<a id='unknown' href='tolvar://vym5/unknown/'>u</a>
<a id='outside' href='http://localhost:1/out?x=1'>o</a>
<a id='offline' href='http://127.0.0.1:1/offline/tolvar5/p.html'>off</a>
<a id='cabinet' href='other.html?from=webcabinet'>c</a>
<a id='blank' target='_blank' href='http://localhost:1/popup'>b</a>
<a id='local' href='other.html'>l</a>
<a id='mail' href='mailto:agent@example.com'>m</a>
<a id='share' href='smb://server/share'>s</a>
<button id='open' onclick="window.open('tolvar://vym5/iwant/msk/?w=1')">w</button>
</body></html>)html";

// A page whose frame is built the way a host builds it.
class HtmlFrame : public testing::Test {
 protected:
  void SetUp() override {
    // Also empties the static list of recorded calls, so the exact call counts in the tests start
    // from zero.
    RegisterTestActions();
    Def = InstallDefinition(Folder, kRoot, kActions);
    Folder.Write(QStringLiteral("links.html"), kLinks);
    Folder.Write(QStringLiteral("other.html"),
                 "<html><head><title>other</title></head><body>o</body></html>");
    Form.resize(800, 600);
    new QVBoxLayout(&Form);
    // The form is the recorder's Qt parent and deletes it, so the raw pointer needs no delete in
    // TearDown.
    Recorder = new TBroadcastRecorder(&Form);
  }
  void TearDown() override {
    // Deleted while Form still exists, which also takes the frame out of the form's children;
    // otherwise Form's destructor would delete it a second time. A test that failed before making
    // a frame leaves a null pointer, and deleting that does nothing.
    delete Frame;
    // The command line belongs to the whole process, so a "-wb" set by one test would otherwise
    // carry over into the next.
    SetCmdLineForProcess({QStringLiteral("test")});
    UnregisterTestActions();
  }

  // Builds the frame from a page definition given as text and starts loading it, returning before
  // the load is done. Callers follow it with Loaded(). The Frame pointer is overwritten, so a test
  // that opens a second page must delete the first frame itself.
  TBaseHTMLFrame* Open(const QString& pageXml, const QString& urlParams = QString()) {
    PageDef = TXmlDocument::Parse(pageXml);
    // No page.xml is written; the name gives the definition a place in Folder, beside the html
    // files that it names without a path.
    PageDef.SetFileName(Folder.File(QStringLiteral("page.xml")));
    Frame = static_cast<TBaseHTMLFrame*>(TVantrelFrame::Create(TBaseHTMLFrame::staticMetaObject, &Form));
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning void
    // and this one returns the frame.
    EXPECT_EQ(Frame->Init(MakeDomObject(PageDef.DocumentElement()).Get()), S_OK);
    Frame->SetHost(static_cast<IVymMainForm*>(&Form));
    Form.show();
    // The spy has to exist before Activate, or a completion could go uncounted. Each Open replaces
    // it, so the count starts again from zero for the new frame.
    Complete = std::make_unique<QSignalSpy>(Frame->Browser(), &TWebBrowser::DocumentComplete);
    // Activate gets a pointer to this member, so the description lives as long as the test and can
    // be changed and passed again, as the "refresh=1" case does.
    Desc.UrlParams = urlParams;
    Frame->Activate(&Desc);
    return Frame;
  }
  // The count is the total since Open, not since the last call: Loaded(2) means that the first
  // page and one more navigation have completed.
  bool Loaded(int count = 1) {
    return WaitFor([&] { return Complete->count() >= count; });
  }
  // Clicks through the page's own script, so the browser sees a link being followed. The effect
  // comes later through the event loop, which is why callers wait for a result after it.
  void Click(const char* id) {
    Frame->ExecScript(QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(id)));
  }
  QString Location() const { return Frame->Browser()->LocationURL().toString(); }

  // Members are destroyed in reverse order, so the folder outlives the form and the documents
  // loaded from it.
  TTempFolder Folder;
  TXmlDocument Def, PageDef;
  TFakeMainForm Form;
  TBroadcastRecorder* Recorder = nullptr;
  // Owned by the fixture: TearDown deletes it, as does the one test that opens two pages.
  TBaseHTMLFrame* Frame = nullptr;
  TPageDesc Desc;
  std::unique_ptr<QSignalSpy> Complete;
  TTestDialogs Dialogs;
};

// The records pile up through the whole test, so the expected sizes depend on the order of the
// clicks: two recorded calls at the end, and three links, namely outside, blank and mail.
TEST_F(HtmlFrame, NormalModeRoutesInternalLinksAndSendsOtherSitesToTheSystemBrowser) {
  Open(QStringLiteral("<page><html-file>links.html</html-file></page>"));
  ASSERT_TRUE(Loaded());
  // Kept to show later that the clicks handled elsewhere left the frame on its first page.
  const QString page = Location();

  Click("internal");
  ASSERT_TRUE(WaitFor([] { return TRecordingAction::Calls.size() == 1; }));
  // The action has no extra-info, so the parameters are just the URL's query without its question
  // mark.
  EXPECT_EQ(TRecordingAction::Calls[0].Params, QStringLiteral("a=1"));
  // The form has several base classes; the cast selects the same interface pointer that the action
  // was given.
  EXPECT_EQ(TRecordingAction::Calls[0].Host, static_cast<IVymMainForm*>(&Form));

  Click("outside");
  ASSERT_TRUE(WaitFor([&] { return !Dialogs.Texts(TDialogKind::Link).isEmpty(); }));
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Link), QStringList{QStringLiteral("http://localhost:1/out?x=1")});

  Click("cabinet");
  ASSERT_TRUE(WaitFor([&] { return !Recorder->Received.isEmpty(); }));
  // An entry is the message number, a space and the URL. The relative href has been resolved
  // against links.html, so it arrives as a file URL in Folder with its query kept.
  EXPECT_EQ(Recorder->Received,
            QStringList{QStringLiteral("1045 ") +
                        QUrl::fromLocalFile(Folder.File(QStringLiteral("other.html"))).toString() +
                        QStringLiteral("?from=webcabinet")});

  // A window the document opens lands in the hidden browser and passes the same decisions.
  Click("open");
  // The second call counts on top of the one from 'internal', and w=1 tells them apart.
  ASSERT_TRUE(WaitFor([] { return TRecordingAction::Calls.size() == 2; }));
  EXPECT_EQ(TRecordingAction::Calls[1].Params, QStringLiteral("w=1"));
  Click("blank");
  ASSERT_TRUE(WaitFor([&] { return Dialogs.Texts(TDialogKind::Link).size() == 2; }));
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Link).last(), QStringLiteral("http://localhost:1/popup"));
  ASSERT_TRUE(Frame->PopupBrowser());
  // The popup browser exists after the two window links but stays hidden, so the user sees no
  // extra window.
  EXPECT_FALSE(Frame->PopupBrowser()->isVisible());
  EXPECT_EQ(Location(), page);

  // Schemes the browser does not show go through the one seam: mail opens, the rest never runs.
  Click("share");
  // Clicked after 'share' on purpose: the third record being the mail address shows that the share
  // left no record before it.
  Click("mail");
  ASSERT_TRUE(WaitFor([&] { return Dialogs.Texts(TDialogKind::Link).size() == 3; }));
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Link).last(), QStringLiteral("mailto:agent@example.com"));
  EXPECT_EQ(Location(), page);

  // An internal URL without an action is not followed; the failure reaches the error dialog.
  Click("unknown");
  // The wait is for the dialog because the click returns nothing: the failure arises later, inside
  // the browser's navigation handling.
  ASSERT_TRUE(WaitFor([&] { return !Dialogs.Texts(TDialogKind::Exception).isEmpty(); }));
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Exception).first(),
            QStringLiteral("NavigateTolvarURL: RegExpr not found for tolvar://vym5/unknown/"));

  // A page of the same (empty) host stays in the frame.
  Click("local");
  // links.html was the first completion and other.html is the second. The spy watches the frame's
  // own browser, so loads in the hidden popup browser are not counted.
  ASSERT_TRUE(Loaded(2));
  EXPECT_TRUE(Location().endsWith(QStringLiteral("/other.html")));
  Dialogs.ClearRecords();
}

TEST_F(HtmlFrame, WebBuildShowsTheLocalFileAndOpensOutsideLinksWithoutPortAndParameters) {
  // Set before Open, so that the frame is created, initialised and activated with the mode already
  // on.
  SetCmdLineForProcess({QStringLiteral("test"), QStringLiteral("-wb")});
  Open(QStringLiteral(
      "<page><html-file>other.html</html-file><local-html-file>links.html</local-html-file></page>"));
  ASSERT_TRUE(Loaded());
  EXPECT_TRUE(Frame->IsWebBuild());
  // The definition names both files; the result shows that local-html-file wins over html-file in
  // this mode.
  EXPECT_EQ(Frame->HtmlFileName(), Folder.File(QStringLiteral("links.html")));

  Click("outside");
  ASSERT_TRUE(WaitFor([&] { return !Dialogs.Texts(TDialogKind::Link).isEmpty(); }));
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Link), QStringList{QStringLiteral("http://localhost/out")});

  Click("internal");
  ASSERT_TRUE(WaitFor([] { return TRecordingAction::Calls.size() == 1; }));

  // The offline site is followed in the frame: it is known by its host and path.
  Click("offline");
  // The test runs no server at that address; it needs the navigation to finish and the frame to
  // keep the address, not any content.
  ASSERT_TRUE(Loaded(2));
  EXPECT_EQ(Location(), QStringLiteral("http://127.0.0.1:1/offline/tolvar5/p.html"));
  // Still the one record from 'outside', so the offline link was not handed to the system browser
  // as well.
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Link).size(), 1);
}

// A page whose routing handles nothing: in "-wb" mode that is an error of the page.
class TUnroutedFrame : public TBaseHTMLFrame {
 public:
  using TBaseHTMLFrame::TBaseHTMLFrame;

 protected:
  // Returning false says "not handled" without raising. The base class's routing would raise its
  // own error for an unknown path and hide the one tested here.
  bool NavigateTolvarURLImpl(const QString&) override { return false; }
};

// Repeats the steps of Open by hand, because Open creates a plain TBaseHTMLFrame and this test
// needs the subclass. Complete stays null here, so Loaded() must not be called; a local spy does
// its work.
TEST_F(HtmlFrame, WebBuildReportsInternalUrlsThatNobodyHandles) {
  SetCmdLineForProcess({QStringLiteral("test"), QStringLiteral("-wb")});
  PageDef = TXmlDocument::Parse(QStringLiteral("<page><html-file>links.html</html-file></page>"));
  PageDef.SetFileName(Folder.File(QStringLiteral("page.xml")));
  // Stored in the fixture's pointer so that Click works on it and TearDown deletes it.
  Frame = new TUnroutedFrame(&Form);
  Frame->FillParent(&Form);
  ASSERT_EQ(Frame->Init(MakeDomObject(PageDef.DocumentElement()).Get()), S_OK);
  Form.show();
  QSignalSpy complete(Frame->Browser(), &TWebBrowser::DocumentComplete);
  Frame->Activate(&Desc);
  ASSERT_TRUE(WaitFor([&] { return complete.count() > 0; }));
  Click("internal");
  ASSERT_TRUE(WaitFor([&] { return !Dialogs.Texts(TDialogKind::Exception).isEmpty(); }));
  EXPECT_EQ(
      Dialogs.Texts(TDialogKind::Exception).first(),
      QStringLiteral("TBaseHTMLFrame.WBBeforeNavigate2: Обработка пути \"vym5/iwant/msk/\" не реализована"));
  // The link does have a matching action, so an empty list proves that the override replaced the
  // lookup.
  EXPECT_TRUE(TRecordingAction::Calls.empty());
}

TEST_F(HtmlFrame, ScriptErrorsBecomeExceptionsAndScriptsSkipTheUpdatePage) {
  // The failing call runs 10 ms after onload, so the error comes from a timer callback and not
  // from the page's parsing.
  const QString file = Folder.Write(
      QStringLiteral("broken.html"),
      "<html><body><script>window.onload=function(){setTimeout(function(){noSuchFunction();},10);};"
      "</script></body></html>");
  Open(QStringLiteral("<page><html-file>broken.html</html-file></page>"));
  ASSERT_TRUE(Loaded());
  ASSERT_TRUE(WaitFor([&] { return !Dialogs.Texts(TDialogKind::Exception).isEmpty(); }));
  const QString text = Dialogs.Texts(TDialogKind::Exception).first();
  // The comparison stops at "Line: " because the number and the wording after it come from the
  // browser's engine; the missing function's name is looked for separately.
  EXPECT_TRUE(text.startsWith(QStringLiteral("TBaseHTMLFrame.WBScriptError: \r\nUrl: ") + file +
                              QStringLiteral("\r\nLine: ")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("noSuchFunction"))) << text.toStdString();

  // The value of the script's last expression comes back to the caller.
  EXPECT_EQ(Frame->ExecScript(QStringLiteral("6 * 7")).toInt(), 42);
  try {
    Frame->ExecScript(QStringLiteral("alsoMissing()"));
    // Reached if nothing was thrown. FAIL records a failure and returns from the test; it throws
    // nothing that the catch below could take for the expected error.
    FAIL();
  } catch (const EVymError& e) {
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("TBaseHTMLFrame.ExecScript: Url=\"") + file +
                                    QStringLiteral("\": ExecScriptImpl: LocationUrl=\"")))
        << e.text().toStdString();
    EXPECT_TRUE(e.text().contains(QStringLiteral("ScriptLine=\"alsoMissing()\""))) << e.text().toStdString();
  }

  // The update page has no script of ours: nothing runs and nothing is raised.
  Folder.Write(QStringLiteral("NeedUpdate.html"), "<html><body>update</body></html>");
  // Open overwrites the pointer, so the first frame has to go now. Clearing the pointer keeps
  // TearDown from deleting it again if the test stops before the next frame is made.
  delete Frame;
  Frame = nullptr;
  Open(QStringLiteral("<page><html-file>NeedUpdate.html</html-file></page>"));
  ASSERT_TRUE(Loaded());
  // The same script raised an exception on broken.html above. Here the result is an invalid
  // QVariant, which is how a caller can tell that nothing ran.
  EXPECT_NO_THROW(EXPECT_FALSE(Frame->ExecScript(QStringLiteral("alsoMissing()")).isValid()));
  Dialogs.ClearRecords();
}

TEST_F(HtmlFrame, TitlesAndKeysGoToTheHostAndF5ToTheFrame) {
  // The title "note" differs from the file's base name "Note" in case alone, and it still counts
  // as the file's own name.
  Folder.Write(QStringLiteral("Note.html"), "<html><head><title>note</title></head><body>n</body></html>");
  Open(QStringLiteral("<page><html-file>Note.html</html-file></page>"));
  ASSERT_TRUE(Loaded());
  // Proving that nothing arrives takes a fixed pause; a condition to wait for does not exist.
  QTest::qWait(100);
  EXPECT_TRUE(Form.Titles.isEmpty()) << Form.Titles.join(u',').toStdString();  // the file's own name
  Frame->ExecScript(QStringLiteral("document.title = 'Мой кабинет'"));
  ASSERT_TRUE(WaitFor([&] { return !Form.Titles.isEmpty(); }));
  EXPECT_EQ(Form.Titles,
            QStringList{Folder.File(QStringLiteral("Note.html")) + QStringLiteral("|Мой кабинет")});

  // F5 climbs from the frame to its owner; other keys are offered to the host first.
  struct TKeySpy : QObject {
    QList<int> Keys;
    // Returns false so that the key event goes on to the form: the spy watches and changes
    // nothing.
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress) Keys << static_cast<QKeyEvent*>(e)->key();
      return false;
    }
  } spy;
  Form.installEventFilter(&spy);
  // Keyboard input for the view goes to its focus proxy, so the key presses are sent there and
  // take the same way as real ones.
  QWidget* proxy = Frame->Browser()->View()->focusProxy();
  ASSERT_TRUE(proxy);
  QTest::keyClick(proxy, Qt::Key_F5);
  // F5 reached the form as an ordinary key event, and HandleBrowserMessage was not asked about it.
  EXPECT_EQ(spy.Keys, QList<int>{Qt::Key_F5});
  EXPECT_TRUE(Form.Keys.isEmpty());
  // From here the form answers true for a key press, so F6 is recorded in Form.Keys and goes no
  // further; the spy's count stays at one.
  Form.SwallowKeys = true;
  QTest::keyClick(proxy, Qt::Key_F6);
  EXPECT_EQ(Form.Keys, QList<int>{Qt::Key_F6});
  EXPECT_EQ(spy.Keys.size(), 1);
}

TEST_F(HtmlFrame, UrlPagesBroadcastAroundLoadingAndLeaveForOtherHostsOnly) {
  QHttpServer server;
  int hits = 0;
  quint16 port = 0;
  // Counts the request and fills the real port into the links. The port is captured by reference
  // because the routes are set up before listen() has chosen it.
  const auto page = [&](const char* body) {
    ++hits;
    return QHttpServerResponse(QByteArrayLiteral("text/html"),
                               QByteArray(body).replace("PORT", QByteArray::number(port)));
  };
  server.route(QStringLiteral("/page"), [&] {
    return page(
        "<html><body><a id='other' href='http://localhost:PORT/other'>o</a>"
        "<a id='same' href='http://127.0.0.1:PORT/same'>s</a></body></html>");
  });
  server.route(QStringLiteral("/same"), [&] {
    return page(
        "<html><body><a id='self' href='http://localhost:PORT/self?_target=self'>s</a></body></html>");
  });
  server.route(QStringLiteral("/self"), [&] { return page("<html><body>self</body></html>"); });
  // Port 0 lets the system pick a free port, so parallel runs do not collide. A returned 0 means
  // that listening failed.
  port = server.listen(QHostAddress::LocalHost, 0);
  ASSERT_NE(port, 0);
  const QString url = QStringLiteral("http://127.0.0.1:%1/page").arg(port);

  // The page's URL comes from its description before its definition.
  Open(QStringLiteral("<page><url>http://127.0.0.1:1/never</url></page>"), QStringLiteral("url=") + url);
  ASSERT_TRUE(Loaded());
  // The definition names an address ending in /never; the url parameter in the description
  // replaces it.
  EXPECT_EQ(Frame->PageUrl(), url);
  // The list is compared whole, so both the order of the two broadcasts and their number for one
  // load are fixed.
  EXPECT_EQ(Recorder->Received, (QStringList{QStringLiteral("1047 ") + url, QStringLiteral("1046 ") + url}));

  Click("other");
  ASSERT_TRUE(WaitFor([&] { return !Dialogs.Texts(TDialogKind::Link).isEmpty(); }));
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Link),
            QStringList{QStringLiteral("http://localhost:%1/other").arg(port)});
  Click("same");
  ASSERT_TRUE(Loaded(2));
  EXPECT_EQ(Location(), QStringLiteral("http://127.0.0.1:%1/same").arg(port));
  Click("self");
  ASSERT_TRUE(Loaded(3));
  EXPECT_EQ(Location(), QStringLiteral("http://localhost:%1/self?_target=self").arg(port));
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Link).size(), 1);

  // Activated again: only "refresh=1" loads the page anew.
  const int before = hits;
  // Same description, no refresh: the pause gives an unwanted request time to reach the server and
  // raise the counter.
  Frame->Activate(&Desc);
  QTest::qWait(200);
  EXPECT_EQ(hits, before);
  Desc.UrlParams = QStringLiteral("url=") + url + QStringLiteral("&refresh=1");
  Frame->Activate(&Desc);
  // The counter rises when the server answers, before the browser has necessarily arrived, so both
  // conditions are awaited. The frame moves from /self back to the first URL.
  ASSERT_TRUE(WaitFor([&] { return hits > before && Location() == url; }));
}

// The backslash turns into a slash, the space into %20, and Cyrillic letters into their UTF-8
// bytes: "м" gives %D0%BC.
TEST(HtmlFrameFunctions, FileNamesBecomeFileUrls) {
  EXPECT_EQ(FileNameToUrl(QStringLiteral("/tmp/мой дом\\note.html")),
            QStringLiteral("file:///tmp/%D0%BC%D0%BE%D0%B9%20%D0%B4%D0%BE%D0%BC/note.html"));
}

}  // namespace
