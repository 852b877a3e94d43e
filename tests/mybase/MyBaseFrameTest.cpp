// The my-base page and the cabinets in the real browser: what the script is told, what its internal
// URLs do to the base, and where the web cabinet's password goes.
#include "HtmlTestSupport.h"
#include "MyBaseFixture.h"
#include "TestDialogs.h"

#include "AdvEd/MyBase/UMyBase.h"
#include "AdvEd/MyBase/UMyBaseFrame.h"
#include "AdvEd/MyBase/UPersonalCabinetFrame.h"
#include "AdvEd/MyBase/UPublicationUtils.h"
#include "AdvEd/MyBase/UWebCabinetFrame.h"

#include "VymFrameLib/TPageDesc.h"

#include "com/UDomObject.h"
#include "log/ULog.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"

#include <QFileInfo>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// Every script function of the page records its call; links raise what the test asks for.
const QByteArray kPage = R"html(<html><head><title>Моя база</title><script>
var calls = [], gActiveTab = 0;
function rec(name, args) { calls.push(name + '(' + Array.prototype.slice.call(args).join(',') + ')'); }
function InitFileSpec() { rec('InitFileSpec', arguments); }
function Refresh() { rec('Refresh', arguments); }
function ActivateEndLevel() { rec('ActivateEndLevel', arguments); }
function MyBaseActiveChanged() { rec('MyBaseActiveChanged', arguments); }
function SetNeedUpdateMyBase() { rec('SetNeedUpdateMyBase', arguments); }
function SetNolSessionFinished() { rec('SetNolSessionFinished', arguments); }
function ActivateTablePublication() { rec('ActivateTablePublication', arguments); }
function OnTreePagesSelect() { rec('OnTreePagesSelect', arguments); }
function HideLoading() { rec('HideLoading', arguments); }
function ShowLoading() { rec('ShowLoading', arguments); }
function go(url) { var a = document.createElement('a'); a.href = url; document.body.appendChild(a); a.click(); }
</script></head><body>x</body></html>)html";

// Both kinds of URL end in the recording action, so a test reads from TRecordingAction::Calls what
// the page asked the application to do. The templ text is added to the parameters: the in-place
// link test finds it as the closing &p=1.
const QByteArray kActions =
    "<actions><vym5><action url_reg_expr='^/pages/.+' templ='&amp;p=1' class='Test.RecordingAction'/></vym5>"
    "<nol5><action url='/update/' class='Test.RecordingAction'/>"
    "<action url='/update-my-base/' class='Test.RecordingAction'/></nol5></actions>";

// Drives a real frame from both ends. Open creates it and waits for its document, Raise clicks a
// link inside the page, and Calls reads back what the frame called in the script. SetUp has to run
// before Open, since it writes the page and the definitions the frame looks up.
class MyBasePage : public testing::Test {
 protected:
  void SetUp() override {
    RegisterTestActions();
    Base.Folder.Write(QStringLiteral("actions.xml"), kActions);
    Base.Folder.Write(QStringLiteral("page.html"), kPage);
    Base.Folder.Write(QStringLiteral("MyBase.xml"), "<categories/>");
    // The marker appears in two spellings; the cabinet test expects both to be replaced by the
    // page's tolvar-url.
    Base.Folder.Write(
        QStringLiteral("ServerNotFound.html"),
        "<html><head><title>Нет связи</title></head><body>%TOLVAR-url% и %tolvar-url%</body></html>");
    Base.Root = TXmlDocument::Load(Base.Folder.Write(
        QStringLiteral("vym.xml"),
        "<vym><actions><mount src='actions.xml'/></actions><nol-params><mount "
        "src='nol-params.xml'/></nol-params><log-webcabinet-url>1</log-webcabinet-url>"
        "<file-aliases><alias name='MyBase.xml' file='MyBase.xml'/>"
        "<alias name='PersonalCabinet.xml' file='MyBase.xml'/>"
        "<alias name='ServerNotFound.html' file='ServerNotFound.html'/></file-aliases></vym>"));
    // The fixture's root node belonged to the document just replaced, so the new one has to be
    // set.
    SetXMLDefRootNode(Base.Root.DocumentElement());
    // An empty registration drops an actions object left by an earlier test, which would hold that
    // test's definitions.
    VantrelFactory()->RegisterObject(QStringLiteral("actions"), {});
    Form.resize(800, 600);
    new QVBoxLayout(&Form);
    Recorder = new TBroadcastRecorder(&Form);
  }
  void TearDown() override {
    // The frame goes first, while the form, the base and its data layers still exist. Without a
    // call of Open the pointer is null and delete does nothing.
    delete Frame;
    UnregisterTestActions();
  }

