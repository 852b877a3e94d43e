// The host builds a page the way every host must: coclass, class, construction, Init, Activate.
#include "TestSupport.h"

#include "THostPageTab.h"
#include "TVymMainWindow.h"

#include "main/UVymGlobals.h"

#include "com/UComRuntime.h"
#include "com/UDomObject.h"
#include "utils/UVymError.h"

#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A page that records what the host did to it.
class TRecordingPage : public QWidget,
                       public IInterfaceProvider,
                       public IXMLDefinable,
                       public IPageFrame,
                       public IPageFrameControl {
  Q_OBJECT
 public:
  // Q_INVOKABLE puts the constructor into the meta-object, and the meta-object is all that
  // GetClass hands over. Without it QMetaObject::newInstance could not build the page.
  Q_INVOKABLE explicit TRecordingPage(QWidget* owner) : QWidget(owner) {}
  // Static because the host creates the page itself and the log has to outlive it: the test reads
  // the last entry after CloseTab. SetUp empties it, so calls from one test do not show up in the
  // next.
  static inline QStringList Calls;
  TPageDesc* Desc = nullptr;
  TXmlNode Def;

  // The interfaces are separate bases with their own addresses inside the object, so the cast has
  // to name the base before the pointer becomes void*. IPageRefresh is answered with the
  // IPageFrameControl pointer. An id not listed here gets null and E_NOINTERFACE.
  HRESULT QueryInterface(const TGUID& iid, void** out) override {
    if (iid == IXMLDefinable::IID)
      *out = static_cast<IXMLDefinable*>(this);
    else if (iid == IPageFrame::IID)
      *out = static_cast<IPageFrame*>(this);
    else if (iid == IPageFrameControl::IID || iid == IPageRefresh::IID)
      *out = static_cast<IPageFrameControl*>(this);
    else
      *out = nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  // The counts are constant and Release never deletes: the page is a QWidget that belongs to its
  // parent, the tab. Holding an interface pointer therefore does not keep the page alive once the
  // tab is gone.
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  HRESULT Init(IUnknown* node) override {
    Def = DomNodeOf(node);
    Calls << QStringLiteral("Init ") + Def.Name();
    return S_OK;
  }
  // The description is borrowed, not copied. GetRecordText reads Desc without a null check, so
  // Activate has to come before it.
  void Activate(TPageDesc* d) override {
    Desc = d;
    Calls << QStringLiteral("Activate ") + d->Url;
  }
  void SetHost(IUnknown*) override {}
  void UpdateMenu(QMenuBar*, bool active) override { Calls << QStringLiteral("UpdateMenu %1").arg(active); }
  void GetPageControl(IPageFrameControl** c) override { *c = this; }
  bool Refresh() override { return true; }
  bool GetSearchParams(QString&, QString&) override { return false; }
  bool GetResultSearchParams(QString&) override { return false; }
  void ApplySearchParams(const QString& p, const QString&, const QString&) override {
    Calls << QStringLiteral("Apply ") + p;
  }
  int GetViewIndex() override { return -1; }
  void SetViewIndex(int) override {}
  void GetSortXml(QString&) override {}
  void SetSortXml(const QString&) override {}
  TPageDesc* GetPageDesc() override { return Desc; }
  void SetFocusOnGrid() override {}
  int GetRecordIndex() override { return 0; }
  void SetRecordIndex(int) override {}
  // The first number logged is the kind, the second is 1 when the folder ends in "notes/". The
  // rest of the path stays out of the log, so the expected text does not depend on it.
  void ShowPaidNote(std::uint8_t kind, int, const QString& folder) override {
    Calls << QStringLiteral("ShowPaidNote %1 %2").arg(kind).arg(folder.endsWith(QStringLiteral("notes/")));
  }
  void GetHabitText(QString&) override {}
  bool GetRecordNote(IUnknown**) override { return false; }
  void GetRecordText(bool withSection, bool, const QString& sep, QString& text) override {
    text = (withSection ? QStringLiteral("Раздел: ") + Desc->Section + sep : QString()) +
           QStringLiteral("Квартира");
  }
};

// Links the registered name to the page class: the registry creates this object, and GetClass
// gives the page's meta-object. That is static data, so the caller has nothing to free.
class TRecordingCoclass : public TComObject<IVCLClass> {
 public:
  HRESULT GetClass(const QMetaObject** r) override {
    *r = &TRecordingPage::staticMetaObject;
    return S_OK;
  }
};

constexpr TGUID kTestClass = TGUID::FromString("{0E2C86B1-3D59-4C6A-8E4B-6D4E1B8C1A01}");

// The class attribute has to match the name registered in SetUp, or the page cannot be created.
// The section text comes back later through GetRecordText.
std::shared_ptr<THostDefinition> TestDefinition() {
  return std::make_shared<THostDefinition>(
      TXmlDocument::Parse(QStringLiteral("<vym><sections><section caption='Москва'>"
                                         "<page url='tolvar://vym5/iwant/msk/test/' title='Тест' "
                                         "section='Москва. Тест' class='Test.RecordingPage'>"
                                         "<page-definition/></page></section></sections></vym>")));
}

class HostPage : public testing::Test {
 protected:
  void SetUp() override {
    RegisterInProcessClass(kTestClass, QStringLiteral("Test.RecordingPage"),
                           [] { return static_cast<IVCLClass*>(new TRecordingCoclass); });
    TRecordingPage::Calls.clear();
  }
  // The registration belongs to the process, not to the test object, so it is taken back after
  // each test.
  void TearDown() override { UnregisterInProcessClass(kTestClass); }
};

TEST_F(HostPage, BuildsActivatesMergesAndClosesAPage) {
  TVymMainWindow window(TestDefinition());
  THostPageTab* tab = window.OpenUrl(QStringLiteral("tolvar://vym5/iwant/msk/test/"));
  ASSERT_TRUE(tab);
  auto* page = qobject_cast<TRecordingPage*>(tab->PageWidget());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->parentWidget(), tab);
  // The order matters: Init with the definition, Activate with the description, then the menu, and
  // last the search parameters, which are empty because OpenUrl was given none.
  EXPECT_EQ(TRecordingPage::Calls, QStringList({QStringLiteral("Init page"),
                                                QStringLiteral("Activate tolvar://vym5/iwant/msk/test/"),
                                                QStringLiteral("UpdateMenu 1"), QStringLiteral("Apply ")}));
  // The page's description leads back to it through the host's context, and up to the host page.
  EXPECT_EQ(GetObjectText(page->Desc, true, false, QStringLiteral(" | ")),
            QStringLiteral("Раздел: Москва. Тест | Квартира"));
  ASSERT_TRUE(page->Desc->Parent);
  auto hostTab = ComQuery<IHostPageTab>(page->Desc->Parent->Context);
  ASSERT_TRUE(hostTab);
  hostTab->SetPaidCount(true, QStringLiteral("Платных: 3"));
  hostTab.Reset();  // the tab goes with its page below
  EXPECT_EQ(tab->PaidText(), QStringLiteral("Платных: 3"));
  // The paid count's label asks the page for its notes: hovering, leaving, clicking.
  QLabel* paid = tab->findChild<QLabel*>(QStringLiteral("PaidLabel"));
  QEvent enter(QEvent::Enter), leave(QEvent::Leave);
  QCoreApplication::sendEvent(paid, &enter);
  QCoreApplication::sendEvent(paid, &leave);
  QTest::mouseClick(paid, Qt::LeftButton);
  // Looks at the last three calls alone, as opening the page logged others before them. Kind 1
  // comes from hovering, 2 from leaving and 3 from the click.
  EXPECT_EQ(TRecordingPage::Calls.mid(TRecordingPage::Calls.size() - 3),
            QStringList({QStringLiteral("ShowPaidNote 1 1"), QStringLiteral("ShowPaidNote 2 1"),
                         QStringLiteral("ShowPaidNote 3 1")}));
  // Opening it again brings the same tab forward; parameters reach the page.
  IUnknown* opened = nullptr;
  static_cast<IVymMainForm&>(window).OpenPage(page->Desc->Url, -1, QStringLiteral("<params/>"), QString(), 0,
                                              &opened);
  EXPECT_EQ(window.Tabs()->count(), 1);
  EXPECT_TRUE(TRecordingPage::Calls.contains(QStringLiteral("Apply <params/>")));
  // Closing takes the tab and its page along, so from here on the checks use the static log and
  // the window, not tab or page.
  window.CloseTab(0);
  EXPECT_EQ(TRecordingPage::Calls.last(), QStringLiteral("UpdateMenu 0"));
  EXPECT_THROW(window.OpenUrl(QStringLiteral("tolvar://vym5/nothing/")), EVymError);
}

