// A result page over the sample Moscow flats, with a small search frame of its own: the order and its
// preparation, the filter and its captions, the automatic search on the worker, the statistics, the
// marks in the order, and the complaint's document.
#include "TestSupport.h"

#include "PageTestSupport.h"
#include "TestDialogs.h"
#include "USampleData.h"

#include "common/UBaseHabitFrame.h"
#include "common/UBaseSearchFrame.h"
#include "common/USearchTabFrame.h"
#include "common/UUserComplainForm.h"

#include "com/UComRuntime.h"
#include "com/UDomObject.h"
#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "datalayer/UNumberFormat.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UActions.h"
#include "ui/UApplication.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <set>

#include <gtest/gtest.h>

namespace {

// A market of its own: rooms in the flat from and to.
class TTestHabitSearchFrame : public TBaseSearchFrame {
  Q_OBJECT
 public:
  // The class reaches its creator only as a QMetaObject, and Qt can build an object through one
  // only by a constructor marked Q_INVOKABLE; without the mark newInstance gives null.
  Q_INVOKABLE explicit TTestHabitSearchFrame(QWidget* owner) : TBaseSearchFrame(owner) {
    auto* row = new QHBoxLayout;
    for (const char* name : {"tlrmqt_min", "tlrmqt_max"}) {
      auto* combo = new QComboBox(this);
      // The object name is the key that ties everything together: the adapter controls in kPar2Dep
      // and kDep2Par use it, and Box finds the combo by it. A rename here has to be made in the
      // stylesheets too.
      combo->setObjectName(QLatin1String(name));
      // setEditText acts only on an editable combo, and SetRooms relies on it to type any text,
      // including an empty one for an open bound.
      combo->setEditable(true);
      row->addWidget(combo);
      BindIntEditor(combo);
    }
    FormLayout->insertLayout(0, row);
  }
};

// The using-declarations republish members of the base page as public, so that the tests can drive
// and read the real page without a copy of its logic. The accessors below them do the same for its
// grid, tabs and filter hint.
class TTestHabitFrame : public TBaseHabitFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TTestHabitFrame(QWidget* owner) : TBaseHabitFrame(owner) {}
  // The workers are stopped while the object is still a complete TTestHabitFrame. Once this body
  // has ended, virtual calls resolve to the base class and the members of this class are gone, so
  // a worker must not outlive it.
  ~TTestHabitFrame() override { StopWorkers(); }
  using TBaseHabitFrame::AddMarkedToParams;
  using TBaseHabitFrame::cbSaleMark;
  using TBaseHabitFrame::CurrencyRateEdit;
  using TBaseHabitFrame::IsGraySaleMark;
  using TBaseHabitFrame::mmUserMemo;
  using TBaseHabitFrame::PrcLabel;
  TDataLayerGrid* TheGrid() const { return Grid; }
  QTabWidget* Tabs() const { return PageControl; }
  // Tab 0 holds the search frame and tab 1 the result. The text of tab 1 carries the number of
  // records found, so a test can read the outcome of a search without leaving tab 0.
  QString GridCaption() const { return PageControl->tabText(1); }
  QString FilterHint() const { return ActionFilter->Hint(); }
};

// The page definition names its search frame only by a string. This class object is what that
// string leads to: GetClass answers with the Qt metaobject from which the frame can be built.
class TFrameCoclass : public TComObject<IVCLClass> {
 public:
  TFrameCoclass() : TComObject(nullptr) {}
  HRESULT GetClass(const QMetaObject** result) override {
    *result = &TTestHabitSearchFrame::staticMetaObject;
    return S_OK;
  }
};
// SetUp registers the class under this id and TearDown withdraws it by the same id, so both must
// use this one constant.
constexpr TGUID kFrameClass = TGUID::FromString("{5B0D6E1A-2C37-4F8E-9A41-7E2C0B9D3F11}");

// The binder's document holds the two boxes and keeps the rest of the order as it came.
const char* const kPar2Dep =
    R"xml(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/params"><adapters>
    <adapter control="tlrmqt_min" text="{tlrmqt_min}"/><adapter control="tlrmqt_max" text="{tlrmqt_max}"/>
    <rest><xsl:copy-of select="@*|*[not(self::tlrmqt_min or self::tlrmqt_max)]"/></rest>
  </adapters></xsl:template></xsl:stylesheet>)xml";
// The way back from kPar2Dep. The attributes kept in rest are copied first because XSLT lets an
// element take attributes only before its children. An order with prc-unit="1" and rooms 4 to 5
// thus returns with prc-unit on params, the two room elements rebuilt from the boxes, and then
// whatever other elements it had.
const char* const kDep2Par =
    R"xml(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/adapters"><params><xsl:copy-of select="rest/@*"/>
    <tlrmqt_min><xsl:value-of select="adapter[@control='tlrmqt_min']/@text"/></tlrmqt_min>
    <tlrmqt_max><xsl:value-of select="adapter[@control='tlrmqt_max']/@text"/></tlrmqt_max>
    <xsl:copy-of select="rest/*"/>
  </params></xsl:template></xsl:stylesheet>)xml";