  template <class T>
  T* Open(const QString& pageXml) {
    PageDef = TXmlDocument::Parse(pageXml);
    // The definition is parsed from a string and has no file name of its own; this one gives
    // relative names such as mybase.xml and page.html the fixture's folder. No page.xml needs to
    // exist.
    PageDef.SetFileName(Base.Folder.File(QStringLiteral("page.xml")));
    auto* frame = static_cast<T*>(TVantrelFrame::Create(T::staticMetaObject, &Form));
    Frame = frame;
    EXPECT_EQ(frame->Init(MakeDomObject(PageDef.DocumentElement()).Get()), S_OK);
    frame->SetHost(static_cast<IVymMainForm*>(&Form));
    Form.layout()->addWidget(frame);
    Form.show();
    // The spy has to listen before Activate starts the load, or a document that completes early
    // would be missed.
    Complete = std::make_unique<QSignalSpy>(frame->Browser(), &TWebBrowser::DocumentComplete);
    frame->Activate(&Desc);
    EXPECT_TRUE(WaitFor([&] { return Complete->count() > 0; }));
    return frame;
  }
  QString MyBaseXml() const {
    return QStringLiteral(
        "<page><html-file>page.html</html-file><my-base-count><mount src='mybase.xml'/>"
        "</my-base-count><my-base-count-result-file>counts.xml</my-base-count-result-file></page>");
  }
  // Calls come back in order, joined with |. A missing or empty argument leaves nothing between
  // the commas, so Refresh(true,) is a call with two arguments of which the second is empty.
  QString Calls() { return Frame->ExecScript(QStringLiteral("calls.join('|')")).toString(); }
  void ClearCalls() { Frame->ExecScript(QStringLiteral("calls = []")); }
  // Clicks a link made in the page, so the URL takes the browser's own navigation path to the
  // frame.
  void Raise(const QString& url) { Frame->ExecScript(QStringLiteral("go(%1)").arg(JsStringOf(url))); }
  // Just puts quotes around the text: a URL with an apostrophe or a backslash would not arrive as
  // written.
  static QString JsStringOf(const QString& s) { return u'\'' + s + u'\''; }
  bool CallsContain(const QString& text) {
    return WaitFor([&] { return Calls().contains(text); });
  }

  // Declared first and so destroyed last: the form and the page definition go before the base's
  // folder and layers.
  TMyBaseFixture Base;
  TXmlDocument PageDef;
  TFakeMainForm Form;
  TBroadcastRecorder* Recorder = nullptr;
  TBaseHTMLFrame* Frame = nullptr;
  TPageDesc Desc;
  std::unique_ptr<QSignalSpy> Complete;
  TTestDialogs Dialogs;
};

