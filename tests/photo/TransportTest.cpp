// The host's HTTP transport: only web addresses, an error status is a failure, and a server that
// never answers is given up after the time-out.
#include "TestSupport.h"

#include "THTTPTransport.h"
#include "TLoopbackService.h"

#include "com/UDomObject.h"
#include "utils/UVymError.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

TComPtr<THTTPTransport> MakeTransport(int timeoutMs) {
  TComPtr<THTTPTransport> transport(new THTTPTransport);
  const TXmlDocument def =
      TXmlDocument::Parse(QStringLiteral("<http-transport timeout-ms='%1'/>").arg(timeoutMs));
  OleCheck(transport->Init(MakeDomObject(def.DocumentElement()).Get()));
  return transport;
}

QString FailureOf(HRESULT hr) {
  EXPECT_TRUE(Failed(hr));
  return TakeComErrorInfo();
}

TEST(Transport, GetsBodiesAndFailsOnErrorStatusWithoutWritingTheErrorPage) {
  TLoopbackService service;
  service.Start();
  service.PutPhoto(42, "picture");
  TComPtr<THTTPTransport> transport = MakeTransport(5000);
  QBuffer body;
  body.open(QIODevice::WriteOnly);
  QString status;
  ASSERT_EQ(transport->Get(service.PhotoPrefixUrl() + QStringLiteral("000/000/042"), &body, &status), S_OK);
  EXPECT_EQ(body.data(), QByteArrayLiteral("picture"));
  EXPECT_EQ(status, QStringLiteral("200 OK"));

  QBuffer missing;
  missing.open(QIODevice::WriteOnly);
  const QString text =
      FailureOf(transport->Get(service.PhotoPrefixUrl() + QStringLiteral("000/000/043"), &missing, &status));
  EXPECT_TRUE(text.startsWith(QStringLiteral("Ошибка HTTP 404"))) << text.toStdString();
  EXPECT_TRUE(missing.data().isEmpty());

  // Local files and other schemes are never fetched.
  EXPECT_TRUE(FailureOf(transport->Get(QStringLiteral("file:///etc/passwd"), &missing, nullptr))
                  .startsWith(QStringLiteral("Недопустимый адрес")));
}

TEST(Transport, GivesUpOnAServerThatNeverAnswers) {
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  TComPtr<THTTPTransport> transport = MakeTransport(300);
  QBuffer body;
  body.open(QIODevice::WriteOnly);
  QElapsedTimer timer;
  timer.start();
  const QString text = FailureOf(
      transport->Get(QStringLiteral("http://127.0.0.1:%1/x").arg(silent.serverPort()), &body, nullptr));
  EXPECT_LT(timer.elapsed(), 3000);
  EXPECT_EQ(
      text,
      QStringLiteral("Сервер не ответил за 300 мс: \"http://127.0.0.1:%1/x\"").arg(silent.serverPort()));
}

}  // namespace
