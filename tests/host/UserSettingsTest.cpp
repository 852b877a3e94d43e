// What the user sets stands: a service address in Vym.ini and the spreadsheet service's host in its
// settings file stay through starts of the host and an update of the shipped files, while what the
// user left alone follows the host's own service.
#include "HostTestSupport.h"
#include "TestSupport.h"

#include "AdvEd/MskCommreEd/URealtoImport.h"

#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelXml.h"

#include <QDir>
#include <QDirIterator>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kUserUpload = QStringLiteral("http://photos.example.invalid/upload.php");
const QString kUserRealto = QStringLiteral("convert.example.invalid:8080");

QString Ini(const QString& key) {
  return QSettings(ExePath() + QStringLiteral("Vym.ini"), QSettings::IniFormat).value(key).toString();
}

// The photo settings as the pages read them.
QString PhotoSetting(const QString& key) {
  return NodeAsStr(MountableNodeOrDie(XMLDefRootNode(), QStringLiteral("//photo")), key);
}

// A start of the host on the program folder, from the given shipped definition.
std::unique_ptr<TLoopbackService> Start(const QString& shipped) {
  InstallVendorFiles(shipped);
  auto service = std::make_unique<TLoopbackService>();
  StartLoopbackService(*service);
  LoadHostDefinition();
  return service;
}

// The shipped definition of a later version: every file differs from the one installed.
QString UpgradedDefinition(const TTempFolder& folder) {
  const QString from = NormalDir(BuiltDefinitionDir());
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    QByteArray bytes = FileToBytes(file);
    if (file.endsWith(QLatin1String(".xml")) || file.endsWith(QLatin1String(".xml.vendor")))
      bytes += "\n<!-- a later version -->\n";
    const QString to = folder.Path() + QStringLiteral("definition/") + file.mid(from.size());
    ForceDirectories(QFileInfo(to).absolutePath());
    BytesToFile(bytes, to);
  }
  return folder.Path() + QStringLiteral("definition");
}

TEST(UserSettings, AnAddressAndAServiceHostTheUserSetStandThroughStartsAndAnUpdate) {
  std::unique_ptr<TLoopbackService> service = Start(BuiltDefinitionDir());
  // The user points the photo upload elsewhere and names the spreadsheet service.
  QSettings(ExePath() + QStringLiteral("Vym.ini"), QSettings::IniFormat)
      .setValue(QStringLiteral("loopback/upload-url"), kUserUpload);
  BytesToFile(QStringLiteral("<realto-import><service-host>%1</service-host></realto-import>")
                  .arg(kUserRealto)
                  .toUtf8(),
              ExePath() + QStringLiteral("setup/realto-import.xml"));
  TTempFolder later;
  const QString upgraded = UpgradedDefinition(later);
  for (const QString& shipped : {BuiltDefinitionDir(), BuiltDefinitionDir(), upgraded}) {
    SCOPED_TRACE(shipped.toStdString());
    service.reset();
    service = Start(shipped);
    EXPECT_EQ(Ini(QStringLiteral("loopback/upload-url")), kUserUpload);
    EXPECT_EQ(PhotoSetting(QStringLiteral("upload-url")), kUserUpload);
    EXPECT_EQ(RealtoServiceUrl(), QStringLiteral("http://%1/cgi-bin/dip/virtdip.pl").arg(kUserRealto));
    // What the user did not set is the host's own service, wherever it listens now.
    EXPECT_EQ(PhotoSetting(QStringLiteral("download-adv-url")), service->PhotoPrefixUrl());
  }
  EXPECT_TRUE(FileToBytes(ExePath() + QStringLiteral("vym.xml")).contains("a later version"));
}

// A service host written into the program folder's vym.xml, where it lived before it had a file of
// its own, is carried into that file when an update replaces vym.xml.
TEST(UserSettings, AServiceHostInTheOldPlaceIsKeptThroughTheUpdate) {
  InstallVendorFiles(BuiltDefinitionDir());
  QFile::remove(ExePath() + QStringLiteral("setup/realto-import.xml"));
  BytesToFile(QStringLiteral("<vym><realto-import><service-host>%1</service-host></realto-import></vym>")
                  .arg(kUserRealto)
                  .toUtf8(),
              ExePath() + QStringLiteral("vym.xml"));
  std::unique_ptr<TLoopbackService> service = Start(BuiltDefinitionDir());
  EXPECT_EQ(RealtoServiceUrl(), QStringLiteral("http://%1/cgi-bin/dip/virtdip.pl").arg(kUserRealto));
}

// Two hosts on one folder: the second one's service listens elsewhere and writes nothing; each reads
// its own service, and the first still reaches its own when the second has gone.
TEST(UserSettings, EachHostReachesItsOwnServiceWhateverTheOtherWrote) {
  std::unique_ptr<TLoopbackService> first = Start(BuiltDefinitionDir());
  QSettings(ExePath() + QStringLiteral("Vym.ini"), QSettings::IniFormat)
      .remove(QStringLiteral("loopback/upload-url"));
  first.reset();
  first = Start(BuiltDefinitionDir());
  const QByteArray ini = FileToBytes(ExePath() + QStringLiteral("Vym.ini"));
  EXPECT_EQ(PhotoSetting(QStringLiteral("upload-url")), first->UploadUrl());
  {
    // The second host's service cannot have the first one's port.
    TLoopbackService second;
    StartLoopbackService(second);
    EXPECT_NE(second.Port(), first->Port());
    EXPECT_EQ(FileToBytes(ExePath() + QStringLiteral("Vym.ini")), ini);
    EXPECT_EQ(PhotoSetting(QStringLiteral("upload-url")), second.UploadUrl());
  }
  // Back in the first host (a process of its own in life): its own address again.
  StartLoopbackService(*first);
  EXPECT_EQ(PhotoSetting(QStringLiteral("upload-url")), first->UploadUrl());
}

}  // namespace
