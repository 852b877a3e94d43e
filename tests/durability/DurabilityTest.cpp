// Saves killed at random moments and saves that fail as on a full disk: an advert, a memo, the
// settings, an order and the counts. Each file is wholly old or wholly new after a restart, a failed
// save is reported naming its file, and what the person changed is still there, not "saved".
#include "EditDialogDriver.h"
#include "FailingVfs.h"
#include "OwnAdvertsFixture.h"
#include "SearchTestSupport.h"
#include "THostSettings.h"

#include "UGeoSample.h"
#include "USampleData.h"
#include "USampleOwnAdverts.h"
#include "USampleTables.h"

#include "AdvEd/MskHabitEd/UMskHabitEdFrame.h"
#include "AdvEd/MyBase/UMyBase.h"
#include "AdvEd/common/UAdvEditForm.h"
#include "common/USearchTabFrame.h"

#include "com/UDomObject.h"
#include "datalayer/UDataLayerFactory.h"
#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UFormStorage.h"
#include "utils/UFileUtils.h"
#include "utils/UIniFile.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/USettingsStorage.h"
#include "vantrel/UVantrelPtr.h"
#include "vantrel/UVantrelXml.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <csignal>
#include <iostream>

namespace {

// ---- what the tests share

// While alive, no file of the process grows past Limit bytes: a write beyond fails (EFBIG), as on a
// full disk.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &Old);
    OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = Old;
    lowered.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);
  }

 private:
  rlimit Old{};
  void (*OldHandler)(int) = nullptr;
};

QStringList Leftovers(const QString& dir, const QString& name) {
  return QDir(dir).entryList({name + QStringLiteral(".*")}, QDir::Files);
}

// The page with the few protected members the tests use; the class name stays the page's.
class TFlatsPage : public TMskHabitEdWithImportFrame {
 public:
  using TBasePageFrame::FlushUserMemo;
  using TBasePageFrame::Grid;
  using TBasePageFrame::mmUserMemo;
  using TMskHabitEdWithImportFrame::TMskHabitEdWithImportFrame;
};

// Saves advert RecId with the house number through the edit dialog, as the person does; a dialog
// that did not save is closed with its changes dropped.
bool SaveHouse(TFlatsPage* page, TScriptedDialogs& person, int recId, const QString& house) {
  OnEditDialog(page, [&](TAdvEditForm& form) {
    FillCityFlat(form, house);
    form.OKButtonClick();
    if (form.isVisible()) person.Answer(TDialogAnswer::Yes);  // "Отменить изменения?"
  });
  return page->EditRec(recId, false);
}

// A search-condition frame that gives back the order it holds.
class TOrderFrame : public TVantrelFrame, public IXMLDefinable, public IParamDepot {
  Q_OBJECT
  VYM_FRAME_INTERFACES(TVantrelFrame, IXMLDefinable, IParamDepot)
 public:
  Q_INVOKABLE explicit TOrderFrame(QWidget* owner) : TVantrelFrame(owner) {}
  HRESULT Init(IUnknown*) override { return S_OK; }
  HRESULT SetParams(const QString& xml) override {
    Order = TXmlDocument::Parse(xml);
    return S_OK;
  }
  HRESULT GetParams(IUnknown** params) override {
    *params = MakeDomObject(Order).Detach();
    return S_OK;
  }
  TXmlDocument Order = TXmlDocument::Parse(QStringLiteral("<params/>"));
};

