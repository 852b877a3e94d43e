// The Moscow flat own-adverts page over the shipped definition and a real base: what it lists, its
// commands over many records, the sale state and publication bit, the memo, the marks it keeps for
// the next page of its class, the red rows, the refresh it owes the other pages, and a locked table.
#include "EditDialogDriver.h"
#include "OwnAdvertsFixture.h"
#include "THostComponents.h"

#include "AdvEd/MskHabitEd/UMskHabitEdFrame.h"
#include "AdvEd/MskHabitEd/UMskHabitEditFrame.h"
#include "AdvEd/MyBase/UMyBase.h"
#include "AdvEd/MyBase/UPublicationUtils.h"
#include "AdvEd/common/UAdvEditForm.h"
#include "AdvEd/common/UAdvSetupForm.h"

#include "VymFrameLib/VymMessages.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UMessages.h"
#include "ui/USpeedButton.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelFactory.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// The page with the few protected members a test reads; the class name stays the page's.
class TFlatsPage : public TMskHabitEdWithImportFrame {
 public:
  using TBasePageEdFrame::IsGraySaleMark;
  void SetSaleMarkForTest(int recId, int value) { SetSaleMark(recId, value); }
  using TBasePageFrame::ActionClearAllMarks;
  using TBasePageFrame::ActionMarkAll;
  using TBasePageFrame::ActionSetup;
  using TBasePageFrame::FlushUserMemo;
  using TBasePageFrame::Grid;
  using TBasePageFrame::mmUserMemo;
  using TMskHabitEdWithImportFrame::TMskHabitEdWithImportFrame;
};

class OwnAdvertsPage : public testing::Test {
 protected:
  TFlatsPage* Open(bool restoreMarks = false) {
    Page = F.Open<TFlatsPage>(kFlatsUrl, restoreMarks);
    return Page;
  }
  IDataLayer& Layer() { return *Page->MainLayer()->DataLayer(); }
  int Listed() { return Page->MainLayer()->RecordCount(); }
  void Current(int recId) { Page->Grid->SetCurRecId(recId); }
  void Mark(int recId) {
    Current(recId);
    Page->Grid->ToggleCurrentMark();
  }
  std::int32_t Word(int recId) { return F.Value(recId, QStringLiteral("mark_for_publication")).toInt(); }
  void OnDialog(const std::function<void(TAdvEditForm&)>& answer) { OnEditDialog(Page, answer); }
  std::optional<int> RecordOfHouse(const QString& house) {
    for (int i = 0; i < Listed(); ++i)
      if (const int id = *Layer().RecIdByIdx(i); F.Value(id, QStringLiteral("bldaddr")).toString() == house)
        return id;
    return std::nullopt;
  }

  TOwnAdvertsFixture F;
  TFlatsPage* Page = nullptr;
};

