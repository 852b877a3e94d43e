// One advert's life in the sample host: added through the edit dialog of the Moscow flat own-adverts
// page, marked, published from the my-base page, archived, restored from the recycle bin and deleted
// there for good, with the my-base page's counts right after each step and after the host starts again.
#include "EditDialogDriver.h"
#include "HostTestSupport.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "THostInstall.h"
#include "THostPageTab.h"
#include "TLoopbackService.h"
#include "TVymMainWindow.h"
#include "UGeoSample.h"
#include "USampleData.h"
#include "USampleOwnAdverts.h"

#include "AdvEd/MskHabitEd/UMskHabitEdFrame.h"
#include "AdvEd/MyBase/UMyBase.h"
#include "AdvEd/MyBase/UMyBaseFrame.h"
#include "AdvEd/MyBase/UMyBaseRecycleFrame.h"
#include "AdvEd/MyBase/UPublicationUtils.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerFactory.h"
#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "grid/UDataLayerGrid.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kFlatsUrl = QStringLiteral("tolvar://vym5/iwant/msk/habit-ed/");
const QString kRecycleUrl = QStringLiteral("tolvar://vym5/iwant/my-base/recycle/");
const QString kMyBaseUrl = QStringLiteral("tolvar://vym5/my-base/");

// The counts as the my-base page last wrote them: flats, marked flats, archive.
struct TCounts {
  int Flats = -1, Marked = -1, Archive = -1;
  bool operator==(const TCounts&) const = default;
};
void PrintTo(const TCounts& c, std::ostream* os) {
  *os << "{flats " << c.Flats << ", marked " << c.Marked << ", archive " << c.Archive << "}";
}

// The grid is protected: it is read through a member pointer, for the host built the page as its own
// class and a cast to a class of the test's would not point to an object of that type.
struct TGridAccess : TBasePageFrame {
  using TBasePageFrame::Grid;
};
TDataLayerGrid* GridOf(TBasePageFrame* page) {
  return page->*(&TGridAccess::Grid);
}

class OwnAdvertsHost : public THostTest {
 protected:
  void SetUp() override {
    StartHost();
    const QString data = ExePath() + QStringLiteral("data/");
    if (!SampleGeographyPresent(data)) WriteSampleGeography(data);
    EnsureSampleDictionaries(data);
    GenerateOwnAdverts(data + QStringLiteral("my_msk_habit.zeb"), 12, 7);
  }

  // The host goes and comes again: nothing of the base is kept in the process.
  void Restart() {
    const QString counts = MyBase()->CountsFileName();
    MainWindow.reset();
    QFile::remove(counts);
    QCoreApplication::processEvents();
    const TXmlNode module = MountableNodeOrDie(XMLDefRootNode(), QStringLiteral("//my-base"))
                                .SelectSingleNode(QStringLiteral("data-module/item"));
    for (const TXmlNode& table : MountableNode(module).ChildElements())
      DataLayerFactory().Unregister(QStringLiteral("MyBaseDataModule.") + table.Name());
    DataLayerFactory().Unregister(QStringLiteral("MyBaseRecycleDataModule.DLW"));
    for (const char* key : {"TMskHabitEdWithImportFrame_tolvar___vym5_iwant_msk_habit_ed_",
                            "TMyBaseRecycleFrame_tolvar___vym5_iwant_my_base_recycle_"})
      DataLayerFactory().Unregister(QString::fromLatin1(key) + QStringLiteral(".DLWWithPathLim"));
    VantrelFactory()->RegisterObject(QStringLiteral("MyBaseDataModule"), TComPtr<IUnknown>());
  }
  // Opens the my-base page, shows it until its script runs, and comes back to the page of Url.
  TMyBaseFrame* MyBase() {
    auto* page = PageOf<TMyBaseFrame>(Window(), kMyBaseUrl);
    if (!page) {
      Window().OpenUrl(kMyBaseUrl);
      page = PageOf<TMyBaseFrame>(Window(), kMyBaseUrl);
    }
    return page;
  }
  QString TabText(const QString& url) {
    const int i = TabOf(Window(), url);
    return i < 0 ? QString() : Window().Tabs()->tabText(i);
  }
  void ShowTab(const QString& url) {
    if (const int i = TabOf(Window(), url); i >= 0) Window().Tabs()->setCurrentIndex(i);
    QCoreApplication::processEvents();
  }
  TCounts Shown() {
    const TXmlDocument counts = TXmlDocument::Load(MyBase()->CountsFileName());
    const TXmlNode root = counts.DocumentElement();
    return {NodeAsInt(root, QStringLiteral("sale/msk/flats/@count"), -1),
            NodeAsInt(root, QStringLiteral("sale/msk/flats/@count-for-publication"), -1),
            NodeAsInt(root, QStringLiteral("archive/msk/all/@count"), -1)};
  }
  QString Script(const QString& line) { return MyBase()->ExecScript(line).toString(); }
};

