// Two sample hosts on one program folder: this process is host A, and host B is this binary run
// again on the same folder, which opens the same own-adverts page and saves an advert through its
// edit dialog. Whatever A writes afterwards rests on what A read: it never overwrites B's save unseen.
#include "EditDialogDriver.h"
#include "HostTestSupport.h"
#include "TestDialogs.h"
#include "TestSupport.h"
#include "UploadDriver.h"

#include "UGeoSample.h"
#include "USampleData.h"
#include "USampleOwnAdverts.h"

#include "AdvEd/MskHabitEd/UMskHabitEdFrame.h"
#include "AdvEd/MyBase/UMyBaseFrame.h"
#include "AdvEd/Photo/UPhotoSelectionFrame.h"
#include "common/photo/UPhotoUtils.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UGuard.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

const QString kFlatsUrl = QStringLiteral("tolvar://vym5/iwant/msk/habit-ed/");

struct TPageAccess : TBasePageFrame {
  using TBasePageFrame::FlushUserMemo;
  using TBasePageFrame::mmUserMemo;
};
QPlainTextEdit* MemoOf(TBasePageFrame* page) {
  return page->*(&TPageAccess::mmUserMemo);
}

// What the table file holds, read as another program reads it.
QString Stored(int recId, const char* field) {
  sqlite3* db = nullptr;
  const QByteArray file = (ExePath() + QStringLiteral("data/my_msk_habit.zeb")).toUtf8();
  QString value;
  if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("SELECT \"") + field + "\" FROM records WHERE id = ?";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_int(st, 1, recId);
      if (sqlite3_step(st) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
      sqlite3_finalize(st);
    }
  }
  sqlite3_close(db);
  return value;
}

// A picture file of its own look.
QString PictureFile(const QString& folder, const QString& name, Qt::GlobalColor color) {
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  BytesToFile(bytes, folder + name);
  return folder + name;
}

QByteArray Md5(const QString& file) {
  return QCryptographicHash::hash(FileToBytes(file), QCryptographicHash::Md5).toHex();
}

// The photo chosen in the edit dialog's "Фото" tab goes through the upload dialog into Slot.
int UploadInDialog(TAdvEditForm& form, TTestDialogs& dialogs, const QString& picture, int slot) {
  auto* photos = form.EditFrame()->PhotoSelectionFrame;
  dialogs.AnswerFile(picture);
  TUploadDriver driver(true);
  photos->AddPhoto(slot);
  EXPECT_EQ(driver.Step, 2) << driver.ErrorAfterSend.toStdString();
  return photos->SlotId(slot);
}

// The edit dialog's line edit of that name.
QLineEdit* EditOf(TAdvEditForm& form, const char* name) {
  return form.EditFrame()->findChild<QLineEdit*>(QString::fromLatin1(name));
}

class TwoHosts : public THostTest {
 protected:
  void SetUp() override {
    StartHost();
    const QString data = ExePath() + QStringLiteral("data/");
    if (!SampleGeographyPresent(data)) WriteSampleGeography(data);
    EnsureSampleDictionaries(data);
    if (!QFileInfo::exists(data + QStringLiteral("my_msk_habit.zeb")))
      GenerateOwnAdverts(data + QStringLiteral("my_msk_habit.zeb"), 12, 7);
    Window().OpenUrl(kFlatsUrl);
    Page = PageOf<TMskHabitEdWithImportFrame>(Window(), kFlatsUrl);
    ASSERT_TRUE(Page);
    ASSERT_TRUE(Page->MainLayer()->GetActive());
    // The host opened the my-base page behind it; its script answers once the page has loaded.
    auto* base = PageOf<TMyBaseFrame>(Window(), QStringLiteral("tolvar://vym5/my-base/"));
    ASSERT_TRUE(base);
    ASSERT_TRUE(WaitFor([&] { return base->Browser()->ReadyState() == rsComplete; }));
    // A has listed the adverts: what it shows of them is what it read now.
    Advert = *Page->MainLayer()->RecIdByIdx(0);
    GridOf(Page)->SetCurRecId(Advert);
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  }

  // Host B opens the advert in its edit dialog, types the price and saves.
  void HostBSavesPrice(int recId, const QString& price) {
    QProcess b;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VYM_TEST_HOME"), ExePath());
    // B is only the other program on the folder: its windows need no display of their own.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VYM_SECOND_HOST_PRICE"), QStringLiteral("%1 %2").arg(recId).arg(price));
    b.setProcessEnvironment(env);
    b.setProcessChannelMode(QProcess::MergedChannels);
    b.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=SecondHost.SavesPrice")});
    // A goes on answering its window system while B runs, as a host does.
    if (!WaitFor([&] { return b.state() == QProcess::NotRunning; }, 90000)) {
      b.kill();
      b.waitForFinished();
      FAIL() << "host B did not finish: " << b.readAll().toStdString();
    }
    ASSERT_EQ(b.exitCode(), 0) << b.readAll().toStdString();
    ASSERT_EQ(Stored(recId, "prc").toDouble(), price.toDouble());
  }