// The search tab of a flats page over a folder, saving its orders there.
struct TOrderTab {
  explicit TOrderTab(const QString& dir) {
    Def = TXmlDocument::Parse(QStringLiteral(
        "<page><search-frame Params2LimXSL='MskHabitParams2Lim.xsl'><zkz-path/><banner>"
        "<file-name>none.dic</file-name><last-file-index>0</last-file-index></banner></search-frame>"
        "</page>"));
    SetXMLDefRootNode(Def.DocumentElement());
    Desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/habit/");
    SavePtrToAttr(Def.DocumentElement(), QStringLiteral("page-desc"), &Desc);
    Page.setObjectName(QStringLiteral("TMskHabitFrame"));
    Tab = TSearchTabFrame::Create(&Page, Def.DocumentElement(), TXmlNode(), &Class);
    Tab->OnFind = [](TSearchTabFrame*) {};
    File = NormalDir(dir) + QStringLiteral("Заказ.zk5");
  }
  ~TOrderTab() { delete Tab; }
  // Saves the order of N rooms over the file, as the person does.
  void Save(TScriptedDialogs& person, int rooms) {
    qobject_cast<TOrderFrame*>(Tab->InnerFrame())
        ->SetParams(QStringLiteral("<params><rooms>%1</rooms><street>Тверская</street></params>").arg(rooms));
    person.AnswerFile(File);
    if (QFileInfo::exists(File)) person.Answer(TDialogAnswer::Yes);  // over the old one
    Tab->ActionSaveExecute(false);
  }
  static std::optional<int> RoomsOf(const QString& file) {
    const std::optional<TXmlDocument> order = LoadOrderDoc(file);
    if (!order) return std::nullopt;
    const TXmlNode rooms = order->DocumentElement().SelectSingleNode(QStringLiteral("rooms"));
    if (rooms.IsNull() || order->DocumentElement().SelectSingleNode(QStringLiteral("check-url")).IsNull())
      return std::nullopt;
    return rooms.Text().toInt();
  }

  TXmlDocument Def;
  TPageDesc Desc;
  QWidget Page;
  TFrameClass Class{TOrderFrame::staticMetaObject};
  TSearchTabFrame* Tab = nullptr;
  QString File;
};

// ---- killed saves

// The user's base in a folder that outlives the process: what a restarted writer finds again.
struct TKeptBase {
  explicit TKeptBase(const QString& dir) {
    SetExePathForProcess(dir);
    UpdateVendorFiles(BuiltDefinitionDir(), dir);
    const QString data = NormalDir(dir) + QStringLiteral("data/");
    if (!SampleGeographyPresent(data)) WriteSampleGeography(data);
    EnsureSampleDictionaries(data);  // the base's lists name stations and streets through them
    const QString table = data + QStringLiteral("my_msk_habit.zeb");
    if (!QFileInfo::exists(table)) FreshTable(table, OwnAdvertFields());
    Root = TXmlDocument::Load(NormalDir(dir) + QStringLiteral("vym.xml"));
    SetXMLDefRootNode(Root.DocumentElement());
    InitMyBase(MountableNodeOrDie(Root.DocumentElement(), QStringLiteral("//my-base")));
    Table = FindDataLayer(QStringLiteral("MyBaseDataModule.msk_habit"));
  }
  TFlatsPage* Open() {
    const TXmlNode page =
        Root.AsNode().SelectSingleNode(QStringLiteral("//sections//page[@url='%1']").arg(kFlatsUrl));
    Desc.Url = kFlatsUrl;
    Desc.Kind = page.Attr(QStringLiteral("kind"), QStringLiteral("0")).toInt();
    Owner.resize(1000, 700);
    return OpenTestPage<TFlatsPage>(Owner, MountableNodeOrDie(page, QStringLiteral(".")), Desc);
  }

  TXmlDocument Root;
  TComPtr<IDataLayer> Table;
  TTestMainForm MainForm;
  QWidget Owner;
  TPageDesc Desc;
  TTestDialogs Dialogs;
};

QString Folder() {
  return qEnvironmentVariable("VYM_DURABLE_DIR");
}
int Start() {
  return qEnvironmentVariableIntValue("VYM_DURABLE_START");
}
void Ack(int version) {
  std::cout << "ack " << version << std::endl;
}

