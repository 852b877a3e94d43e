#pragma once
// The stand-in for the web services, on 127.0.0.1 and a port the system picks: the photo server
// (download of stored photos by id, upload as multipart/form-data) and the photo web viewer (its start
// page, a page of an advert's photos, the photos themselves). Tests and the sample host use it; pages
// reach it only through the addresses in their settings.

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QHttpServer;
class QHttpServerResponse;

struct TReceivedUpload {
  QByteArray Body;  // the request body as it arrived
  QByteArray ContentType;
  QMap<QString, QByteArray> Fields;  // plain fields by name
  QString FileField;
  QString FileName;
  QByteArray FileBytes;
  int PictureId = 0;
};

// The parts of a multipart/form-data body; nothing when it is malformed.
std::optional<TReceivedUpload> ParseMultipart(const QByteArray& contentType, const QByteArray& body);

class TLoopbackService : public QObject {
  Q_OBJECT
 public:
  explicit TLoopbackService(QObject* parent = nullptr);
  ~TLoopbackService() override;

  // Listens on Port when it is free (the sample adverts keep the addresses of their photos), else on
  // any. Raises EVymError when no port can be had.
  void Start(quint16 preferredPort = 0);
  quint16 Port() const { return ListenPort; }
  QString BaseUrl() const;         // "http://127.0.0.1:PORT"
  QString UploadUrl() const;       // the photo upload
  QString PhotoPrefixUrl() const;  // stored photos: followed by "000/012/345"
  // The web map: "/index.php?str_id=..&bldaddr=..&user_map_type=.." below it. Its pages name the map
  // service's host, by which a client tells a map page from any other.
  QString MapUrl() const;
  static QString MapServiceHost() { return QStringLiteral("maps.loopback.invalid"); }
  // The query of the last map page asked for, as it arrived (still encoded).
  const QByteArray& LastMapQuery() const { return LastMap; }
  int MapRequests() const { return MapRequestCount; }
  QString PhotoViewerUrl() const;  // the viewer's pages and photos: "/ufp.php", "/fpg.php", "/1000000"

  // Photos the viewer serves by id when none was put: made up, one look for each id.
  static constexpr int kFirstSamplePhoto = 1000000;
  static constexpr int kLastSamplePhoto = 1999999;
  static QByteArray SamplePhoto(int id);

  // Keeps the photos and the id counter in Folder, so that an id names one picture for good, across
  // starts and for every service on the same folder at once. Without a folder they live in memory.
  void SetStoreFolder(const QString& folder);
  void PutPhoto(int id, const QByteArray& bytes);
  std::optional<QByteArray> Photo(int id) const;
  const std::optional<TReceivedUpload>& LastUpload() const { return Last; }
  // Complaints and other messages of the program: "/log/send" takes a "log-send" document.
  QString LogSendUrl() const;
  const QList<QByteArray>& ReceivedLogs() const { return Logs; }
  // The web cabinet: "/cabinet/index.php?...&password=..." is the cabinet for any password the site
  // is given, an empty one leads to its wrong-password page.
  QString CabinetUrl() const;  // with "?from=vym5", so that the program adds "&password="
  int CabinetLogins() const { return CabinetLoginCount; }

  // The spreadsheet conversion service: "/cgi-bin/dip/virtdip.pl" takes the file as "uploaded_file"
  // and answers with the reply last put (status 200), or an empty one when none was.
  QString ConversionHost() const;  // "127.0.0.1:PORT", as the setting names it
  void SetConversionReply(const QByteArray& reply) { ConversionReply = reply; }
  int ConversionRequests() const { return ConversionRequestCount; }
  const std::optional<TReceivedUpload>& LastConversion() const { return LastConversionUpload; }

 private:
  void RouteConversion();
  QByteArray ConversionReply;
  int ConversionRequestCount = 0;
  std::optional<TReceivedUpload> LastConversionUpload;
  void Route();
  void RouteViewer();
  void RouteCabinet();
  int CabinetLoginCount = 0;
  // The photo upload page's post: an answer page with "picture_id" for a picture, without for anything else.
  QHttpServerResponse PictureUploadAnswer(TReceivedUpload upload);
  std::unique_ptr<QHttpServer> Server;
  QList<QByteArray> Logs;
  quint16 ListenPort = 0;
  // A new id and its picture, kept before the id is told.
  int StoreNewPhoto(const QByteArray& bytes);
  QMap<int, QByteArray> Photos;
  QString StoreFolder;
  std::optional<TReceivedUpload> Last;
  int NextPictureId = 100001;
  QByteArray LastMap;
  int MapRequestCount = 0;
};
