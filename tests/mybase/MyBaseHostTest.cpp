// The pages of the user's base in the sample host, over the shipped definition, the sample base and
// the loopback service: true counts, a publication from the tick to the stamped upload time, the base
// loaded for the personal cabinet, and the web cabinet's password kept out of the log.
#include "HostTestSupport.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "THostInstall.h"
#include "THostPageTab.h"
#include "THostSettings.h"
#include "TLoopbackService.h"
#include "TVymMainWindow.h"
#include "USampleData.h"

#include "AdvEd/MyBase/UMyBase.h"
#include "AdvEd/MyBase/UMyBaseFrame.h"
#include "AdvEd/MyBase/UPublicationUtils.h"
#include "AdvEd/MyBase/UWebCabinetFrame.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerFactory.h"
#include "datalayer/UDataTypes.h"
#include "log/ULog.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelXml.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the sample host through its own pages and checks the outcome outside them as well: in the
// table, the session parameters, the loopback service and the log. The first test reads the flats
// through the data layer, works the my-base page with script clicks and waits after each step,
// because the page and the upload answer later. The second keeps one cabinet page and changes the
// account and the site's address between refreshes. The fixture collects log lines into Log from
// before the first page is opened until the window is gone.
class MyBaseHost : public THostTest {
 protected:
  void SetUp() override {
    StartHost({QStringLiteral("test"), QStringLiteral("-debug")});
    // A folder that already has this file keeps the rows it has, so a test can't rely on exact
    // totals; the counts test takes its expected number from the table.
    if (!QFile::exists(ExePath() + QStringLiteral("data/my_msk_habit.zeb"))) {
      TSampleOptions options;
      options.Folder = ExePath();
      options.MoscowFlats = options.MoscowRentals = options.SpbFlats = 200;
      options.FornRe = options.MoscowCommre = options.SpbCommre = 100;
      GenerateSampleData(options);
    }
    // The window is the context object of both connections, so Qt drops them when the window is
    // destroyed and no later message is appended to a Log that no longer exists.
    QObject::connect(&TLogger::Instance(), &TLogger::MessageLogged, &Window(),
                     [this](int, const QString& text) { Log << text; });
    QObject::connect(&TLogger::Instance(), &TLogger::JobBegun, &Window(),
                     [this](int, const QString& text, int) { Log << text; });
  }
  void TearDown() override {
    // The command line belongs to the whole process, so -debug is taken off here and does not
    // carry over to a later test.
    SetCmdLineForProcess({QStringLiteral("test")});
    // Its pages log while they close, and the log is this fixture's.
    MainWindow.reset();
  }

  QString Script(TBaseHTMLFrame* frame, const QString& line) { return frame->ExecScript(line).toString(); }
  // The number the page shows for a category.
  QString Shown(TBaseHTMLFrame* frame, const QString& path) {
    // The script gives an empty string while the page has no element for the category, so a test
    // can wait for the counts to be drawn. The path is put into the script unescaped and must hold
    // no quotes.
    return Script(frame,
                  QStringLiteral("(function(){var e=document.querySelector('.category[data-path=\"%1\"] "
                                 ".count');return e?e.textContent:'';})()")
                      .arg(path));
  }

  QStringList Log;
};

