/*
 * Fetches or posts over HTTP and waits for the answer, though the network classes beneath work
 * asynchronously. Get and Post both go through Run, which checks the address, sends the request,
 * spins a local event loop until the reply finishes or time runs out, and copies the body to the
 * caller's device. Run reports failure by raising, and ComGuard makes an HRESULT of that at the
 * interface.
 */
#include "THTTPTransport.h"

#include "com/UDomObject.h"
#include "utils/UUrlUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelXml.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

HRESULT THTTPTransport::Init(IUnknown* xmlDef) {
  return ComGuard([&] {
    const TXmlNode node = DomNodeOf(xmlDef);
    const int timeout = NodeAsInt(node, QStringLiteral("@timeout-ms"), kDefaultTimeoutMs);
    // Zero or a negative number would end each request at once, so "0" or "-5" falls back to the
    // default.
    Timeout = timeout > 0 ? timeout : kDefaultTimeoutMs;
  });
}

HRESULT THTTPTransport::Get(const QString& url, QIODevice* response, QString* statusText) {
  return ComGuard([&] { Run(QNetworkAccessManager::GetOperation, url, nullptr, response, {}, statusText); });
}

HRESULT THTTPTransport::Post(const QString& url, QIODevice* request, QIODevice* response,
                             const QString& contentType, QString* statusText) {
  return ComGuard([&] {
    if (!request) throw EVymError(QStringLiteral("Нет данных для отправки"));
    Run(QNetworkAccessManager::PostOperation, url, request, response, contentType, statusText);
  });
}

void THTTPTransport::Run(QNetworkAccessManager::Operation operation, const QString& url, QIODevice* request,
                         QIODevice* response, const QString& contentType, QString* statusText) {
  // Messages carry this masked form; the request itself uses the full address.
  const QString shown = MaskUrlPassword(url);
  const QUrl target(url.trimmed(), QUrl::StrictMode);
  const QString scheme = target.scheme().toLower();
  // Addresses come from settings and pages: nothing but the web is fetched.
  if (!target.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    throw EVymError(QStringLiteral("Недопустимый адрес \"%1\"").arg(shown));

  QNetworkAccessManager manager;
  QNetworkRequest req(target);
  req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = nullptr;
  if (operation == QNetworkAccessManager::PostOperation) {
    req.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // Only what lies after the current position is sent: a 1000-byte device at position 200
    // announces 800.
    req.setHeader(QNetworkRequest::ContentLengthHeader, request->size() - request->pos());
    reply = manager.post(req, request);
  } else {
    reply = manager.get(req);
  }

  bool timedOut = false;
  QString writeError;
  const auto status = [reply] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
  // Other events of the thread are still handled while this loop waits, so code elsewhere may run
  // before Run returns.
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    reply->abort();
  });
  // The body goes out as it arrives, but only that of a successful answer.
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
    // Read even when it is not kept, so the body of an error answer is drained and does not reach
    // the caller's device.
    const QByteArray chunk = reply->readAll();
    if (status() >= 400 || !writeError.isEmpty() || !response) return;
    if (response->write(chunk) != chunk.size()) {
      writeError = response->errorString();
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // Started once and not restarted by arriving data, so the limit covers the whole exchange, not a
  // pause in it.
  timer.start(Timeout);
  // A reply that has already finished will not signal again, and the loop would then wait for
  // nothing.
  if (!reply->isFinished()) loop.exec();
  timer.stop();

  const int code = status();
  const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
  const QNetworkReply::NetworkError error = reply->error();
  const QString errorText = reply->errorString();
  // Takes whatever arrived after the last readyRead, under the same conditions as the handler.
  if (code < 400 && writeError.isEmpty() && !timedOut && response) {
    const QByteArray rest = reply->readAll();
    if (response->write(rest) != rest.size()) writeError = response->errorString();
  }
  reply->deleteLater();
  // Set before any raise below, so a caller still gets "404 Not Found" for a failed request; it is
  // empty when no HTTP status came.
  if (statusText) *statusText = code ? QStringLiteral("%1 %2").arg(code).arg(reason) : QString();

  // Checked first, because abort also leaves a network error on the reply and a timeout would read
  // as a lost connection. The HTTP status comes before the network error for the same reason: Qt
  // sets an error for 404 too.
  if (timedOut) throw EVymError(QStringLiteral("Сервер не ответил за %1 мс: \"%2\"").arg(Timeout).arg(shown));
  if (code >= 400) throw EVymError(QStringLiteral("Ошибка HTTP %1 %2: \"%3\"").arg(code).arg(reason, shown));
  if (error != QNetworkReply::NoError)
    throw EVymError(QStringLiteral("Сбой соединения с \"%1\": %2").arg(shown, MaskUrlPassword(errorText)));
  if (!writeError.isEmpty()) throw EVymError(QStringLiteral("Ответ не записан: %1").arg(writeError));
}
