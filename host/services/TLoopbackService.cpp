#include "TLoopbackService.h"

#include "utils/UVymError.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QRegularExpression>

namespace {
using Status = QHttpServerResponse::StatusCode;

QByteArray BoundaryOf(const QByteArray& contentType) {
  static const QRegularExpression re(
      QStringLiteral("^\\s*multipart/form-data\\s*;.*boundary=(\"([^\"]+)\"|([^;\\s]+))"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = re.match(QString::fromLatin1(contentType));
  if (!m.hasMatch()) return {};
  return (m.captured(2).isEmpty() ? m.captured(3) : m.captured(2)).toLatin1();
}

QString HeaderParam(const QByteArray& headers, const char* name) {
  const QRegularExpression re(QStringLiteral("[;\\s]%1=\"([^\"]*)\"").arg(QLatin1String(name)));
  const QRegularExpressionMatch m = re.match(QString::fromUtf8(headers));
  return m.hasMatch() ? m.captured(1) : QString();
}
}  // namespace

std::optional<TReceivedUpload> ParseMultipart(const QByteArray& contentType, const QByteArray& body) {
  const QByteArray boundary = BoundaryOf(contentType);
  if (boundary.isEmpty()) return std::nullopt;
  const QByteArray delimiter = "--" + boundary;
  TReceivedUpload upload;
  upload.Body = body;
  upload.ContentType = contentType;
  if (!body.startsWith(delimiter + "\r\n")) return std::nullopt;
  qsizetype at = delimiter.size() + 2;
  for (;;) {
    const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
    if (headersEnd < 0) return std::nullopt;
    const QByteArray headers = body.mid(at, headersEnd - at);
    const qsizetype next = body.indexOf("\r\n" + delimiter, headersEnd + 4);
    if (next < 0) return std::nullopt;
    const QByteArray data = body.mid(headersEnd + 4, next - headersEnd - 4);
    const QString name = HeaderParam(headers, "name");
    if (headers.contains("filename=\"")) {
      upload.FileField = name;
      upload.FileName = HeaderParam(headers, "filename");
      upload.FileBytes = data;
    } else {
      upload.Fields.insert(name, data);
    }
    at = next + 2 + delimiter.size();
    if (body.mid(at) == "--\r\n") return upload;
    if (body.mid(at, 2) != "\r\n") return std::nullopt;
    at += 2;
  }
}

TLoopbackService::TLoopbackService(QObject* parent) : QObject(parent) {}
TLoopbackService::~TLoopbackService() = default;

void TLoopbackService::Start(quint16 preferredPort) {
  if (Server) return;
  Server = std::make_unique<QHttpServer>();
  Route();
  RouteViewer();
  if (preferredPort != 0) ListenPort = Server->listen(QHostAddress::LocalHost, preferredPort);
  if (ListenPort == 0) ListenPort = Server->listen(QHostAddress::LocalHost, 0);
  if (ListenPort == 0) {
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
QString TLoopbackService::PhotoPrefixUrl() const {
  return BaseUrl() + QStringLiteral("/photo/adv/");
}
QString TLoopbackService::PhotoViewerUrl() const {
  return BaseUrl() + QStringLiteral("/foto");
}

void TLoopbackService::PutPhoto(int id, const QByteArray& bytes) {
  Photos.insert(id, bytes);
}

std::optional<QByteArray> TLoopbackService::Photo(int id) const {
  auto it = Photos.find(id);
  return it == Photos.end() ? std::nullopt : std::optional<QByteArray>(*it);
}

void TLoopbackService::Route() {
  Server->route(QStringLiteral("/photo/adv/<arg>/<arg>/<arg>"), QHttpServerRequest::Method::Get,
                [this](const QString& a, const QString& b, const QString& c) {
                  static const QRegularExpression group(QStringLiteral("^\\d{3}$"));
                  if (!group.match(a).hasMatch() || !group.match(b).hasMatch() || !group.match(c).hasMatch())
                    return QHttpServerResponse(Status::BadRequest);
                  const std::optional<QByteArray> photo = Photo((a + b + c).toInt());
                  if (!photo) return QHttpServerResponse(Status::NotFound);
                  return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"), *photo);
                });
  Server->route(
      QStringLiteral("/photo/upload"), QHttpServerRequest::Method::Post,
      [this](const QHttpServerRequest& request) {
        std::optional<TReceivedUpload> upload = ParseMultipart(request.value("Content-Type"), request.body());
        if (!upload || upload->FileBytes.isEmpty() || upload->Fields.value(QStringLiteral("op")) != "upload")
          return QHttpServerResponse(QByteArrayLiteral("text/plain"), QByteArrayLiteral("malformed upload"),
                                     Status::BadRequest);
        upload->PictureId = NextPictureId++;
        Photos.insert(upload->PictureId, upload->FileBytes);
        Last = upload;
        return QHttpServerResponse(
            QByteArrayLiteral("text/xml"),
            QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><result><picture_id>%1</picture_id></result>")
                .arg(upload->PictureId)
                .toUtf8());
      });
}