TEST_F(OwnAdvertsPage, ListsLiveAdvertsOnly) {
  const int live = F.Add(F.Flat());
  const int noArchive = F.Add(F.Flat({{QStringLiteral("archive"), QVariant()}}));
  F.Add(F.Flat({{QStringLiteral("archive"), 1}}));
  F.Add(F.Flat({{QStringLiteral("dead"), 1}}));
  Open();
  ASSERT_EQ(Listed(), 2);
  EXPECT_TRUE(Page->MainLayer()->IndexOfRecId(live).has_value());
  EXPECT_TRUE(Page->MainLayer()->IndexOfRecId(noArchive).has_value());
  EXPECT_EQ(Page->ActionAdd->text(), QStringLiteral("Добавить"));
  EXPECT_EQ(Page->ActionDelete->shortcut(), QKeySequence(Qt::Key_Delete));
  EXPECT_EQ(Page->ActionDeleteAllSold->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  // The MAK import is shown on this page; the other is not.
  EXPECT_TRUE(Page->ActionImportMak->isVisible());
  EXPECT_FALSE(Page->ActionImportRealto->isVisible());
  EXPECT_FALSE(Page->ButtonImport->isHidden());
}

TEST_F(OwnAdvertsPage, ArchivesTheMarkedAdvertsElseTheCurrentOneAndClearsOnlyBitZero) {
  std::vector<int> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(F.Add(F.Flat({{QStringLiteral("mark_for_publication"), 8}})));
  Open();
  ASSERT_EQ(Listed(), 5);
  for (int id : {ids[3], ids[0], ids[2]}) Mark(id);
  EXPECT_EQ(Word(ids[3]), 9) << "the grid's mark is bit 0";
  ASSERT_TRUE(Page->ActionDelete->Execute());
  EXPECT_EQ(Listed(), 2);
  for (int id : {ids[0], ids[2], ids[3]}) {
    EXPECT_EQ(F.Value(id, QStringLiteral("archive")).toInt(), 1);
    EXPECT_EQ(Word(id), 8);
    EXPECT_FALSE(Page->MainLayer()->IsMarked(id));
  }
  EXPECT_EQ(F.Value(ids[1], QStringLiteral("archive")).toInt(), 0);

  Current(ids[4]);
  ASSERT_TRUE(Page->ActionDelete->Execute());
  EXPECT_EQ(Listed(), 1);
  EXPECT_EQ(F.Value(ids[4], QStringLiteral("archive")).toInt(), 1);
  EXPECT_EQ(F.Value(ids[1], QStringLiteral("archive")).toInt(), 0);
  EXPECT_EQ(F.Count(QStringLiteral("archive/msk/all")), 4);
}

TEST_F(OwnAdvertsPage, SoldArchiveAndSaleStates) {
  const int sold1 = F.Add(F.Flat({{QStringLiteral("act_id"), 4}}));
  const int selling = F.Add(F.Flat());
  const int sold2 = F.Add(F.Flat({{QStringLiteral("act_id"), 4}}));
  const int none = F.Add(F.Flat({{QStringLiteral("act_id"), QVariant()}}));
  Open();
  ASSERT_TRUE(Page->ActionDeleteAllSold->Execute());
  EXPECT_EQ(Listed(), 2);
  EXPECT_EQ(F.Value(sold1, QStringLiteral("archive")).toInt(), 1);
  EXPECT_EQ(F.Value(sold2, QStringLiteral("archive")).toInt(), 1);

  struct TCase {
    TAction* Action;
    int ActId;
    bool Gray;
  };
  for (const TCase& c : {TCase{Page->ActionAct3, 4, true}, TCase{Page->ActionAct2, 3, true},
                         TCase{Page->ActionAct1, 1, false}}) {
    Current(selling);
    ASSERT_TRUE(c.Action->Execute());
    EXPECT_EQ(F.Value(selling, QStringLiteral("act_id")).toInt(), c.ActId);
    EXPECT_EQ(Page->IsGraySaleMark(*Page->MainLayer()->IndexOfRecId(selling)), c.Gray) << c.ActId;
  }
  EXPECT_FALSE(Page->IsGraySaleMark(*Page->MainLayer()->IndexOfRecId(none)));
  const int advance = F.Add(F.Flat({{QStringLiteral("act_id"), 2}}));
  Layer().Refresh();
  EXPECT_TRUE(Page->IsGraySaleMark(*Page->MainLayer()->IndexOfRecId(advance)));
}

TEST_F(OwnAdvertsPage, TheKindOfTheCurrentAdvert) {
  Open();
  EXPECT_EQ(Page->GetAptp(), TAdvKind::None);
  F.Close();
  const int room = F.Add(F.Flat({{QStringLiteral("aptp_id"), 2}, {QStringLiteral("area_id"), 2}}));
  Open();
  Current(room);
  EXPECT_EQ(Page->GetAptp(), TAdvKind::RegionRoom);
}

TEST_F(OwnAdvertsPage, TheDetailPanelsSaleMarkIsWrittenIntoTheAdvert) {
  F.Add(F.Flat());
  const int id = F.Add(F.Flat({{QStringLiteral("act_id"), 3}}));
  Open();
  Current(id);
  auto* box = Page->findChild<QComboBox*>(QStringLiteral("cbSaleMark"));
  ASSERT_TRUE(box);
  // The panel shows the advert's state once the cursor rests on it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return box->currentText() == QStringLiteral("аванс/задаток"); }));
  box->setCurrentIndex(box->findText(QStringLiteral("продана")));
  QCoreApplication::processEvents();
  EXPECT_EQ(F.Value(id, QStringLiteral("act_id")).toInt(), 4);
}

TEST_F(OwnAdvertsPage, TheGridMarkIsBitZeroOfThePublicationWord) {
  const int a = F.Add(F.Flat({{QStringLiteral("mark_for_publication"), 2 + 16}}));
  const int b = F.Add(F.Flat());
  Open();
  Mark(a);
  EXPECT_EQ(Word(a), 19);
  Mark(a);
  EXPECT_EQ(Word(a), 18);
  // Marking all and clearing all move every bit with them.
  ASSERT_TRUE(Page->ActionMarkAll->Execute());
  EXPECT_TRUE(TestPublicationMark(Word(a)));
  EXPECT_TRUE(TestPublicationMark(Word(b)));
  EXPECT_EQ(F.Count(QStringLiteral("sale/msk/flats"), true), 2);
  ASSERT_TRUE(Page->ActionClearAllMarks->Execute());
  EXPECT_EQ(Word(a), 18);
  EXPECT_EQ(Word(b), 0);
}

TEST_F(OwnAdvertsPage, TheMemoIsWrittenOnlyWhenItReallyChanged) {
  struct TCase {
    const char* Stored;
    const char* Typed;
    bool Written;
  };
  const TCase cases[] = {
      {"Ключи у соседки", "  Ключи у соседки  ", false},  // blanks around
      {"Call Anna", "CALL ANNA", false},                  // Latin letters in another case
      {"Звонить Анне", "звонить анне", true},             // Cyrillic case counts
      {"Звонить Анне", "Звонить Ольге", true},
      {"", "Новая заметка", true},
  };
  std::vector<int> ids;
  for (const TCase& c : cases)
    ids.push_back(F.Add(F.Flat({{QStringLiteral("user_memo"), QString::fromUtf8(c.Stored)}})));
  Open();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Current(ids[i]);
    QCoreApplication::processEvents();
    const std::uint64_t before = F.Table.As<IDataLayerInside>()->Table()->Generation();
    Page->mmUserMemo->setPlainText(QString::fromUtf8(cases[i].Typed));
    Page->FlushUserMemo();
    const bool written = F.Table.As<IDataLayerInside>()->Table()->Generation() != before;
    EXPECT_EQ(written, cases[i].Written) << cases[i].Typed;
    EXPECT_EQ(F.Value(ids[i], QStringLiteral("user_memo")).toString(),
              QString::fromUtf8(cases[i].Written ? cases[i].Typed : cases[i].Stored));
  }
  // The memo keeps at most 250 characters.
  Current(ids[0]);
  Page->mmUserMemo->setPlainText(QString(300, u'я'));
  Page->FlushUserMemo();
  EXPECT_EQ(F.Value(ids[0], QStringLiteral("user_memo")).toString().size(), 250);
}