// Children: each saves version after version through the program's own path, says which one it
// has saved, and never stops by itself.
TEST(KilledChild, SavesAdvertAndMemo) {
  if (Folder().isEmpty()) GTEST_SKIP() << "only as a child process";
  TKeptBase base(Folder());
  std::optional<int> id = base.Table->RecIdByIdx(0);
  if (!id) {
    base.Table->EditRec(-2);
    const QVariantMap flat = TOwnAdvertsFixture::Flat();
    for (auto it = flat.begin(); it != flat.end(); ++it)
      base.Table->SetFieldValue(base.Table->FieldIdByName(it.key()), it.value());
    id = base.Table->PostChanges();
  }
  TFlatsPage* page = base.Open();
  for (int n = Start();; ++n) {
    if (!SaveHouse(page, base.Dialogs, *id, QString::number(n)))
      std::cout << "not saved " << n << ": "
                << base.Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString() << std::endl;
    page->Grid->SetCurRecId(*id);
    QCoreApplication::processEvents();
    page->mmUserMemo->setPlainText(QStringLiteral("Звонить после %1").arg(n));
    page->FlushUserMemo();
    Ack(n);
  }
}

TEST(KilledChild, SavesCounts) {
  if (Folder().isEmpty()) GTEST_SKIP() << "only as a child process";
  TKeptBase base(Folder());
  for (;;) {
    base.Table->EditRec(-2);
    const QVariantMap flat = TOwnAdvertsFixture::Flat();
    for (auto it = flat.begin(); it != flat.end(); ++it)
      base.Table->SetFieldValue(base.Table->FieldIdByName(it.key()), it.value());
    base.Table->PostChanges();
    RecountToFile(NormalDir(Folder()) + QStringLiteral("counts.xml"));
    Ack(base.Table->RecordCount());
  }
}

TEST(KilledChild, SavesAccountAndOrder) {
  if (Folder().isEmpty()) GTEST_SKIP() << "only as a child process";
  SetExePathForProcess(Folder());
  TTestDialogs person;
  TOrderTab orders(Folder());
  for (int n = Start();; ++n) {
    TAccountStore::Instance().SetAccount(QStringLiteral("агент-%1").arg(n), QString());
    orders.Save(person, n);
    Ack(n);
  }
}

// Runs the child again and again, killing it at seeded moments: after a few saves and at a random
// point of the next one. Check gets the last version the child said it had saved.
void KillRepeatedly(const char* child, const QString& dir, int rounds, quint32 seed,
                    const std::function<void(int acked, int round)>& check) {
  QRandomGenerator rng(seed);
  for (int round = 0; round < rounds; ++round) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VYM_DURABLE_DIR"), dir);
    env.insert(QStringLiteral("VYM_DURABLE_START"), QString::number(round * 1000 + 1));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=KilledChild.") + QString::fromLatin1(child)});
    ASSERT_TRUE(process.waitForStarted());
    const int wanted = int(rng.bounded(2, 7));
    int seen = 0, acked = -1;
    QElapsedTimer since;
    since.start();
    qint64 firstAck = 0;
    QByteArray pending;
    const auto take = [&] {
      pending += process.readAllStandardOutput();
      qsizetype nl;
      while ((nl = pending.indexOf('\n')) >= 0) {
        const QList<QByteArray> parts = pending.left(nl).trimmed().split(' ');
        pending.remove(0, nl + 1);
        if (parts.size() == 2 && parts[0] == "ack") {
          acked = parts[1].toInt();
          if (++seen == 1) firstAck = since.nsecsElapsed() / 1000;
        }
        if (parts[0] == "not") ADD_FAILURE() << "round " << round << ": a save in the child failed";
      }
    };
    while (seen < wanted && process.waitForReadyRead(60000)) take();
    ASSERT_GE(seen, wanted) << "the child stopped saving in round " << round;
    // One save takes about as long as the ones before it.
    const qint64 save = (since.nsecsElapsed() / 1000 - firstAck) / (seen - 1);
    QThread::usleep(rng.bounded(quint32(std::max<qint64>(save, 1))));
    ::kill(pid_t(process.processId()), SIGKILL);
    process.waitForFinished();
    take();  // saves said before the kill but still in the pipe
    check(acked, round);
  }
}