TEST_F(OwnAdvertsHost, AnAdvertFromAddingToDeletingWithTheCountsRightAfterEachStep) {
  // The page from the tree: the host opens the my-base page first.
  Window().OpenUrl(kFlatsUrl);
  auto* flats = PageOf<TMskHabitEdWithImportFrame>(Window(), kFlatsUrl);
  ASSERT_TRUE(flats);
  ASSERT_TRUE(MyBase());
  // The base's document names its own tab when it has loaded behind the page that needed it.
  ASSERT_TRUE(WaitFor([&] { return MyBase()->Browser()->ReadyState() == rsComplete; }));
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(TabText(kFlatsUrl), QStringLiteral("Мои квартиры"));
  ShowTab(kMyBaseUrl);
  ASSERT_TRUE(WaitFor([&] { return MyBase()->Browser()->ReadyState() == rsComplete; }));
  ShowTab(kFlatsUrl);
  TDataLayerWrap* list = flats->MainLayer();
  ASSERT_TRUE(list->GetActive()) << Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();
  TComPtr<IDataLayer> table = FindDataLayer(QStringLiteral("MyBaseDataModule.msk_habit"));
  const auto cityFlatIds = [&] {
    std::vector<int> ids;
    for (int i = 0; i < list->RecordCount(); ++i) {
      const int id = *list->RecIdByIdx(i);
      if (list->GetFieldValue(id, QStringLiteral("aptp_id"), vkInteger)->toInt() == 1 &&
          list->GetFieldValue(id, QStringLiteral("area_id"), vkInteger)->toInt() == 1)
        ids.push_back(id);
    }
    return ids;
  };
  const auto cityFlats = [&] { return int(cityFlatIds().size()); };
  const int before = cityFlats();
  ASSERT_GT(before, 2);
  flats->GetPageDesc()->Kind = 0;  // a flat in the city

  // Add, through the edit dialog.
  OnEditDialog(flats, [](TAdvEditForm& form) {
    FillCityFlat(form, QStringLiteral("77"));
    form.OKButtonClick();
  });
  ASSERT_TRUE(flats->ActionAdd->Execute());
  const int added = *GridOf(flats)->GetCurRecId();
  EXPECT_EQ(list->GetFieldValue(added, QStringLiteral("bldaddr"))->toString(), QStringLiteral("77"));
  EXPECT_EQ(cityFlats(), before + 1);
  EXPECT_EQ(Shown(), (TCounts{before + 1, 0, 0}));

  // Mark two: the grid's mark is the publication mark.
  GridOf(flats)->SetCurRecId(added);
  GridOf(flats)->ToggleCurrentMark();
  GridOf(flats)->SetCurRecId(cityFlatIds().front() == added ? cityFlatIds().back() : cityFlatIds().front());
  GridOf(flats)->ToggleCurrentMark();
  ShowTab(kMyBaseUrl);
  Script(QStringLiteral("document.getElementById('recount').click()"));
  ASSERT_TRUE(WaitFor([&] { return Shown().Marked == 2; })) << testing::PrintToString(Shown());
  // The tree shows it too; the category is ticked once it is drawn anew.
  ASSERT_TRUE(WaitFor([&] {
    return Script(QStringLiteral(
                      "(function(){var e=document.querySelector('.category[data-path=\"sale/msk/flats\"] "
                      ".count');return e?e.textContent:'';})()"))
        .endsWith(QStringLiteral("отмечено 2"));
  }));

  // Publish from the my-base page: the marked adverts of the ticked category, the marks cleared.
  Script(QStringLiteral("document.querySelector('input.tick[data-path=\"sale/msk/flats\"]').click()"));
  Script(QStringLiteral("document.getElementById('publish').click()"));
  const int mark = table->FieldIdByName(QStringLiteral("mark_for_publication"));
  ASSERT_TRUE(WaitFor([&] {
    const std::int32_t word = table->GetFieldValue(added, mark, vkInteger).value_or(0).toInt();
    return word != 0 && !TestPendingBit(word) && !TestPublicationMark(word);
  })) << table->GetFieldValue(added, mark, vkInteger).value_or(0).toInt()
      << " " << Script(QStringLiteral("document.getElementById('status').textContent")).toStdString()
      << Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();
  ASSERT_TRUE(WaitFor([&] {
    return Shown() == TCounts{before + 1, 0, 0};
  })) << testing::PrintToString(Shown());
  ShowTab(kFlatsUrl);
  EXPECT_EQ(list->MarkedCount(), 0);

  // Archive the added advert.
  GridOf(flats)->SetCurRecId(added);
  ASSERT_TRUE(flats->ActionDelete->Execute());
  EXPECT_FALSE(list->IndexOfRecId(added).has_value());
  EXPECT_EQ(Shown(), (TCounts{before, 0, 1}));

  // Restore it from the recycle bin.
  Window().OpenUrl(kRecycleUrl);
  auto* bin = PageOf<TMyBaseRecycleFrame>(Window(), kRecycleUrl);
  ASSERT_TRUE(bin);
  ASSERT_EQ(bin->MainLayer()->RecordCount(), 1);
  ASSERT_TRUE(bin->ActionRestoreFromRecycle->Execute());
  EXPECT_EQ(bin->MainLayer()->RecordCount(), 0);
  EXPECT_EQ(Shown(), (TCounts{before + 1, 0, 0}));
  ShowTab(kFlatsUrl);
  EXPECT_TRUE(list->IndexOfRecId(added).has_value()) << "the page refreshes when it is shown again";

  // Archive it again and delete it for good.
  GridOf(flats)->SetCurRecId(added);
  ASSERT_TRUE(flats->ActionDelete->Execute());
  ShowTab(kRecycleUrl);
  ASSERT_EQ(bin->MainLayer()->RecordCount(), 1);
  Dialogs.Answer(TDialogAnswer::Yes);
  ASSERT_TRUE(bin->ActionDelete->Execute());
  EXPECT_EQ(bin->MainLayer()->RecordCount(), 0);
  const TCounts last{before, 0, 0};
  EXPECT_EQ(Shown(), last);
  EXPECT_TRUE(Dialogs.Texts(TDialogKind::Exception).isEmpty())
      << Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();

  // After a restart the base counts the same, and the page lists what it listed.
  const int listed = (ShowTab(kFlatsUrl), list->RecordCount());
  Restart();
  Window().OpenUrl(kFlatsUrl);
  auto* again = PageOf<TMskHabitEdWithImportFrame>(Window(), kFlatsUrl);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->MainLayer()->RecordCount(), listed);
  EXPECT_EQ(Shown(), last);
}

