#include "TestDialogs.h"
#include "TestSupport.h"
#include "UploadDriver.h"

#include "AdvEd/Photo/UPhotoSelectionFrame.h"
#include "AdvEd/Photo/UPictureUploadForm.h"

#include "THostComponents.h"
#include "TLoopbackService.h"

#include "browser/UWebBrowser.h"
#include "common/photo/UPhotoUtils.h"
#include "log/ULog.h"
#include "utils/UFileUtils.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray PngBytes(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The photo settings of the process: the shipped pages, the built converter, the loopback server.
// One for every suite, as the program has one.
struct TPhotoWorld {
  TPhotoWorld() {
    RegisterHostComponents();
    Service.Start();
    Folder.Write(QStringLiteral("photo.xml"),
                 QStringLiteral("<photo><store-path>Store</store-path>"
                                "<selection-html>%1photo/PhotoSelection.html</selection-html>"
                                "<upload-html>%1photo/PhotoUpload.html</upload-html>"
                                "<nconvert>%2</nconvert><upload-url>%3</upload-url>"
                                "<download-adv-url>%4</download-adv-url>"
                                "<http-transport class='VymHost.HTTPTransport' timeout-ms='5000'/></photo>")
                     .arg(BuiltDefinitionDir(), QStringLiteral(VYM_CONVERTER), Service.UploadUrl(),
                          Service.PhotoPrefixUrl())
                     .toUtf8());
    Def = TXmlDocument::Load(
        Folder.Write(QStringLiteral("vym.xml"), "<vym><photo><mount src='photo.xml'/></photo></vym>"));
    PhotoSetup(Def.DocumentElement());
    ForceDirectories(PhotoSetup().GetStorePath());
  }
  TLoopbackService Service;
  TTempFolder Folder;
  TXmlDocument Def;
};

class TPhotoEnvironment : public testing::Environment {
 public:
  void SetUp() override { World = std::make_unique<TPhotoWorld>(); }
  void TearDown() override { World.reset(); }
  static inline std::unique_ptr<TPhotoWorld> World;
};
const auto* const kPhotoEnvironment = testing::AddGlobalTestEnvironment(new TPhotoEnvironment);

class Photos : public testing::Test {
 protected:
  void SetUp() override {
    Service = &TPhotoEnvironment::World->Service;
    Folder = &TPhotoEnvironment::World->Folder;
  }
  void TearDown() override { SetConverter(QStringLiteral(VYM_CONVERTER)); }

  static QString Store() { return PhotoSetup().GetStorePath(); }
  static void SetConverter(const QString& file) {
    PhotoSetup().PhotoNode().FirstChildElement(QStringLiteral("nconvert")).SetText(file);
  }
  // A shell script as the converter.
  QString Script(const QString& name, const QByteArray& body) {
    const QString file = Folder->Write(name, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner);
    return file;
  }

  TLoopbackService* Service = nullptr;
  TTempFolder* Folder = nullptr;
  TTestDialogs Dialogs;
};

TEST_F(Photos, ConversionPicksTheFormatAndReportsFailures) {
  const QString bmp = Folder->File(QStringLiteral("Plan.BMP"));
  QImage(800, 600, QImage::Format_RGB32).save(bmp, "BMP");
  const QString jpg = Folder->Write(QStringLiteral("room.jpg"), PngBytes(640, 480));
  const QString text = Folder->Write(QStringLiteral("note.jpg"), "no picture");

  TConversion png = ConvertImageForUpload(bmp, 320, 240);
  ASSERT_TRUE(png.Ok) << png.ErrorText.toStdString();
  EXPECT_EQ(png.OutFile, Store() + QStringLiteral("temp.png"));
  EXPECT_EQ(QImage(png.OutFile).size(), QSize(320, 240));
  const TConversion jpeg = ConvertImageForUpload(jpg, 320, 240);
  ASSERT_TRUE(jpeg.Ok) << jpeg.ErrorText.toStdString();
  EXPECT_EQ(jpeg.OutFile, Store() + QStringLiteral("temp.jpeg"));

  // Job 1 ends on every path, failures included.
  QList<int> ended;
  const QMetaObject::Connection watch =
      QObject::connect(&TLogger::Instance(), &TLogger::JobEnded, [&](int job, int type, const QString&) {
        if (job == 1) ended << type;
      });
  const TConversion none = ConvertImageForUpload(text, 320, 240);
  EXPECT_FALSE(none.Ok);
  EXPECT_EQ(none.ErrorText, QStringLiteral("Файл \"%1\" не опознан как изображение.\r\n").arg(text));
  const TConversion missing = ConvertImageForUpload(Folder->File(QStringLiteral("gone.png")), 320, 240);
  EXPECT_EQ(missing.ErrorText,
            QStringLiteral("Файл \"%1\" не существует.").arg(Folder->File(QStringLiteral("gone.png"))));

  struct Case {
    QString converter;
    QString expected;  // in the error text
  };
  for (const Case& c : {
           Case{Script(QStringLiteral("exit3.sh"), "exit 3"), QStringLiteral("Код ошибки:3 ")},
           {Script(QStringLiteral("crash.sh"), "kill -SEGV $$"),
            QStringLiteral("Не удалось запустить конвертер: ")},
           {Folder->Write(QStringLiteral("noexec"), "not a program"),
            QStringLiteral("Не удалось запустить конвертер: ")},
           {Folder->File(QStringLiteral("absent")), QStringLiteral("absent")},
       }) {
    SetConverter(c.converter);
    const TConversion failed = ConvertImageForUpload(jpg, 320, 240);
    EXPECT_FALSE(failed.Ok) << c.converter.toStdString();
    EXPECT_TRUE(
        failed.ErrorText.startsWith(QStringLiteral("Файл \"%1\" не опознан как изображение.\r\n").arg(jpg)));
    EXPECT_TRUE(failed.ErrorText.contains(c.expected)) << failed.ErrorText.toStdString();
  }
  QObject::disconnect(watch);
  EXPECT_EQ(ended, (QList<int>{lmtError, lmtError, lmtError, lmtError, lmtError}));
}