// The advert's house and memo as the file holds them, read past the program's own layers.
std::pair<QString, QString> StoredAdvert(const QString& file) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  std::pair<QString, QString> result;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
  EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
  sqlite3_finalize(st);
  sqlite3_prepare_v2(db, "SELECT bldaddr, user_memo FROM records ORDER BY id LIMIT 1", -1, &st, nullptr);
  if (sqlite3_step(st) == SQLITE_ROW) {
    const auto text = [&](int col) {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
      return p ? QString::fromUtf8(p) : QString();
    };
    result = {text(0), text(1)};
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return result;
}

TEST(Killed, AnAdvertAndItsMemoAreTheLastSavedOrTheOneBeingSaved) {
  const TTempFolder dir;
  KillRepeatedly("SavesAdvertAndMemo", dir.Path(), 6, 11, [&](int acked, int round) {
    const auto [house, memo] = StoredAdvert(dir.File(QStringLiteral("data/my_msk_habit.zeb")));
    const QStringList houses{QString::number(acked), QString::number(acked + 1)};
    EXPECT_TRUE(houses.contains(house)) << "round " << round << ": " << house.toStdString();
    const QStringList memos{QStringLiteral("Звонить после %1").arg(acked),
                            QStringLiteral("Звонить после %1").arg(acked + 1)};
    EXPECT_TRUE(memos.contains(memo)) << "round " << round << ": " << memo.toStdString();
  });
}

TEST(Killed, TheCountsFileIsTheLastCountOrTheNext) {
  const TTempFolder dir;
  KillRepeatedly("SavesCounts", dir.Path(), 6, 23, [&](int acked, int round) {
    const TXmlDocument counts = TXmlDocument::Load(dir.File(QStringLiteral("counts.xml")));
    const int count = counts.DocumentElement()
                          .SelectSingleNode(QStringLiteral("sale/msk/flats"))
                          .Attr(QStringLiteral("count"))
                          .toInt();
    EXPECT_TRUE(count == acked || count == acked + 1) << "round " << round << ": " << count;
  });
}

TEST(Killed, TheSettingsAndTheOrderAreTheLastSavedOrTheOneBeingSaved) {
  const TTempFolder dir;
  // Settings of other pages in the same file: a cut file would lose them.
  EditIniFile(dir.File(QStringLiteral("VymHost.ini")), [](QSettings& ini) {
    for (int i = 0; i < 40; ++i) ini.setValue(QStringLiteral("pages/page%1/view").arg(i), i);
  });
  KillRepeatedly("SavesAccountAndOrder", dir.Path(), 12, 37, [&](int acked, int round) {
    const QSettings ini(dir.File(QStringLiteral("VymHost.ini")), QSettings::IniFormat);
    const QString login = ini.value(QStringLiteral("account/login")).toString();
    EXPECT_TRUE(login == QStringLiteral("агент-%1").arg(acked) ||
                login == QStringLiteral("агент-%1").arg(acked + 1))
        << "round " << round << ": " << login.toStdString();
    EXPECT_EQ(ini.value(QStringLiteral("pages/page39/view")).toInt(), 39) << "round " << round;
    const std::optional<int> rooms = TOrderTab::RoomsOf(dir.File(QStringLiteral("Заказ.zk5")));
    ASSERT_TRUE(rooms) << "round " << round << ": the order does not read";
    EXPECT_TRUE(*rooms == acked || *rooms == acked + 1) << "round " << round << ": " << *rooms;
  });
  // A killed save may leave its copy behind; the next save clears it away.
  EditIniFile(dir.File(QStringLiteral("VymHost.ini")), [](QSettings&) {});
  EXPECT_EQ(Leftovers(dir.Path(), QStringLiteral("VymHost.ini")), QStringList());
}

// ---- saves on a full disk

