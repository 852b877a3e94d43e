// Photo settings and the local photo store, with downloads from the loopback photo server.
#include "TestSupport.h"

#include "common/photo/UPhotoUtils.h"

#include "THostComponents.h"
#include "TLoopbackService.h"

#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// One photo setup per process, as in the program: the suite shares its definition and server.
class PhotoStore : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterHostComponents();
    Service = new TLoopbackService;
    Service->Start();
    Folder = new TTempFolder;
    Folder->Write(
        QStringLiteral("photo.xml"),
        QStringLiteral("<photo><store-path>Store</store-path><upload-html>html\\Upload.html</upload-html>"
                       "<upload-url>%1</upload-url><download-adv-url>%2</download-adv-url>"
                       "<http-transport class='VymHost.HTTPTransport' timeout-ms='5000'/></photo>")
            .arg(Service->UploadUrl(), Service->PhotoPrefixUrl())
            .toUtf8());
    Def = new TXmlDocument(TXmlDocument::Load(
        Folder->Write(QStringLiteral("vym.xml"), "<vym><photo><mount src='photo.xml'/></photo></vym>")));
    PhotoSetup(Def->DocumentElement());
  }
  static void TearDownTestSuite() {
    delete Def;
    delete Folder;
    delete Service;
  }
  static QString Store() { return PhotoSetup().GetStorePath(); }
  static QStringList StoreFiles() { return QDir(Store()).entryList(QDir::Files | QDir::Hidden); }

  static inline TLoopbackService* Service = nullptr;
  static inline TTempFolder* Folder = nullptr;
  static inline TXmlDocument* Def = nullptr;
};

TEST_F(PhotoStore, SettingsAreReadFromThePhotoNodeAndResolvedAgainstIt) {
  TPhotoSetup& setup = PhotoSetup(TXmlNode());  // later callers pass nothing and get the same
  EXPECT_EQ(&setup, &PhotoSetup());
  EXPECT_EQ(setup.GetStorePath(), Folder->File(QStringLiteral("Store/")));
  EXPECT_EQ(setup.GetUploadHtml(), Folder->File(QStringLiteral("html/Upload.html")));
  EXPECT_EQ(setup.GetUploadUrl(), Service->UploadUrl());
  EXPECT_EQ(setup.GetDownloadAdvUrl(), Service->PhotoPrefixUrl());
  EXPECT_TRUE(setup.GetNConvert().isEmpty());
  EXPECT_TRUE(setup.GetDownloadHtml().isEmpty());
  IHTTPTransport* transport = setup.GetHttpTransport();
  ASSERT_TRUE(transport);
  EXPECT_EQ(setup.GetHttpTransport(), transport);  // made once
}

TEST_F(PhotoStore, IdsBelowOneFindNothingAndTouchNothing) {
  const bool existed = QDir(Store()).exists();
  const QStringList before = StoreFiles();
  EXPECT_FALSE(RestorePhotoFile(0));
  EXPECT_FALSE(RestorePhotoFile(-7));
  EXPECT_EQ(QDir(Store()).exists(), existed);
  EXPECT_EQ(StoreFiles(), before);
}

TEST_F(PhotoStore, LocalFilesAreFoundInTheirOrderBeforeAnyDownload) {
  ForceDirectories(Store());
  BytesToFile("png", Store() + QStringLiteral("77.png"));
  BytesToFile("bare", Store() + QStringLiteral("77"));
  EXPECT_EQ(RestorePhotoFile(77), Store() + QStringLiteral("77.png"));
  BytesToFile("jpeg", Store() + QStringLiteral("77.JPEG"));  // any letter case
  EXPECT_EQ(RestorePhotoFile(77), Store() + QStringLiteral("77.JPEG"));
}

TEST_F(PhotoStore, MissingPhotosAreDownloadedByTheirGroupedId) {
  QByteArray jpeg("\xFF\xD8\xFF\xE0 photo \r\n\0 bytes", 20);
  Service->PutPhoto(12345, jpeg);
  EXPECT_EQ(PhotoDownloadPath(12345), QStringLiteral("000/012/345"));
  EXPECT_EQ(PhotoDownloadPath(1234567890), QStringLiteral("123/456/789"));  // nine digits at most
  const std::optional<QString> file = RestorePhotoFile(12345);
  ASSERT_TRUE(file);
  EXPECT_EQ(*file, Store() + QStringLiteral("12345"));
  EXPECT_EQ(FileToBytes(*file), jpeg);
}

TEST_F(PhotoStore, AFailedDownloadLeavesNoFile) {
  ForceDirectories(Store());
  const QStringList before = StoreFiles();
  EXPECT_FALSE(RestorePhotoFile(404404));  // the server answers 404
  EXPECT_EQ(StoreFiles(), before);
}

}  // namespace
