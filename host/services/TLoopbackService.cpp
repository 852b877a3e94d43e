/*
 * Runs an HTTP server on the local machine that answers for the services the program talks to:
 * photos, map, cabinet, help, log intake and conversion. Start() creates the server, registers the
 * routes and then listens; the address getters are built from the port it obtained, so they are of
 * use only after it has succeeded. Uploads go through ParseMultipart() to StoreNewPhoto(), and
 * Photo() reads them back from memory or from the store folder. Along the way the handlers keep
 * counters and the last requests received, as a record of what the program sent.
 */
#include "TLoopbackService.h"

#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QImage>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>

namespace {
using Status = QHttpServerResponse::StatusCode;

// Gives an empty result for anything but multipart/form-data with a boundary. The value may be
// quoted or bare: group 2 holds the quoted form and group 3 the bare one, which ends at a
// semicolon or a space.
QByteArray BoundaryOf(const QByteArray& contentType) {
  static const QRegularExpression re(
      QStringLiteral("^\\s*multipart/form-data\\s*;.*boundary=(\"([^\"]+)\"|([^;\\s]+))"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = re.match(QString::fromLatin1(contentType));
  if (!m.hasMatch()) return {};
  return (m.captured(2).isEmpty() ? m.captured(3) : m.captured(2)).toLatin1();
}

QString HeaderParam(const QByteArray& headers, const char* name) {
  // The separator required before the name keeps a search for "name" from matching the end of
  // "filename", where the letter e stands in front of it.
  const QRegularExpression re(QStringLiteral("[;\\s]%1=\"([^\"]*)\"").arg(QLatin1String(name)));
  const QRegularExpressionMatch m = re.match(QString::fromUtf8(headers));
  return m.hasMatch() ? m.captured(1) : QString();
}
}  // namespace

// Accepts a body only if it is well formed from the first byte to the last; at any break in the
// structure the result is empty, not a partial upload. If several parts carry a file, the last one
// is kept.
std::optional<TReceivedUpload> ParseMultipart(const QByteArray& contentType, const QByteArray& body) {
  const QByteArray boundary = BoundaryOf(contentType);
  if (boundary.isEmpty()) return std::nullopt;
  const QByteArray delimiter = "--" + boundary;
  TReceivedUpload upload;
  upload.Body = body;
  upload.ContentType = contentType;
  // The body has to open with the delimiter, so text before the first part is refused.
  if (!body.startsWith(delimiter + "\r\n")) return std::nullopt;
  // From here on, at points to the first header of a part; the 2 is the line break after the
  // delimiter.
  qsizetype at = delimiter.size() + 2;
  for (;;) {
    const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
    if (headersEnd < 0) return std::nullopt;
    const QByteArray headers = body.mid(at, headersEnd - at);
    // The line break before a delimiter belongs to the delimiter and not to the data, so file
    // bytes come out without an extra ending. An empty part is found too: the match then lies
    // exactly at headersEnd + 4 and the data has length 0.
    const qsizetype next = body.indexOf("\r\n" + delimiter, headersEnd + 4);
    if (next < 0) return std::nullopt;
    const QByteArray data = body.mid(headersEnd + 4, next - headersEnd - 4);
    const QString name = HeaderParam(headers, "name");
    // A part is a file by having a file name, whatever its field is called.
    if (headers.contains("filename=\"")) {
      upload.FileField = name;
      upload.FileName = HeaderParam(headers, "filename");
      upload.FileBytes = data;
    } else {
      upload.Fields.insert(name, data);
    }
    at = next + 2 + delimiter.size();
    // After a delimiter, two dashes and a line break end the message, and nothing may follow them.
    // A line break alone starts another part.
    if (body.mid(at) == "--\r\n") return upload;
    if (body.mid(at, 2) != "\r\n") return std::nullopt;
    at += 2;
  }
}

TLoopbackService::TLoopbackService(QObject* parent) : QObject(parent) {}

// Takes the upload by value, as it fills in the id before the copy goes into Last. A file that is
// no picture leaves Last as it was.
QHttpServerResponse TLoopbackService::PictureUploadAnswer(TReceivedUpload upload) {
  const auto page = [](const QString& body) {
    return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"),
                               (QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                               "<title>Загрузка изображения</title></head><body>") +
                                body + QStringLiteral("</body></html>"))
                                   .toUtf8());
  };
  // What is no picture is not stored: the answer names no id.
  if (QImage::fromData(upload.FileBytes).isNull())
    return page(
        QStringLiteral("<p id=\"error_msg\">Файл не является изображением.</p>"
                       "<p><a href=\"tolvar://vym5/upload/close\">Закрыть</a></p>"));
  upload.PictureId = StoreNewPhoto(upload.FileBytes);
  Last = upload;
  // The id travels in the hidden field "picture_id", where the page that posted the picture can
  // read it.
  return page(
      QStringLiteral("<p>Изображение загружено.</p><input type=\"hidden\" id=\"picture_id\" value=\"%1\">")
          .arg(upload.PictureId));
}
// Defined here because destroying the server needs the full type of QHttpServer.
TLoopbackService::~TLoopbackService() = default;