  TMskHabitEdWithImportFrame* Page = nullptr;
  int Advert = 0;
};

TEST_F(TwoHosts, AnEditorShowsWhatBSavedAndAStaleOneIsRefusedWithTheEditKept) {
  HostBSavesPrice(Advert, QStringLiteral("22222"));
  const QString floor = Stored(Advert, "bldflr");
  const QString otherFloor = floor == QLatin1String("2") ? QStringLiteral("3") : QStringLiteral("2");

  // A opens the advert after B's save: the dialog shows B's price, and A's floor joins it.
  QString shownPrice;
  OnEditDialog(Page, [&](TAdvEditForm& form) {
    shownPrice = EditOf(form, "prcEdit")->text();
    EditOf(form, "bldflrEdit")->setText(otherFloor);
    form.OKButtonClick();
  });
  ASSERT_TRUE(Page->ActionEdit->Execute());
  EXPECT_EQ(shownPrice.toDouble(), 22222.0);
  EXPECT_EQ(Stored(Advert, "prc").toDouble(), 22222.0);
  EXPECT_EQ(Stored(Advert, "bldflr"), otherFloor);

  // A's dialog is open while B saves again: A's save is refused, A is told, the edit stays.
  bool stillOpen = false;
  QString kept;
  OnEditDialog(Page, [&](TAdvEditForm& form) {
    HostBSavesPrice(Advert, QStringLiteral("33333"));
    EditOf(form, "bldflrEdit")->setText(floor);
    form.OKButtonClick();
    stillOpen = form.isVisible();
    kept = EditOf(form, "bldflrEdit")->text();
    Dialogs.Answer(TDialogAnswer::Yes);  // "Отменить изменения?" as the dialog is closed
  });
  Page->ActionEdit->Execute();
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(kept, floor);
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Warning), QStringList{TBaseEditFrame::AdvertChangedText()});
  EXPECT_EQ(Stored(Advert, "prc").toDouble(), 33333.0);
  EXPECT_EQ(Stored(Advert, "bldflr"), otherFloor);
}

// A's photo is stored; B, a host started afresh on the folder, adds an advert with a photo and quits;
// A's photo is byte for byte what it was, B's has an id of its own, and A still uploads.
TEST_F(TwoHosts, PhotosKeepTheirIdsWhenAnotherHostStartsAfreshAndAStillUploadsWhenItQuits) {
  const QString pictures = ExePath() + QStringLiteral("pictures/");
  ForceDirectories(pictures);
  int first = 0;
  OnEditDialog(Page, [&](TAdvEditForm& form) {
    first = UploadInDialog(form, Dialogs, PictureFile(pictures, QStringLiteral("a.png"), Qt::darkCyan), 1);
    form.OKButtonClick();
  });
  ASSERT_TRUE(Page->ActionEdit->Execute());
  ASSERT_GT(first, 0);
  const QString firstFile = PhotoSetup().GetStorePath() + QStringLiteral("%1.png").arg(first);
  ASSERT_TRUE(QFileInfo::exists(firstFile));
  const QByteArray before = Md5(firstFile);

  QProcess b;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("VYM_TEST_HOME"), ExePath());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("VYM_SECOND_HOST_PHOTO"),
             PictureFile(pictures, QStringLiteral("b.png"), Qt::darkRed));
  b.setProcessEnvironment(env);
  b.setProcessChannelMode(QProcess::MergedChannels);
  b.start(QCoreApplication::applicationFilePath(),
          {QStringLiteral("--gtest_filter=SecondHost.AddsAnAdvertWithAPhoto")});
  ASSERT_TRUE(WaitFor([&] { return b.state() == QProcess::NotRunning; }, 120000));
  const QString out = QString::fromUtf8(b.readAll());
  ASSERT_EQ(b.exitCode(), 0) << out.toStdString();
  const QRegularExpressionMatch got = QRegularExpression(QStringLiteral("photo-id (\\d+)")).match(out);
  ASSERT_TRUE(got.hasMatch()) << out.toStdString();
  EXPECT_NE(got.captured(1).toInt(), first);
  EXPECT_EQ(Md5(firstFile), before);

  // B has quit: A's photos still go to A's own service.
  int third = 0;
  OnEditDialog(Page, [&](TAdvEditForm& form) {
    third = UploadInDialog(form, Dialogs, PictureFile(pictures, QStringLiteral("c.png"), Qt::darkGreen), 2);
    form.OKButtonClick();
  });
  ASSERT_TRUE(Page->ActionEdit->Execute());
  EXPECT_GT(third, 0);
  EXPECT_NE(third, first);
  EXPECT_NE(third, got.captured(1).toInt());
  EXPECT_EQ(Md5(firstFile), before);
  EXPECT_EQ(Stored(Advert, "photos"), QStringLiteral("%1,%2").arg(first).arg(third));
}