// The broken counts file is written before Open so that the first load meets it. InitFileSpec has
// to come first, with the URLs of the counts and category files, and Refresh right after it.
TEST_F(MyBasePage, LoadsTheBaseAndInitialisesTheScriptOnce) {
  Base.Folder.Write(QStringLiteral("counts.xml"), "not xml at all");
  auto* frame = Open<TMyBaseFrame>(MyBaseXml());
  ASSERT_TRUE(GetMyBase());
  ASSERT_TRUE(CallsContain(QStringLiteral("Refresh(true,)")));
  const QString calls = Calls();
  EXPECT_TRUE(calls.startsWith(QStringLiteral("InitFileSpec(") + FileNameToUrl(Base.CountsFile()) + u',' +
                               FileNameToUrl(Base.Folder.File(QStringLiteral("MyBase.xml"))) + u','))
      << calls.toStdString();
  EXPECT_TRUE(calls.contains(QStringLiteral("/ch05s02.html)|Refresh(true,)"))) << calls.toStdString();
  // The damaged counts file was counted again.
  EXPECT_TRUE(XPathExists(TXmlDocument::Load(Base.CountsFile()).DocumentElement(),
                          QStringLiteral("sale/msk/flats/@count")));

  ClearCalls();
  Desc.EndLevel = QStringLiteral("sale/msk/\"flats\"</script>");
  // The level holds quotes and a closing script tag, which must arrive as one plain argument. The
  // exact comparison also shows that a second Activate does not run InitFileSpec or Refresh again.
  frame->Activate(&Desc);
  EXPECT_EQ(Calls(), QStringLiteral("ActivateEndLevel(sale/msk/\"flats\"</script>,,true)"));
  frame->UpdateMenu(nullptr, false);
  EXPECT_TRUE(Calls().endsWith(QStringLiteral("MyBaseActiveChanged(false)")));
}

TEST_F(MyBasePage, PublishesTheTickedListAndAsksTheHostToUpload) {
  Open<TMyBaseFrame>(MyBaseXml());
  ASSERT_TRUE(CallsContain(QStringLiteral("Refresh(true,)")));
  // One advert is marked 1 and the other has no mark; publishing both categories has to bring both
  // to 2.
  const int marked = Base.Add(QStringLiteral("flats"), 1, 1);
  const int room = Base.Add(QStringLiteral("flats"), 2, {});
  ClearCalls();

  // The new adverts are changes the host has not sent: the count finds them.
  Raise(QStringLiteral("tolvar://vym5/notify/?refresh-mybase-count=1"));
  Raise(QStringLiteral("tolvar://vym5/notify/?get-need-update-my-base=1"));
  ASSERT_TRUE(CallsContain(QStringLiteral("SetNeedUpdateMyBase(true)")));

  // A web link that only carries an internal URL in its text commands nothing.
  Raise(QStringLiteral("http://127.0.0.1:1/?u=tolvar://vym5/notify/?list-for-publication=sale/msk/flats"));
  // That something does not happen can't be waited for, so the test gives a wrong reaction a fixed
  // time to show itself.
  QTest::qWait(200);
  EXPECT_EQ(Base.Value(QStringLiteral("flats"), marked, QStringLiteral("mark_for_publication")), 1);
  EXPECT_TRUE(TRecordingAction::Calls.empty());

  Raise(QStringLiteral("tolvar://vym5/notify/?list-for-publication=sale/msk/flats;sale/msk/rooms"));
  ASSERT_TRUE(WaitFor([] { return !TRecordingAction::Calls.empty(); }));
  EXPECT_EQ(TRecordingAction::Calls[0].Url, QStringLiteral("tolvar://nol5/update/"));
  EXPECT_EQ(TRecordingAction::Calls[0].Params, QStringLiteral("from=vym5"));
  EXPECT_EQ(TRecordingAction::Calls[0].Host, nullptr);
  EXPECT_EQ(Base.Value(QStringLiteral("flats"), marked, QStringLiteral("mark_for_publication")), 2);
  EXPECT_EQ(Base.Value(QStringLiteral("flats"), room, QStringLiteral("mark_for_publication")), 2);
  EXPECT_TRUE(Recorder->Received.isEmpty());  // the broadcasts carry no URL
  // WM_BASECHANGED reached this page too: it counted again and told its script.
  EXPECT_TRUE(Calls().contains(QStringLiteral("Refresh(false,)")));

  // The host's upload ends: the published adverts get their upload time.
  QSettings(Base.IniFile(), QSettings::IniFormat).setValue(QStringLiteral("flats"), 1799000000);
  // The temporary QSettings has written the file by now, in its destructor, so the handler finds
  // the upload time under the table's name. The mark then changes from 2 to a stamp from which
  // PublicationStampTime gets 1799000000 back.
  SendMessage(Frame, WM_NOLSESSIONFINISHED, 1);
  EXPECT_TRUE(Calls().endsWith(QStringLiteral("SetNolSessionFinished(true)")));
  EXPECT_EQ(PublicationStampTime(
                Base.Value(QStringLiteral("flats"), marked, QStringLiteral("mark_for_publication")).toInt()),
            1799000000);
}

