// The Moscow country houses page sends the advert's town to the map program under the region's number.
#include "MapsTestSupport.h"
#include "TestSupport.h"

#include "PageTestSupport.h"
#include "THostComponents.h"
#include "USampleData.h"

#include "MskCottage/UMskCottageFrame.h"
#include "common/GoogleMap/UShowInMap.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"

#include <QFileInfo>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// The using declarations make ShowOnMap callable from the test, and the inherited constructors let
// OpenTestPage build this probe in place of the plain frame.
class TCottageMapProbe : public TMskCottageFrame {
 public:
  using TMskCottageFrame::ShowOnMap;
  using TMskCottageFrame::TMskCottageFrame;
  TDataLayerGrid* TheGrid() const { return Grid; }
};

TEST(CottageMap, TheMapProgramGetsTheHousesTown) {
  // Comes first: its constructor points ExePath() at a private folder, and the definition files
  // and sample data below are placed by that path.
  TMapsFolder folder;
  RegisterLibraryClassesInProcess();
  RegisterHostComponents();
  UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
  TSampleOptions options;
  options.Folder = ExePath();
  options.MoscowFlats = 50;
  options.SpbFlats = 50;
  GenerateSampleData(options);
  const QString map = MapProgramFile();
  InstallProgram(QStringLiteral(MAPDRAW_EXE), map);
  const QString log = QFileInfo(map).absolutePath() + QStringLiteral("/mapdraw.log");

  const TXmlDocument root = TXmlDocument::Load(ExePath() + QStringLiteral("vym.xml"));
  SetXMLDefRootNode(root.DocumentElement());
  const TXmlDocument def = TXmlDocument::Load(ExePath() + QStringLiteral("MskCottage/MskCottage.xml"));
  TTestMainForm main;
  QWidget owner;
  owner.resize(1200, 800);
  TPageDesc desc;
  desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/cottage/");
  desc.Section = QStringLiteral("Москва и область");
  auto* page = OpenTestPage<TCottageMapProbe>(owner, def.DocumentElement(), desc);
  page->ApplySearchParams(QString(), QString(), QString());
  ASSERT_TRUE(WaitFor([&] { return page->AutoSearchWorker()->IsIdle(); }));
  page->SearchTabFind();
  TDataLayerWrap* layer = page->MainLayer();
  // Guards the next lines: RecIdByIdx(0) is dereferenced, so an empty search result has to end the
  // test here.
  ASSERT_GT(layer->RecordCount(), 0);
  const int recId = *layer->RecIdByIdx(0);
  // Makes the first found record the current one, so that the town read from the layer belongs to
  // the same house the page sends.
  page->TheGrid()->SetCurRecId(recId);
  const QString town = layer->GetFieldValue(recId, QStringLiteral("rgn_name"))->toString();
  ASSERT_FALSE(town.isEmpty());

  page->ShowOnMap();
  const std::vector<QJsonObject> lines = ReadLog(log, 1);
  ASSERT_EQ(lines.size(), 1u);
  QStringList args;
  for (const QJsonValue& v : lines[0].value(QStringLiteral("args")).toArray()) args << v.toString();
  // The whole list is compared, so an extra argument fails too, and a town with blanks in its name
  // must arrive as one argument.
  EXPECT_EQ(args, (QStringList{QStringLiteral("100000"), town}));
  // A logged start does not prove that the program can be reached yet. Without this wait the quit
  // message could go out before anyone listens.
  ASSERT_TRUE(WaitFor([] { return FindMapWindow(); }, 5000));
  QuitInstance(QStringLiteral("mapdraw"));
  delete page;
}

}  // namespace