void TLoopbackService::Start(quint16 preferredPort) {
  // A second call changes nothing, even if it names another port.
  if (Server) return;
  Server = std::make_unique<QHttpServer>();
  // The routes are in place before the port opens, so no request arrives ahead of its handler.
  Route();
  RouteViewer();
  if (preferredPort != 0) ListenPort = Server->listen(QHostAddress::LocalHost, preferredPort);
  // A port of 0 means that none was asked for or that the preferred one could not be opened; the
  // system then picks a free one. The port in use can thus differ from the one requested, and
  // callers should take it from BaseUrl().
  if (ListenPort == 0) ListenPort = Server->listen(QHostAddress::LocalHost, 0);
  if (ListenPort == 0) {
    // Dropping the server lets a later Start() try again, since the check at its top looks only at
    // Server.
    Server.reset();
    throw EVymError(QStringLiteral("Не удалось открыть порт для локального сервиса"));
  }
}

QString TLoopbackService::BaseUrl() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(ListenPort);
}
QString TLoopbackService::UploadUrl() const {
  return BaseUrl() + QStringLiteral("/photo/upload");
}
// The id follows as three groups of three digits, padded with zeros: photo 1234567 is at
// 001/234/567.
QString TLoopbackService::PhotoPrefixUrl() const {
  return BaseUrl() + QStringLiteral("/photo/adv/");
}
QString TLoopbackService::PhotoViewerUrl() const {
  return BaseUrl() + QStringLiteral("/foto");
}

QString TLoopbackService::MapUrl() const {
  return BaseUrl() + QStringLiteral("/map");
}

namespace {
// QSaveFile writes to a temporary file and puts it in place on commit, so a reader sees the old
// content or the new one, not half a file. When a write fails, the old file stays.
void WriteWhole(const QString& file, const QByteArray& bytes) {
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
    throw EVymError(QStringLiteral("Не удалось записать файл \"%1\"").arg(file));
}
}  // namespace

void TLoopbackService::SetStoreFolder(const QString& folder) {
  // File names are joined straight to this path later on. An existing "photos" folder is no error
  // for mkpath.
  StoreFolder = NormalDir(folder);
  if (!QDir().mkpath(StoreFolder + QStringLiteral("photos")))
    throw EVymError(QStringLiteral("Не удалось создать папку \"%1\"").arg(StoreFolder));
}

// Without a store folder the photo lives in memory only and is gone with the service. With one it
// goes to disk alone, and Photo() reads it from there.
int TLoopbackService::StoreNewPhoto(const QByteArray& bytes) {
  if (StoreFolder.isEmpty()) {
    const int id = NextPictureId++;
    Photos.insert(id, bytes);
    return id;
  }
  // Another service may run on the same folder: the counter is taken and moved on under a lock,
  // and an id whose file is there already is never given again.
  QLockFile lock(StoreFolder + QStringLiteral("photos.lock"));
  // Waits while another service holds the lock, and fails only if the lock file cannot be made.
  // The lock is released when the function ends, by return or by exception.
  if (!lock.lock()) throw EVymError(QStringLiteral("Хранилище фотографий занято"));
  const QString counter = StoreFolder + QStringLiteral("next-photo-id");
  QFile file(counter);
  int id = NextPictureId;
  // Takes the larger of this service's counter and the shared one; a missing or unreadable counter
  // file leaves its own. With 700001 here and 700010 in the file the id starts at 700010; if that
  // photo exists it becomes 700011, and the file then gets 700012.
  if (file.open(QIODevice::ReadOnly)) id = std::max(id, file.readAll().trimmed().toInt());
  file.close();
  while (QFileInfo::exists(StoreFolder + QStringLiteral("photos/%1").arg(id))) ++id;
  // The photo is written before the counter: if the second write fails, the existing file still
  // keeps its id from being given out again.
  WriteWhole(StoreFolder + QStringLiteral("photos/%1").arg(id), bytes);
  WriteWhole(counter, QByteArray::number(id + 1));
  NextPictureId = id + 1;
  return id;
}

