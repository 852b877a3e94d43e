// The search tab around a recording frame: orders in, the conditions' announcements and the
// automatic search, new and whole-base orders, the find button.
#include "TestSupport.h"

#include "common/USearchTabFrame.h"

#include "VymFrameLib/VymMessages.h"

#include "com/UDomObject.h"
#include "ui/UMessages.h"
#include "vantrel/UVantrelPtr.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A search-condition frame that keeps the order it is given and announces what a test tells it.
class TRecordingSearchFrame : public TVantrelFrame,
                              public IXMLDefinable,
                              public IParamDepot,
                              public IPageRefresh {
  Q_OBJECT
  VYM_FRAME_INTERFACES(TVantrelFrame, IXMLDefinable, IParamDepot, IPageRefresh)
 public:
  Q_INVOKABLE explicit TRecordingSearchFrame(QWidget* owner) : TVantrelFrame(owner) {
    setObjectName(QStringLiteral("Frame"));
  }
  HRESULT Init(IUnknown*) override { return S_OK; }
  HRESULT SetParams(const QString& xml) override {
    Order = TXmlDocument::Parse(xml);
    return S_OK;
  }
  HRESULT GetParams(IUnknown** params) override {
    *params = MakeDomObject(Order).Detach();
    return S_OK;
  }
  bool Refresh() override {
    ++Refreshes;
    return true;
  }
  void Announce(bool now) { SendMessage(parentWidget()->parentWidget(), WM_DEPOTCHANGED, now ? 1 : 0, 0); }
  TXmlDocument Order = TXmlDocument::Parse(QStringLiteral("<params/>"));
  int Refreshes = 0;
};

class TClass : public IVCLClass {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** out) override {
    *out = iid == IVCLClass::IID ? static_cast<IVCLClass*>(this) : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  HRESULT GetClass(const QMetaObject** result) override {
    *result = &TRecordingSearchFrame::staticMetaObject;
    return S_OK;
  }
};

class SearchTab : public testing::Test {
 protected:
  void SetUp() override {
    Desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/habit/");
    Desc.PathParams =
        QStringLiteral("<path><placement><area>2-</area></placement><rgn>50</rgn><nosuch>1</nosuch></path>");
    Page.setObjectName(QStringLiteral("TMskHabitFrame"));
    Def = TXmlDocument::Parse(QStringLiteral("<page/>"));
    SavePtrToAttr(Def.DocumentElement(), QStringLiteral("page-desc"), &Desc);
    SettingsFile =
        Folder.Write(QStringLiteral("setup.xml"), "<page-setup><auto-update>true</auto-update></page-setup>");
    Settings = TXmlDocument::Load(SettingsFile);
    Tab = TSearchTabFrame::Create(&Page, Def.DocumentElement(), Settings.DocumentElement(), &Class);
    Tab->OnFind = [this](TSearchTabFrame*) { ++Finds; };
    Tab->OnAutoSearch = [this](TSearchTabFrame*) { ++AutoSearches; };
    SetDefSearchParams(
        TXmlDocument::Parse(QStringLiteral("<params><min-updt>100</min-updt><max-updt>900</max-updt>"
                                           "<rgn>1</rgn></params>"))
            .DocumentElement(),
        Tab->PageKey());
    Page.resize(600, 400);
    Page.show();
  }
  void TearDown() override { delete Tab; }
  TRecordingSearchFrame* Frame() const { return qobject_cast<TRecordingSearchFrame*>(Tab->InnerFrame()); }

  TTempFolder Folder;
  TPageDesc Desc;
  QWidget Page;
  TXmlDocument Def;
  QString SettingsFile;
  TXmlDocument Settings;
  TClass Class;
  TSearchTabFrame* Tab = nullptr;
  int Finds = 0;
  int AutoSearches = 0;
};

