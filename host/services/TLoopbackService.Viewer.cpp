// The photo web viewer of the stand-in: the start page, the page of an advert's photos and the
// photos themselves.
#include "TLoopbackService.h"

#include <QBuffer>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {
using Status = QHttpServerResponse::StatusCode;

// Leaves the body open for Html to close. The script's loadPoster looks up the element
// "imagePoster", so that id has to match the one the photo page writes.
const char* const kHead =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Предварительный просмотр</title>"
    "<style>body{margin:0;font:13px sans-serif;background:#f4f4f0}"
    "#thumbs{padding:6px;background:#e4e4dc}#thumbs img{height:60px;margin:2px;cursor:pointer;"
    "border:2px solid #fff}#poster{text-align:center;padding:8px}#imagePoster{max-width:100%}"
    "p{margin:40px;text-align:center;color:#555}</style>"
    "<script>function loadPoster(u){document.getElementById('imagePoster').src=u;}</script>"
    "</head><body>";

// The body goes in as it is, so the caller answers for any value placed in the markup.
QHttpServerResponse Html(const QString& body) {
  return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"),
                             QByteArray(kHead) + body.toUtf8() + QByteArrayLiteral("</body></html>"));
}

// Only addresses made of these characters reach the page: they are safe in an attribute and in a
// script string alike.
bool IsPlainAddress(const QString& url) {
  // Colons and slashes let a port and a path through, but an address with a query or a percent
  // sign does not match and its photo is left off the page.
  static const QRegularExpression plain(QStringLiteral("^https?://[A-Za-z0-9_.:/-]+$"));
  return plain.match(url).hasMatch();
}
}  // namespace

QByteArray TLoopbackService::SamplePhoto(int id) {
  // A house front in the colours of the id: the same id always gives the same picture.
  QRandomGenerator random{quint32(id)};
  QImage image(640, 480, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 300);
  sky.setColorAt(0, QColor::fromHsv(200 + random.bounded(30), 120, 230));
  sky.setColorAt(1, QColor(235, 240, 245));
  p.fillRect(image.rect(), sky);
  p.fillRect(0, 400, 640, 80, QColor(90, 130, 70));
  const QColor wall = QColor::fromHsv(random.bounded(360), 60 + random.bounded(60), 170 + random.bounded(60));
  const int floors = 3 + random.bounded(8);
  // The house stands on the ground line at 400 and grows upwards by 34 a floor: 3 floors start at
  // 298, and the most, 10, at 60, still inside the picture.
  const int top = 400 - floors * 34;
  p.fillRect(120, top, 400, 400 - top, wall);
  const int columns = 4 + random.bounded(4);
  for (int f = 0; f < floors; ++f)
    for (int c = 0; c < columns; ++c) {
      const bool lit = random.bounded(4) == 0;
      // The columns share 360 pixels: with 4 of them each takes 90 and a window is 70 wide, with 7
      // it is 51 and 31.
      p.fillRect(140 + c * (360 / columns), top + 8 + f * 34, 360 / columns - 20, 20,
                 lit ? QColor(250, 220, 120) : QColor(60, 80, 110));
    }
  // Drawn after the windows, so the door covers those of the lowest floor that it overlaps.
  p.fillRect(300, 360, 40, 40, QColor(70, 50, 40));
  // The painter lets go of the image before it is saved.
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 85);
  return bytes;
}

void TLoopbackService::RouteViewer() {
  Server->route(QStringLiteral("/foto/ufp.php"), QHttpServerRequest::Method::Get,
                [] { return Html(QStringLiteral("<p>У объявления нет фотографий.</p>")); });
  Server->route(
      QStringLiteral("/foto/fpg.php"), QHttpServerRequest::Method::Get,
      [](const QHttpServerRequest& request) {
        const QUrlQuery query = request.query();
        QStringList photos;
        // The numbering has to run without gaps: after url1 and url2, a url4 is not reached. An
        // address that is refused does not end the loop.
        for (int i = 1;; ++i) {
          const QString key = QStringLiteral("url%1").arg(i);
          if (!query.hasQueryItem(key)) break;
          const QString url = query.queryItemValue(key, QUrl::FullyDecoded);
          if (IsPlainAddress(url)) photos << url;
        }
        if (photos.isEmpty()) return Html(QStringLiteral("<p>Фотографии не найдены.</p>"));
        const QString chosen = query.queryItemValue(QStringLiteral("url0"), QUrl::FullyDecoded);
        // The chosen photo counts only if it is among the accepted ones, so url0 needs no check of
        // its own; otherwise the first photo is shown.
        const QString poster = photos.contains(chosen) ? chosen : photos.first();
        QString body = QStringLiteral("<div id=\"thumbs\">");
        for (const QString& url : photos)
          body += QStringLiteral("<img src=\"%1\" onclick=\"loadPoster('%1')\">").arg(url);
        body +=
            QStringLiteral("</div><div id=\"poster\"><img id=\"imagePoster\" src=\"%1\"></div>").arg(poster);
        return Html(body);
      });
  // Added after the two pages, since this pattern matches their names too and rules are tried in
  // the order they were added.
  Server->route(QStringLiteral("/foto/<arg>"), QHttpServerRequest::Method::Get, [this](const QString& name) {
    // At most nine digits, so the number fits an int.
    static const QRegularExpression digits(QStringLiteral("^\\d{6,9}$"));
    if (!digits.match(name).hasMatch()) return QHttpServerResponse(Status::NotFound);
    const int id = name.toInt();
    std::optional<QByteArray> photo = Photo(id);
    // A sample picture is drawn on its first request and kept in memory; later requests get it
    // from Photo().
    if (!photo && id >= kFirstSamplePhoto && id <= kLastSamplePhoto) {
      photo = SamplePhoto(id);
      Photos.insert(id, *photo);
    }
    if (!photo) return QHttpServerResponse(Status::NotFound);
    return QHttpServerResponse(QByteArrayLiteral("image/jpeg"), *photo);
  });
}