TEST_F(MyBaseHost, TheCabinetGetsTheBaseAndThePageShowsTrueCountsAndPublishes) {
  // The personal cabinet first: the host opens the page that makes the base before it.
  Window().OpenUrl(QStringLiteral("tolvar://vym5/personal-cabinet/"));
  auto* page = PageOf<TMyBaseFrame>(Window(), QStringLiteral("tolvar://vym5/my-base/"));
  ASSERT_TRUE(page);
  Window().Tabs()->setCurrentIndex(0);  // a browser loads once it is shown
  // The base and the page become ready separately, so the wait asks for both. The texts that
  // follow are printed only on failure, to show where the load stopped.
  ASSERT_TRUE(WaitFor([&] { return GetMyBase() && page->Browser()->ReadyState() == rsComplete; }))
      << page->HtmlFileName().toStdString() << " " << page->Browser()->LocationURL().toString().toStdString()
      << " " << bool(GetMyBase()) << Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString()
      << Log.join(u'\n').toStdString();
  // A complete document does not yet prove that its counts are drawn, hence the second wait.
  ASSERT_TRUE(WaitFor([&] { return !Shown(page, QStringLiteral("sale/msk/flats")).isEmpty(); }));

  TComPtr<IDataLayer> table = FindDataLayer(QStringLiteral("MyBaseDataModule.msk_habit"));
  const int aptp = table->FieldIdByName(QStringLiteral("aptp_id")),
            area = table->FieldIdByName(QStringLiteral("area_id"));
  const int archive = table->FieldIdByName(QStringLiteral("archive"));
  const int mark = table->FieldIdByName(QStringLiteral("mark_for_publication"));
  std::vector<int> flats;
  for (int i = 0; i < table->RecordCount(); ++i) {
    const int id = *table->RecIdByIdx(i);
    // An advert with no archive value counts as not archived. Type and area are read without a
    // default, so each row must have them.
    if (table->GetFieldValue(id, aptp, vkInteger)->toInt() == 1 &&
        table->GetFieldValue(id, area, vkInteger)->toInt() == 1 &&
        table->GetFieldValue(id, archive, vkInteger).value_or(0).toInt() == 0)
      flats.push_back(id);
  }
  // Two adverts get the mark and a third stays unmarked for comparison.
  ASSERT_GE(flats.size(), 3u);
  EXPECT_EQ(Shown(page, QStringLiteral("sale/msk/flats")),
            QStringLiteral("%1, отмечено 0").arg(flats.size()));

  // The own-adverts grid marks two adverts; the page counts them on "Пересчитать".
  for (int id : {flats[0], flats[1]}) {
    table->EditRec(id);
    // The mark is bit 0, so the word goes from 0 to 1.
    table->SetFieldValue(mark, SetPublicationMark(0));
    table->PostChanges();
  }
  Script(page, QStringLiteral("document.getElementById('recount').click()"));
  ASSERT_TRUE(WaitFor([&] {
    return Shown(page, QStringLiteral("sale/msk/flats")).endsWith(QStringLiteral("отмечено 2"));
  })) << Shown(page, QStringLiteral("sale/msk/flats")).toStdString();

  // Tick and publish: pending, sent by the host, stamped with the upload time.
  const std::int32_t before = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());
  // The tick has to come first: publishing takes only the ticked categories.
  Script(page, QStringLiteral("document.querySelector('input.tick[data-path=\"sale/msk/flats\"]').click()"));
  Script(page, QStringLiteral("document.getElementById('publish').click()"));
  // The word of a marked advert goes from 1 to 2 when pending, then to the stamp shifted above the
  // four flag bits. The test for non-zero keeps an advert that was never published from passing as
  // stamped.
  const auto stamped = [&](int id) {
    const std::int32_t word = table->GetFieldValue(id, mark, vkInteger)->toInt();
    return word != 0 && !TestPendingBit(word) && !TestPublicationMark(word);
  };
  ASSERT_TRUE(WaitFor([&] { return stamped(flats[0]); }))
      << table->GetFieldValue(flats[0], mark, vkInteger)->toInt()
      << Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString()
      << Log.mid(Log.size() - 30).join(u'\n').toStdString();
  for (int id : {flats[0], flats[1]}) {
    const std::int32_t word = table->GetFieldValue(id, mark, vkInteger)->toInt();
    EXPECT_FALSE(TestPublicationMark(word));
    EXPECT_FALSE(TestPendingBit(word));
    // The time of the upload, read back whole from the word.
    const std::int64_t since = std::int64_t(PublicationStampTime(word)) - before;
    // The start time was taken before the click, so a negative difference means a wrong stamp. The
    // upper limit leaves two minutes for a slow run.
    EXPECT_GE(since, 0) << word;
    EXPECT_LT(since, 120) << word;
  }
  // The third flat is in the ticked category too, but where some adverts are marked only those are
  // sent, so its word stays 0.
  EXPECT_EQ(table->GetFieldValue(flats[2], mark, vkInteger)->toInt(), 0);
  // There is no click on the recount button here: the page has to renew its counts by itself after
  // the upload.
  ASSERT_TRUE(WaitFor(
      [&] { return Shown(page, QStringLiteral("sale/msk/flats")).endsWith(QStringLiteral("отмечено 0")); }));
  EXPECT_TRUE(Script(page, QStringLiteral("document.getElementById('status').textContent"))
                  .contains(QStringLiteral("завершена")));
  const TXmlNode nolParams = MountableNodeOrDie(XMLDefRootNode(), QStringLiteral("//nol-params"));
  // The category sale/msk/flats is reported as msk_sale_flats, with the city before the operation,
  // followed by the number of adverts sent.
  EXPECT_EQ(NodeAsStr(nolParams, QStringLiteral("ce-session-type")), QStringLiteral("msk_sale_flats=2;"));
  EXPECT_TRUE(Dialogs.Texts(TDialogKind::Exception).isEmpty())
      << Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();
}

