// Random keys and clicks over the real pages in the sample host, each kind of page in a process of
// its own: nothing crashes or hangs, no error reaches the error dialog, and afterwards the user's
// base and the saved order files still open and read whole.
#include "Monkey.h"
#include "RandomDialogs.h"
#include "TestSupport.h"

#include "THostInstall.h"
#include "THostPageTab.h"
#include "TLoopbackService.h"
#include "TVymMainWindow.h"
#include "UGeoSample.h"
#include "USampleData.h"

#include "AdvEd/common/UBasePageEdFrame.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "datalayer/UDataTypes.h"
#include "utils/UFileUtils.h"
#include "vantrel/USettingsFiles.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct TMonkeyPage {
  const char* Name;
  const char* Url;
  quint32 Seed;
  bool EditDialog = false;  // the input goes to the page's edit dialog, opened again whenever it closes
};

void PrintTo(const TMonkeyPage& page, std::ostream* os) {
  *os << page.Name;
}

// Steps for each page: the whole run stays within a minute in a release build.
constexpr int kSteps = 600;

const TMonkeyPage kPages[] = {
    {"MoscowFlats", "tolvar://vym5/iwant/msk/habit/", 1101},
    {"OwnFlats", "tolvar://vym5/iwant/msk/habit-ed/", 1202},
    {"MyBase", "tolvar://vym5/my-base/", 1303},
    {"RecycleBin", "tolvar://vym5/iwant/my-base/recycle/", 1404},
    {"KaliningradFlats", "tolvar://vym5/iwant/klgd/habit/", 1505},
    {"RegionFlats", "tolvar://vym5/iwant/regn/habit/", 1606},
    {"FlatEditDialog", "tolvar://vym5/iwant/msk/habit-ed/", 1707, true},
};

// Every table file reads whole and passes SQLite's own check.
QStringList DamagedTables(const QString& folder) {
  QStringList damaged;
  for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("my_*.zeb")}, QDir::Files)) {
    sqlite3* db = nullptr;
    const QByteArray name = QFile::encodeName(file.absoluteFilePath());
    bool ok = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    for (const char* sql : {"PRAGMA integrity_check", "SELECT * FROM records", "SELECT * FROM fields"}) {
      sqlite3_stmt* statement = nullptr;
      if (!ok || sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        ok = false;
        break;
      }
      int rc = SQLITE_ROW;
      while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        if (std::strcmp(sql, "PRAGMA integrity_check") == 0 &&
            std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "ok") != 0)
          ok = false;
      ok = ok && rc == SQLITE_DONE;
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    if (!ok) damaged << file.fileName();
  }
  return damaged;
}

class Monkey : public testing::TestWithParam<TMonkeyPage> {
 protected:
  void SetUp() override {
    SetCmdLineForProcess({QStringLiteral("test")});
    static const bool once = [] {
      RegisterLibraryClassesInProcess();
      RegisterHostClasses();
      return true;
    }();
    (void)once;
    UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
    Service.Start();
    PublishServiceAddresses(Service);
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = options.MoscowRentals = options.SpbFlats = 300;
    options.FornRe = options.MoscowCommre = options.SpbCommre = options.KlgdFlats = options.KlgdFlatsNoPrc =
        100;
    options.IpotekaProgrammes = options.Demands = options.MoscowCottages = options.SpbCottages = 50;
    options.MoscowNova = 10;
    options.MoscowNovaApartments = 100;
    if (!SampleDataPresent(ExePath())) GenerateSampleData(options);
    const QString data = ExePath() + QStringLiteral("data/");
    if (!SampleGeographyPresent(data)) WriteSampleGeography(data);
    // The update window the result pages read from their definitions, as the host writes it.
    QSettings ini(ExePath() + QStringLiteral("Vym.ini"), QSettings::IniFormat);
    const std::int32_t newest = DateTimeToZEBTime(QDateTime::currentDateTime());
    ini.setValue(QStringLiteral("sample/max-updt"), newest);
    ini.setValue(QStringLiteral("sample/min-updt"), newest - 50 * 86400);
    ini.sync();
    Person = std::make_unique<TRandomDialogs>(MonkeySeed(GetParam().Seed) ^ 0x5eedu, Saved.Path().chopped(1));
    Window = std::make_unique<TVymMainWindow>(LoadHostDefinition());
    Window->resize(1200, 800);
    Window->show();
  }
  THostPageTab* Tab(const QString& url) const {
    for (int i = 0; i < Window->Tabs()->count(); ++i)
      if (auto* tab = qobject_cast<THostPageTab*>(Window->Tabs()->widget(i)); tab && tab->Page().Url == url)
        return tab;
    return nullptr;
  }
  // Pages the input opened from this one are closed again, so that the run stays on its page.
  void KeepToPage(const QString& url) {
    THostPageTab* own = Tab(url);
    if (!own) return;
    for (int i = Window->Tabs()->count() - 1; i >= 0 && Window->Tabs()->count() > 4; --i)
      if (Window->Tabs()->widget(i) != own) Window->CloseTab(i);
    if (Window->Tabs()->currentWidget() != own) Window->Tabs()->setCurrentWidget(own);
  }
  // The order files in the program folder and where the person saved files.
  QStringList BrokenOrders() const {
    QStringList broken;
    for (const QString& folder : {ExePath(), Saved.Path()}) {
      QDirIterator it(folder, {QStringLiteral("*.zk5")}, QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext())
        if (const QString file = it.next(); !IsOrderFile(file)) broken << file;
    }
    return broken;
  }