TEST_F(MyBasePage, AListWithAPathThatSelectsNoCategoryPublishesNothing) {
  Open<TMyBaseFrame>(MyBaseXml());
  ASSERT_TRUE(CallsContain(QStringLiteral("Refresh(true,)")));
  const int flat = Base.Add(QStringLiteral("flats"), 1, 1);
  for (const char* list : {"sale/msk/flats;sale/msk/none", "sale/msk"}) {
    Dialogs.ClearRecords();
    Raise(QStringLiteral("tolvar://vym5/notify/?list-for-publication=") + QLatin1String(list));
    ASSERT_TRUE(WaitFor([&] { return !Dialogs.Texts(TDialogKind::Exception).isEmpty(); }));
    EXPECT_TRUE(Dialogs.Texts(TDialogKind::Exception)
                    .first()
                    .contains(QStringLiteral("TMyBaseFrame.SaveListForPublication: ")));
  }
  // The first list starts with a valid category, yet its advert keeps mark 1: a bad path has to
  // stop the list before anything is written, in the base or in the counts file.
  EXPECT_EQ(Base.Value(QStringLiteral("flats"), flat, QStringLiteral("mark_for_publication")), 1);
  EXPECT_TRUE(TRecordingAction::Calls.empty());
  EXPECT_FALSE(XPathExists(TXmlDocument::Load(Base.CountsFile()).DocumentElement(),
                           QStringLiteral("//@checked-for-publication")));
}

TEST_F(MyBasePage, OwnLinksOpenInPlaceAndAnInactivePageIgnoresThem) {
  auto* frame = Open<TMyBaseFrame>(MyBaseXml());
  ASSERT_TRUE(CallsContain(QStringLiteral("Refresh(true,)")));
  Raise(QStringLiteral("tolvar://vym5/pages/my/flats/?html-height=120"));
  ASSERT_TRUE(WaitFor([] { return !TRecordingAction::Calls.empty(); }));
  // The query moves from the URL to the parameters, followed by the in-place mark, this frame's
  // identity as the parent and the &p=1 of the action's templ.
  EXPECT_EQ(TRecordingAction::Calls[0].Url, QStringLiteral("tolvar://vym5/pages/my/flats/"));
  EXPECT_EQ(TRecordingAction::Calls[0].Params, QStringLiteral("html-height=120&inplace=1&inplace-parent=") +
                                                   frame->Identity() + QStringLiteral("&p=1"));
  // html-height=120 shrinks the browser to make room for the page opened in place; hide-pages
  // lifts the height limit again.
  EXPECT_TRUE(WaitFor([&] { return frame->Browser()->height() == 120; }));
  Raise(QStringLiteral("tolvar://vym5/hide-pages/"));
  EXPECT_TRUE(WaitFor([&] { return frame->Browser()->maximumHeight() == QWIDGETSIZE_MAX; }));

  frame->UpdateMenu(nullptr, false);
  Raise(QStringLiteral("tolvar://vym5/pages/my/rooms/"));
  QTest::qWait(300);
  EXPECT_EQ(TRecordingAction::Calls.size(), 1u);
}

