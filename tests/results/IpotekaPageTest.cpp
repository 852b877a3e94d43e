// The mortgage programmes page as the host builds it: opened for a country house with the order that
// page writes, it finds the programmes for the house, shows the house above them and the lowest rate
// and initial payment; bank links open only as web or mail links.
#include "TestSupport.h"

#include "PageTestSupport.h"
#include "ResultPageSupport.h"
#include "THostComponents.h"
#include "TestDialogs.h"
#include "USampleData.h"

#include "Ipoteka/UIpotekaFrame.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "grid/UDataLayerGrid.h"
#include "ui/ULinkLabel.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSettings>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Republishes members of the page and inherits its constructors, so the tests run the real page.
// There is no Q_OBJECT, as the class adds no signals or slots of its own.
class TIpotekaProbe : public TIpotekaFrame {
 public:
  using TIpotekaFrame::CalcAvgPrc;
  using TIpotekaFrame::GetCellLink;
  using TIpotekaFrame::mmCommentLinkClick;
  using TIpotekaFrame::SelectView;
  using TIpotekaFrame::TIpotekaFrame;
  TDataLayerGrid* TheGrid() const { return Grid; }
  // This page uses the price label of the common result page for the lowest rate, and the label
  // for the price per square metre for the initial payment.
  QLabel* Rate() const { return PrcLabel; }
  QLabel* Initial() const { return PrcSqLabel; }
};

TEST(IpotekaPage, BankLinksOpenOnlyAsWebOrMailLinks) {
  // Each pair is a text as it may stand in the table and the url it must give, with nullptr for no
  // link at all. Spaces around are dropped, an address with @ gets mailto and a bare host gets
  // http. In "bank.example:8080/calc" the part before the colon looks like a scheme but is a host
  // with a port. Letter case must not let a script scheme through.
  const std::pair<const char*, const char*> cases[] = {
      {"http://www.bank.example/", "http://www.bank.example/"},
      {" https://www.bank.example/calc/ ", "https://www.bank.example/calc/"},
      {"ipoteka@bank.example", "mailto:ipoteka@bank.example"},
      {"mailto:ipoteka@bank.example", "mailto:ipoteka@bank.example"},
      {"www.bank.example/docs/a.pdf", "http://www.bank.example/docs/a.pdf"},
      {"bank.example:8080/calc", "http://bank.example:8080/calc"},
      {"javascript:alert(1)", nullptr},
      {"JavaScript:alert(1)", nullptr},
      {"file:///etc/passwd", nullptr},
      {"tolvar://vym5/iwant/msk/habit/", nullptr},
      {"", nullptr},
  };
  for (const auto& [text, url] : cases) {
    // An optional keeps "no link" apart from an empty url; value_or below turns a missing link
    // into a failed comparison and not into a read of an empty optional.
    const std::optional<QUrl> link = BankLinkUrl(QLatin1String(text));
    if (url)
      EXPECT_EQ(link.value_or(QUrl()).toString(), QLatin1String(url)) << text;
    else
      EXPECT_FALSE(link) << text;
  }
}