TEST_F(MyBaseHost, TheWebCabinetLogsInWithoutThePasswordInTheLog) {
  // The ampersand and the space have a meaning of their own in a query string and must be escaped
  // there. The log is searched only for the letters before the ampersand, which escaping leaves as
  // they are.
  TAccountStore::Instance().SetAccount(QStringLiteral("agent"), QStringLiteral("s3cr&t word"));
  Window().OpenUrl(QStringLiteral("tolvar://vym5/web-cabinet/"));
  auto* cabinet = PageOf<TWebCabinetFrame>(Window(), QStringLiteral("tolvar://vym5/web-cabinet/"));
  ASSERT_TRUE(cabinet);
  ASSERT_TRUE(WaitFor([&] { return cabinet->Browser()->Title() == QStringLiteral("WEB-кабинет"); }))
      << cabinet->Browser()->Title().toStdString()
      << cabinet->Browser()->LocationURL().toString().toStdString()
      << Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();
  EXPECT_EQ(Service.CabinetLogins(), 1);

  // Without a password the site shows its wrong-password page, and the frame leaves it there.
  TAccountStore::Instance().SetAccount(QStringLiteral("agent"), QString());
  cabinet->Refresh();
  ASSERT_TRUE(WaitFor([&] { return cabinet->Browser()->Title() == QStringLiteral("Неверный пароль"); }));
  // A local error page could still replace the site's page a moment after the title appears, so
  // the check waits before it looks.
  QTest::qWait(300);
  EXPECT_TRUE(cabinet->ErrorPageFile().isEmpty());
  // Without this the loop below would also pass on a log that has no cabinet request in it.
  ASSERT_FALSE(Log.filter(QStringLiteral("cabinet/index.php")).isEmpty());
  for (const QString& line : Log) EXPECT_FALSE(line.contains(QStringLiteral("s3cr"))) << line.toStdString();

  // A site that does not answer gives the local page; its link tries again.
  TAccountStore::Instance().SetAccount(QStringLiteral("agent"), QStringLiteral("s3cr&t word"));
  QSettings ini(ExePath() + QStringLiteral("Vym.ini"), QSettings::IniFormat);
  ini.setValue(QStringLiteral("loopback/cabinet-url"),
               QStringLiteral("http://127.0.0.1:1/cabinet/index.php?from=vym5"));
  // Writes the changed address to the ini file at once, before the refresh needs it.
  ini.sync();
  cabinet->Refresh();
  ASSERT_TRUE(WaitFor([&] { return cabinet->Browser()->Title() == QStringLiteral("Нет связи с сайтом"); }))
      << cabinet->Browser()->Title().toStdString();
  // The working address must be back before the link is clicked, or the retry would fail in the
  // same way.
  ini.setValue(QStringLiteral("loopback/cabinet-url"), Service.CabinetUrl());
  ini.sync();
  cabinet->ExecScript(QStringLiteral("document.querySelector('a').click()"));
  ASSERT_TRUE(WaitFor([&] { return cabinet->Browser()->Title() == QStringLiteral("WEB-кабинет"); }))
      << cabinet->Browser()->Title().toStdString();
  // Two logins in the whole test, the first load and this retry: neither the empty password nor
  // the unreachable address counts as one.
  EXPECT_EQ(Service.CabinetLogins(), 2);
  EXPECT_TRUE(Dialogs.Texts(TDialogKind::Exception).isEmpty())
      << Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();
}

}  // namespace