TEST_F(OwnAdvertsPage, MarksReachTheNextPageOfTheClassUpToAThousand) {
  for (const int count : {1000, 1001}) {
    SCOPED_TRACE(count);
    // A fresh set each round: the kept marks of the earlier round are replaced or dropped.
    F.Table->DisableControls();
    for (int i = 0; i < count; ++i) F.Add(F.Flat());
    F.Table->EnableControls();
    Open(true);
    ASSERT_TRUE(Page->ActionClearAllMarks->Execute());
    Layer().DisableControls();
    int marked = 0;
    for (int i = 0; i < Listed() && marked < count; ++i, ++marked)
      Layer().SetMarked(*Layer().RecIdByIdx(i), true);
    Layer().EnableControls();
    ASSERT_EQ(Page->MainLayer()->MarkedCount(), count);
    F.Close();
    Open(true);
    EXPECT_EQ(Page->MainLayer()->MarkedCount(), count == 1000 ? 1000 : 0);
    F.Close();
  }
  // Without RestoreMarks nothing is taken over.
  Open(false);
  EXPECT_EQ(Page->MainLayer()->MarkedCount(), 0);
}

TEST_F(OwnAdvertsPage, IncompleteAdvertsAreRed) {
  struct TCase {
    const char* What;
    QVariantMap Changes;
    bool Red;
  };
  const QVariant none;
  const std::vector<TCase> cases = {
      {"complete flat", {}, false},
      {"floor above the house", {{"bldflr", 9}, {"bldht", 5}}, true},
      {"top floor", {{"bldflr", 5}, {"bldht", 5}}, false},
      {"no floors", {{"bldht", none}}, true},
      {"no aptp_id", {{"aptp_id", none}, {"bldht", none}}, false},
      {"no area_id", {{"area_id", none}, {"phones", none}}, false},
      {"no metro, and no geo place in this table", {{"rgn_id", none}}, true},
      {"no price", {{"prc", 0.0}}, true},
      {"empty phones", {{"phones", QString()}}, true},
      {"flat without rooms", {{"tlrmqt", none}}, true},
      {"flat without total area", {{"sqtl", 0}}, true},
      {"room without living area", {{"aptp_id", 2}, {"slrmqt", 1}, {"sqlf", none}}, true},
      {"complete room", {{"aptp_id", 2}, {"slrmqt", 1}}, false},
      {"other kind", {{"aptp_id", 3}, {"tlrmqt", none}}, false},
  };
  std::vector<int> ids;
  for (const TCase& c : cases) ids.push_back(F.Add(F.Flat(c.Changes)));
  Open();
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(Page->CheckFieldsValues(ids[i]), cases[i].Red) << cases[i].What;

  // Painting: the dark red of a selected row, the pink of the others.
  Current(ids[1]);
  TCellPaint paint;
  paint.Selected = true;
  Page->Grid->OnDrawCellText(1, *Page->MainLayer()->IndexOfRecId(ids[1]) + 1, paint);
  EXPECT_EQ(paint.Background.rgb() & 0xFFFFFF, TBasePageEdFrame::kIncompleteSelected);
  TCellPaint other;
  Page->Grid->OnDrawCellText(1, *Page->MainLayer()->IndexOfRecId(ids[1]) + 1, other);
  EXPECT_EQ(other.Background.rgb() & 0xFFFFFF, TBasePageEdFrame::kIncomplete);
  TCellPaint complete;
  Page->Grid->OnDrawCellText(1, *Page->MainLayer()->IndexOfRecId(ids[0]) + 1, complete);
  EXPECT_FALSE(complete.Background.isValid());
}

