// The web map in the real browser over the loopback service's map page: the address it asks for, the
// map type it stores, the links it refuses, the failure page and its retry; and the page's map tab.
#include "MapsTestSupport.h"
#include "TestSupport.h"

#include "PageTestSupport.h"
#include "TLoopbackService.h"
#include "USampleData.h"

#include "common/GoogleMap/UGoogleMapFrame.h"
#include "common/GoogleMap/UMapSetup.h"
#include "common/photo/UPhotoUtils.h"

#include "browser/UWebBrowser.h"
#include "grid/UDataLayerGrid.h"
#include "ui/ULinkLabel.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelXml.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct TMapWorld {
  TMapsFolder Folder;
  TLoopbackService Service;
  TXmlDocument Root;
  TMapWorld() {
    Service.Start();
    Folder.InstallDefinition(Service.BaseUrl());
    Root = TXmlDocument::Load(ExePath() + QStringLiteral("vym.xml"));
    SetXMLDefRootNode(Root.DocumentElement());
    PhotoSetup(Root.DocumentElement());
  }
};

QString StoredMapType() {
  if (!QFileInfo::exists(ExePath() + QStringLiteral("setup/map.setup.xml"))) return QString();
  return TXmlDocument::Load(ExePath() + QStringLiteral("setup/map.setup.xml"))
      .DocumentElement()
      .FirstChildElement(QStringLiteral("google-map-type"))
      .Text();
}

TEST(MapFrame, ShowsTheObjectsMapAndStoresTheChosenType) {
  TMapWorld world;
  QWidget owner;
  owner.resize(800, 600);
  auto* frame = new TGoogleMapFrame(&owner);
  frame->FillParent(&owner);
  owner.show();

  frame->ShowMap(QStringLiteral("1234"), QStringLiteral("12 к.2 & B"), QStringLiteral("Тверская, 12"), 5,
                 false);
  ASSERT_TRUE(WaitFor([&] { return frame->IsMapShown(); }));
  EXPECT_FALSE(frame->IsErrorShown());
  EXPECT_EQ(frame->LabelHabitText->Caption(), QStringLiteral("Тверская, 12"));
  // Each value encoded once: the blank is %20, the ampersand does not split the address.
  EXPECT_EQ(world.Service.LastMapQuery(),
            QByteArray("str_id=1234&bldaddr=12%20%D0%BA.2%20%26%20B&user_map_type=3"));
  EXPECT_TRUE(frame->WB->ExecScript(QStringLiteral("document.getElementById('object').textContent"))
                  .toString()
                  .contains(QStringLiteral("12 к.2 & B")));
  EXPECT_FALSE(frame->CloseButton->isHidden());
  EXPECT_TRUE(frame->RepeatButton->isHidden());
  EXPECT_TRUE(frame->ProgressLabel->isHidden());

  // The same object at the same address is not loaded again.
  frame->ShowMap(QStringLiteral("1234"), QStringLiteral("12 к.2 & B"), QStringLiteral("Другая подпись"), 5,
                 false);
  QTest::qWait(300);
  EXPECT_EQ(world.Service.MapRequests(), 1);
  EXPECT_EQ(frame->LabelHabitText->Caption(), QStringLiteral("Другая подпись"));

  // A shown map navigates nowhere; the map-type link only stores the type.
  const QUrl at = frame->WB->LocationURL();
  frame->WB->ExecScript(QStringLiteral("document.getElementById('other').click()"));
  frame->WB->ExecScript(QStringLiteral("document.getElementById('type2').click()"));
  ASSERT_TRUE(WaitFor([] { return StoredMapType() == QLatin1String("2"); }, 5000));
  EXPECT_EQ(UserMapType(), QStringLiteral("2"));
  EXPECT_EQ(frame->WB->LocationURL(), at);
  EXPECT_TRUE(frame->IsMapShown());

  // At a new address the same object is loaded again, with the stored type.
  const int requests = world.Service.MapRequests();
  frame->ShowMap(QStringLiteral("1234"), QStringLiteral("14"), QStringLiteral("Тверская, 14"), 5, true);
  ASSERT_TRUE(WaitFor([&] { return world.Service.MapRequests() == requests + 1 && frame->IsMapShown(); }));
  EXPECT_TRUE(world.Service.LastMapQuery().endsWith("bldaddr=14&user_map_type=2"));
  EXPECT_TRUE(frame->CloseButton->isHidden());

  // A house without a map is still a map page: no failure page.
  frame->ShowMap(QString(), QString(), QStringLiteral("Без улицы"), 6, true);
  ASSERT_TRUE(WaitFor([&] { return frame->IsMapShown(); }));
  EXPECT_FALSE(frame->IsErrorShown());
  EXPECT_TRUE(frame->RepeatButton->isHidden());
}