// Def is loaded anew for each test, so UseProgrammes may change it freely. The calls go in one
// order: UseProgrammes if needed, then Open, which builds the page from Def, then Find.
class IpotekaPageTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterPageClasses();
    UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
    {
      // The block ends the life of the QSettings object, and its destructor writes the values out,
      // so Vym.ini is complete before anything else reads it.
      QSettings ini(ExePath() + QStringLiteral("Vym.ini"), QSettings::IniFormat);
      // A local address stands in for the site; the first page test expects this same value when
      // the link of the note is opened.
      ini.setValue(QStringLiteral("loopback/site"), QStringLiteral("http://127.0.0.1:9/"));
    }
    // The currency rates and dictionaries every page reads; the programmes' table besides.
    TSampleOptions options;
    // Ten flats are enough, since this page lists programmes and not flats.
    options.Folder = ExePath();
    options.MoscowFlats = 10;
    GenerateSampleData(options);
    Root = LoadDefinitionRoot();
    Def = TXmlDocument::Load(ExePath() + QStringLiteral("Ipoteka/Ipoteka.xml"));
    owner.resize(1280, 900);
    Desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/find-ipoteka/cottage/");
    Desc.Section = QStringLiteral("Ипотека. Загородная недвижимость");
  }
  // The page over a few programmes of its own in place of the sample table.
  void UseProgrammes(const QString& records) {
    // Replaces the children of the data layer's node in memory only; the definition file on disk
    // is untouched. It has no effect on a page that is already open.
    TXmlNode dlw = Def.DocumentElement().SelectSingleNode(QStringLiteral("//DLW"));
    dlw.RemoveChildren();
    const TXmlDocument layer = TXmlDocument::Parse(
        QStringLiteral(
            "<data-layer class=\"DL.DataLayer\"><table class=\"DL.XMLTable\"><fields>"
            "<field name=\"bank_name\" type=\"text\"/><field name=\"bank_url\" type=\"text\"/>"
            "<field name=\"bank_email\" type=\"text\"/><field name=\"bank_calc_url\" type=\"text\"/>"
            "<field name=\"credit_rate_high\" type=\"int\"/>"
            "<field name=\"min_inst_percent\" type=\"int\"/><field name=\"updt\" type=\"int\"/>"
            "</fields><records>%1</records></table></data-layer>")
            .arg(records));
    dlw.AppendChild(layer.DocumentElement());
  }
  TIpotekaProbe* Open() {
    page = OpenTestPage<TIpotekaProbe>(owner, Def.DocumentElement(), Desc);
    return page;
  }
  // As the host hands an order over and the person presses "Найти".
  void Find(const QString& order, const QString& caption = QString()) {
    // Goes the way of a host's order: the search tab opens with it, the automatic search runs, and
    // the find button then moves to the result on tab 1. The function returns void because the
    // ASSERT macros need that.
    page->ApplySearchParams(order, caption, QString());
    ASSERT_TRUE(page->SearchTabFrame());
    QElapsedTimer t;
    t.start();
    // Events are processed inside the loop so that the worker's messages reach this thread while
    // it waits. The wait ends after 15 seconds at the latest, and the check of the tab below then
    // decides.
    while (!page->AutoSearchWorker()->IsIdle() && t.elapsed() < 15000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    page->SearchTabFind();
    ASSERT_EQ(page->findChild<QTabWidget*>(QStringLiteral("PageControl"))->currentIndex(), 1);
  }
  // The page goes first, while the owner, the definition and the recorded dialogs it was opened
  // with still exist; the null it starts with makes this harmless when no page was opened.
  void TearDown() override { delete page; }

  TXmlDocument Root, Def;
  TTestDialogs person;
  TTestMainForm main;
  QWidget owner;
  TPageDesc Desc;
  TIpotekaProbe* page = nullptr;
};