// The URL is in the definition, so the failure comes from creating the page, whose class name is
// not registered. The tab count at the end shows that no half-built tab stays behind.
TEST_F(HostPage, UnknownClassIsReported) {
  auto def = std::make_shared<THostDefinition>(
      TXmlDocument::Parse(QStringLiteral("<vym><sections><section caption='A'><page url='tolvar://vym5/x/' "
                                         "title='X' class='VymFrameLib.NoSuchClass'/>"
                                         "</section></sections></vym>")));
  TVymMainWindow window(def);
  try {
    window.OpenUrl(QStringLiteral("tolvar://vym5/x/"));
    FAIL();
  } catch (const EVymError& e) {
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("THostPageTab.CreatePage: Класс не зарегистрирован")));
  }
  EXPECT_EQ(window.Tabs()->count(), 0);
}

TEST(VymGlobals, FrameKeysAndTimestampedNames) {
  TPageDesc desc;
  desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/find-ipoteka/apart/");
  QObject frame;
  // The part up to "iwant/" is dropped, slashes and hyphens become underscores, and the closing
  // slash leaves nothing behind.
  EXPECT_EQ(MakeFrameKey(&frame, &desc, true), QStringLiteral("msk_find_ipoteka_apart"));
  desc.Url = QStringLiteral("tolvar://x");
  EXPECT_EQ(MakeFrameKey(&frame, &desc, false), QStringLiteral("QObject_tolvar___x"));
  EXPECT_THROW(MakeFrameKey(nullptr, &desc, false), EAssertionFailed);

  // The slash and the backslash both become underscores, giving a_b_c. Section is still empty and
  // adds nothing, so the name starts with the title, followed by six two-digit groups for date and
  // time.
  desc.Title = QStringLiteral("a/b\\c");
  const QString name = MakeTimestampedName(&desc);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^a_b_c \\d\\d-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d$"))
                  .match(name)
                  .hasMatch())
      << name.toStdString();
  desc.Section = QStringLiteral("Москва");
  EXPECT_TRUE(MakeTimestampedName(&desc).startsWith(QStringLiteral("Москва ")));

  // No context: an assertion naming the unit; a context that gives no control: empty text.
  try {
    GetObjectText(&desc, true, true, QString());
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.unit(), QStringLiteral("main/UVymGlobals"));
  }
}
}  // namespace

#include "HostPageTest.moc"
