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

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>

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

// A record as the table file holds it, read with a connection of its own: every column by name.
std::map<std::string, std::string> StoredRow(const QString& file, const QString& ruid) {
  std::map<std::string, std::string> row;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return row;
  }
  sqlite3_stmt* st = nullptr;
  const QByteArray key = ruid.toUtf8();
  if (sqlite3_prepare_v2(db, "SELECT * FROM records WHERE ruid = ?", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW)
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        row[sqlite3_column_name(st, c)] = text ? text : "<null>";
      }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return row;
}

// The columns in which two rows differ.
std::vector<std::string> Differing(const std::map<std::string, std::string>& a,
                                   const std::map<std::string, std::string>& b) {
  std::vector<std::string> names;
  for (const auto& [name, value] : a)
    if (!b.count(name) || b.at(name) != value) names.push_back(name);
  return names;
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

  // Each test has the generated adverts alone: the next one starts from its own file.
  void TearDown() override {
    Forget();
    QFile::remove(TableFile());
  }

  // The host goes and comes again: nothing of the base is kept in the process.
  void Restart() {
    const QString counts = MyBase()->CountsFileName();
    Forget();
    QFile::remove(counts);
  }
  void Forget() {
    MainWindow.reset();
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

  // The flats page from the tree, its list open.
  TMskHabitEdWithImportFrame* Flats() {
    Window().OpenUrl(kFlatsUrl);
    auto* flats = PageOf<TMskHabitEdWithImportFrame>(Window(), kFlatsUrl);
    if (flats) ShowTab(kFlatsUrl);
    return flats;
  }
  static int IntField(TDataLayerWrap* list, int recId, const char* field) {
    return list->GetFieldValue(recId, QString::fromLatin1(field), vkInteger).value_or(0).toInt();
  }
  static QString Ruid(TDataLayerWrap* list, int recId) {
    return list->GetFieldValue(recId, QStringLiteral("ruid")).value_or(QVariant()).toString();
  }
  static QString TableFile() { return ExePath() + QStringLiteral("data/my_msk_habit.zeb"); }
  // F4 in the list opens the editor on its current advert; the window must be the active one.
  // OnShown runs once the editor shows.
  void PressF4(TBasePageFrame* page, const std::function<void()>& onShown) {
    Window().activateWindow();
    (void)QTest::qWaitForWindowActive(&Window());
    QTimer::singleShot(0, page, onShown);
    QTest::keyClick(GridOf(page), Qt::Key_F4);
  }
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

// The main window behind the edit dialog takes no click and no key: neither its grid, nor its
// tabs, nor Delete, which would archive an advert while the dialog holds one.
TEST_F(OwnAdvertsHost, BehindTheEditDialogTheMainWindowTakesNoClickAndNoDelete) {
  TMskHabitEdWithImportFrame* flats = Flats();
  ASSERT_TRUE(flats);
  ASSERT_TRUE(MyBase());
  ShowTab(kFlatsUrl);
  TDataLayerWrap* list = flats->MainLayer();
  ASSERT_GT(list->RecordCount(), 3);
  TDataLayerGrid* grid = GridOf(flats);
  const int held = *list->RecIdByIdx(0), other = *list->RecIdByIdx(2);
  const int count = list->RecordCount();
  const int tab = Window().Tabs()->currentIndex();
  grid->SetCurRecId(held);
  bool ran = false;
  // Found as a window of its class: whether the platform counts it modal is what is tested.
  PressF4(flats, [&] {
    TAdvEditForm* shown = nullptr;
    (void)QTest::qWaitFor([&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TAdvEditForm*>(w); f && f->isVisible()) shown = f;
      return shown != nullptr;
    });
    ASSERT_TRUE(shown);
    TAdvEditForm& form = *shown;
    ran = true;
    (void)QTest::qWaitForWindowExposed(&form);
    QWindow* main = Window().windowHandle();
    const QRect row = grid->visualRect(grid->model()->index(2, 1));
    QTest::mouseClick(main, Qt::LeftButton, {}, grid->viewport()->mapTo(&Window(), row.center()));
    QTest::keyClick(main, Qt::Key_Delete);
    QTabBar* tabs = Window().Tabs()->tabBar();
    const int another = tab == 0 ? 1 : 0;
    QTest::mouseClick(main, Qt::LeftButton, {}, tabs->mapTo(&Window(), tabs->tabRect(another).center()));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->GetCurRecId(), held);
    EXPECT_EQ(Window().Tabs()->currentIndex(), tab);
    EXPECT_TRUE(form.isVisible());
    // A command that reaches the page all the same leaves the record to the dialog.
    EXPECT_FALSE(flats->ActionDelete->Execute());
    EXPECT_EQ(IntField(list, held, "archive"), 0);
    form.reject();
  });
  EXPECT_TRUE(ran);
  list->Refresh();
  EXPECT_EQ(list->RecordCount(), count);
  EXPECT_TRUE(list->IndexOfRecId(held).has_value());
  EXPECT_TRUE(list->IndexOfRecId(other).has_value());
  EXPECT_TRUE(Dialogs.Texts(TDialogKind::Exception).isEmpty())
      << Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();
}