TEST_F(SearchTab, EveryOrderGetsTheUpdateRangeAndThePathParameters) {
  ASSERT_TRUE(Frame());
  EXPECT_EQ(Frame()->objectName(), QStringLiteral("TMskHabitFrame_Frame"));
  Tab->SetParams(
      QStringLiteral("<params><min-updt>1</min-updt><placement><area/></placement><rgn>7</rgn></params>"));
  const TXmlNode order = Frame()->Order.DocumentElement();
  EXPECT_EQ(order.SelectSingleNode(QStringLiteral("min-updt")).Text(), QStringLiteral("100"));
  EXPECT_EQ(order.SelectSingleNode(QStringLiteral("max-updt")).Text(), QStringLiteral("900"));
  EXPECT_EQ(order.SelectSingleNode(QStringLiteral("placement/area")).Text(), QStringLiteral("2-"));
  EXPECT_EQ(order.SelectSingleNode(QStringLiteral("rgn")).Text(), QStringLiteral("50"));
  EXPECT_FALSE(order.SelectSingleNode(QStringLiteral("nosuch")));  // never added
  // "2-" does not overwrite a chosen area.
  Tab->SetParams(QStringLiteral("<params><placement><area>3</area></placement></params>"));
  EXPECT_EQ(Frame()->Order.DocumentElement().SelectSingleNode(QStringLiteral("placement/area")).Text(),
            QStringLiteral("3"));

  QTest::mouseClick(Tab->AllBtn, Qt::LeftButton);
  const TXmlNode all = Frame()->Order.DocumentElement();
  EXPECT_EQ(all.SelectSingleNode(QStringLiteral("deep")).Text(), QStringLiteral("100"));
  EXPECT_EQ(all.SelectSingleNode(QStringLiteral("not-null-meets")).Text(), QStringLiteral("1"));
  QTest::mouseClick(Tab->NewBtn, Qt::LeftButton);
  EXPECT_EQ(Frame()->Order.DocumentElement().SelectSingleNode(QStringLiteral("rgn")).Text(),
            QStringLiteral("50"));
  QTest::mouseClick(Tab->OkBtn, Qt::LeftButton);
  EXPECT_EQ(Finds, 1);
  EXPECT_EQ(AutoSearches, 0);  // the box is off until the data were open
}

TEST_F(SearchTab, ChangesSearchAutomaticallyOnceTheDataWereOpen) {
  EXPECT_FALSE(Tab->chkAutoUpdate->isEnabled());
  EXPECT_EQ(Tab->chkAutoUpdate->toolTip(), QStringLiteral("Автопоиск будет доступен после первого поиска"));
  Frame()->Announce(true);
  EXPECT_EQ(AutoSearches, 0);

  Tab->SetDataActive(true);  // checks the box from the settings without searching
  EXPECT_TRUE(Tab->chkAutoUpdate->isChecked());
  EXPECT_EQ(AutoSearches, 0);
  Frame()->Announce(true);
  EXPECT_EQ(AutoSearches, 1);
  // Two waiting changes within a second: one search, a second after the last.
  Frame()->Announce(false);
  QTest::qWait(300);
  Frame()->Announce(false);
  EXPECT_EQ(AutoSearches, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return AutoSearches == 2; }, 3000));
  QTest::qWait(1200);
  EXPECT_EQ(AutoSearches, 2);

  // The person's choice is stored; switching it on searches at once.
  QTest::mouseClick(Tab->chkAutoUpdate, Qt::LeftButton);
  EXPECT_FALSE(Tab->chkAutoUpdate->isChecked());
  EXPECT_EQ(TXmlDocument::Load(SettingsFile)
                .DocumentElement()
                .SelectSingleNode(QStringLiteral("auto-update"))
                .Text(),
            QStringLiteral("false"));
  Frame()->Announce(true);
  EXPECT_EQ(AutoSearches, 2);
  QTest::mouseClick(Tab->chkAutoUpdate, Qt::LeftButton);
  EXPECT_EQ(AutoSearches, 3);
  EXPECT_TRUE(Tab->RefreshSearchFrame());
  EXPECT_EQ(Frame()->Refreshes, 1);
}
}  // namespace

#include "SearchTabTest.moc"
