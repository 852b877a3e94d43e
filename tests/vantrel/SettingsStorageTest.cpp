/*
 * Checks how settings mounted from a vendor file are read, changed and written to the user's copy.
 * The tests build their files in temporary folders, load a definition, write through the storage
 * calls and then load again, so that values are judged by what reached the disk. Write failures
 * are provoked as well, to show that the earlier copy survives them.
 */
#include "TestSupport.h"

#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/USettingsStorage.h"
#include "vantrel/UVantrelPtr.h"
#include "vantrel/UVantrelXml.h"

#include <QDir>
#include <QFile>

#include <sys/resource.h>
#include <unistd.h>
#include <csignal>

#include <gtest/gtest.h>

namespace {

// The definition mounts its settings from the vendor file; writes land in the user's copy beside it.
struct TSettingsDefinition {
  // Must stay the first member: the paths below call Folder.File in their initializers, and
  // members are initialized in the order of declaration.
  TTempFolder Folder;
  QString Vendor = Folder.File(QStringLiteral("setup/adv.xml.vendor"));
  QString User = Folder.File(QStringLiteral("setup/adv.xml"));
  QString Definition;
  // Writes the vendor file and the definition but not the user's copy, so a test starts with the
  // vendor text in force and the first stored value has to create adv.xml.
  TSettingsDefinition() {
    Folder.Write(QStringLiteral("setup/adv.xml.vendor"),
                 "<setup><agency-name>Вендор</agency-name><placement active-page-index='0'/></setup>");
    Definition = Folder.Write(QStringLiteral("def.xml"),
                              "<def><page><setup><mount src='setup\\adv.xml.vendor'/></setup></page></def>");
  }
  TXmlDocument Load() const { return TXmlDocument::Load(Definition); }
};

TEST(SettingsStorage, VendorAndUserFileNames) {
  TTempFolder folder;
  const QString vendor = folder.Write(QStringLiteral("def.zk5.vendor"), "<params/>");
  const QString user = folder.File(QStringLiteral("def.zk5"));
  EXPECT_EQ(GetRealSettingsFileName(vendor), vendor);
  EXPECT_EQ(GetRealSettingsFileName(user), vendor);  // either name finds the vendor file
  EXPECT_EQ(GetUserSettingsFileName(vendor), user);
  EXPECT_EQ(GetUserSettingsFileName(user), user);
  // The user's copy now exists and wins for either name. The upper-case query must come back in
  // the spelling on disk, since a case-sensitive file system would not open DEF.ZK5.
  folder.Write(QStringLiteral("def.zk5"), "<params/>");
  EXPECT_EQ(GetRealSettingsFileName(vendor), user);
  EXPECT_EQ(GetRealSettingsFileName(folder.File(QStringLiteral("DEF.ZK5.VENDOR"))), user);
}

TEST(SettingsStorage, ASettingWrittenThroughAMountSurvivesAReload) {
  TSettingsDefinition def;
  {
    // This block destroys the tree before the checks below, so later values can only come from the
    // files.
    const TXmlDocument doc = def.Load();
    const TXmlNode page =
        ExpandMountableNodes(doc.DocumentElement()).SelectSingleNode(QStringLiteral("page"));
    SavePtrToAttr(page, QStringLiteral("page-desc"), &def);  // memory only
    // Quotes, an ampersand and Cyrillic letters must survive both the escaping on write and the
    // parsing on reload.
    UpdateValueInStorage(page, QStringLiteral("setup/agency-name"), QStringLiteral("Агентство \"Дом\" & Ко"));
    UpdateValueInStorage(page, QStringLiteral("setup/placement/@active-page-index"), QStringLiteral("2"));
    // The vendor text has a placement element but no show-only-with-data in it, so this write also
    // has to create the element.
    UpdateValueInStorage(page, QStringLiteral("//placement/show-only-with-data"), QStringLiteral("true"));
    EXPECT_EQ(NodeAsStr(page, QStringLiteral("setup/agency-name")), QStringLiteral("Агентство \"Дом\" & Ко"));
    // The handle refers to a local object, so it is dropped while def is still alive.
    ForgetPtr(&def);
  }
  // The definition keeps its mount, the vendor file stays as shipped, the user's copy has the changes.
  EXPECT_EQ(FileToBytes(def.Definition),
            QByteArray("<def><page><setup><mount src='setup\\adv.xml.vendor'/></setup></page></def>"));
  EXPECT_TRUE(FileToStr(def.Vendor).contains(QStringLiteral("Вендор")));
  EXPECT_FALSE(FileToStr(def.User).contains(QStringLiteral("page-desc")));

  // The expanded tree goes first because the second pass overwrites agency-name with another
  // value; in the other order the first check of the loop would fail.
  for (const bool expand : {true, false}) {
    const TXmlDocument doc = def.Load();
    const TXmlNode page = doc.DocumentElement().SelectSingleNode(QStringLiteral("page"));
    const TXmlNode setup = expand ? ExpandMountableNodes(page).SelectSingleNode(QStringLiteral("setup"))
                                  : MountableNodeOrDie(page, QStringLiteral("setup"));
    EXPECT_EQ(NodeAsStr(setup, QStringLiteral("agency-name")), QStringLiteral("Агентство \"Дом\" & Ко"));
    EXPECT_EQ(NodeAsInt(setup, QStringLiteral("placement/@active-page-index")), 2);
    EXPECT_TRUE(NodeAsBoolean(setup, QStringLiteral("placement/show-only-with-data")));
    // A node from the mounted document itself writes to the same copy.
    if (!expand) UpdateValueInStorage(setup, QStringLiteral("agency-name"), QStringLiteral("Второе"));
  }
  EXPECT_EQ(NodeAsStr(MountableNodeOrDie(def.Load().DocumentElement(), QStringLiteral("page/setup")),
                      QStringLiteral("agency-name")),
            QStringLiteral("Второе"));
}

TEST(SettingsStorage, MapNodeToStorageReplacesTheContent) {
  TSettingsDefinition def;
  const TXmlDocument doc = def.Load();
  const TXmlNode setup =
      ExpandMountableNodes(doc.DocumentElement()).SelectSingleNode(QStringLiteral("page/setup"));
  const TXmlDocument params =
      TXmlDocument::Parse(QStringLiteral("<params mode='2'><a>1</a>text<b/></params>"));
  // The root keeps its own name, setup, while attributes and children are taken from params. The
  // agency-name and placement from the vendor file must be gone, both in the stored file and in
  // the tree in memory.
  MapNodeToStorage(setup, params.DocumentElement());
  const TXmlNode stored = TXmlDocument::Load(def.User).DocumentElement();
  EXPECT_EQ(stored.Xml(), QStringLiteral("<setup mode=\"2\"><a>1</a>text<b/></setup>"));
  EXPECT_EQ(setup.Xml(), stored.Xml());
}

// The document is parsed from text and has no file behind it, so the write has to raise instead of
// losing the value silently.
TEST(SettingsStorage, ANodeWithoutAFileCannotBeStored) {
  const TXmlDocument doc = TXmlDocument::Parse(QStringLiteral("<setup/>"));
  EXPECT_THROW(UpdateValueInStorage(doc.DocumentElement(), QStringLiteral("x"), QStringLiteral("1")),
               EVymError);
}

// Root passes permission checks, so a limit on file size stands in for a full or read-only disk.
class TFileSizeLimit {
 public:
  // Lowers only the soft limit, because a process without privileges could not raise a lowered
  // hard limit again. SIGXFSZ ends the process by default; with the signal ignored, a write past
  // the limit fails with an error that the code under test can report.
  explicit TFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &Old);
    OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = Old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Restores the limit before the signal handler, so that the default action is never in force
  // together with the low limit. The limit holds for the whole process, so objects of this class
  // should live only around the write being tested.
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);
  }

 private:
  rlimit Old{};
  void (*OldHandler)(int);
};