// From a room onto a flat: the flat is shown in the flat editor and gets only the changed price;
// the room, which nobody touched, is not written.
TEST_F(OwnAdvertsHost, NextFromARoomShowsTheFlatAsAFlatAndWritesOnlyWhatWasChanged) {
  TMskHabitEdWithImportFrame* flats = Flats();
  ASSERT_TRUE(flats);
  TDataLayerWrap* list = flats->MainLayer();
  const auto kindAt = [&](int index) {
    const int id = *list->RecIdByIdx(index);
    return std::pair(IntField(list, id, "aptp_id"), IntField(list, id, "area_id"));
  };
  int at = -1;
  for (int i = 0; i + 1 < list->RecordCount() && at < 0; ++i)
    if (kindAt(i) == std::pair(2, 1) && kindAt(i + 1) == std::pair(1, 1)) at = i;
  ASSERT_GE(at, 0) << "a city room followed by a city flat";
  const int room = *list->RecIdByIdx(at), flat = *list->RecIdByIdx(at + 1);
  const auto roomBefore = StoredRow(TableFile(), Ruid(list, room));
  const auto flatBefore = StoredRow(TableFile(), Ruid(list, flat));
  ASSERT_FALSE(roomBefore.empty());
  ASSERT_FALSE(flatBefore.empty());
  GridOf(flats)->SetCurRecId(room);
  QStringList classes;
  OnEditDialog(flats, [&](TAdvEditForm& form) {
    classes << QString::fromLatin1(form.EditFrame()->metaObject()->className());
    QTest::mouseClick(form.nextButton, Qt::LeftButton);
    classes << QString::fromLatin1(form.EditFrame()->metaObject()->className());
    auto* price = form.EditFrame()->findChild<QLineEdit*>(QStringLiteral("prcEdit"));
    ASSERT_TRUE(price);
    EXPECT_TRUE(price->isVisible());
    price->setFocus();
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("23456"));
    QTest::mouseClick(form.OKButton, Qt::LeftButton);
  });
  PressF4(flats, [] {});
  EXPECT_EQ(classes,
            (QStringList{QStringLiteral("TMskHabitEditRoomFrame"), QStringLiteral("TMskHabitEditFrame")}));
  EXPECT_TRUE(Dialogs.Texts(TDialogKind::Warning).isEmpty())
      << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
  const auto roomAfter = StoredRow(TableFile(), Ruid(list, room));
  const auto flatAfter = StoredRow(TableFile(), Ruid(list, flat));
  EXPECT_EQ(roomAfter, roomBefore);
  // Only the price, and the post time when the clock moved on.
  std::vector<std::string> changed = Differing(flatBefore, flatAfter);
  std::erase(changed, "post_time");
  EXPECT_EQ(changed, std::vector<std::string>{"prc"});
  EXPECT_EQ(std::stod(flatAfter.at("prc")), 23456);
  EXPECT_EQ(flatAfter.at("aptp_id"), "1");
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