TEST_F(OwnAdvertsPage, AnotherPagesChangeRefreshesOnceAtTheNextActivation) {
  F.Add(F.Flat());
  Open();
  ASSERT_EQ(Listed(), 1);
  QMenuBar menu;  // the host's menu, into which the page merges its own
  for (const char* item : {"Файл", "Правка", "Вид", "Сервис", "Справка"})
    menu.addMenu(QString::fromUtf8(item));
  Page->UpdateMenu(&menu, true);
  // The page's own news does not come back to it.
  Page->NotifyBaseChanged();
  EXPECT_FALSE(Page->IsRefreshPending());
  Page->UpdateMenu(&menu, false);
  F.Add(F.Flat());
  SendMessage(Page, WM_BASECHANGED);
  SendMessage(Page, WM_BASECHANGED);
  EXPECT_TRUE(Page->IsRefreshPending());
  EXPECT_EQ(Listed(), 1);
  Page->UpdateMenu(&menu, true);
  EXPECT_EQ(Listed(), 2);
  EXPECT_FALSE(Page->IsRefreshPending());
  // Without news the next activation reads nothing again.
  Page->UpdateMenu(&menu, false);
  F.Add(F.Flat());
  Page->UpdateMenu(&menu, true);
  EXPECT_EQ(Listed(), 2);
}

TEST_F(OwnAdvertsPage, ALockedTableGivesTheErrorAndWritesNothing) {
  const int id = F.Add(F.Flat());
  Open();
  Current(id);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(F.Home.File(QStringLiteral("data/my_msk_habit.zeb")).toUtf8().constData(), &other),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  try {
    Page->SetAct(4);
    ADD_FAILURE() << "the write went through a locked table";
  } catch (const EVymError& e) {
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("TMskHabitEdWithImportFrame.SetAct: ")))
        << e.text().toStdString();
  }
  EXPECT_THROW(Page->DeleteRecToArchive(id), EVymError);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_FALSE(Layer().Editing());
  EXPECT_EQ(F.Value(id, QStringLiteral("act_id")).toInt(), 1);
  EXPECT_EQ(F.Value(id, QStringLiteral("archive")).toInt(), 0);
  // The lock gone, the same command works.
  Page->SetAct(4);
  EXPECT_EQ(F.Value(id, QStringLiteral("act_id")).toInt(), 4);
}

