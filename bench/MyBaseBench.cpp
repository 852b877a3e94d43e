// vym_mybase_bench [--data DIR] [publish] [mark_all]: "publish", the user's base publishing 10,000
// adverts and stamping each with the upload time the host reports, over the shipped definition;
// "mark_all", the Moscow flat own-adverts page marking all of 10,000 adverts (bit 0 of each written)
// and then archiving the marked ones. One line each, "name value target ok|short", then the time plain
// SQLite takes for the same updates on a copy of the same file.
#include "BenchSupport.h"
#include "UGeoSample.h"
#include "USampleData.h"

#include "USampleOwnAdverts.h"

#include "AdvEd/MskHabitEd/UMskHabitEdFrame.h"
#include "AdvEd/MyBase/UMyBase.h"
#include "AdvEd/MyBase/UPublicationUtils.h"
#include "VymFrameLib/VymInterfaces.h"

#include "com/UDomObject.h"
#include "datalayer/UDataLayerWrap.h"
#include "ui/UApplication.h"
#include "ui/UScriptedDialogs.h"

#include "datalayer/UDataTypes.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelXml.h"
#include "xml/UXmlDom.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <iostream>

namespace {

// This is both the number of adverts generated and the number each check expects back, so a run
// that reaches fewer rows throws instead of printing a figure.
constexpr int kAdverts = 10000;

// sqlite3_exec runs every statement in the string, so one call can carry BEGIN, an UPDATE and
// COMMIT. If the UPDATE fails, the exception leaves before COMMIT, and closing the connection
// rolls the transaction back.
void Exec(sqlite3* db, const QString& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
    // The message belongs to SQLite, so it is copied into a QString before it is freed.
    const QString text = QString::fromUtf8(error ? error : "?");
    sqlite3_free(error);
    throw EVymError(QStringLiteral("SQLite: %1: %2").arg(sql, text));
  }
}

// Holds a connection for one scope. Callers give it a block of its own, so the file is closed
// again before the next step uses it.
class TDb {
 public:
  explicit TDb(const QString& file) {
    if (sqlite3_open(QFile::encodeName(file).constData(), &Db) != SQLITE_OK)
      throw EVymError(QStringLiteral("SQLite cannot open %1").arg(file));
  }
  ~TDb() { sqlite3_close(Db); }
  sqlite3* Db = nullptr;
};

// Returns the first column of the first row, or -1 when there is none. A statement that fails to
// prepare leaves st null, which sqlite3_step reports as misuse, so that also gives -1 and can't
// match an expected count.
int Count(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
  sqlite3_finalize(st);
  return n;
}

