// The recycle bin over the shipped definition: restoring and deleting the marked adverts or the
// current one, one question for a deletion, the keys, an empty bin, a locked table, and the counts
// of the base.
#include "OwnAdvertsFixture.h"

#include "AdvEd/MyBase/UMyBaseRecycleFrame.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// Drives the recycle bin page through its actions, handlers, keys and retry button, and checks the
// result in the table itself, in the bin's row count and in the dialogs that F recorded. Each test
// adds its adverts first and then calls OpenBin, which sets the Bin pointer the other helpers use.
// Two kinds of id are in play: F.Add and State work with ids of the table, while the grid and the
// marks take ids of the bin, and BinId translates the first into the second.
class TBinPage : public TMyBaseRecycleFrame {
 public:
  using TBasePageFrame::ButtonReplyAction;
  using TBasePageFrame::ErrorActionLabel;
  using TBasePageFrame::Grid;
  using TBasePageFrame::PanelErrorAction;
  using TMyBaseRecycleFrame::TMyBaseRecycleFrame;
};

class Recycle : public testing::Test {
 protected:
  void OpenBin() { Bin = F.Open<TBinPage>(kRecycleUrl); }
  int Listed() { return Bin->MainLayer()->RecordCount(); }
  // Takes the table's id, so the advert must be in the bin at that moment.
  void Mark(int recId) { Bin->MainLayer()->SetMarked(BinId(recId), true); }
  // The bin's id of a record of the table (the bin's ids carry their part).
  int BinId(int tableId) {
    for (int i = 0; i < Listed(); ++i) {
      const int id = *Bin->MainLayer()->RecIdByIdx(i);
      // A row without a readable id counts as -1 and so matches no stored advert.
      if (Bin->MainLayer()->GetFieldValue(id, QStringLiteral("id"), vkInteger).value_or(-1).toInt() ==
          tableId)
        return id;
    }
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with -1.
    ADD_FAILURE() << "not in the bin: " << tableId;
    return -1;
  }
  // Archive and dead as one text, read from the table: "0/0" is a live advert, "1/0" one in the
  // bin, "1/1" one deleted from it.
  QString State(int recId) {
    return F.Value(recId, QStringLiteral("archive")).toString() + u'/' +
           F.Value(recId, QStringLiteral("dead")).toString();
  }

  TOwnAdvertsFixture F;
  // Null until OpenBin; Listed, Mark and BinId dereference it without a check.
  TBinPage* Bin = nullptr;
};

TEST_F(Recycle, RestoresAndDeletesTheMarkedAdvertsElseTheCurrentOne) {
  std::vector<int> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(F.Add(F.Flat({{QStringLiteral("archive"), 1}})));
  F.Add(F.Flat());
  // Seven adverts are stored, but neither the live one nor this dead one may be listed, which
  // leaves five.
  F.Add(F.Flat({{QStringLiteral("archive"), 1}, {QStringLiteral("dead"), 1}}));
  OpenBin();
  ASSERT_EQ(Listed(), 5);
  EXPECT_EQ(F.Count(QStringLiteral("archive/msk/all")), 5);

  // Marked records only, whatever the current one; their marks go with them. Restoring asks nothing.
  Bin->Grid->SetCurRecId(BinId(ids[4]));
  Mark(ids[1]);
  Mark(ids[3]);
  ASSERT_TRUE(Bin->ActionRestoreFromRecycle->Execute());
  EXPECT_EQ(State(ids[1]), QStringLiteral("0/0"));
  EXPECT_EQ(State(ids[3]), QStringLiteral("0/0"));
  EXPECT_EQ(State(ids[4]), QStringLiteral("1/0"));
  EXPECT_EQ(Listed(), 3);
  EXPECT_EQ(Bin->MainLayer()->MarkedCount(), 0);
  // The live flat added at the start plus the two restored ones.
  EXPECT_EQ(F.Count(QStringLiteral("sale/msk/flats")), 3);

  // Deleting the current one asks once, with the text for one record.
  Bin->Grid->SetCurRecId(BinId(ids[0]));
  // The answer is queued before the command, because the question comes up inside Execute.
  F.Dialogs.Answer(TDialogAnswer::Yes);
  ASSERT_TRUE(Bin->ActionDelete->Execute());
  ASSERT_EQ(F.Dialogs.Texts(TDialogKind::Question).size(), 1);
  EXPECT_EQ(F.Dialogs.Texts(TDialogKind::Question).front(),
            QStringLiteral("Удалить запись? Удаленную запись будет невозможно восстановить."));
  // Deletion sets dead and keeps the record, so its state can still be read. Only ids[2] and
  // ids[4] remain in the bin.
  EXPECT_EQ(State(ids[0]), QStringLiteral("1/1"));
  EXPECT_EQ(Listed(), 2);

  // "No" changes nothing; the marked ones get the other text.
  F.Dialogs.ClearRecords();
  Mark(ids[2]);
  F.Dialogs.Answer(TDialogAnswer::No);
  // Execute returns true after "No" as well, so only the state and the count show that nothing was
  // deleted.
  ASSERT_TRUE(Bin->ActionDelete->Execute());
  EXPECT_EQ(F.Dialogs.Texts(TDialogKind::Question).front(),
            QStringLiteral("Удалить отмеченные записи? Удаленные записи будет невозможно восстановить."));
  EXPECT_EQ(State(ids[2]), QStringLiteral("1/0"));
  EXPECT_EQ(F.Count(QStringLiteral("archive/msk/all")), 2);
}