TEST_F(MyBasePage, MessagesOfTheHostAndOfOtherPagesReachTheScript) {
  auto* frame = Open<TMyBaseFrame>(MyBaseXml());
  ASSERT_TRUE(CallsContain(QStringLiteral("Refresh(true,)")));
  ClearCalls();
  TStringHolder pages{QStringLiteral("tolvar://vym5/pages/my/?pages-file=mybasepages.XML&x=1")};
  // SendMessage returns after the frame has handled the message, so pointers to local holders are
  // valid. The answer is 1 for the page's own pages file and 0, with no script call, for another.
  EXPECT_EQ(SendMessage(frame, WM_SELECTPAGES, reinterpret_cast<std::intptr_t>(&pages)), 1);
  TStringHolder otherPages{QStringLiteral("tolvar://vym5/pages/my/?pages-file=Other.xml")};
  EXPECT_EQ(SendMessage(frame, WM_SELECTPAGES, reinterpret_cast<std::intptr_t>(&otherPages)), 0);
  SendMessage(frame, WM_PUBLICATIONPAGE, 7);
  SendMessage(frame, WM_NOLSESSIONFINISHED, 0);
  TStringHolder site{QStringLiteral("http://site.test/index1.php?a=1")},
      plain{QStringLiteral("http://site.test/")};
  // Both addresses go through both messages, but the expected record has a single ShowLoading and
  // HideLoading pair: one of the two must leave the script alone.
  for (TStringHolder* holder : {&site, &plain}) {
    SendMessage(frame, WM_BEFORENAVIGATE, reinterpret_cast<std::intptr_t>(holder));
    SendMessage(frame, WM_DOCUMENTLOADED, reinterpret_cast<std::intptr_t>(holder));
  }
  EXPECT_EQ(Calls(), QStringLiteral("OnTreePagesSelect(tolvar://vym5/pages/my/)|ActivateTablePublication(7)|"
                                    "SetNolSessionFinished(false)|ShowLoading(,,0)|HideLoading()"));
  // F2 in the document starts the publication; the host still hears the key first.
  ClearCalls();
  // Key input of a web view goes to its focus proxy, an inner widget; a key sent to the view
  // itself would not reach the document.
  QWidget* proxy = frame->Browser()->View()->focusProxy();
  ASSERT_TRUE(proxy);
  QTest::keyClick(proxy, Qt::Key_F2);
  EXPECT_EQ(Calls(), QStringLiteral("ActivateTablePublication()"));
  EXPECT_EQ(Form.Keys, QList<int>{Qt::Key_F2});
  // Activated again without a level, the page only hears that it is active.
  ClearCalls();
  frame->Activate(&Desc);
  EXPECT_EQ(Calls(), QStringLiteral("MyBaseActiveChanged(true)"));
}

TEST_F(MyBasePage, ACabinetLinkReachesTheScriptAsPlainText) {
  Open<TMyBaseFrame>(MyBaseXml());
  ASSERT_TRUE(CallsContain(QStringLiteral("Refresh(true,)")));
  ClearCalls();
  // The quotes in the link would end a string literal if the text were pasted into script, and
  // evil would turn up as a call of its own. Instead the address and the query arrive as two
  // arguments, without the from=webcabinet part.
  TStringHolder link{QStringLiteral("http://site.test/a/?x=\");calls.push(\"evil\");(\"&from=webcabinet")};
  SendMessage(Frame, WM_WEBCABINETLINK, reinterpret_cast<std::intptr_t>(&link));
  const QString calls = Calls();
  EXPECT_FALSE(calls.contains(QStringLiteral("|evil"))) << calls.toStdString();
  EXPECT_EQ(calls, QStringLiteral("ActivateEndLevel(http://site.test/a/,x=\");calls.push(\"evil\");(\")"));
  EXPECT_FALSE(calls.contains(QStringLiteral("webcabinet"))) << calls.toStdString();
}

TEST_F(MyBasePage, ThePersonalCabinetAsksTheBaseWhetherItWaitsForAnUpload) {
  // This page's definition has no my-base-count, so the test sets up the base itself and then
  // resets its synchronized state to get the answer true.
  InitMyBase(Base.Def());
  MyBaseResetSynchronized();
  Open<TPersonalCabinetFrame>(
      QStringLiteral("<page><html-file>page.html</html-file><my-base-count-result-file>counts.xml"
                     "</my-base-count-result-file></page>"));
  ASSERT_TRUE(CallsContain(QStringLiteral("Refresh(true,)")));
  Raise(
      QStringLiteral("tolvar://vym5/notify/?get-need-update-my-base=1&list-for-publication=sale/msk/flats"));
  ASSERT_TRUE(CallsContain(QStringLiteral("SetNeedUpdateMyBase(true)")));
  QTest::qWait(200);
  EXPECT_TRUE(TRecordingAction::Calls.empty());  // no publication here
}