// Settings stored with the map type at the definition's root are read and written there.
TEST(MapFrame, TheMapTypeAtTheDefinitionsRootIsTheOneUsedAndStored) {
  TMapWorld world;
  const QString file = ExePath() + QStringLiteral("vym.xml");
  QByteArray text = FileToBytes(file);
  text.replace("</vym>", "<google-map-type>1</google-map-type></vym>");
  BytesToFile(text, file);
  world.Root = TXmlDocument::Load(file);
  SetXMLDefRootNode(world.Root.DocumentElement());

  QWidget owner;
  owner.resize(800, 600);
  auto* frame = new TGoogleMapFrame(&owner);
  frame->FillParent(&owner);
  owner.show();
  frame->ShowMap(QStringLiteral("1234"), QStringLiteral("12"), QStringLiteral("Тверская, 12"), 5, false);
  ASSERT_TRUE(WaitFor([&] { return frame->IsMapShown(); }));
  EXPECT_TRUE(world.Service.LastMapQuery().endsWith("&user_map_type=1"));
  frame->WB->ExecScript(QStringLiteral("document.getElementById('type2').click()"));
  const auto stored = [&] {
    return NodeAsStr(TXmlDocument::Load(file).DocumentElement(), QStringLiteral("google-map-type"));
  };
  ASSERT_TRUE(WaitFor([&] { return stored() == QLatin1String("2"); }, 5000));
  EXPECT_EQ(UserMapType(), QStringLiteral("2"));
  EXPECT_EQ(StoredMapType(), QString());  // the map settings file stays as shipped
}

TEST(MapFrame, AnUnreachableServerGivesTheFailurePageAndRetryTriesAgain) {
  TMapWorld world;
  // A port that was free a moment ago: nothing answers there.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 dead = probe.serverPort();
  probe.close();
  world.Folder.SetIni(QStringLiteral("loopback/map-url"),
                      QStringLiteral("http://127.0.0.1:%1/map").arg(dead));

  QWidget owner;
  owner.resize(800, 600);
  auto* frame = new TGoogleMapFrame(&owner);
  frame->FillParent(&owner);
  owner.show();
  frame->ShowMap(QStringLiteral("77"), QStringLiteral("1"), QStringLiteral("Арбат, 1"), 9, true);
  ASSERT_TRUE(WaitFor([&] { return !frame->RepeatButton->isHidden(); }));
  ASSERT_TRUE(WaitFor([&] { return frame->WB->LocationURL().isLocalFile(); }));
  EXPECT_EQ(frame->WB->LocationURL().toLocalFile(), PhotoSetup().GetDownloadHtml());
  EXPECT_FALSE(frame->IsMapShown());
  EXPECT_TRUE(frame->RepeatButton->isEnabled());

  // The retry goes to the page's own address again; a change of settings in between is not taken.
  world.Folder.SetIni(QStringLiteral("loopback/map-url"), world.Service.MapUrl());
  frame->RepeatButton->click();
  EXPECT_FALSE(frame->RepeatButton->isEnabled());
  ASSERT_TRUE(
      WaitFor([&] { return frame->WB->LocationURL().isLocalFile() && frame->RepeatButton->isEnabled(); }));
  EXPECT_EQ(world.Service.MapRequests(), 0);
}