TEST_F(Recycle, PlainDelAsksOnceAndCtrlDelRestores) {
  const int a = F.Add(F.Flat({{QStringLiteral("archive"), 1}}));
  const int b = F.Add(F.Flat({{QStringLiteral("archive"), 1}}));
  OpenBin();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Owner.get()));
  F.Owner->activateWindow();
  // The window is exposed and active and the grid has the focus before any key is sent, as it
  // would be for a person typing.
  Bin->Grid->setFocus();
  Bin->Grid->SetCurRecId(BinId(a));
  F.Dialogs.Answer(TDialogAnswer::Yes);
  QTest::keyClick(Bin->Grid, Qt::Key_Delete);
  EXPECT_EQ(F.Dialogs.Texts(TDialogKind::Question).size(), 1);
  EXPECT_EQ(State(a), QStringLiteral("1/1"));

  Bin->Grid->SetCurRecId(BinId(b));
  QTest::keyClick(Bin->Grid, Qt::Key_Delete, Qt::ControlModifier);
  // The records were not cleared, so the 1 is still the question of the plain Del.
  EXPECT_EQ(F.Dialogs.Texts(TDialogKind::Question).size(), 1) << "restoring asks nothing";
  EXPECT_EQ(State(b), QStringLiteral("0/0"));
}

TEST_F(Recycle, AnEmptyBinSaysSoAndChangesNothing) {
  const int live = F.Add(F.Flat());
  OpenBin();
  ASSERT_EQ(Listed(), 0);
  // The handlers are called directly, since both actions are disabled on an empty bin, as checked
  // below. Each call gives one warning, hence two.
  Bin->ActionRestoreFromRecycleExecute();
  Bin->ActionDeleteExecute();
  const QStringList said = F.Dialogs.Texts(TDialogKind::Warning);
  ASSERT_EQ(said.size(), 2);
  EXPECT_EQ(said[0], QStringLiteral("Нет данных"));
  // Brings the enabled state of the actions up to date before it is read.
  TActionList::UpdateAll();
  EXPECT_FALSE(Bin->ActionDelete->isEnabled());
  EXPECT_FALSE(Bin->ActionRestoreFromRecycle->isEnabled());
  EXPECT_EQ(State(live), QStringLiteral("0/0"));
}

TEST_F(Recycle, TheAdvertColumnFillsTheGrid) {
  F.Add(F.Flat({{QStringLiteral("archive"), 1}}));
  OpenBin();
  F.Owner->resize(900, 600);
  // Lets the event loop run, so that the resize reaches the grid before its widths are read.
  QTest::qWait(50);
  const auto& columns = Bin->Grid->Columns();
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0].Caption, QStringLiteral("Раздел"));
  EXPECT_EQ(columns[0].Width, 100);
  // The second column takes what is left: with a viewport of 880 and a view column 0 of 20 it
  // would be 740 wide.
  EXPECT_EQ(columns[1].Width, Bin->Grid->viewport()->width() - Bin->Grid->columnWidth(0) - 120);
  EXPECT_EQ(Bin->Grid->model()->data(Bin->Grid->model()->index(0, 1)).toString(), QStringLiteral("Квартиры"));
}

TEST_F(Recycle, ALockedTableShowsTheErrorAndItsButtonRestoresOnceFree) {
  const int id = F.Add(F.Flat({{QStringLiteral("archive"), 1}}));
  OpenBin();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(F.Home.File(QStringLiteral("data/my_msk_habit.zeb")).toUtf8().constData(), &other),
            SQLITE_OK);
  // BEGIN EXCLUSIVE takes the lock at once, so the page's write meets SQLITE_BUSY, which is the
  // code 5 expected below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_TRUE(Bin->ActionRestoreFromRecycle->Execute());
  // The lock is released before the checks, which read the same table, and before the retry, which
  // has to succeed.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_FALSE(Bin->PanelErrorAction->isHidden());
  EXPECT_EQ(Bin->ErrorActionLabel->text(), QStringLiteral("Ошибка с кодом 5"));  // the table is busy
  EXPECT_FALSE(Bin->ButtonReplyAction->isHidden());
  // The refused restore left the advert archived and still listed.
  EXPECT_EQ(State(id), QStringLiteral("1/0"));
  EXPECT_EQ(Listed(), 1);
  // "Повторить запрос" runs the same command again, once.
  Bin->ButtonReplyAction->click();
  EXPECT_EQ(State(id), QStringLiteral("0/0"));
  EXPECT_EQ(Listed(), 0);
}

}  // namespace