TEST_F(MyBasePage, APackageThatCannotBeUnpackedShowsTheDefaultPageWithoutTheBase) {
  Base.Folder.Write(QStringLiteral("broken.dic"), "no zip");
  Base.Folder.Write(QStringLiteral("default.html"), kPage);
  // The package named by dic is no zip archive, so the frame has to fall back to
  // html-default-file. GetMyBase stays null although the page defines a base.
  auto* frame = Open<TMyBaseFrame>(
      QStringLiteral("<page><html-file dic='broken.dic'>page.html</html-file><html-default-file>default.html"
                     "</html-default-file><my-base-count><mount src='mybase.xml'/></my-base-count>"
                     "<my-base-count-result-file>counts.xml</my-base-count-result-file></page>"));
  EXPECT_TRUE(frame->UsesDefaultFile());
  EXPECT_EQ(QFileInfo(frame->HtmlFileName()).fileName(), QStringLiteral("default.html"));
  EXPECT_FALSE(GetMyBase());
  Dialogs.ClearRecords();  // the script was initialised without counts
}

// The cabinet's site: the cabinet for the right password, the wrong-password page otherwise.
class WebCabinet : public MyBasePage {
 protected:
  void SetUp() override {
    MyBasePage::SetUp();
    Server.route(QStringLiteral("/cab"), [this](const QHttpServerRequest& request) {
      Asked << request.url().toString(QUrl::FullyEncoded);
      // Compares the decoded value with the constant, not with Store.Password, so a test can make
      // the login fail by changing the store.
      if (request.query().queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded) == Password)
        return QHttpServerResponse("text/html; charset=utf-8",
                                   QByteArray("<html><head><title>web-кабинет</title></head></html>"));
      QHttpServerResponse moved(QHttpServerResponse::StatusCode::Found);
      moved.setHeader("Location", "/BadWebPassword.html");
      return moved;
    });
    // This route does not add to Asked, so the list holds just the requests to /cab and /other.
    Server.route(QStringLiteral("/BadWebPassword.html"), [] {
      return QHttpServerResponse("text/html; charset=utf-8",
                                 QByteArray("<html><head><title>Неверный пароль</title></head></html>"));
    });
    Other.route(QStringLiteral("/other"), [this](const QHttpServerRequest& request) {
      Asked << request.url().toString(QUrl::FullyEncoded);
      return QHttpServerResponse("text/html; charset=utf-8",
                                 QByteArray("<html><head><title>WEB-КАБИНЕТ</title></head></html>"));
    });
    // Without a port number the system picks a free one; 0 means that listening failed. The two
    // servers share a host and differ by port, which is enough to make them different sites.
    Port = Server.listen(QHostAddress::LocalHost);
    ASSERT_NE(Port, 0);
    OtherPort = Other.listen(QHostAddress::LocalHost);
    ASSERT_NE(OtherPort, 0);
    Store.Password = Password;
    // The store is a member and its reference count is fixed at 1, so releasing the pointer does
    // not delete it; TearDown takes it out of the factory before the member goes.
    VantrelFactory()->RegisterObject(QStringLiteral("AccountStore"),
                                     TComPtr<IUnknown>(static_cast<IAccountStore*>(&Store)));
    QObject::connect(&TLogger::Instance(), &TLogger::MessageLogged, &Form,
                     [this](int, const QString& text) { Log << text; });
  }
  void TearDown() override {
    VantrelFactory()->RegisterObject(QStringLiteral("AccountStore"), {});
    MyBasePage::TearDown();
  }
  QString Site(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(Port).arg(path);
  }
  TWebCabinetFrame* OpenCabinet() {
    return Open<TWebCabinetFrame>(
        QStringLiteral("<page><url>%1</url><tolvar-url>tolvar://nol5/x/</tolvar-url></page>")
            .arg(Site(QStringLiteral("/cab?from=vym5")).toHtmlEscaped()));
  }

  struct TStore : IAccountStore {
    HRESULT QueryInterface(const TGUID& iid, void** out) override {
      *out = iid == IAccountStore::IID || iid == IUnknown::IID ? static_cast<IAccountStore*>(this) : nullptr;
      return *out ? S_OK : E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
    bool HasCurrentAccount() override { return Current; }
    QString CurrentLogin() override { return QStringLiteral("agent"); }
    QString CurrentPassword() override { return Password; }
    bool Current = true;
    QString Password;
  } Store;
  // The special characters would spoil an unencoded query: the & alone would cut the password to
  // p. Encoded it is p%26ss%20w%3D1%25.
  const QString Password = QStringLiteral("p&ss w=1%");
  QHttpServer Server, Other;  // the cabinet's site and another one
  quint16 Port = 0, OtherPort = 0;
  QStringList Asked, Log;
};