TEST(MapFrame, APageThatIsNoMapPageGivesTheFailurePage) {
  TMapWorld world;
  world.Folder.SetIni(QStringLiteral("loopback/map-url"),
                      world.Service.BaseUrl() + QStringLiteral("/map/download"));
  QWidget owner;
  owner.resize(800, 600);
  auto* frame = new TGoogleMapFrame(&owner);
  frame->FillParent(&owner);
  owner.show();
  frame->ShowMap(QStringLiteral("77"), QStringLiteral("1"), QStringLiteral("Арбат, 1"), 9, false);
  ASSERT_TRUE(WaitFor([&] { return frame->WB->LocationURL().isLocalFile(); }));
  EXPECT_FALSE(frame->RepeatButton->isHidden());
  EXPECT_FALSE(frame->CloseButton->isHidden());
  EXPECT_FALSE(frame->IsMapShown());
}

class TMapTestFrame : public TTestListFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMapTestFrame(QWidget* owner) : TTestListFrame(owner) {}
  using TBasePageFrame::GetActiveTabIndex;
  using TBasePageFrame::ShowOnMap;
  using TBasePageFrame::SwitchToTab;
};

TEST(MapFrame, ThePagesMapTabShowsTheCurrentFlat) {
  TMapWorld world;
  TSampleOptions options;
  options.Folder = ExePath();
  options.MoscowFlats = 50;
  GenerateSampleData(options);
  const TXmlDocument def = TXmlDocument::Load(ExePath() + QStringLiteral("MskHabit/MskHabit.xml"));
  TTestMainForm main;
  TTestListFrame::DetailAlias = QStringLiteral("MskHabitDetail");
  QWidget owner;
  owner.resize(1200, 800);
  TPageDesc desc;
  desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/habit/");
  desc.Section = QStringLiteral("Москва. Квартиры");
  auto* page = OpenTestPage<TMapTestFrame>(owner, def.DocumentElement(), desc);
  page->SetGridActive(true, true);
  TDataLayerGrid* grid = page->TheGrid();
  // A flat in Moscow itself: flats in the region's towns go to the map program.
  for (int i = 0; i < grid->GetContent()->RecordCount(); ++i)
    if (grid->GetContent()
            ->GetFieldValue(*grid->GetContent()->RecIdByIdx(i), QStringLiteral("area_id"))
            ->toInt() == 1) {
      page->SetRecordIndex(i);
      break;
    }
  ASSERT_TRUE(grid->GetCurRecId());
  const int recId = *grid->GetCurRecId();
  const QString street = grid->GetContent()->GetFieldValue(recId, QStringLiteral("street_id"))->toString();
  ASSERT_FALSE(street.isEmpty());

  auto* tabs = page->findChild<QTabWidget*>(QStringLiteral("PageControl"));
  page->ShowOnMap();
  auto* mapFrame = page->findChild<TGoogleMapFrame*>(QStringLiteral("MapFrame"));
  ASSERT_TRUE(mapFrame);
  EXPECT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("MapSheet"));
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Карта"));
  ASSERT_TRUE(WaitFor([&] { return mapFrame->IsMapShown(); }));
  EXPECT_TRUE(
      world.Service.LastMapQuery().startsWith("str_id=" + QUrl::toPercentEncoding(street) + "&bldaddr="));
  EXPECT_EQ(mapFrame->GetObjectId(), recId);
  EXPECT_TRUE(mapFrame->CloseButton->isHidden());

  // Esc in the map goes back to the grid; coming back shows the same flat without a new request.
  const int requests = world.Service.MapRequests();
  mapFrame->OnEscape(mapFrame);
  EXPECT_NE(tabs->currentWidget()->objectName(), QStringLiteral("MapSheet"));
  page->SwitchToTab(tabs->indexOf(page->findChild<QWidget*>(QStringLiteral("MapSheet"))));
  QTest::qWait(300);
  EXPECT_EQ(world.Service.MapRequests(), requests);
  delete page;
  TTestListFrame::DetailAlias = QStringLiteral("TestDetail");
}
}  // namespace

#include "MapFrameTest.moc"