// Each command that writes the listed advert, after B saved it: refused and told, B's price kept; the
// list then shows what is stored, and the same command goes through.
TEST_F(TwoHosts, EveryCommandOnAnAdvertThatBSavedIsRefusedUntilTheListShowsItAgain) {
  struct TCase {
    const char* Name;
    std::function<void()> Run;
    std::function<bool()> Written;
  };
  const std::vector<TCase> cases = {
      {"sale mark", [&] { Page->ActionAct3->Execute(); }, [&] { return Stored(Advert, "act_id") == "4"; }},
      {"memo",
       [&] {
         MemoOf(Page)->setPlainText(
             QStringLiteral("звонить вечером %1").arg(Dialogs.Texts(TDialogKind::Warning).size()));
         // As when the person leaves the memo: through the guard of every handler.
         GuardedCall([&] { (Page->*(&TPageAccess::FlushUserMemo))(); });
       },
       [&] { return Stored(Advert, "user_memo").startsWith(QStringLiteral("звонить вечером")); }},
      {"publication mark",
       [&] {
         GridOf(Page)->SetCurRecId(Advert);
         GridOf(Page)->ToggleCurrentMark();
       },
       [&] { return (Stored(Advert, "mark_for_publication").toInt() & 1) == 1; }},
      {"archive",
       [&] {
         GridOf(Page)->SetCurRecId(Advert);
         Page->ActionDelete->Execute();
       },
       [&] { return Stored(Advert, "archive") == "1"; }},
  };
  int price = 40000;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    GridOf(Page)->SetCurRecId(Advert);
    // A shows the advert (its whole record is read for the row on screen), then B saves it.
    Page->MainLayer()->GetFieldValue(Advert, QStringLiteral("user_memo"));
    const QString newPrice = QString::number(++price);
    HostBSavesPrice(Advert, newPrice);
    const qsizetype told = Dialogs.Texts(TDialogKind::Warning).size();
    c.Run();
    EXPECT_EQ(Dialogs.Texts(TDialogKind::Warning).size(), told + 1);
    EXPECT_EQ(Dialogs.Texts(TDialogKind::Warning).value(told), RecordChangedText());
    EXPECT_FALSE(c.Written());
    EXPECT_EQ(Stored(Advert, "prc").toDouble(), newPrice.toDouble());
    // A now holds what is stored: the price shows B's, and the command is written.
    EXPECT_EQ(Page->MainLayer()->GetFieldValue(Advert, QStringLiteral("prc"), vkDouble)->toDouble(),
              Stored(Advert, "prc").toDouble());
    if (GridOf(Page)->GetCurRecId() != Advert) GridOf(Page)->SetCurRecId(Advert);
    c.Run();
    EXPECT_TRUE(c.Written());
    EXPECT_EQ(Stored(Advert, "prc").toDouble(), newPrice.toDouble());
    EXPECT_TRUE(Dialogs.Texts(TDialogKind::Exception).isEmpty())
        << Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();
  }
}

// Host B: its own host on the shared folder, with the flats page open.
class SecondHost : public THostTest {
 protected:
  TMskHabitEdWithImportFrame* OpenFlats() {
    StartHost();
    Window().OpenUrl(kFlatsUrl);
    return PageOf<TMskHabitEdWithImportFrame>(Window(), kFlatsUrl);
  }
};

// Host B, started after A uploaded a photo: a new advert with a photo of its own, then B quits.
TEST_F(SecondHost, AddsAnAdvertWithAPhoto) {
  const QString picture = QString::fromLocal8Bit(qgetenv("VYM_SECOND_HOST_PHOTO"));
  if (picture.isEmpty()) GTEST_SKIP() << "run by TwoHosts as the second host";
  auto* page = OpenFlats();
  ASSERT_TRUE(page);
  page->GetPageDesc()->Kind = 0;  // a flat in the city
  int id = 0;
  OnEditDialog(page, [&](TAdvEditForm& form) {
    FillCityFlat(form, QStringLiteral("78"));
    id = UploadInDialog(form, Dialogs, picture, 1);
    form.OKButtonClick();
  });
  ASSERT_TRUE(page->ActionAdd->Execute());
  ASSERT_GT(id, 0);
  // What the test reads: the id this host's service gave.
  std::printf("photo-id %d\n", id);
  EXPECT_TRUE(Dialogs.Texts(TDialogKind::Exception).isEmpty());
}

// Host B, when the test above runs it: saves one price.
TEST_F(SecondHost, SavesPrice) {
  const QStringList step = QString::fromLocal8Bit(qgetenv("VYM_SECOND_HOST_PRICE")).split(u' ');
  if (step.size() != 2) GTEST_SKIP() << "run by TwoHosts as the second host";
  auto* page = OpenFlats();
  ASSERT_TRUE(page);
  GridOf(page)->SetCurRecId(step[0].toInt());
  OnEditDialog(page, [&](TAdvEditForm& form) {
    EditOf(form, "prcEdit")->setText(step[1]);
    form.OKButtonClick();
  });
  ASSERT_TRUE(page->ActionEdit->Execute());
  EXPECT_TRUE(Dialogs.Texts(TDialogKind::Exception).isEmpty());
}

}  // namespace