// An empty bound writes no limit at all, so an order without rooms gives an empty lim and the
// whole base. Rooms 4 to 5 give two limits on the same field, one with min 4 and one with max 5,
// and a flat has to meet both.
const char* const kParams2Lim =
    R"xml(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/params"><lim>
    <xsl:if test="string(tlrmqt_min)"><limit class="DL.IntLimit" field="tlrmqt" min="{tlrmqt_min}"/></xsl:if>
    <xsl:if test="string(tlrmqt_max)"><limit class="DL.IntLimit" field="tlrmqt" max="{tlrmqt_max}"/></xsl:if>
  </lim></xsl:template></xsl:stylesheet>)xml";
// Text output keeps an XML declaration out of the caption. Rooms 2 and 3 give "Комнат: 2-3"; with
// both boxes empty the template alone would give "Комнат: -", which is why the whole base needs a
// caption from elsewhere.
const char* const kCaption =
    R"xml(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:template match="/params">Комнат: <xsl:value-of select="tlrmqt_min"/>-<xsl:value-of select="tlrmqt_max"/></xsl:template>
</xsl:stylesheet>)xml";

// Must stay above 1000: the test of the marks needs a record at index 1000 to go over the limit.
// The sale mark test also takes kFlats + 5 as a row past the end.
constexpr int kFlats = 3000;