TEST_F(WebCabinet, LogsInWithTheEncodedPasswordThatNoLogShows) {
  auto* frame = OpenCabinet();
  ASSERT_EQ(Asked.size(), 1);
  EXPECT_TRUE(Asked[0].endsWith(QStringLiteral("?from=vym5&password=p%26ss%20w%3D1%25")))
      << Asked[0].toStdString();
  EXPECT_EQ(frame->Browser()->Title(), QStringLiteral("web-кабинет"));
  EXPECT_TRUE(frame->ErrorPageFile().isEmpty());
  // Without at least one logged call the loop below would check nothing.
  ASSERT_FALSE(Log.filter(QStringLiteral("Вызов")).isEmpty());
  for (const QString& line : Log) EXPECT_FALSE(line.contains(QStringLiteral("p&ss"))) << line.toStdString();
}

TEST_F(WebCabinet, AWrongPasswordStaysAndAnyOtherPageIsReplacedByTheLocalOne) {
  Store.Password = QStringLiteral("wrong");
  auto* frame = OpenCabinet();
  EXPECT_TRUE(WaitFor(
      [&] { return frame->Browser()->LocationURL().path() == QStringLiteral("/BadWebPassword.html"); }));
  // Leaves time for a replacement by the local page, which must not come for a wrong password.
  QTest::qWait(300);
  EXPECT_TRUE(frame->ErrorPageFile().isEmpty());

  // A page titled with the Cyrillic part in capitals is not the cabinet.
  Desc.UrlParams = QStringLiteral("url=http://127.0.0.1:%1/other?a=1&refresh=1").arg(OtherPort);
  // The url value ends before &refresh=1: the other site is asked for /other?a=1, without a
  // password because its port is not the definition's.
  frame->Activate(&Desc);
  ASSERT_TRUE(WaitFor([&] { return frame->Browser()->Title() == QStringLiteral("Нет связи"); }));
  EXPECT_TRUE(Asked.last().endsWith(QStringLiteral("/other?a=1")))
      << Asked.last().toStdString();  // no password
  const QString file = frame->ErrorPageFile();
  EXPECT_EQ(frame->Browser()->LocationURL().query(), QStringLiteral("_target=self"));
  EXPECT_EQ(QFileInfo(file).absolutePath(),
            QFileInfo(frame->Browser()->LocationURL().toLocalFile()).absolutePath());
  // The filled-in copy lies in a folder that neither the group nor others may read.
  EXPECT_EQ(QFile(QFileInfo(file).absolutePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
  EXPECT_EQ(FileToStr(file),
            QStringLiteral("<html><head><title>Нет связи</title></head><body>tolvar://nol5/x/ и "
                           "tolvar://nol5/x/</body></html>"));
}

// Sites are compared without regard to letter case in the host, and an empty password still adds
// an empty parameter. For another host the address comes back unchanged.
TEST(WebCabinetUrl, ThePasswordGoesOnlyToTheDefinitionsSite) {
  EXPECT_EQ(
      WebCabinetUrl(QStringLiteral("http://a.test/c?x=1"), QStringLiteral("http://A.test/c?y"), QString()),
      QStringLiteral("http://a.test/c?x=1&password="));
  EXPECT_EQ(WebCabinetUrl(QStringLiteral("http://b.test/c?x=1"), QStringLiteral("http://a.test/c"),
                          QStringLiteral("s")),
            QStringLiteral("http://b.test/c?x=1"));
  EXPECT_TRUE(IsWebCabinetTitle(QStringLiteral("web-кабинет")));
  EXPECT_FALSE(IsWebCabinetTitle(QStringLiteral("WEB-Кабинет")));
}

}  // namespace