TEST(SettingsStorage, AFileThatCannotBeWrittenStaysWhole) {
  for (const bool readOnly : {false, true}) {
    if (readOnly && geteuid() == 0) continue;  // root writes read-only files
    TSettingsDefinition def;
    {
      const TXmlDocument doc = def.Load();
      // Creates the user's copy first, so that the failing write below has an earlier state to
      // preserve.
      UpdateValueInStorage(ExpandMountableNodes(doc.DocumentElement()),
                           QStringLiteral("page/setup/agency-name"), QStringLiteral("Первое"));
    }
    const QByteArray before = FileToBytes(def.User);
    const TXmlDocument doc = def.Load();
    const TXmlNode page = ExpandMountableNodes(doc.DocumentElement());
    const QString longName(4000, QLatin1Char('x'));
    if (readOnly) {
      QFile(def.User).setPermissions(QFileDevice::ReadOwner);
      EXPECT_THROW(UpdateValueInStorage(page, QStringLiteral("page/setup/agency-name"), longName), EVymError);
    } else {
      // The 4000 characters of longName cannot fit into 1024 bytes, so the write breaks off in the
      // middle of the new text and not before it starts.
      TFileSizeLimit limit(1024);
      EXPECT_THROW(UpdateValueInStorage(page, QStringLiteral("page/setup/agency-name"), longName), EVymError);
    }
    EXPECT_EQ(FileToBytes(def.User), before) << "read-only: " << readOnly;
    // The two files are adv.xml.vendor and adv.xml; a temporary file left by the failed write
    // would make it three.
    EXPECT_EQ(QDir(def.Folder.File(QStringLiteral("setup"))).entryList(QDir::Files).size(),
              2);  // no leftovers
    EXPECT_EQ(
        TXmlDocument::Load(def.User).DocumentElement().SelectSingleNode(QStringLiteral("agency-name")).Text(),
        QStringLiteral("Первое"));
  }
}