class HabitFrame : public testing::Test {
 protected:
  // Writes the definition of a page that borrows the data, views, dictionaries and setup of the
  // Moscow flats through relative mounts. Its folder therefore has to lie directly under ExePath,
  // beside MskHabit, dicts, Data and setup. It runs before every test, and WriteOnly truncates, so
  // text left by an earlier test does not survive in these files.
  void WriteProgramFolder() {
    UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = kFlats;
    GenerateSampleData(options);
    const QString dir = ExePath() + QStringLiteral("TestHabit/");
    QDir().mkpath(dir);
    // ASSERT_TRUE compiles only in a function returning void, which this lambda is. A failed open
    // marks the test as failed and leaves the lambda alone, not WriteProgramFolder.
    auto write = [&](const QString& name, const QByteArray& text) {
      QFile f(dir + name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(text);
    };
    write(QStringLiteral("par2dep.xsl"), kPar2Dep);
    write(QStringLiteral("dep2par.xsl"), kDep2Par);
    write(QStringLiteral("p2l.xsl"), kParams2Lim);
    write(QStringLiteral("caption.xsl"), kCaption);
    // The shipped default order: both rooms empty, so it limits nothing. A default saved by the
    // user goes to def.zk5 in the same folder, and this file stays as it is.
    write(QStringLiteral("def.zk5.vendor"), "<params prc-unit=\"1\"><tlrmqt_min/><tlrmqt_max/></params>");
    write(QStringLiteral("TestHabit.xml"), R"xml(<page>
  <data-module>
    <item name="Dicts"><mount src="..\dicts\Dicts.xml"/></item>
    <item name="PrcUnitDataModule"><mount src="..\dicts\PrcUnit.xml"/></item>
    <item name="LocalEdit"><dlwLocalEdit><mount src="..\Data\localedit.xml"/></dlwLocalEdit></item>
    <item name="self" main-dm="false"><DLW><mount src="..\MskHabit\MskHabitData.xml"/></DLW></item>
  </data-module>
  <views-def><mount src="..\MskHabit\MskHabitViewDef.xml"/></views-def>
  <views><mount src="..\MskHabit\MskHabitViews.xml.vendor"/></views>
  <avg-prc><prc-usd-field-name>prc_usd_calc</prc-usd-field-name></avg-prc>
  <search-frame class="Test.HabitSearchFrame" Params2LimXSL="TestParams2Lim" Params2CaptionXSL="TestCaption">
    <xsl-alias><Par2Dep>par2dep.xsl</Par2Dep><Dep2Par>dep2par.xsl</Dep2Par></xsl-alias>
    <banner><file-name>none.dic</file-name><last-file-index>0</last-file-index></banner>
  </search-frame>
  <setup><main><mount src="..\setup\%PageName%.setup.xml.vendor"/></main></setup>
</page>)xml");
    // The page definition refers to its stylesheets by alias, and this root file maps the aliases
    // to real paths. That is why an order carries "TestParams2Lim" as its xsl-file-name and not
    // p2l.xsl.
    QFile root(ExePath() + QStringLiteral("testvym.xml"));
    ASSERT_TRUE(root.open(QIODevice::WriteOnly));
    root.write(R"xml(<vym><file-aliases>
  <alias name="TestParams2Lim" file="TestHabit\p2l.xsl"/><alias name="TestCaption" file="TestHabit\caption.xsl"/>
  <alias name="def.zk5.vendor" file="TestHabit\def.zk5.vendor"/>
  <alias name="VymDetailPar2Dep.xsl" file="MskHabit\MskHabitDetail.xsl"/>
</file-aliases><log-send-data-file>log-send.xml</log-send-data-file></vym>)xml");
  }

  // The order matters. The files must exist before the root and the page definition are loaded,
  // and the class must be registered and the root node set before OpenTestPage builds the page
  // from them.
  void SetUp() override {
    WriteProgramFolder();
    RegisterInProcessClass(kFrameClass, QStringLiteral("Test.HabitSearchFrame"),
                           [] { return static_cast<IVCLClass*>(new TFrameCoclass); });
    Root = TXmlDocument::Load(ExePath() + QStringLiteral("testvym.xml"));
    SetXMLDefRootNode(Root.DocumentElement());
    // Each test is a page of its own: its default order and settings are not the last test's.
    static int serial = 0;
    // The counter is static because gtest makes a new fixture object for each test. It is raised
    // here, before the url below reads it: the third test gets the key test_habit3 and a url
    // ending in test/habit3/.
    const QString key = QStringLiteral("test_habit%1").arg(++serial);
    // The setup mount in the page definition contains %PageName%, so each page key needs a setup
    // file of its own name. The one of the Moscow flats is copied for it.
    QFile::copy(ExePath() + QStringLiteral("setup/msk_habit.setup.xml.vendor"),
                ExePath() + QStringLiteral("setup/%1.setup.xml.vendor").arg(key));
    Desc.Url = QStringLiteral("tolvar://vym5/iwant/test/habit%1/").arg(serial);
    Desc.Section = QStringLiteral("Москва. Квартиры");
    Def = TXmlDocument::Load(ExePath() + QStringLiteral("TestHabit/TestHabit.xml"));
    Owner.resize(1200, 800);
    Owner.setObjectName(QStringLiteral("Owner"));
    Page = OpenTestPage<TTestHabitFrame>(Owner, Def.DocumentElement(), Desc);
  }
  void TearDown() override {
    // The page goes before its class is withdrawn, since its search frame was made through that
    // class. A test that has deleted the page itself leaves null here, and deleting null does
    // nothing.
    delete Page;
    UnregisterInProcessClass(kFrameClass);
  }

  // The ids of the flats whose rooms lie in the range, read straight from the table.
  std::set<int> FlatsWithRooms(int lo, int hi) {
    // A second layer over the same definition, with no limits set, gives an answer that does not
    // depend on the page's filter. The result is compared with GridIds by record id, so both
    // layers must give a flat the same id.
    TDataLayerWrap all(nullptr, QStringLiteral("all"));
    all.SetInitNode(MountableNodeOrDie(Def.DocumentElement(), QStringLiteral("//DLW")));
    all.SetActive(true);
    std::set<int> ids;
    for (int i = 0; i < all.RecordCount(); ++i) {
      const int id = *all.RecIdByIdx(i);
      const auto rooms = all.GetFieldValue(id, QStringLiteral("tlrmqt"), vkInteger);
      // Both ends are included, as with the min and max limits of the order. A flat with no room
      // count belongs to no range.
      if (rooms && rooms->toInt() >= lo && rooms->toInt() <= hi) ids.insert(id);
    }
    return ids;
  }
  std::set<int> GridIds() {
    std::set<int> ids;
    TDataLayerWrap* layer = Page->TheGrid()->GetContent();
    // A grid without content gives an empty set, so a comparison fails with a readable difference
    // instead of a null access.
    for (int i = 0; layer && i < layer->RecordCount(); ++i) ids.insert(*layer->RecIdByIdx(i));
    return ids;
  }
  QComboBox* Box(const char* name) const {
    // The search frame has to exist already, so a test calls ApplySearchParams before it uses Box
    // or SetRooms.
    return Page->SearchTabFrame()->findChild<QComboBox*>(QLatin1String(name));
  }
  void SetRooms(const QString& lo, const QString& hi) {
    Box("tlrmqt_min")->setEditText(lo);
    Box("tlrmqt_max")->setEditText(hi);
  }
  // Tells only that the worker is idle now. It has to follow the call that starts a search, or it
  // returns true before there is a result to look at.
  bool SearchDone() {
    return WaitFor([&] { return Page->AutoSearchWorker()->IsIdle(); });
  }
  static QString Count(std::size_t n) {
    return FormatNumber(double(n), QStringLiteral("### ### ##0")).trimmed();
  }

  // The members are destroyed in reverse order, after TearDown has deleted the page. The page
  // therefore goes before the owner widget, its description, the XML documents and the recorded
  // dialogs.
  TTestDialogs Person;
  TTestMainForm Main;
  TXmlDocument Root;
  TXmlDocument Def;
  TPageDesc Desc;
  QWidget Owner;
  TTestHabitFrame* Page = nullptr;
};

TEST_F(HabitFrame, FirstOrderOpensTheSearchTabAndTheWholeBaseReadsSo) {
  // The arguments are the order, its caption and the path parameters. With all three empty the
  // page has to fall back on its default order.
  Page->ApplySearchParams(QString(), QString(), QString());
  ASSERT_EQ(Page->Tabs()->currentIndex(), 0);
  ASSERT_TRUE(Page->SearchTabFrame());
  const TXmlNode params = Page->CurrentParams();
  EXPECT_EQ(NodeAsStr(params, QStringLiteral("xsl-file-name")), QStringLiteral("TestParams2Lim"));
  EXPECT_EQ(NodeAsStr(params, QStringLiteral("check-url")), Desc.Url);
  const int maxUpdt = NodeAsInt(params, QStringLiteral("max-updt"));
  const int minUpdt = NodeAsInt(params, QStringLiteral("min-updt"));
  // No update window in the definition: the newest advert gives it, 50 days deep; the search 7.
  EXPECT_LE(maxUpdt, DateTimeToZEBTime(QDateTime::currentDateTime()));
  EXPECT_EQ(minUpdt, maxUpdt - 4320000);
  // Seven days are 604800 seconds and the window is 4320000, so the first value is the larger one
  // here. The lower bound would count only for a window shorter than a week, where the search must
  // not reach below min-updt.
  EXPECT_EQ(NodeAsInt(params, QStringLiteral("deep")), std::max(maxUpdt - 7 * 86400, minUpdt));

  ASSERT_TRUE(SearchDone());
  // Ctrl+F and F7 go from one tab to the other.
  Owner.activateWindow();
  // Qt fires shortcuts only in an active window, so the key clicks below would do nothing without
  // this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Owner));
  QTest::keyClick(Page->SearchTabFrame(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_EQ(Page->Tabs()->currentIndex(), 1);
  QTest::keyClick(Page->TheGrid(), Qt::Key_F7);
  ASSERT_EQ(Page->Tabs()->currentIndex(), 0);
  Page->ActionFilterExecute();
  ASSERT_EQ(Page->Tabs()->currentIndex(), 1);
  // An order without conditions gets its own wording; any condition would turn the tab into
  // "Результат поиска" with the count.
  EXPECT_EQ(Page->GridCaption(), QStringLiteral("Вся база (%1)").arg(Count(kFlats)));
  EXPECT_EQ(Page->FilterHint(), QStringLiteral("Заказ"));
  QString xml;
  QString caption;
  ASSERT_TRUE(Page->GetSearchParams(xml, caption));
  EXPECT_EQ(caption, QStringLiteral("Вся база"));
  // The whole base shows no averages.
  EXPECT_EQ(Page->PrcLabel->text(), QStringLiteral("?"));
  // Only the beginning is compared, as the rate itself comes from the sample data.
  EXPECT_TRUE(Page->CurrencyRateEdit->text().startsWith(QStringLiteral("USD=")));
}

// The host opens the page with its path parameters, then hands it an order, as it does for a link
// from another page; the person then asks the search tab for the whole base and for a new order.
TEST_F(HabitFrame, TheWholeBaseAndANewOrderCarryThePathParametersOnce) {
  // The same bldtp stands in the path and in the order handed over below. The two are merged, so a
  // plain append would leave it twice; the tests therefore count the nodes as well as read the
  // value.
  const QString path = QStringLiteral("<params><bldtp>2</bldtp></params>");
  Page->ApplySearchParams(QString(), QString(), path);
  Page->ApplySearchParams(QStringLiteral("<params><tlrmqt_min>2</tlrmqt_min><bldtp>2</bldtp></params>"),
                          QStringLiteral("Две"), path);
  ASSERT_EQ(Page->Tabs()->currentIndex(), 0);
  ASSERT_TRUE(SearchDone());
  TSearchTabFrame* tab = Page->SearchTabFrame();
  // Taken before any button is pressed, as the value that the new order has to come back to.
  const QString deep = NodeAsStr(GetDefSearchParams(Page->GetPageKey(false)), QStringLiteral("deep"));
  ASSERT_FALSE(deep.isEmpty());

  // The whole base drops the person's conditions but not those of the path, so bldtp must still be
  // there, and once.
  QTest::mouseClick(tab->AllBtn, Qt::LeftButton);
  const TXmlNode all = tab->GetParams();
  EXPECT_EQ(all.SelectNodes(QStringLiteral("bldtp")).size(), 1u) << all.Xml().toStdString();
  EXPECT_EQ(NodeAsStr(all, QStringLiteral("bldtp")), QStringLiteral("2"));
  EXPECT_EQ(NodeAsStr(all, QStringLiteral("not-null-meets")), QStringLiteral("1"));

  // A new order starts from the registered default and not from the order on the screen: deep is
  // the default's again and the 2 rooms of the host's order are gone, while the path's bldtp is
  // put back.
  QTest::mouseClick(tab->NewBtn, Qt::LeftButton);
  const TXmlNode fresh = tab->GetParams();
  EXPECT_EQ(fresh.SelectNodes(QStringLiteral("bldtp")).size(), 1u) << fresh.Xml().toStdString();
  EXPECT_EQ(NodeAsStr(fresh, QStringLiteral("deep")), deep);
  EXPECT_EQ(NodeAsStr(fresh, QStringLiteral("tlrmqt_min")), QString());
  // Compared as text: neither the second order nor the two buttons may have changed the stored
  // path parameters.
  EXPECT_EQ(GetPathSearchParams(Page->GetPageKey(false)).Xml(), path);
}

TEST_F(HabitFrame, AnOrderFromTheHostFiltersOnceAndNamesItself) {
  auto order = [](int lo, int hi) {
    return QStringLiteral(
               "<params prc-unit=\"1\"><tlrmqt_min>%1</tlrmqt_min><tlrmqt_max>%2</tlrmqt_max></params>")
        .arg(lo)
        .arg(hi);
  };
  // The first order prepares the page: the search tab shows it and the worker counts it.
  Page->ApplySearchParams(order(4, 5), QStringLiteral("Четыре-пять"), QString());
  ASSERT_EQ(Page->Tabs()->currentIndex(), 0);
  ASSERT_TRUE(SearchDone());
  // The caption of the result tab is already up to date while the search tab is still in front,
  // because the automatic search counts in advance.
  EXPECT_EQ(Page->GridCaption(),
            QStringLiteral("Результат поиска (%1)").arg(Count(FlatsWithRooms(4, 5).size())));
  EXPECT_EQ(Box("tlrmqt_min")->currentText(), QStringLiteral("4"));
  Page->SearchTabFind();
  ASSERT_EQ(Page->Tabs()->currentIndex(), 1);
  EXPECT_EQ(GridIds(), FlatsWithRooms(4, 5));
  // On the result tab the next one filters at once.
  Page->ApplySearchParams(order(2, 3), QStringLiteral("Две-три\r\nкомнаты"), QString());
  // There is no wait before this line on purpose: with the result tab open, ApplySearchParams must
  // have filtered by the time it returns.
  EXPECT_EQ(GridIds(), FlatsWithRooms(2, 3));
  EXPECT_EQ(Page->GridCaption(),
            QStringLiteral("Результат поиска (%1)").arg(Count(FlatsWithRooms(2, 3).size())));
  // The hint keeps the host's caption with its line break, whereas GetSearchParams builds a
  // caption from the order through the stylesheet. The two differ for the same order.
  EXPECT_EQ(Page->FilterHint(), QStringLiteral("Две-три\r\nкомнаты"));
  QString xml;
  QString caption;
  ASSERT_TRUE(Page->GetSearchParams(xml, caption));
  EXPECT_EQ(caption, QStringLiteral("Комнат: 2-3"));
  // The result has averages now: the priced flats' mean, cut to hundreds, summed on the worker.
  ASSERT_TRUE(WaitFor([&] { return Page->StatisticsWorker()->IsIdle(); }));
  // Lets whatever the worker queued for this thread arrive before the label is read.
  QCoreApplication::processEvents();
  double total = 0;
  int priced = 0;
  TDataLayerWrap* layer = Page->TheGrid()->GetContent();
  for (int i = 0; i < layer->RecordCount(); ++i)
    if (const auto p = layer->GetFieldValue(*layer->RecIdByIdx(i), QStringLiteral("prc_usd_calc"), vkDouble);
        p && p->toDouble() > 0) {
      total += p->toDouble();
      ++priced;
    }
  // At least two prices, so that the label is checked against a real mean and not against a single
  // price.
  ASSERT_GT(priced, 1);
  // A mean of 123456 becomes 1234.56, is floored to 1234 and shown as 123400. It is cut down and
  // not rounded.
  const double expected = std::floor(total / priced / 100) * 100;
  EXPECT_EQ(Page->PrcLabel->text(),
            QStringLiteral("$") + FormatNumber(expected, QStringLiteral("### ### ##0")).trimmed());
}

TEST_F(HabitFrame, TheLastConditionsWinOverRapidChangesAndFind) {
  Page->ApplySearchParams(QString(), QString(), QString());
  ASSERT_TRUE(Page->SearchTabFrame());
  // The first element spells out std::pair because the element type of the list cannot be deduced
  // from bare braces; the others then take that type. The four searches are started without a
  // pause, and only the last range, 1 to 2, may show in the caption.
  for (const auto& [lo, hi] : {std::pair{"1", "1"}, {"3", "5"}, {"2", ""}, {"1", "2"}}) {
    SetRooms(QLatin1String(lo), QLatin1String(hi));
    Page->StartAutoSearch();  // as the tab's timer does, without its delay
  }
  ASSERT_TRUE(SearchDone());
  EXPECT_EQ(Page->GridCaption(),
            QStringLiteral("Результат поиска (%1)").arg(Count(FlatsWithRooms(1, 2).size())));
  // Conditions changed while a search runs are the ones that "Найти" applies.
  SetRooms(QStringLiteral("4"), QStringLiteral("4"));
  Page->StartAutoSearch();
  SetRooms(QStringLiteral("3"), QStringLiteral("3"));
  // Pressed while the search for 4 rooms may still be running and the boxes already say 3. The
  // result, the grid and the current order must all follow the boxes.
  Page->SearchTabFind();
  ASSERT_TRUE(SearchDone());
  // The grid can be without content while a search has the layer. GridIds would read that as no
  // flats at all, so the content is awaited first.
  ASSERT_TRUE(WaitFor([&] { return Page->TheGrid()->GetContent() != nullptr; }));
  EXPECT_EQ(Page->Tabs()->currentIndex(), 1);
  EXPECT_EQ(GridIds(), FlatsWithRooms(3, 3));
  EXPECT_EQ(NodeAsStr(Page->CurrentParams(), QStringLiteral("tlrmqt_min")), QStringLiteral("3"));
}

TEST_F(HabitFrame, ARefreshDuringTheSearchRunsAfterItAndClosingMidSearchIsQuiet) {
  Page->ApplySearchParams(QString(), QString(), QString());
  SetRooms(QStringLiteral("2"), QStringLiteral("2"));
  Page->StartAutoSearch();
  Page->Refresh();  // deferred while the worker owns the layer
  ASSERT_TRUE(SearchDone());
  // The deferred refresh starts once the search is over and may set the worker going again, so
  // idleness is awaited a second time before the caption is read.
  ASSERT_TRUE(WaitFor([&] { return Page->AutoSearchWorker()->IsIdle(); }));
  EXPECT_EQ(Page->GridCaption(),
            QStringLiteral("Результат поиска (%1)").arg(Count(FlatsWithRooms(2, 2).size())));
  SetRooms(QStringLiteral("1"), QStringLiteral("5"));
  Page->StartAutoSearch();
  delete Page;  // the worker ends without calling back
  // TearDown deletes Page as well; null keeps it from doing so twice.
  Page = nullptr;
  // Runs the events still queued after the page is gone, so that a late callback into it would
  // show up in this test and not in a later one.
  QCoreApplication::processEvents();
}

TEST_F(HabitFrame, MarkedRecordsTravelInTheOrderUpToAThousand) {
  Page->ApplySearchParams(QString(), QString(), QString());
  ASSERT_TRUE(SearchDone());  // the first visit of the search tab counts on the worker
  Page->ActionFilterExecute();
  TDataLayerWrap* layer = Page->MainLayer();
  // Indices 0 to 999 are exactly a thousand marks, the largest number that is still accepted.
  for (int i = 0; i < 1000; ++i) layer->SetMarked(*layer->RecIdByIdx(i), true);
  EXPECT_TRUE(Page->AddMarkedToParams());
  const TXmlNode marked = Page->CurrentParams().SelectSingleNode(QStringLiteral("marked"));
  ASSERT_TRUE(marked);
  EXPECT_EQ(marked.Attr(QStringLiteral("grid")), QStringLiteral("1"));
  EXPECT_EQ(marked.SelectNodes(QStringLiteral("ruid")).size(), 1000u);
  // The record with index 1000 is the 1001st. The marks are then left out altogether, not cut to
  // the first thousand, and the marked element written by the earlier call has to disappear.
  layer->SetMarked(*layer->RecIdByIdx(1000), true);
  EXPECT_FALSE(Page->AddMarkedToParams());
  EXPECT_TRUE(Page->CurrentParams().SelectSingleNode(QStringLiteral("marked")).IsNull());
  // The person reads why in the page's status line.
  auto* status = Page->findChild<QComboBox*>(QStringLiteral("StatusComboBox"));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->currentText(),
            QStringLiteral("Отмечено записей: 1001. Отметки больше чем 1000 записей при новом поиске не "
                           "сохраняются."));
  // The registered default order never saw them: "Новый" starts clean.
  EXPECT_TRUE(
      GetDefSearchParams(Page->GetPageKey(false)).SelectSingleNode(QStringLiteral("marked")).IsNull());
}

TEST_F(HabitFrame, OnlyMarkedRecordsAreSummedOnTheWorker) {
  Page->ApplySearchParams(QString(), QString(), QString());
  ASSERT_TRUE(SearchDone());  // the first visit of the search tab counts on the worker
  Page->ActionFilterExecute();
  TDataLayerWrap* layer = Page->MainLayer();
  double total = 0;
  int priced = 0;
  // The loop has no bound on the index: it counts on the sample holding at least three flats with
  // a price.
  for (int i = 0; priced < 3; ++i) {
    const int id = *layer->RecIdByIdx(i);
    const auto p = layer->GetFieldValue(id, QStringLiteral("prc_usd_calc"), vkDouble);
    // Only flats with a price are marked, so the divisor expected below is exactly 3.
    if (!p || p->toDouble() <= 0) continue;
    layer->SetMarked(id, true);
    total += p->toDouble();
    ++priced;
  }
  auto* onlyMarked = Page->findChild<TAction*>(QStringLiteral("ActionToggleShowOnlyMarked"));
  ASSERT_TRUE(onlyMarked);
  ASSERT_TRUE(onlyMarked->Execute());
  // Idleness alone is not enough: the worker may not have started yet, or its sum may not have
  // reached the label. The whole base leaves "?" there, so any other text means that the sum has
  // arrived.
  ASSERT_TRUE(WaitFor([&] { return Page->StatisticsWorker()->IsIdle() && Page->PrcLabel->text() != u"?"; }));
  EXPECT_EQ(Page->PrcLabel->text(),
            QStringLiteral("$") +
                FormatNumber(std::floor(total / 3 / 100) * 100, QStringLiteral("### ### ##0")).trimmed());
}

// The memo typed for an advert and its sale mark are the user's: they stay with that advert in
// the local-edit table, dim its row, and come back with the page, even when it closes at once.
TEST_F(HabitFrame, MemoAndSaleMarkAreKeptPerAdvertAcrossReopening) {
  Page->ApplySearchParams(QString(), QString(), QString());
  ASSERT_TRUE(SearchDone());  // the first visit of the search tab counts on the worker
  Page->ActionFilterExecute();
  TDataLayerGrid* grid = Page->TheGrid();
  ASSERT_GT(grid->GetContent()->RecordCount(), 3);
  // An index above 0, so that row 1 can serve as the neighbour that must not be dimmed.
  grid->SetRecordIndex(2);
  const int recId = *grid->GetCurRecId();
  // The advert is remembered by its id field and not by its record id, which belongs to the layer
  // and need not be the same after the page is opened again.
  const QString id = grid->GetContent()->GetFieldValue(recId, QStringLiteral("id"))->toString();
  // The end mark of a CDATA section, a tag and quotes are the characters that break badly escaped
  // XML, and the memo has to come back unchanged from the local-edit table.
  const QString memo = QStringLiteral("19:00 звонить, \"]]> <b>\"");
  Page->mmUserMemo->setFocus();
  Page->mmUserMemo->clear();
  QTest::keyClicks(Page->mmUserMemo, QStringLiteral("19:00 "));  // typed keys are Latin only
  // The typed part "19:00 " is six characters long, so mid(6) is the rest of the memo.
  Page->mmUserMemo->insertPlainText(memo.mid(6));
  Page->cbSaleMark->setCurrentIndex(3);
  // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user; the
  // signal is sent by hand to stand for that choice.
  Q_EMIT Page->cbSaleMark->activated(3);
  EXPECT_TRUE(Page->IsGraySaleMark(2));
  EXPECT_FALSE(Page->IsGraySaleMark(1));

  // The page closes within the memo's ten seconds: it is written all the same.
  delete Page;
  // The same Desc gives the same page key, so this is the same page opened again and not a new
  // one.
  Page = OpenTestPage<TTestHabitFrame>(Owner, Def.DocumentElement(), Desc);
  Page->ApplySearchParams(QString(), QString(), QString());
  ASSERT_TRUE(SearchDone());
  Page->ActionFilterExecute();
  TDataLayerWrap* content = Page->TheGrid()->GetContent();
  const std::optional<int> again = content->GetRecIdByKey(QStringLiteral("id"), id.toInt());
  ASSERT_TRUE(again);
  EXPECT_EQ(content->GetFieldValue(*again, QStringLiteral("user_memo"))->toString(), memo);
  EXPECT_EQ(content->GetFieldValue(*again, QStringLiteral("sale_mark"))->toInt(), 3);
  // Row 3005 lies past the last one; the answer has to be false and not a read outside the
  // records.
  EXPECT_FALSE(Page->IsGraySaleMark(kFlats + 5));
}

// Shift held while saving makes the order the page's default and its current one: the page
// refreshed afterwards (new data arrived) shows the saved conditions, not the earlier ones.
TEST_F(HabitFrame, ShiftSaveMakesTheSavedOrderThePagesCurrentOne) {
  Page->ApplySearchParams(QString(), QString(), QString());
  ASSERT_TRUE(SearchDone());
  ASSERT_EQ(Page->Tabs()->currentIndex(), 0);
  Page->resize(1200, 800);
  Page->show();
  SetRooms(QStringLiteral("2"), QStringLiteral("3"));
  ASSERT_TRUE(SearchDone());
  // The answer is set before the click, because the question comes up while mouseClick is still
  // running.
  Person.Answer(TDialogAnswer::Yes);
  QTest::mouseClick(Page->SearchTabFrame()->SaveBtn, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(Person.Texts(TDialogKind::Question),
            QStringList{QStringLiteral("Сохранить как новый заказ по умолчанию ?")});
  const QString userCopy = ExePath() + QStringLiteral("TestHabit/def.zk5");
  EXPECT_TRUE(QFileInfo::exists(userCopy));
  QFile::remove(userCopy);  // the next tests start from the shipped default
  EXPECT_EQ(NodeAsStr(Page->CurrentParams(), QStringLiteral("tlrmqt_min")), QStringLiteral("2"));
  ASSERT_TRUE(Page->Refresh());
  ASSERT_TRUE(SearchDone());
  // A refresh puts the current order into the boxes. Had the saved order become only the default,
  // the earlier empty conditions would return here.
  EXPECT_EQ(Box("tlrmqt_min")->currentText(), QStringLiteral("2"));
  EXPECT_EQ(Box("tlrmqt_max")->currentText(), QStringLiteral("3"));
}

TEST(Complaint, SubjectAndDocumentCarryAnyText) {
  const QString thirty(30, u'ж');
  // Without a text of the complaint there are no empty brackets after the word.
  EXPECT_EQ(ComplaintSubject(QStringLiteral("TolVAR"), QString()), QStringLiteral("TolVAR: жалоба"));
  EXPECT_EQ(ComplaintSubject(QStringLiteral("TolVAR"), thirty),
            QStringLiteral("TolVAR: жалоба (") + thirty + u')');
  // Thirty letters are kept whole; the thirty-first is cut off and replaced by three dots.
  EXPECT_EQ(ComplaintSubject(QStringLiteral("TolVAR"), thirty + u'ы'),
            QStringLiteral("TolVAR: жалоба (") + thirty + QStringLiteral("...)"));
  // A character of two code units, or a letter with its accent, counts once and is never halved.
  const QString smile = QStringLiteral("\U0001F600");
  const QString accented = QStringLiteral("е\u0301");
  for (const QString& c : {smile, accented}) {
    // Twenty-nine digits and one such character make 30 characters but 31 code units. A limit
    // counted in code units would cut the last one in half.
    const QString whole = QString(29, u'7') + c;
    EXPECT_EQ(ComplaintSubject(QStringLiteral("T"), whole), QStringLiteral("T: жалоба (") + whole + u')');
    EXPECT_EQ(ComplaintSubject(QStringLiteral("T"), whole + c),
              QStringLiteral("T: жалоба (") + whole + QStringLiteral("...)"));
  }
  // The body holds the mark that ends a CDATA section and a smile that windows-1251 cannot
  // express. Both must be written so that a parser reads back exactly this text.
  const QString body = QStringLiteral("Цена ]]> неверна, смайл \U0001F600, кавычки \"<b>\" & конец");
  // The subject ends in the CDATA end mark with more brackets before it, a case where splitting at
  // the wrong place would lose or double a bracket.
  const QByteArray doc = LogSendDocument(QStringLiteral("Тема ]]]]>"), body);
  EXPECT_TRUE(
      doc.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?><log-send>  <subj-text><![CDATA["));
  const TXmlDocument parsed = TXmlDocument::ParseBytes(doc);
  EXPECT_EQ(NodeAsStr(parsed.DocumentElement(), QStringLiteral("subj-text")), QStringLiteral("Тема ]]]]>"));
  EXPECT_EQ(NodeAsStr(parsed.DocumentElement(), QStringLiteral("body-text")), body);
  // The bytes are the code page's: Cyrillic as single bytes.
  EXPECT_EQ(QString(QStringDecoder("windows-1251").decode(doc)).count(u'Ц'), 1);
}

}  // namespace

#include "HabitFrameTest.moc"