TEST_F(OwnAdvertsPage, AnExistingAdvertOpensAsItsOwnKindAndTheNextNewOneStartsFromIt) {
  const int room = F.Add(F.Flat({{QStringLiteral("aptp_id"), 2}, {QStringLiteral("slrmqt"), 1}}));
  const int odd = F.Add(F.Flat({{QStringLiteral("aptp_id"), 3}}));
  Open();
  ASSERT_EQ(F.Desc.Kind & 0xFF, 0);
  std::vector<TAdvKind> seen;
  const auto look = [&](TAdvEditForm& form) { seen.push_back(EditKindOf(form)); };
  OnDialog(look);
  EXPECT_FALSE(Page->EditRec(room, false));
  EXPECT_EQ(F.Desc.Kind & 0xFF, 1);
  OnDialog(look);
  ASSERT_TRUE(Page->ActionAdd->Execute());
  // A record of no known kind opens as the page's kind instead of failing.
  OnDialog(look);
  EXPECT_FALSE(Page->EditRec(odd, false));
  EXPECT_EQ(seen, (std::vector<TAdvKind>{TAdvKind::CityRoom, TAdvKind::CityRoom, TAdvKind::CityRoom}));
  EXPECT_EQ(F.Value(odd, QStringLiteral("aptp_id")).toInt(), 3) << "cancelled: nothing written";
  EXPECT_TRUE(F.Dialogs.Texts(TDialogKind::Exception).isEmpty());
}

TEST_F(OwnAdvertsPage, AnAdvertAddedThroughTheDialogIsTheCurrentOneAndCounts) {
  F.Add(F.Flat());
  Open();
  const int before = F.Count(QStringLiteral("sale/msk/flats"));
  OnDialog([](TAdvEditForm& form) {
    FillCityFlat(form, QStringLiteral("15"));
    form.OKButtonClick();
  });
  ASSERT_TRUE(Page->EditRec(-2, false)) << F.Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
  const std::optional<int> added = RecordOfHouse(QStringLiteral("15"));
  ASSERT_TRUE(added);
  EXPECT_EQ(Page->Grid->GetCurRecId(), added);
  EXPECT_EQ(F.Count(QStringLiteral("sale/msk/flats")), before + 1);
  EXPECT_FALSE(MyBaseGetSynchronized());
}

TEST_F(OwnAdvertsPage, WhatTheDialogSavedIsListedEvenWhenItEndsWithCancel) {
  Open();
  MyBaseApplyUploadedAll();
  OnDialog([](TAdvEditForm& form) {
    FillCityFlat(form, QStringLiteral("21"));
    form.AddActionExecute();  // saved, and a new one started
  });
  EXPECT_FALSE(Page->EditRec(-2, false));
  EXPECT_TRUE(RecordOfHouse(QStringLiteral("21")).has_value());
  EXPECT_EQ(Listed(), 1);
  EXPECT_FALSE(MyBaseGetSynchronized());
}

TEST_F(OwnAdvertsPage, APhotoForAnAdvertOpensItsEditorAndAnUnknownOneSaysWhich) {
  const int id = F.Add(F.Flat());
  Open();
  // No advert named: the list is shown and nothing else happens.
  SendMessage(Page, WM_OPENRECORD);
  EXPECT_TRUE(Page->Grid->GetContent());

  const QStringList ruid = F.Value(id, QStringLiteral("ruid")).toString().split(u'-');
  ASSERT_EQ(ruid.size(), 2);
  const TChainId chain{ruid[0].toUInt(nullptr, 16), ruid[1].toInt()};
  F.Desc.AddPhotoRecordId = PackChainId(chain);
  std::optional<int> edited;
  OnDialog([&](TAdvEditForm& form) { edited = form.EditFrame()->RecId; });
  SendMessage(Page, WM_OPENRECORD);
  EXPECT_EQ(edited, id);

  F.Desc.AddPhotoRecordId = PackChainId({chain.FileId, chain.RecId + 100});
  SendMessage(Page, WM_OPENRECORD);
  EXPECT_EQ(
      F.Dialogs.Texts(TDialogKind::Exception),
      QStringList{
          QStringLiteral("Невозможно добавить фото, ошибка: Мои квартиры: запись с ruid = \"%1\" не найдена")
              .arg(ChainIdAsString({chain.FileId, chain.RecId + 100}))});
}