// The host's main form as far as a page asks for it; opens nothing.
class TBenchMainForm : public QWidget, public IInterfaceProvider, public IVymMainForm {
 public:
  TBenchMainForm() { SetApplicationMainForm(this); }
  ~TBenchMainForm() override {
    // Clears the registration only while it is still this form's, so a form registered later is
    // left in place.
    if (ApplicationMainForm() == this) SetApplicationMainForm(nullptr);
  }
  HRESULT QueryInterface(const TGUID& iid, void** out) override {
    *out = iid == IVymMainForm::IID ? static_cast<IVymMainForm*>(this) : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  // The counts are constant because the form lives on the stack: releasing a reference never
  // destroys it.
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  void OpenPage(const QString&, int, const QString&, const QString&, int, IUnknown**) override {}
  void SetPageTitle(const QString&, const QString&) override {}
  bool HandleBrowserMessage(TMessage&) override { return false; }
  void PageStateChanged(TPageDesc*) override {}
};

// The own-adverts page over a fresh table of 10,000 live adverts: all marked through the page's
// command, then all archived; each command one transaction.
void MarkAll(const QString& home, const QString& data) {
  const QString table = data + QStringLiteral("my_msk_habit.zeb");
  QFile::remove(table);
  GenerateOwnAdverts(table, kAdverts, 20240602);
  const QString peerFile = data + QStringLiteral("peer_own.zeb");
  // QFile::copy does not overwrite, so the old copy has to go first. The new one is taken before
  // the page touches the table, so SQLite starts from the same rows.
  QFile::remove(peerFile);
  QFile::copy(table, peerFile);
  const TXmlDocument root = TXmlDocument::Load(home + QStringLiteral("vym.xml"));
  SetXMLDefRootNode(root.DocumentElement());
  InitMyBase(MountableNodeOrDie(root.DocumentElement(), QStringLiteral("//my-base")));
  TBenchMainForm mainForm;
  TScriptedDialogs person;
  person.OnUnexpected = [](const QString& what) {
    // Goes to stderr, which keeps stdout for the figure lines.
    std::cerr << "dialog: " << what.toStdString() << std::endl;
  };
  QWidget owner;
  owner.resize(1000, 700);
  const TXmlNode pageNode = root.AsNode().SelectSingleNode(
      QStringLiteral("//sections//page[@url='tolvar://vym5/iwant/msk/habit-ed/']"));
  if (pageNode.IsNull()) throw EVymError(QStringLiteral("mark_all: no Moscow flat own-adverts page"));
  TPageDesc desc;
  desc.Url = pageNode.Attr(QStringLiteral("url"));
  desc.Title = pageNode.Attr(QStringLiteral("title"));
  auto* page = new TMskHabitEdWithImportFrame(&owner);
  page->FillParent(&owner);
  OleCheck(page->Init(MakeDomObject(MountableNodeOrDie(pageNode, QStringLiteral("."))).Get()));
  page->Activate(&desc);
  owner.show();
  // Lets the events raised by showing the window run before the rows are counted and the clock
  // starts.
  QCoreApplication::processEvents();
  // A page listing only part of the table would be timed on less work, so that is an error and not
  // a result.
  if (page->MainLayer()->RecordCount() != kAdverts)
    throw EVymError(QStringLiteral("mark_all: %1 adverts listed").arg(page->MainLayer()->RecordCount()));
  auto* markAll = page->findChild<TAction*>(QStringLiteral("ActionMarkAll"));
  if (!markAll) throw EVymError(QStringLiteral("mark_all: no ActionMarkAll"));
  const double mark = Ms([&] { markAll->Execute(); });
  // Despite the action's name the rows must stay in the table: the checks below want an empty page
  // but 10,000 records with archive = 1 and the mark back at 0.
  const double archive = Ms([&] { page->ActionDelete->Execute(); });
  if (page->MainLayer()->RecordCount() != 0)
    throw EVymError(QStringLiteral("mark_all: %1 adverts left").arg(page->MainLayer()->RecordCount()));
  {
    // A separate connection sees only what was committed to the file, not what the page holds in
    // memory.
    TDb db(table);
    const int done =
        Count(db.Db, "SELECT count(*) FROM records WHERE archive = 1 AND mark_for_publication = 0");
    if (done != kAdverts) throw EVymError(QStringLiteral("mark_all: %1 adverts archived").arg(done));
  }
  delete page;
  double peer = 0;
  {
    TDb db(peerFile);
    peer = Ms([&] {
      // Sets bit 0 and keeps the others: 0 becomes 1, 8 becomes 9.
      Exec(db.Db, QStringLiteral(
                      "BEGIN; UPDATE records SET mark_for_publication = mark_for_publication | 1; COMMIT;"));
      // Selects by the bit set just before and clears only that one, so 9 goes back to 8.
      Exec(db.Db,
           QStringLiteral("BEGIN; UPDATE records SET mark_for_publication = mark_for_publication & ~1, "
                          "archive = 1 WHERE mark_for_publication & 1; COMMIT;"));
    });
  }
  // The slower command is judged: with mark at 300 ms and archive at 450 ms, 450 is compared with
  // the target. SQLite's time is printed but does not affect the verdict.
  const double target = 2000, worst = std::max(mark, archive);
  std::printf("mark_all %.2fms <=%.1fms %s mark=%.2fms archive=%.2fms sqlite=%.2fms, %d adverts\n", worst,
              target, worst <= target ? "ok" : "short", mark, archive, peer, kAdverts);
}

}  // namespace

