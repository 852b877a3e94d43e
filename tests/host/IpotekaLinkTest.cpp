// The mortgage link of an advert through the host: the page that links asks the host to open the
// mortgage page with its order and caption, and tells the page it gets back which advert it is for.
#include "TestDialogs.h"
#include "TestSupport.h"

#include "THostComponents.h"
#include "THostPageTab.h"
#include "TVymMainWindow.h"
#include "USampleData.h"

#include "Ipoteka/UIpotekaFrame.h"
#include "MskCottage/UMskCottageFrame.h"
#include "main/UComServer.h"

#include "VymFrameLib/VymInterfaces.h"

#include "com/UComRuntime.h"
#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "grid/UDataLayerGrid.h"
#include "ui/ULinkLabel.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

TEST(IpotekaLink, TheHostOpensTheMortgagePageForTheAdvertWithItsOrder) {
  RegisterLibraryClassesInProcess();
  RegisterHostComponents();
  UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
  // Tables another test of this process opened stay: replacing them under open layers breaks those.
  if (!SampleDataPresent(ExePath())) {
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = 10;
    GenerateSampleData(options);
  }
  const TXmlDocument root = TXmlDocument::Load(ExePath() + QStringLiteral("vym.xml"));
  SetXMLDefRootNode(root.DocumentElement());
  TTestDialogs person;
  TVymMainWindow window(std::make_shared<THostDefinition>(root));
  window.resize(1280, 800);
  window.show();

  // As a country house's page asks for it (an advert of 1 234 567 USD).
  const QString params = QStringLiteral(
      "<params>\r\n  <not-null-meets>1</not-null-meets>\r\n  <credit>-2</credit>\r\n"
      "<min_credit_sum-max>1235</min_credit_sum-max>\r\n<max_credit_sum-min>1235</max_credit_sum-min>\r\n"
      "<min_credit_sum_null>1</min_credit_sum_null>\r\n<max_credit_sum_null>1</max_credit_sum_null>\r\n</"
      "params>");
  IUnknown* opened = nullptr;
  static_cast<IVymMainForm&>(window).OpenPage(
      QStringLiteral("tolvar://vym5/iwant/msk/find-ipoteka/cottage/?inplace=0&open-near=1"), -1, params,
      QStringLiteral("[Вид кредитования] = \"Загородная недвижимость (все)\""), 0, &opened);
  TComPtr<IUnknown> page(opened);
  const TComPtr<IHabitTextHolder> holder = ComQuery<IHabitTextHolder>(page.Get());
  ASSERT_TRUE(holder);
  holder->SetHabitText(QStringLiteral("Дом 150 кв.м, Новорижское ш., 1 234 567 $"));

  auto* tab = qobject_cast<THostPageTab*>(window.findChild<QTabWidget*>()->currentWidget());
  ASSERT_TRUE(tab);
  auto* frame = qobject_cast<TIpotekaFrame*>(tab->PageWidget());
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->findChild<TLinkLabel*>(QStringLiteral("LabelHabitText"))->PlainText(),
            QStringLiteral("Дом 150 кв.м, Новорижское ш., 1 234 567 $"));
  EXPECT_FALSE(frame->LabelHabitCaption->isHidden());

  // The order reaches the page: pressing "Найти" finds only what suits the house.
  QElapsedTimer t;
  t.start();
  while (!frame->AutoSearchWorker()->IsIdle() && t.elapsed() < 15000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  frame->SearchTabFind();
  TDataLayerWrap* layer = frame->MainLayer();
  ASSERT_GT(layer->RecordCount(), 0);
  for (int i = 0; i < layer->RecordCount(); ++i) {
    const int id = *layer->RecIdByIdx(i);
    const int credit = layer->GetFieldValue(id, QStringLiteral("credit_id"), vkInteger)->toInt();
    EXPECT_TRUE(credit == 3 || credit == 4) << credit;
    if (const auto sum = layer->GetFieldValue(id, QStringLiteral("max_credit_sum"), vkInteger)) {
      EXPECT_GE(sum->toInt(), 1235);
    }
  }
}

// The same from the country house's own page in the host: its detail panel's link opens the
// mortgage page for that house, with the price in the order and the house's line on the page.
TEST(IpotekaLink, ACountryHousesLinkOpensTheMortgagePageForIt) {
  RegisterLibraryClassesInProcess();
  RegisterHostComponents();
  UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
  if (!SampleDataPresent(ExePath())) {
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = 10;
    GenerateSampleData(options);
  }
  const TXmlDocument root = TXmlDocument::Load(ExePath() + QStringLiteral("vym.xml"));
  SetXMLDefRootNode(root.DocumentElement());
  TTestDialogs person;
  TVymMainWindow window(std::make_shared<THostDefinition>(root));
  window.resize(1280, 800);
  window.show();
  THostPageTab* houses = window.OpenUrl(QStringLiteral("tolvar://vym5/iwant/msk/cottage/"));
  ASSERT_TRUE(houses);
  auto* cottage = qobject_cast<TMskCottageFrame*>(houses->PageWidget());
  ASSERT_TRUE(cottage);
  QElapsedTimer t;
  t.start();
  while (!cottage->AutoSearchWorker()->IsIdle() && t.elapsed() < 15000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  cottage->SearchTabFind();
  TDataLayerWrap* layer = cottage->MainLayer();
  auto* grid = cottage->findChild<TDataLayerGrid*>(QStringLiteral("Grid"));
  std::optional<double> price;
  for (int i = 0; i < layer->RecordCount() && !price; ++i)
    if (const auto p = layer->GetFieldValue(*layer->RecIdByIdx(i), QStringLiteral("prc_usd"), vkDouble);
        p && p->toDouble() > 0) {
      grid->SetRecordIndex(i);
      price = p->toDouble();
    }
  ASSERT_TRUE(price);
  // The detail panel follows the grid after its short delay.
  auto* link = cottage->findChild<TLinkLabel*>(QStringLiteral("LabelIpotekaPageLink"));
  ASSERT_TRUE(link);
  t.restart();
  while (!link->isVisibleTo(cottage) && t.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_TRUE(link->isVisibleTo(cottage));
  QString line;
  cottage->GetHabitText(line);
  ASSERT_FALSE(line.isEmpty());
  Q_EMIT link->LinkClicked(0, link->PlainText());

  auto* tab = qobject_cast<THostPageTab*>(window.findChild<QTabWidget*>()->currentWidget());
  ASSERT_TRUE(tab && tab != houses);
  auto* mortgage = qobject_cast<TIpotekaFrame*>(tab->PageWidget());
  ASSERT_TRUE(mortgage);
  EXPECT_EQ(mortgage->findChild<TLinkLabel*>(QStringLiteral("LabelHabitText"))->PlainText(), line);
  QString xml, caption;
  ASSERT_TRUE(mortgage->GetSearchParams(xml, caption));
  const QString thousands = QString::number(qRound(*price / 1000));
  EXPECT_EQ(TXmlDocument::Parse(xml)
                .DocumentElement()
                .SelectSingleNode(QStringLiteral("//min_credit_sum-max"))
                .Text(),
            thousands)
      << xml.toStdString();
}

}  // namespace