TEST_F(OwnAdvertsPage, TheDevelopersTestRecordIsACompleteAdvert) {
  Open();
  TActionList::UpdateAll();
  EXPECT_FALSE(Page->DevActionAddTestRecord->isVisible());
  VantrelFactory()->SetDeveloperMode(true);
  TActionList::UpdateAll();
  EXPECT_TRUE(Page->DevActionAddTestRecord->isVisible());
  ASSERT_TRUE(Page->DevActionAddTestRecord->Execute());
  VantrelFactory()->SetDeveloperMode(false);
  ASSERT_EQ(Listed(), 1);
  const int id = *Page->Grid->GetCurRecId();
  EXPECT_FALSE(Page->CheckFieldsValues(id));
  EXPECT_FALSE(MyBaseGetSynchronized());
}

TEST_F(OwnAdvertsPage, TheImportFolderIsRememberedOnlyWhenItChanges) {
  Open();
  EXPECT_EQ(Page->GetImportLastPath(), ExePath());
  const QString folder = F.Home.File(QStringLiteral("import/"));
  QDir().mkpath(folder);
  Page->SetImportLastPath(folder + QStringLiteral("adverts.mak"));
  EXPECT_EQ(Page->GetImportLastPath(), folder);
  // A folder that is gone gives the program folder again.
  QDir(folder).removeRecursively();
  EXPECT_EQ(Page->GetImportLastPath(), ExePath());
}

TEST_F(OwnAdvertsPage, TheSettingsHaveTheAgentsTab) {
  static const bool registered = (RegisterHostComponents(), true);  // the host's shortcuts frame
  (void)registered;
  Open();
  bool seen = false;
  auto* timer = new QTimer(Page);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [&seen, timer] {
    auto* form = qobject_cast<TAdvSetupForm*>(QApplication::activeModalWidget());
    if (!form) return;
    timer->stop();
    seen = form->PageControl->tabText(form->PageControl->count() - 1) == QStringLiteral("Реклама") &&
           form->BrokersFrame && form->GroupBoxBrokers->title() == QStringLiteral("Агенты &и телефоны ");
    form->reject();
  });
  timer->start();
  ASSERT_TRUE(Page->ActionSetup->Execute());
  EXPECT_TRUE(seen) << F.Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();
}

// The same page over an online layer: failing commands show the error panel instead of raising.
class TOnlineFlatsPage : public TFlatsPage {
 public:
  using TBasePageFrame::ButtonReplyAction;
  using TBasePageFrame::ErrorActionLabel;
  using TBasePageFrame::PanelErrorAction;
  using TFlatsPage::TFlatsPage;

 protected:
  bool IsOnlineDataLayer() override { return true; }
};

TEST_F(OwnAdvertsPage, OnAnOnlineLayerAFailedCommandShowsItsCodeAndOnlyTheCommandsOfferARetry) {
  const int id = F.Add(F.Flat());
  auto* page = F.Open<TOnlineFlatsPage>(kFlatsUrl);
  Page = page;
  Current(id);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(F.Home.File(QStringLiteral("data/my_msk_habit.zeb")).toUtf8().constData(), &other),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_TRUE(page->ActionDelete->Execute());
  EXPECT_FALSE(page->PanelErrorAction->isHidden());
  EXPECT_EQ(page->ErrorActionLabel->text(), QStringLiteral("Ошибка с кодом 5"));
  EXPECT_FALSE(page->ButtonReplyAction->isHidden());
  page->PanelErrorAction->hide();
  // A sale mark from the detail panel is no command to repeat.
  page->SetSaleMarkForTest(id, 4);
  EXPECT_FALSE(page->PanelErrorAction->isHidden());
  EXPECT_TRUE(page->ButtonReplyAction->isHidden());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(F.Value(id, QStringLiteral("archive")).toInt(), 0);
  EXPECT_EQ(F.Value(id, QStringLiteral("act_id")).toInt(), 1);
  EXPECT_TRUE(F.Dialogs.Texts(TDialogKind::Exception).isEmpty());
}

}  // namespace