int main(int argc, char** argv) {
  BenchPlatform();
  QApplication app(argc, argv);
  const auto [folder, wanted] = BenchArgs({QStringLiteral("publish"), QStringLiteral("mark_all")});
  return RunBench([&] {
    const QString home = folder + QStringLiteral("/mybase-10k/");
    const QString data = home + QStringLiteral("data/");
    SetExePathForProcess(home);
    // Only the program name is passed on, so the bench's own arguments are not part of this
    // command line.
    SetCmdLineForProcess({app.arguments().front()});
    UpdateVendorFiles(QStringLiteral(VYM_BUILT_DEFINITION_DIR), home);
    if (!SampleGeographyPresent(data)) WriteSampleGeography(data);
    // Both runs use the same table path. This one goes first whatever order the names were given
    // in, and MarkAll then generates the table anew.
    if (wanted.contains(u"publish")) {
      // A fresh base each run: every advert in a category that is published, none marked.
      const QString table = data + QStringLiteral("my_msk_habit.zeb");
      QFile::remove(table);
      QFile::remove(home + QStringLiteral("MyBaseCountResult.xml"));
      GenerateMoscowFlats(table, kAdverts, 20240601);
      {
        TDb db(table);
        // With every row live and unmarked, the number of adverts to be published is exactly
        // kAdverts.
        Exec(db.Db, QStringLiteral(
                        "UPDATE records SET archive = 0, mark_for_publication = 0, for_publication = NULL"));
      }
      const QString peerFile = data + QStringLiteral("peer.zeb");
      QFile::remove(peerFile);
      QFile::copy(table, peerFile);

      const TXmlDocument root = TXmlDocument::Load(home + QStringLiteral("vym.xml"));
      SetXMLDefRootNode(root.DocumentElement());
      InitMyBase(MountableNodeOrDie(root.DocumentElement(), QStringLiteral("//my-base")));
      const QString counts = home + QStringLiteral("MyBaseCountResult.xml");
      RecountToFile(counts);
      TXmlDocument ticked = TXmlDocument::Load(counts);
      for (const char* path : {"sale/msk/flats", "sale/msk/rooms", "sale/msk/region"})
        ticked.DocumentElement()
            .SelectSingleNode(QLatin1String(path))
            .SetAttr(QStringLiteral("checked-for-publication"), QStringLiteral("1"));
      // MyBasePublish is given the file's name, not this document, so the ticks must be saved
      // before it runs.
      ticked.Save(counts);
      // Taken once, outside the timing: the same value goes into the ini file and into the
      // expected mark.
      const std::int32_t uploaded = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());

      const double ours = Ms([&] {
        MyBasePublish(counts);
        QSettings ini(ResolveFileName(QStringLiteral("MyBaseUploaded.ini"), home), QSettings::IniFormat);
        ini.setValue(QStringLiteral("msk_habit"), uploaded);
        // QSettings delays its writes, and ApplyUploaded is passed only the name, not the time.
        // The value is therefore put on disk first, and that write counts in our time.
        ini.sync();
        GetMyBase()->ApplyUploaded(QStringLiteral("msk_habit"));
      });
      // The word the stamp makes of a published advert with no other bits.
      const QString expected = QString::number(PackPublicationMark(0, PublicationStamp(uploaded)));
      {
        TDb db(table);
        // Compares the whole word, so a row with a different stamp or an extra bit is not counted.
        const int stamped =
            Count(db.Db, QStringLiteral("SELECT count(*) FROM records WHERE mark_for_publication = %1 AND "
                                        "for_publication = 1")
                             .arg(expected)
                             .toUtf8()
                             .constData());
        if (stamped != kAdverts)
          throw EVymError(
              QStringLiteral("%1 of %2 adverts published and stamped").arg(stamped).arg(kAdverts));
      }

      // The same two updates in plain SQLite, one transaction each.
      double peer = 0;
      {
        TDb db(peerFile);
        peer = Ms([&] {
          // The expression gives 1 for NULL, 0 or 2, and 2 for 1, so repeated publishing
          // alternates between 1 and 2. Here every row starts at NULL and ends at 1.
          Exec(db.Db, QStringLiteral(
                          "BEGIN; UPDATE records SET for_publication = (ifnull(for_publication, 0) & 1) + 1, "
                          "mark_for_publication = 2 WHERE ifnull(archive, 0) = 0; COMMIT;"));
          // Picks the rows the first update set to 2. The mask 9 keeps bits 0 and 3: 2 & 9 is 0,
          // which leaves exactly the expected word, while a mark of 11 would carry 9 over.
          Exec(db.Db, QStringLiteral(
                          "BEGIN; UPDATE records SET mark_for_publication = %1 + (mark_for_publication & 9) "
                          "WHERE mark_for_publication & 2; COMMIT;")
                          .arg(expected));
        });
      }
      const double target = 2000;
      std::printf("publish %.2fms <=%.1fms %s sqlite %.2fms, ours %.2fms, %d adverts\n", ours, target,
                  ours <= target ? "ok" : "short", peer, ours, kAdverts);
    }
    if (wanted.contains(u"mark_all")) MarkAll(home, data);
  });
}