TEST_F(IpotekaPageTest, OpenedForACountryHouseFindsItsProgrammesAndShowsTheHouse) {
  Open();
  // What the country house's page hands over for an advert of 1 234 567 USD.
  const QString link = QStringLiteral(
      "<params>\r\n  <not-null-meets>1</not-null-meets>\r\n  <credit>-2</credit>\r\n"
      "<min_credit_sum-max>1235</min_credit_sum-max>\r\n<max_credit_sum-min>1235</max_credit_sum-min>\r\n"
      "<min_credit_sum_null>1</min_credit_sum_null>\r\n<max_credit_sum_null>1</max_credit_sum_null>\r\n</"
      "params>");
  // The sums in the order are in thousands: 1234567 USD is rounded to 1235. A programme fits if
  // its least sum is no more than that and its greatest no less, and the two null flags also admit
  // one that states no bound.
  Find(link, QStringLiteral("[Вид кредитования] = \"Загородная недвижимость (все)\""));
  page->SetHabitText(QStringLiteral("Дом 150 кв.м, участок 12 сот., Новорижское ш., 1 234 567 $"));
  TDataLayerWrap* layer = page->MainLayer();
  ASSERT_TRUE(layer->GetActive());
  ASSERT_GT(layer->RecordCount(), 0);
  // Starting from INT_MAX is sound only because at least one record was asserted above; otherwise
  // the start value would be taken for a rate.
  int minRate = INT_MAX, minInitial = INT_MAX;
  for (int i = 0; i < layer->RecordCount(); ++i) {
    const int id = *layer->RecIdByIdx(i);
    auto value = [&](const char* field) { return layer->GetFieldValue(id, QLatin1String(field), vkInteger); };
    const int credit = value("credit_id")->toInt();
    // The order's credit of -2 stands for the whole country group, so programmes of both kinds, 3
    // and 4, may appear.
    EXPECT_TRUE(credit == 3 || credit == 4) << credit;
    // A programme without an upper sum was let in by max_credit_sum_null and has nothing to
    // compare.
    if (const auto maxSum = value("max_credit_sum")) {
      EXPECT_GE(maxSum->toInt(), 1235);
    }
    // The rate is kept in hundredths of a percent: 1250 is divided by 100 and printed as 12.5, the
    // g format dropping the trailing zero. The initial payment is in whole percent and is not
    // divided.
    minRate = std::min(minRate, value("credit_rate_high")->toInt());
    minInitial = std::min(minInitial, value("min_inst_percent")->toInt());
  }
  // The lowest rate and initial payment of what was found, in percent.
  EXPECT_EQ(page->Rate()->text(), QStringLiteral("- %1%").arg(QString::number(minRate / 100.0, 'g', 6)));
  EXPECT_EQ(page->Initial()->text(), QStringLiteral("- %1%").arg(minInitial));

  auto* caption = page->findChild<QLabel*>(QStringLiteral("LabelHabitCaption"));
  ASSERT_TRUE(caption);
  // isHidden reads the widget's own state, so the check holds whether or not the test window is on
  // the screen, which isVisible would not.
  EXPECT_FALSE(caption->isHidden());
  EXPECT_EQ(caption->text(), QStringLiteral("Объект недвижимости: "));
  EXPECT_TRUE(
      page->findChild<TLinkLabel*>(QStringLiteral("LabelHabitText"))->PlainText().startsWith(u"Дом 150"));
  EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("BankPanel"))->isHidden(), false);
  EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("DetailControlsPanel"))->isHidden());

  // The search tab shows the same order.
  ASSERT_TRUE(page->SearchTabFrame());
  // The box must turn the -2 of the order into the name of the group, not show the number.
  auto* credit = page->SearchTabFrame()->findChild<QComboBox*>(QStringLiteral("credit"));
  ASSERT_TRUE(credit);
  EXPECT_EQ(credit->currentText(), QStringLiteral("Загородная недвижимость (все)"));

  // The note's link goes to the provider of the programmes.
  page->mmCommentLinkClick(QStringLiteral("Ипотечный навигатор"));
  EXPECT_EQ(person.Texts(TDialogKind::Link), QStringList{QStringLiteral("http://127.0.0.1:9/")});
}

TEST_F(IpotekaPageTest, TheLowestRateAndInitialPaymentOrAQuestionMark) {
  // Three cases in one table: 1250 and 20, 990 and 15, and a bank with neither. The minimum is
  // 990, shown as 9.9%, with 15%; the missing values must not count as zero, or the label would
  // say 0%.
  UseProgrammes(QStringLiteral(
      "<record bank_name=\"А\" bank_url=\"http://www.a.example/\" bank_email=\"ipoteka@a.example\""
      " credit_rate_high=\"1250\" min_inst_percent=\"20\" updt=\"1\"/>"
      "<record bank_name=\"Б\" bank_url=\"javascript:alert(1)\" bank_email=\"file:///etc/passwd\""
      " credit_rate_high=\"990\" min_inst_percent=\"15\" updt=\"1\"/>"
      "<record bank_name=\"В\" updt=\"1\"/>"));
  Open();
  Find(QString());
  ASSERT_EQ(page->MainLayer()->RecordCount(), 3);
  // Called directly, so the labels can be read on the next line without waiting for anything.
  page->CalcAvgPrc();
  EXPECT_EQ(page->Rate()->text(), QStringLiteral("- 9.9%"));
  EXPECT_EQ(page->Initial()->text(), QStringLiteral("- 15%"));

  // Only the programme without a rate or payment: unknown, not a made-up figure.
  page->MainLayer()->SetLimXML(QStringLiteral(
      "<lim><limit class=\"DL.StrLimit\" field=\"bank_name\" eq=\"В\" not-null-meets=\"1\"/></lim>"));
  ASSERT_EQ(page->MainLayer()->RecordCount(), 1);
  page->CalcAvgPrc();
  EXPECT_EQ(page->Rate()->text(), QStringLiteral("?"));
  EXPECT_EQ(page->Initial()->text(), QStringLiteral("?"));
  // No bank has this name, so the layer is empty. The start values of the minimum must not leak
  // into the labels.
  page->MainLayer()->SetLimXML(QStringLiteral(
      "<lim><limit class=\"DL.StrLimit\" field=\"bank_name\" eq=\"Г\" not-null-meets=\"1\"/></lim>"));
  page->CalcAvgPrc();
  EXPECT_EQ(page->Rate()->text(), QStringLiteral("?"));
  EXPECT_EQ(page->Initial()->text(), QStringLiteral("?"));
}