  TTempFolder Saved;
  TLoopbackService Service;
  std::unique_ptr<TRandomDialogs> Person;  // outlives the window, whose pages may ask while they close
  std::unique_ptr<TVymMainWindow> Window;
};

TEST_P(Monkey, RandomInputBreaksNothing) {
  const TMonkeyPage& page = GetParam();
  const QString url = QString::fromLatin1(page.Url);
  TMonkey monkey(MonkeySeed(page.Seed));
  TRandomDialogs& person = *Person;
  person.OnDialog = [&](const QString& line) { monkey.Note(QStringLiteral("dialog ") + line); };
  // A file dialog answers with files that are there: the order files it saved, and one of another kind.
  person.OpenCandidates << ExePath() + QStringLiteral("vym.xml");

  ASSERT_TRUE(Window->OpenUrl(url));
  monkey.Page = [&]() -> QWidget* { return Tab(url); };
  bool opening = false;
  monkey.BeforeStep = [&] {
    if (monkey.TopWindow()) return;
    KeepToPage(url);
    auto* edits = Tab(url) ? qobject_cast<TBasePageEdFrame*>(Tab(url)->PageWidget()) : nullptr;
    if (!page.EditDialog || opening || !edits) return;
    // The dialog of the current advert, or of a new one now and then.
    opening = true;
    const bool add = monkey.StepsDone() % 3 == 0;
    monkey.Note(add ? QStringLiteral("open the dialog of a new advert")
                    : QStringLiteral("open the dialog of the current advert"));
    QTimer::singleShot(0, edits, [&opening, edits, add] {
      (add ? edits->ActionAdd : edits->ActionEdit)->Execute();
      opening = false;
    });
  };
  monkey.Run(MonkeySteps(kSteps));
  const QString replay = QStringLiteral("seed %1, %2 steps; last steps:\n%3")
                             .arg(monkey.Seed())
                             .arg(monkey.StepsDone())
                             .arg(monkey.Recent().join(u'\n'));
  // An error about a file the person chose is his own; any other error dialog is a fault.
  QStringList errors = person.Texts(TDialogKind::Exception);
  errors.removeIf([](const QString& text) {
    return text.contains(QLatin1String("При импорте из файла")) ||
           text.contains(QLatin1String("При открытии файла"));
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString() << "\n" << replay.toStdString();

  Window.reset();
  EXPECT_TRUE(DamagedTables(ExePath() + QStringLiteral("data/")).isEmpty())
      << DamagedTables(ExePath() + QStringLiteral("data/")).join(u' ').toStdString() << "\n"
      << replay.toStdString();
  person.OnDialog = nullptr;
  EXPECT_TRUE(BrokenOrders().isEmpty()) << BrokenOrders().join(u' ').toStdString() << "\n"
                                        << replay.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, Monkey, testing::ValuesIn(kPages),
                         [](const testing::TestParamInfo<TMonkeyPage>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