TEST(SettingsStorage, AStartUpdatesVendorFilesAndLeavesUserCopies) {
  TTempFolder shipped;
  TTempFolder home;
  shipped.Write(QStringLiteral("setup/adv.xml.vendor"), "<setup><v>2</v></setup>");
  shipped.Write(QStringLiteral("pages/page.xml"), "<page>2</page>");
  home.Write(QStringLiteral("setup/adv.xml.vendor"), "<setup><v>1</v></setup>");
  home.Write(QStringLiteral("setup/adv.xml"), "<setup><v>mine</v></setup>");
  home.Write(QStringLiteral("pages/page.xml"), "<page>2</page>");

  // Only the vendor file is reported: its text differs, 1 against 2, while page.xml is already
  // equal. The user's adv.xml has no shipped counterpart and keeps its value, and a second run
  // finds nothing to write.
  const QStringList written = UpdateVendorFiles(shipped.Path(), home.Path());
  EXPECT_EQ(written, QStringList{home.File(QStringLiteral("setup/adv.xml.vendor"))});
  EXPECT_EQ(FileToBytes(home.File(QStringLiteral("setup/adv.xml.vendor"))),
            QByteArray("<setup><v>2</v></setup>"));
  EXPECT_EQ(FileToBytes(home.File(QStringLiteral("setup/adv.xml"))),
            QByteArray("<setup><v>mine</v></setup>"));
  EXPECT_EQ(GetRealSettingsFileName(home.File(QStringLiteral("setup/adv.xml.vendor"))),
            home.File(QStringLiteral("setup/adv.xml")));
  EXPECT_TRUE(UpdateVendorFiles(shipped.Path(), home.Path()).isEmpty());
}

}  // namespace