TEST_F(Photos, TheUploadBodyIsLaidOutByteForByte) {
  const QByteArray body =
      PictureUploadBody(QStringLiteral("/tmp/a \"b\"\r\nc.jpeg"), QByteArrayLiteral("\x01\x02"));
  EXPECT_EQ(body, QByteArrayLiteral("--7d015813802c47d015813802c4\r\n"
                                    "Content-Disposition: form-data; name=\"userfile\"; "
                                    "filename=\"/tmp/a %22b%22%0D%0Ac.jpeg\"\r\n"
                                    "Content-Type: image/pjpeg\r\n"
                                    "Content-Transfer-Encoding: binary\r\n\r\n"
                                    "\x01\x02\r\n--7d015813802c47d015813802c4--\r\n"));
  const std::optional<TReceivedUpload> parsed =
      ParseMultipart(QByteArrayLiteral("multipart/form-data; boundary=7d015813802c47d015813802c4"), body);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->FileField, QStringLiteral("userfile"));
  EXPECT_EQ(parsed->FileBytes, QByteArrayLiteral("\x01\x02"));
}

// A selection page in a shown frame, loaded.
class Selection : public Photos {
 protected:
  void SetUp() override {
    Photos::SetUp();
    Frame = std::make_unique<TPhotoSelectionFrame>(nullptr);
    Frame->resize(700, 400);
    Frame->show();
    Frame->ResetPhotoSelection();
    ASSERT_TRUE(WaitFor([&] { return Frame->PageLoaded() && !Frame->WB->Busy(); }));
  }
  QString Js(const QString& script) { return Frame->WB->ExecScript(script).toString(); }
  // What the page shows in each slot: the photo's file name, "missing", or "-".
  QString Shown() {
    return Js(QStringLiteral(
        "Array.from(document.querySelectorAll('.slot')).map(function(s){var i=s.querySelector('img');"
        "return "
        "i?decodeURIComponent(i.src.split('/"
        "').pop()):(s.querySelector('.missing')?'missing':'-');}).join(',')"));
  }
  std::unique_ptr<TPhotoSelectionFrame> Frame;
};

