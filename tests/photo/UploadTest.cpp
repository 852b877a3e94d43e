// Multipart upload: the body byte for byte, received whole by the loopback service, and the reply.
#include "TestSupport.h"

#include "lib/utils/UHttpUtils.h"

#include "VymFrameLib/VymComponents.h"

#include "THostComponents.h"
#include "TLoopbackService.h"

#include "com/UComObject.h"
#include "com/UComRuntime.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

QByteArray AllBytes() {
  QByteArray data;
  for (int i = 0; i < 256; ++i) data += char(i);
  return data + "\r\n--\r\n" + data;
}

TEST(Multipart, BodyIsLaidOutByteForByte) {
  const TMultipartBody body =
      MakeMultipartFormData(QStringLiteral("upfile"), QStringLiteral("/x/a.jpg"), "DATA");
  EXPECT_EQ(body.ContentType, QByteArrayLiteral("multipart/form-data; boundary=\"Asrf456BGe4h\""));
  EXPECT_EQ(body.Bytes,
            QByteArrayLiteral("--Asrf456BGe4h\r\n"
                              "Content-Disposition: form-data; name=\"op\"\r\n"
                              "\r\n"
                              "upload"
                              "\r\n--Asrf456BGe4h\r\n"
                              "Content-Disposition: form-data; name=\"upfile\"; filename=\"a.jpg\"\r\n"
                              "Content-Type: application/octet-stream\r\n"
                              "\r\n"
                              "DATA"
                              "\r\n--Asrf456BGe4h--\r\n"));
}

TEST(Multipart, BoundaryAndNamesCannotBeBrokenByTheData) {
  const QByteArray data = "before\r\n--Asrf456BGe4h--\r\nafter";
  const TMultipartBody body =
      MakeMultipartFormData(QStringLiteral("f\"x"), QStringLiteral("a\"\r\nb.jpg"), data);
  const QByteArray boundary = body.ContentType.mid(body.ContentType.indexOf("boundary=\"") + 10).chopped(1);
  EXPECT_TRUE(boundary.startsWith("Asrf456BGe4h"));
  EXPECT_FALSE(data.contains(boundary));
  EXPECT_TRUE(body.Bytes.contains("name=\"f%22x\"; filename=\"a%22%0D%0Ab.jpg\"\r\n"));
  const std::optional<TReceivedUpload> parsed = ParseMultipart(body.ContentType, body.Bytes);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->FileBytes, data);
}

class Upload : public testing::Test {
 protected:
  void SetUp() override {
    RegisterHostComponents();
    Service.Start();
    Transport = TXmlDocument::Parse(
        QStringLiteral("<http-transport class='VymHost.HTTPTransport' timeout-ms='5000'/>"));
  }
  TTempFolder Folder;
  TLoopbackService Service;
  TXmlDocument Transport;
};

TEST_F(Upload, ServiceReceivesTheFileWholeAndNamesThePicture) {
  const QString file = Folder.Write(QStringLiteral("фото 1.jpg"), AllBytes());
  const TXmlNode reply = PostFileForMultipartFormData(Transport.DocumentElement(), Service.UploadUrl(),
                                                      QStringLiteral("upfile"), file);
  ASSERT_TRUE(Service.LastUpload());
  const TReceivedUpload& got = *Service.LastUpload();
  EXPECT_EQ(got.Body, MakeMultipartFormData(QStringLiteral("upfile"), file, AllBytes()).Bytes);
  EXPECT_EQ(got.FileBytes, AllBytes());
  EXPECT_EQ(got.FileName, QStringLiteral("фото 1.jpg"));
  EXPECT_EQ(got.FileField, QStringLiteral("upfile"));
  EXPECT_EQ(reply.Name(), QStringLiteral("result"));
  EXPECT_EQ(reply.SelectSingleNode(QStringLiteral("picture_id")).Text(), QString::number(got.PictureId));
  EXPECT_EQ(Service.Photo(got.PictureId), AllBytes());
}