// Stores under an id chosen by the caller and replaces what was there. The counter is not moved;
// in a store folder, StoreNewPhoto() skips the id because its file exists.
void TLoopbackService::PutPhoto(int id, const QByteArray& bytes) {
  Photos.insert(id, bytes);
  if (!StoreFolder.isEmpty()) WriteWhole(StoreFolder + QStringLiteral("photos/%1").arg(id), bytes);
}

std::optional<QByteArray> TLoopbackService::Photo(int id) const {
  // Memory comes first, so a photo held there is returned even if its file has changed since.
  // Photos added to the folder by another service are found through the file.
  auto it = Photos.find(id);
  if (it != Photos.end()) return *it;
  if (StoreFolder.isEmpty()) return std::nullopt;
  QFile file(StoreFolder + QStringLiteral("photos/%1").arg(id));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

namespace {
// The map page of one house: its address, and links that report the chosen map type.
QByteArray MapPage(const QUrlQuery& query, const QString& serviceHost) {
  const QString strId = query.queryItemValue(QStringLiteral("str_id"), QUrl::FullyDecoded);
  const QString house = query.queryItemValue(QStringLiteral("bldaddr"), QUrl::FullyDecoded);
  const QString type = query.queryItemValue(QStringLiteral("user_map_type"), QUrl::FullyDecoded);
  QString body;
  // A request without a street id gets the page saying that no map was found, still with the
  // normal status.
  if (strId.isEmpty()) {
    body = QStringLiteral("<p>Для данного объекта карта не найдена</p>");
  } else {
    // The values come from the request and are escaped before they enter the markup. Passing all
    // three in one arg() call also keeps a percent sign in one of them from being taken for a
    // placeholder.
    body = QStringLiteral(
               "<h3 id=\"object\">Улица %1, дом %2</h3><div id=\"map\" data-type=\"%3\" "
               "style=\"width:400px;height:300px;background:#cde\"></div>")
               .arg(strId.toHtmlEscaped(), house.toHtmlEscaped(), type.toHtmlEscaped());
    for (int t = 1; t <= 3; ++t)
      body += QStringLiteral("<a id=\"type%1\" href=\"tolvar5://usermaptype/%1\">Вид %1</a> ").arg(t);
    body += QStringLiteral("<a id=\"other\" href=\"/map/other\">Подробнее</a>");
  }
  return QStringLiteral(
             "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"generator\" "
             "content=\"%1\"><title>Карта</title></head><body>%2</body></html>")
      .arg(serviceHost, body)
      .toUtf8();
}

// The mortgage calculator of the service's site: the monthly payment of an annuity loan.
const char* const kIpotekaCalculator = R"html(<!DOCTYPE html>
<html lang="ru"><head><meta charset="utf-8"><title>Ипотечный калькулятор</title>
<style>body{font:14px sans-serif;margin:24px;color:#222}label{display:block;margin:8px 0 2px}
input{width:12em}#result{margin-top:16px;font-weight:bold}</style></head>
<body><h2>Ипотечный калькулятор</h2>
<label for="sum">Сумма кредита, руб.</label><input id="sum" type="number" min="0" value="5000000">
<label for="rate">Ставка, % годовых</label><input id="rate" type="number" min="0" step="0.1" value="12">
<label for="years">Срок, лет</label><input id="years" type="number" min="1" value="15">
<div id="result"></div>
<script>
function calc() {
  var sum = +document.getElementById('sum').value, years = +document.getElementById('years').value;
  var rate = +document.getElementById('rate').value / 1200, n = years * 12, pay;
  if (!(sum > 0) || !(n > 0)) { document.getElementById('result').textContent = ''; return; }
  pay = rate > 0 ? sum * rate / (1 - Math.pow(1 + rate, -n)) : sum / n;
  document.getElementById('result').textContent = 'Ежемесячный платёж: ' +
    Math.round(pay).toLocaleString('ru-RU') + ' руб., переплата: ' +
    Math.round(pay * n - sum).toLocaleString('ru-RU') + ' руб.';
}
['sum', 'rate', 'years'].forEach(function (id) { document.getElementById(id).oninput = calc; });
calc();
</script></body></html>)html";

// The chapters of the help that the program links to, by file: their titles.
QString HelpChapterTitle(const QString& file) {
  // An empty title is the sign for an unknown page, which the help route turns into "not found"; a
  // new chapter needs only a line here.
  if (file == u"ch05s02.html") return QStringLiteral("Моя база");
  if (file == u"apb.html") return QStringLiteral("Импорт объявлений");
  if (file == u"index.html") return QStringLiteral("Содержание");
  return QString();
}
}  // namespace

QString TLoopbackService::CabinetUrl() const {
  return BaseUrl() + QStringLiteral("/cabinet/index.php?from=vym5");
}

void TLoopbackService::RouteCabinet() {
  Server->route(
      QStringLiteral("/cabinet/index.php"), QHttpServerRequest::Method::Get,
      [this](const QHttpServerRequest& request) {
        // A missing password and an empty one read the same, and both are redirected to the page
        // about a wrong password. CabinetUrl() carries no password, so the caller has to add it.
        if (request.query().queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded).isEmpty()) {
          QHttpServerResponse moved(Status::Found);
          moved.setHeader("Location", "/cabinet/BadWebPassword.html");
          return moved;
        }
        // Counts only the visits that got past the redirect.
        ++CabinetLoginCount;
        return QHttpServerResponse(
            QByteArrayLiteral("text/html; charset=utf-8"),
            QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>WEB-кабинет</title>"
                           "</head><body><h3>WEB-кабинет</h3><p>Ваши объявления на сайте.</p>"
                           "<p><a id=\"base\" href=\"/cabinet/adverts?cat=sale&amp;from=webcabinet\">"
                           "Объявления в моей базе</a></p></body></html>")
                .toUtf8());
      });
  Server->route(QStringLiteral("/cabinet/BadWebPassword.html"), QHttpServerRequest::Method::Get, [] {
    return QHttpServerResponse(
        QByteArrayLiteral("text/html; charset=utf-8"),
        QStringLiteral(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Неверный пароль</title></head>"
            "<body><h3>Неверный пароль</h3><p>Проверьте пароль учётной записи в меню «Сервис».</p>"
            "</body></html>")
            .toUtf8());
  });
}