// Settings, page settings, counts and orders on a disk that takes no more than half the old file's
// size: each save fails naming its file, and the file keeps every byte it had.
TEST(FullDisk, SettingsCountsAndOrdersKeepTheOldFileAndSayWhich) {
  TOwnAdvertsFixture f;
  f.Add(f.Flat());
  const QString counts = f.Home.File(QStringLiteral("counts.xml"));
  RecountToFile(counts);
  const QString host = HostSettingsFile();
  EditIniFile(host, [](QSettings& ini) {
    for (int i = 0; i < 60; ++i)
      ini.setValue(QStringLiteral("pages/page%1/sort").arg(i), QStringLiteral("<sort/>"));
  });
  f.Add(f.Flat());  // the next count differs
  QByteArray setup = "<page-setup><auto-update>true</auto-update>";
  for (int i = 0; i < 20; ++i) setup += "<column name=\"c" + QByteArray::number(i) + "\" width=\"80\"/>";
  const QString setupFile = f.Home.Write(QStringLiteral("setup.xml"), setup + "</page-setup>");
  const TXmlDocument pageSetup = TXmlDocument::Load(setupFile);
  TOrderTab orders(f.Home.Path());
  orders.Save(f.Dialogs, 2);

  struct TCase {
    const char* What;
    QString File;
    std::function<void()> Save;
  };
  const TCase cases[] = {
      {"account", host, [] { TAccountStore::Instance().SetAccount(QStringLiteral("агент"), QString()); }},
      {"counts", counts, [&] { RecountToFile(counts); }},
      {"order", orders.File, [&] { orders.Save(f.Dialogs, 3); }},
      {"page settings", setupFile,
       [&] {
         UpdateValueInStorage(pageSetup.DocumentElement(), QStringLiteral("auto-update"),
                              QStringLiteral("false"));
       }},
  };
  for (const TCase& c : cases) {
    const QByteArray old = FileToBytes(c.File);
    ASSERT_GT(old.size(), 100) << c.What;
    try {
      const TFileSizeLimit full(rlim_t(old.size() / 2));
      c.Save();
      ADD_FAILURE() << c.What << ": a save on a full disk claimed success";
    } catch (const EVymError& e) {
      EXPECT_TRUE(e.text().contains(QFileInfo(c.File).fileName()))
          << c.What << ": " << e.text().toStdString();
    }
    EXPECT_TRUE(FileToBytes(c.File) == old) << c.What << ": the old file was not kept whole";
    EXPECT_EQ(Leftovers(QFileInfo(c.File).path(), QFileInfo(c.File).fileName()), QStringList()) << c.What;
  }
  // What the person chose is kept for this run all the same.
  EXPECT_EQ(pageSetup.DocumentElement().SelectSingleNode(QStringLiteral("auto-update")).Text(),
            QStringLiteral("false"));
  EXPECT_EQ(TAccountStore::Instance().CurrentLogin(), QStringLiteral("агент"));
  // With room again, the same saves go through.
  TAccountStore::Instance().SetAccount(QStringLiteral("агент"), QString());
  EXPECT_EQ(QSettings(host, QSettings::IniFormat).value(QStringLiteral("account/login")).toString(),
            QStringLiteral("агент"));
}

TEST(FullDisk, AWindowPlacementThatCannotBeSavedLeavesTheOldOne) {
  const TTempFolder dir;
  const QString file = dir.File(QStringLiteral("VymGUI.ini"));
  EditIniFile(file, [](QSettings& ini) {
    for (int i = 0; i < 60; ++i) ini.setValue(QStringLiteral("Form%1/Width").arg(i), 100 + i);
  });
  const QByteArray old = FileToBytes(file);
  QWidget form;
  form.setGeometry(10, 20, 300, 200);
  TFormStorage storage(&form);
  storage.SetIniFile(file);
  {
    const TFileSizeLimit full(rlim_t(old.size() / 2));
    storage.Save();  // logged, no dialog: a lost placement costs a move of the window
  }
  EXPECT_TRUE(FileToBytes(file) == old) << "the old file was not kept whole";
  storage.Save();
  EXPECT_EQ(QSettings(file, QSettings::IniFormat).value(QStringLiteral("Widget/Width")).toInt(), 300);
  EXPECT_EQ(QSettings(file, QSettings::IniFormat).value(QStringLiteral("Form59/Width")).toInt(), 159);
}