TEST_F(OwnAdvertsHost, PublishingFromAPageBringsTheUsersBaseForward) {
  Window().OpenUrl(kFlatsUrl);
  auto* flats = PageOf<TMskHabitEdWithImportFrame>(Window(), kFlatsUrl);
  ASSERT_TRUE(flats);
  ASSERT_EQ(Window().CurrentTab()->Page().Url, kFlatsUrl);
  ASSERT_TRUE(flats->ActionFreePublicationPage->Execute());
  EXPECT_EQ(Window().CurrentTab()->Page().Url, kMyBaseUrl);
}

// A memo typed for one of the user's adverts a moment before the host quits is there after a
// restart: the page writes it before its parts go.
TEST_F(OwnAdvertsHost, AMemoTypedJustBeforeTheHostQuitsIsKept) {
  Window().OpenUrl(kFlatsUrl);
  auto* flats = PageOf<TMskHabitEdWithImportFrame>(Window(), kFlatsUrl);
  ASSERT_TRUE(flats && MyBase());
  ShowTab(kFlatsUrl);
  TDataLayerGrid* grid = GridOf(flats);
  ASSERT_TRUE(grid->GetContent() && grid->GetContent()->RecordCount() > 2);
  grid->SetRecordIndex(1);
  QCoreApplication::processEvents();
  const int id = *grid->GetCurRecId();
  auto* memo = flats->findChild<QPlainTextEdit*>(QStringLiteral("mmUserMemo"));
  ASSERT_TRUE(memo && memo->isEnabled());
  memo->setFocus();
  memo->selectAll();
  QTest::keyClick(memo, Qt::Key_Delete);
  const QString text = QStringLiteral("Показ в субботу");
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString(c), {});
  Restart();

  Window().OpenUrl(kFlatsUrl);
  auto* again = PageOf<TMskHabitEdWithImportFrame>(Window(), kFlatsUrl);
  ASSERT_TRUE(again);
  const std::optional<QVariant> kept =
      again->MainLayer()->GetFieldValue(id, QStringLiteral("user_memo"), vkString);
  EXPECT_EQ(kept ? kept->toString() : QString(), text);
  EXPECT_TRUE(Dialogs.Texts(TDialogKind::Exception).isEmpty())
      << Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();
}

}  // namespace