TEST_F(Selection, SlotsShowPhotosInPlaceAndKeepThoseThatCannotBeHad) {
  BytesToFile(PngBytes(20, 20), Store() + QStringLiteral("3.jpg"));
  BytesToFile(PngBytes(20, 20), Store() + QStringLiteral("17.png"));
  Frame->SetPhotoIds(QStringLiteral("3,0,17,99"));
  EXPECT_EQ(Frame->LoadedCount(), 4);
  // 99 is on no server: it stays the advert's photo, and says it cannot be shown.
  EXPECT_EQ(Frame->GetPhotoIds(), QStringLiteral("3,17,99"));
  EXPECT_EQ(Shown(), QStringLiteral("3.jpg,-,17.png,missing,-,-,-,-"));

  // A page loaded again shows each slot where it was, once.
  Frame->WB->NavigateFile(PhotoSetup().GetSelectionHtml());
  ASSERT_TRUE(WaitFor([&] { return !Frame->WB->Busy(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(Shown(), QStringLiteral("3.jpg,-,17.png,missing,-,-,-,-"));

  // Removing: the file waits for the advert's saving; a photo without a file goes too.
  Frame->QueuePhotoDeletion(3);
  Frame->QueuePhotoDeletion(4);
  EXPECT_EQ(Frame->GetPhotoIds(), QStringLiteral("3"));
  EXPECT_EQ(Frame->DeletionQueue(), QStringList{Store() + QStringLiteral("17.png")});
  EXPECT_TRUE(QFileInfo::exists(Store() + QStringLiteral("17.png")));
  Frame->DeleteQueuedPhotoFiles();
  EXPECT_FALSE(QFileInfo::exists(Store() + QStringLiteral("17.png")));
  EXPECT_EQ(Shown(), QStringLiteral("3.jpg,-,-,-,-,-,-,-"));

  Frame->SetPhotoIds(QStringLiteral("3,3,3,3,3,3,3,3,3,3"));
  EXPECT_EQ(Frame->GetPhotoIds(), QStringLiteral("3,3,3,3,3,3,3,3"));
  // All eight taken: no upload starts (an unexpected dialog would fail the test).
  Frame->AddPhoto(2);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Photo settings without a store: the advert's photos cannot be had, and the page says so in each
// slot instead of failing; nothing is looked for or written in the current folder.
TEST_F(Selection, WithoutAStoreThePhotosShowAsMissing) {
  TXmlNode store = PhotoSetup().PhotoNode().FirstChildElement(QStringLiteral("store-path"));
  const QString kept = store.Text();
  store.SetText(QString());
  TTempFolder current;
  BytesToFile(PngBytes(20, 20), current.File(QStringLiteral("3.jpg")));
  const QString was = QDir::currentPath();
  QDir::setCurrent(current.Path());
  Frame->SetPhotoIds(QStringLiteral("3,99"));
  const QString shown = Shown();
  const QStringList files = QDir(current.Path()).entryList(QDir::Files);
  QDir::setCurrent(was);
  store.SetText(kept);
  EXPECT_TRUE(Dialogs.Texts(TDialogKind::Exception).isEmpty())
      << Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();
  EXPECT_EQ(Frame->GetPhotoIds(), QStringLiteral("3,99"));
  EXPECT_EQ(shown, QStringLiteral("missing,missing,-,-,-,-,-,-"));
  EXPECT_EQ(files, QStringList{QStringLiteral("3.jpg")});
}

TEST_F(Selection, APictureIsConvertedPostedAndShownInItsSlot) {
  Frame->SetPhotoIds(QString());
  const QString picture = Folder->Write(QStringLiteral("my \"room\".png"), PngBytes(1000, 500));
  Dialogs.AnswerFile(picture);
  TUploadDriver driver(true);
  Frame->AddPhoto(3);
  EXPECT_EQ(driver.Step, 2);
  EXPECT_TRUE(driver.Error.isEmpty()) << driver.Error.toStdString();
  // The converted file's path reaches the preview escaped.
  EXPECT_TRUE(driver.Preview.contains(QStringLiteral("id=\"converted\""))) << driver.Preview.toStdString();
  EXPECT_TRUE(driver.Preview.contains(
      QUrl::fromLocalFile(Store() + QStringLiteral("temp.png")).toString(QUrl::FullyEncoded)))
      << driver.Preview.toStdString();
  ASSERT_TRUE(Service->LastUpload());
  const int id = Service->LastUpload()->PictureId;
  EXPECT_GT(id, 0);
  EXPECT_EQ(Service->LastUpload()->FileName, Store() + QStringLiteral("temp.png"));
  EXPECT_EQ(QImage::fromData(Service->LastUpload()->FileBytes).size(), QSize(320, 160));
  EXPECT_EQ(Frame->SlotId(3), id);
  EXPECT_EQ(Frame->GetPhotoIds(), QString::number(id));
  EXPECT_EQ(Shown(), QStringLiteral("-,-,%1.png,-,-,-,-,-").arg(id));

  // The stated slot is taken now: the first free one gets the next photo.
  Dialogs.AnswerFile(picture);
  TUploadDriver again(true);
  Frame->AddPhoto(3);
  const int next = Service->LastUpload()->PictureId;
  EXPECT_EQ(next, id + 1);
  EXPECT_EQ(Frame->GetPhotoIds(), QStringLiteral("%1,%2").arg(next).arg(id));
}

TEST_F(Selection, AFileThatIsNoPictureLeavesThePhotosAsTheyWere) {
  BytesToFile(PngBytes(20, 20), Store() + QStringLiteral("5.jpg"));
  Frame->SetPhotoIds(QStringLiteral("5"));
  const QString text = Folder->Write(QStringLiteral("list.jpg"), "no picture <script>alert(1)</script>");
  Dialogs.AnswerFile(text);
  TUploadDriver driver(false);
  const std::optional<int> before =
      Service->LastUpload() ? std::optional(Service->LastUpload()->PictureId) : std::nullopt;
  Frame->AddPhoto(1);  // slot 1 is taken: the first free one would get it
  EXPECT_EQ(driver.Step, 2);
  EXPECT_TRUE(driver.Error.startsWith(QStringLiteral("Файл \"%1\" не опознан как изображение.").arg(text)))
      << driver.Error.toStdString();
  EXPECT_EQ(Frame->GetPhotoIds(), QStringLiteral("5"));
  EXPECT_EQ(Service->LastUpload() ? std::optional(Service->LastUpload()->PictureId) : std::nullopt, before);
}

}  // namespace

namespace {
TEST_F(Photos, AnAddAskedForBeforeThePageLoadedRunsOnceItHas) {
  TPhotoSelectionFrame frame(nullptr);
  frame.show();
  frame.AddNextPhoto();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  Dialogs.AnswerFile(Folder->Write(QStringLiteral("plan.txt"), "no picture"));
  TUploadDriver driver(false);
  frame.ResetPhotoSelection();
  EXPECT_TRUE(WaitFor([&] { return driver.Step == 2 && !QApplication::activeModalWidget(); }));
  EXPECT_TRUE(driver.Error.contains(QStringLiteral("не опознан как изображение")));
  EXPECT_TRUE(frame.GetPhotoIds().isEmpty());
}
}  // namespace

namespace {
TEST_F(Photos, AnUploadTheServerRefusesKeepsTheDialogOpenWithoutAnId) {
  const QString text = Folder->Write(QStringLiteral("temp.jpeg"), "no picture");
  const int before = Service->LastUpload() ? Service->LastUpload()->PictureId : 0;
  TPictureUploadForm form;
  form.show();
  form.ConvertedFile = text;
  form.SendPicture(text);
  ASSERT_TRUE(WaitFor(
      [&] { return !form.WB->Busy() && form.WB->LocationURL().toString() == PhotoSetup().GetUploadUrl(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(form.PictureId, 0);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Service->LastUpload() ? Service->LastUpload()->PictureId : 0, before);
}
}  // namespace

namespace {
// Sent to a photo service that is not there: the dialog says so in its own words, with the page
// kept, and the advert's photos stay as they were.
TEST_F(Selection, AnUploadToAServiceThatIsGoneIsToldInTheDialogsOwnWords) {
  BytesToFile(PngBytes(20, 20), Store() + QStringLiteral("5.jpg"));
  Frame->SetPhotoIds(QStringLiteral("5"));
  QString gone;
  {
    TLoopbackService stopped;
    stopped.Start();
    gone = stopped.UploadUrl();
  }
  TXmlNode url = PhotoSetup().PhotoNode().FirstChildElement(QStringLiteral("upload-url"));
  const QString kept = url.Text();
  url.SetText(gone);
  Dialogs.AnswerFile(Folder->Write(QStringLiteral("room.png"), PngBytes(400, 300)));
  TUploadDriver driver(true);
  Frame->AddPhoto(2);
  url.SetText(kept);
  EXPECT_EQ(driver.Step, 3);
  EXPECT_EQ(driver.ErrorAfterSend, TPictureUploadForm::ServiceUnreachableText());
  EXPECT_EQ(Frame->GetPhotoIds(), QStringLiteral("5"));
  EXPECT_EQ(Shown(), QStringLiteral("5.jpg,-,-,-,-,-,-,-"));
}

// The service names an id that the store holds already with another picture: the person is told,
// the stored photo stays byte for byte, and the advert gets no photo under that id.
TEST_F(Selection, AnIdTheStoreHoldsWithAnotherPictureNeverReplacesIt) {
  Frame->SetPhotoIds(QString());
  const int next = Service->LastUpload() ? Service->LastUpload()->PictureId + 1 : 100001;
  const QByteArray stored = PngBytes(30, 30);
  BytesToFile(stored, Store() + QStringLiteral("%1.png").arg(next));
  Dialogs.AnswerFile(Folder->Write(QStringLiteral("other.png"), PngBytes(400, 300)));
  TUploadDriver driver(true);
  // The error leaves the dialog open; it is closed as the person closes it.
  QTimer close;
  close.setInterval(100);
  QObject::connect(&close, &QTimer::timeout, [&] {
    if (Dialogs.Texts(TDialogKind::Error).isEmpty()) return;
    if (auto* form = qobject_cast<TPictureUploadForm*>(QApplication::activeModalWidget())) form->reject();
  });
  close.start();
  Frame->AddPhoto(1);
  ASSERT_TRUE(Service->LastUpload());
  ASSERT_EQ(Service->LastUpload()->PictureId, next);
  ASSERT_EQ(Dialogs.Texts(TDialogKind::Error).size(), 1);
  EXPECT_TRUE(Dialogs.Texts(TDialogKind::Error).front().contains(QString::number(next)));
  EXPECT_EQ(FileToBytes(Store() + QStringLiteral("%1.png").arg(next)), stored);
  EXPECT_TRUE(Frame->GetPhotoIds().isEmpty());
}
}  // namespace