TEST_F(IpotekaPageTest, AScriptOrFileInABankLinkIsNoLinkAndDoesNotOpen) {
  UseProgrammes(QStringLiteral(
      "<record bank_name=\"А\" bank_url=\"http://www.a.example/\" bank_email=\"ipoteka@a.example\""
      " bank_calc_url=\"https://www.a.example/calc/\" credit_rate_high=\"1250\" min_inst_percent=\"20\" "
      "updt=\"1\"/>"
      "<record bank_name=\"Б\" bank_url=\"javascript:alert(1)\" bank_email=\"file:///etc/passwd\""
      " bank_calc_url=\"tolvar://vym5/iwant/msk/habit/\" credit_rate_high=\"990\" min_inst_percent=\"15\" "
      "updt=\"1\"/>"));
  Open();
  Find(QString());
  page->SelectView(0, false);  // the banks' view shows their links
  TDataLayerGrid* grid = page->TheGrid();
  std::map<QString, int> columns;
  // Columns are found by field name because their order belongs to the view. Twenty is simply more
  // than the test needs to meet the three link fields.
  for (int c = 0; c < 20; ++c) columns[grid->LayoutColFieldName(c)] = c;
  // Checked first because the map's square brackets would quietly add an unknown name with column
  // 0, and the test would then look at the wrong cell.
  for (const char* field : {"bank_url", "bank_email", "bank_calc_url"})
    ASSERT_TRUE(columns.count(QLatin1String(field)));
  int good = 0, bad = 0;
  for (int row = 1; row <= 2; ++row) {
    // The bank's name in the row decides what is expected, so the test does not depend on the
    // order in which the view sorts the two records.
    const bool safe = grid->LayoutCellData(columns[QStringLiteral("bank_name")], row) == u"А";
    for (const char* field : {"bank_url", "bank_email", "bank_calc_url"}) {
      const QString link = page->GetCellLink(columns[QLatin1String(field)], row);
      EXPECT_EQ(link.isEmpty(), !safe) << field << " " << row;
      ++(safe ? good : bad);
    }
  }
  // Three of each show that both banks were really met; one row read twice would give six and
  // none.
  EXPECT_EQ(good, 3);
  EXPECT_EQ(bad, 3);

  // The detail panel's links: the bad ones are shown but open nothing.
  auto* url = page->findChild<TLinkLabel*>(QStringLiteral("eBankUrl"));
  ASSERT_TRUE(url);
  // The signal is sent by hand in place of a click, with the text that the label would pass on.
  // The handler itself has to refuse it, whatever the grid has decided for the same value.
  Q_EMIT url->LinkClicked(0, QStringLiteral("javascript:alert(1)"));
  Q_EMIT page->findChild<TLinkLabel*>(QStringLiteral("eBankEmail"))
      ->LinkClicked(0, QStringLiteral("file:///etc/passwd"));
  EXPECT_TRUE(person.Texts(TDialogKind::Link).isEmpty());
  // The same label with a proper address does open a link. This shows that the handler is
  // connected, so the empty list above comes from a refusal and not from a signal that nobody
  // received.
  Q_EMIT page->findChild<TLinkLabel*>(QStringLiteral("eBankEmail"))
      ->LinkClicked(0, QStringLiteral("ipoteka@a.example"));
  EXPECT_EQ(person.Texts(TDialogKind::Link), QStringList{QStringLiteral("mailto:ipoteka@a.example")});
}

}  // namespace