// The base on a disk that refuses every write from some moment on.
class FullBase : public testing::Test {
 protected:
  TOwnAdvertsFixture F;
  QString TableFile() const { return F.Home.File(QStringLiteral("data/my_msk_habit.zeb")); }
};

TEST_F(FullBase, AnAdvertThatCannotBeSavedIsReportedAndStaysChanged) {
  const int id = F.Add(F.Flat({{QStringLiteral("bldaddr"), QStringLiteral("7")}}));
  auto* page = F.Open<TFlatsPage>(kFlatsUrl);
  bool stillOpen = false, stillChanged = false;
  // The disk full at once, or after the first page of the save is written.
  for (int allowed : {0, 1}) {
    F.Dialogs.ClearRecords();
    OnEditDialog(page, [&](TAdvEditForm& form) {
      FillCityFlat(form, QStringLiteral("99"));
      {
        const TFullDisk full(allowed);
        form.OKButtonClick();
        EXPECT_GT(full.Refused(), 0) << allowed;
      }
      stillOpen = form.isVisible();
      stillChanged = form.EditFrame()->Changed();
      F.Dialogs.Answer(TDialogAnswer::Yes);  // "Отменить изменения?" when it closes
    });
    EXPECT_FALSE(page->EditRec(id, false)) << allowed;
    EXPECT_TRUE(stillOpen) << allowed;
    EXPECT_TRUE(stillChanged) << allowed;
    const QStringList said = F.Dialogs.Texts(TDialogKind::Warning) + F.Dialogs.Texts(TDialogKind::Exception);
    EXPECT_TRUE(said.join(u'\n').contains(QStringLiteral("my_msk_habit.zeb")))
        << allowed << said.join(u'\n').toStdString();
    EXPECT_EQ(F.Value(id, QStringLiteral("bldaddr")).toString(), QStringLiteral("7")) << allowed;
    EXPECT_FALSE(F.Table->Editing());
    EXPECT_EQ(StoredAdvert(TableFile()).first, QStringLiteral("7")) << allowed;
  }
  // With room again the same dialog saves.
  EXPECT_TRUE(SaveHouse(page, F.Dialogs, id, QStringLiteral("99")));
  EXPECT_EQ(StoredAdvert(TableFile()).first, QStringLiteral("99"));
}

TEST_F(FullBase, AMemoThatCannotBeSavedIsReportedAndKeptForTheNextSave) {
  const int id = F.Add(F.Flat({{QStringLiteral("user_memo"), QStringLiteral("Ключи у соседки")}}));
  auto* page = F.Open<TFlatsPage>(kFlatsUrl);
  page->Grid->SetCurRecId(id);
  QCoreApplication::processEvents();
  page->mmUserMemo->setPlainText(QStringLiteral("Ключи у консьержа"));
  try {
    const TFullDisk full;
    page->FlushUserMemo();
    ADD_FAILURE() << "a memo on a full disk claimed to be saved";
  } catch (const EVymError& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("my_msk_habit.zeb"))) << e.text().toStdString();
  }
  EXPECT_EQ(page->mmUserMemo->toPlainText(), QStringLiteral("Ключи у консьержа"));
  EXPECT_EQ(F.Value(id, QStringLiteral("user_memo")).toString(), QStringLiteral("Ключи у соседки"));
  EXPECT_EQ(StoredAdvert(TableFile()).second, QStringLiteral("Ключи у соседки"));
  // The memo is still waiting: the next save, with room again, writes it.
  page->FlushUserMemo();
  EXPECT_EQ(StoredAdvert(TableFile()).second, QStringLiteral("Ключи у консьержа"));
}

}  // namespace

#include "DurabilityTest.moc"