// The stand-in keeps what it was given in its folder: an id is never given again, after the
// service starts anew or by a second service on the same folder, and a stored photo stays as it was.
TEST_F(Upload, StoredPhotosAndTheirIdsOutliveTheServiceAndAreSharedByTwoOnOneFolder) {
  TTempFolder store;
  const auto upload = [&](TLoopbackService& service, const QByteArray& bytes) {
    const QString file = Folder.Write(QStringLiteral("p.jpg"), bytes);
    return PostFileForMultipartFormData(Transport.DocumentElement(), service.UploadUrl(),
                                        QStringLiteral("upfile"), file)
        .SelectSingleNode(QStringLiteral("picture_id"))
        .Text()
        .toInt();
  };
  int first = 0;
  {
    TLoopbackService once;
    once.SetStoreFolder(store.Path());
    once.Start();
    first = upload(once, "first");
  }
  TLoopbackService again, beside;
  for (TLoopbackService* service : {&again, &beside}) {
    service->SetStoreFolder(store.Path());
    service->Start();
  }
  const int second = upload(again, "second");
  const int third = upload(beside, "third");
  EXPECT_NE(first, second);
  EXPECT_NE(second, third);
  EXPECT_NE(first, third);
  EXPECT_EQ(again.Photo(first), QByteArray("first"));
  EXPECT_EQ(again.Photo(third), QByteArray("third"));
  EXPECT_EQ(beside.Photo(second), QByteArray("second"));
}

TEST_F(Upload, HttpErrorStatusFailsAndTheTextHidesThePassword) {
  const QString file = Folder.Write(QStringLiteral("a.jpg"), "x");
  const QString url = QStringLiteral("http://agent:secret@127.0.0.1:%1/no-such-script").arg(Service.Port());
  try {
    PostFileForMultipartFormData(Transport.DocumentElement(), url, QStringLiteral("f"), file);
    FAIL();
  } catch (const EVymError& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("404"))) << e.text().toStdString();
    EXPECT_TRUE(e.text().contains(QStringLiteral("agent:***@127.0.0.1"))) << e.text().toStdString();
    EXPECT_FALSE(e.text().contains(QStringLiteral("secret"))) << e.text().toStdString();
  }
  EXPECT_FALSE(Service.LastUpload());
}

// A transport that answers what the test sets, to try the reading of replies.
class TCannedTransport : public TComObject<IHTTPTransport> {
 public:
  static inline QByteArray Reply;
  HRESULT Get(const QString&, QIODevice*, QString*) override { return E_NOTIMPL; }
  HRESULT Post(const QString&, QIODevice*, QIODevice* response, const QString&, QString*) override {
    response->write(Reply);
    return S_OK;
  }
};

TEST_F(Upload, RepliesAreReadWithOrWithoutADeclaration) {
  constexpr TGUID canned = TGUID::FromString("{5D0B7E21-8C4A-4F3E-9B16-2A7C3E5F1D20}");
  RegisterInProcessClass(canned, QStringLiteral("Test.CannedTransport"),
                         [] { return static_cast<IHTTPTransport*>(new TCannedTransport); });
  const TXmlDocument def = TXmlDocument::Parse(QStringLiteral("<t class='Test.CannedTransport'/>"));
  const QString file = Folder.Write(QStringLiteral("a.jpg"), "x");
  const auto post = [&](const QByteArray& reply) {
    TCannedTransport::Reply = reply;
    return PostFileForMultipartFormData(def.DocumentElement(), QStringLiteral("http://127.0.0.1:1/u"),
                                        QStringLiteral("f"), file);
  };
  TXmlNode node = post("<picture_id>5</picture_id>");
  EXPECT_EQ(node.Name(), QStringLiteral("root"));
  EXPECT_EQ(node.SelectSingleNode(QStringLiteral("picture_id")).Text(), QStringLiteral("5"));
  // A declared document is read in its own encoding.
  node = post("<?xml version=\"1.0\" encoding=\"windows-1251\"?><r>\xEF\xF0\xE8</r>");
  EXPECT_EQ(node.Name(), QStringLiteral("r"));
  EXPECT_EQ(node.Text(), QStringLiteral("при"));
  try {
    post("");
    FAIL();
  } catch (const EVymError& e) {
    EXPECT_EQ(e.text(), QStringLiteral("Скрипт вернул пустой ответ"));
  }
  try {
    post("<unclosed>");
    FAIL();
  } catch (const EVymError& e) {
    EXPECT_EQ(e.text(), QStringLiteral("Сбой при получении \"http://127.0.0.1:1/u\""));
  }
  UnregisterInProcessClass(canned);
}

}  // namespace
