#pragma once
// The sample host as the random-input runs and their replays open it: the shipped definition, small
// sample tables, the loopback service and a person who answers at random.

#include "HostTestSupport.h"
#include "RandomDialogs.h"
#include "TestSupport.h"

#include "THostInstall.h"
#include "THostPageTab.h"
#include "TLoopbackService.h"
#include "TVymMainWindow.h"
#include "UGeoSample.h"
#include "USampleData.h"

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

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <memory>

// Every table file reads whole and passes SQLite's own check.
inline QStringList DamagedTables(const QString& folder) {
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

class TMonkeyHost : public testing::Test {
 protected:
  // The sample host over small sample tables, with a person who answers from the seed.
  void StartHost(quint32 seed) {
    StartHostInProcess({QStringLiteral("test")}, Service);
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
    Person = std::make_unique<TRandomDialogs>(seed ^ 0x5eedu, Saved.Path().chopped(1));
    Window = std::make_unique<TVymMainWindow>(LoadHostDefinition());
    Window->resize(1200, 800);
    Window->show();
  }
  THostPageTab* Tab(const QString& url) const {
    const int i = TabOf(*Window, url);
    return i < 0 ? nullptr : qobject_cast<THostPageTab*>(Window->Tabs()->widget(i));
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