QString TLoopbackService::LogSendUrl() const {
  return BaseUrl() + QStringLiteral("/log/send");
}

// Host and port without a scheme, unlike the other getters.
QString TLoopbackService::ConversionHost() const {
  return QStringLiteral("127.0.0.1:%1").arg(ListenPort);
}

void TLoopbackService::RouteConversion() {
  Server->route(QStringLiteral("/cgi-bin/dip/virtdip.pl"), QHttpServerRequest::Method::Post,
                [this](const QHttpServerRequest& request) {
                  // Counted before the upload is checked, so refused requests are included, while
                  // LastConversionUpload changes only with an accepted one.
                  ++ConversionRequestCount;
                  const std::optional<TReceivedUpload> upload =
                      ParseMultipart(request.value("Content-Type"), request.body());
                  if (!upload || upload->FileField != QLatin1String("uploaded_file"))
                    return QHttpServerResponse(QByteArrayLiteral("text/plain"),
                                               QByteArrayLiteral("malformed upload"), Status::BadRequest);
                  LastConversionUpload = upload;
                  return QHttpServerResponse(QByteArrayLiteral("text/xml"), ConversionReply);
                });
}

// Needs Server to exist already, so Start() calls it after creating the server; the viewer's
// routes are added by a separate call.
void TLoopbackService::Route() {
  RouteConversion();
  RouteCabinet();
  Server->route(QStringLiteral("/log/send"), QHttpServerRequest::Method::Post,
                [this](const QHttpServerRequest& request) {
                  // Only a well-formed message is taken: the program's own, nothing else.
                  if (!request.body().contains("<log-send>"))
                    return QHttpServerResponse(QByteArrayLiteral("text/plain"),
                                               QByteArrayLiteral("not a message"), Status::BadRequest);
                  // The body is kept whole, as it was received.
                  Logs.append(request.body());
                  return QHttpServerResponse(QByteArrayLiteral("text/plain"), QByteArrayLiteral("ok"));
                });
  // The help pages of a branch ("/help/tolvar5/stable/ch05s02.html").
  Server->route(QStringLiteral("/help/tolvar5/<arg>/<arg>"), QHttpServerRequest::Method::Get,
                [](const QString& branch, const QString& file) {
                  // Only the file name decides whether the page exists; the branch can be any text
                  // and is just shown.
                  const QString title = HelpChapterTitle(file);
                  if (title.isEmpty())
                    return QHttpServerResponse(QByteArrayLiteral("text/plain"),
                                               QByteArrayLiteral("no such page"), Status::NotFound);
                  return QHttpServerResponse(
                      QByteArrayLiteral("text/html; charset=utf-8"),
                      QStringLiteral("<!DOCTYPE html><html lang=\"ru\"><head><meta charset=\"utf-8\">"
                                     "<title>Справка: %1</title></head><body><h2>%1</h2>"
                                     "<p>Справка по программе, ветвь %2.</p></body></html>")
                          .arg(title.toHtmlEscaped(), branch.toHtmlEscaped())
                          .toUtf8());
                });
  Server->route(QStringLiteral("/offline/tolvar5/ipotekaButton.html"), QHttpServerRequest::Method::Get, [] {
    // The page works out the payment in the browser: 5000000 at 12% over 15 years is a monthly
    // rate of 0.01 and 180 payments of about 60008. A rate of 0 would divide by zero, so the sum
    // is then simply split over the payments.
    return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), QByteArray(kIpotekaCalculator));
  });
  Server->route(QStringLiteral("/map/index.php"), QHttpServerRequest::Method::Get,
                [this](const QHttpServerRequest& request) {
                  ++MapRequestCount;
                  // Kept in its encoded form, which is plain ASCII, so the conversion to Latin-1
                  // loses nothing.
                  LastMap = request.url().query(QUrl::FullyEncoded).toLatin1();
                  return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"),
                                             MapPage(request.query(), MapServiceHost()));
                });
  Server->route(QStringLiteral("/map/download"), QHttpServerRequest::Method::Get, [] {
    return QHttpServerResponse(
        QByteArrayLiteral("text/html; charset=utf-8"),
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>"
                       "<p>Программа карты Москвы и Подмосковья</p></body></html>")
            .toUtf8());
  });
  Server->route(QStringLiteral("/photo/adv/<arg>/<arg>/<arg>"), QHttpServerRequest::Method::Get,
                [this](const QString& a, const QString& b, const QString& c) {
                  static const QRegularExpression group(QStringLiteral("^\\d{3}$"));
                  if (!group.match(a).hasMatch() || !group.match(b).hasMatch() || !group.match(c).hasMatch())
                    return QHttpServerResponse(Status::BadRequest);
                  // Three groups of exactly three digits make at most 999999999, which fits an
                  // int; leading zeros drop out, so 001, 234 and 567 give 1234567.
                  const std::optional<QByteArray> photo = Photo((a + b + c).toInt());
                  if (!photo) return QHttpServerResponse(Status::NotFound);
                  return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"), *photo);
                });
  Server->route(
      QStringLiteral("/photo/upload"), QHttpServerRequest::Method::Post,
      [this](const QHttpServerRequest& request) {
        // One address serves two kinds of client: a "userfile" without an "op" field gets an HTML
        // page, everything else has to send op=upload with a file that is not empty and gets XML.
        std::optional<TReceivedUpload> upload = ParseMultipart(request.value("Content-Type"), request.body());
        // The photo upload page posts its picture as "userfile" and reads the answer as a page.
        if (upload && upload->FileField == QLatin1String("userfile") &&
            !upload->Fields.contains(QStringLiteral("op")))
          return PictureUploadAnswer(*upload);
        if (!upload || upload->FileBytes.isEmpty() || upload->Fields.value(QStringLiteral("op")) != "upload")
          return QHttpServerResponse(QByteArrayLiteral("text/plain"), QByteArrayLiteral("malformed upload"),
                                     Status::BadRequest);
        // Unlike the page's branch, this one stores the bytes without asking whether they are a
        // picture. The id is set before the upload is copied to Last, so the record includes it.
        upload->PictureId = StoreNewPhoto(upload->FileBytes);
        Last = upload;
        return QHttpServerResponse(
            QByteArrayLiteral("text/xml"),
            QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><result><picture_id>%1</picture_id></result>")
                .arg(upload->PictureId)
                .toUtf8());
      });
}
