/*
 * Uploads a file as a multipart form and returns the answer as XML. The body is assembled
 * completely in memory, with a boundary checked against the content, and then posted through a
 * transport created for that one call. The reply is collected in a buffer and parsed, wrapped in a
 * root element when it carries no XML declaration.
 */
#include "UHttpUtils.h"

#include "VymFrameLib/VymComponents.h"

#include "log/ULog.h"
#include "utils/UFileUtils.h"
#include "utils/UUrlUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelFactory.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

const QByteArray kBoundary = QByteArrayLiteral("Asrf456BGe4h");

// A name inside a quoted header parameter: quotes and line ends cannot end it.
QByteArray QuotedName(const QString& name) {
  // For example, a"b.jpg is sent as a%22b.jpg, so the header line keeps its shape.
  QByteArray bytes = name.toUtf8();
  bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
  return bytes;
}

QByteArray ChooseBoundary(const QByteArray& data) {
  QByteArray boundary = kBoundary;
  // The fixed text is used when it is absent from the content; otherwise random base-36 suffixes
  // are drawn until one does not occur.
  while (data.contains(boundary))
    boundary = kBoundary + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
  return boundary;
}

}  // namespace

TMultipartBody MakeMultipartFormData(const QString& fieldName, const QString& fileName,
                                     const QByteArray& data) {
  const QByteArray field = QuotedName(fieldName);
  const QByteArray file = QuotedName(QFileInfo(fileName).fileName());
  // The names are searched too, since they also end up in the body.
  const QByteArray boundary = ChooseBoundary(data + field + file);
  TMultipartBody body;
  QByteArray& b = body.Bytes;
  // The extra 512 bytes leave room for the headers; longer names merely cause a reallocation.
  b.reserve(data.size() + 512);
  b += "--" + boundary + "\r\n";
  b += "Content-Disposition: form-data; name=\"op\"\r\n";
  b += "\r\n";
  b += "upload";
  b += "\r\n--" + boundary + "\r\n";
  b += "Content-Disposition: form-data; name=\"" + field + "\"; filename=\"" + file + "\"\r\n";
  b += "Content-Type: application/octet-stream\r\n";
  b += "\r\n";
  b += data;
  // The line break before the dashes belongs to the delimiter, not to the file, so the data arrive
  // unchanged. The two closing dashes mark the end of the form.
  b += "\r\n--" + boundary + "--\r\n";
  body.ContentType = "multipart/form-data; boundary=\"" + boundary + "\"";
  return body;
}

TXmlNode PostFileForMultipartFormData(const TXmlNode& transportNode, const QString& url,
                                      const QString& fieldName, const QString& fileName) {
  TComPtr<IHTTPTransport> transport =
      VantrelFactory()->CreateObjectFromXMLNode(transportNode).As<IHTTPTransport>();
  VYM_ASSERT(transport);

  const TMultipartBody body = MakeMultipartFormData(fieldName, fileName, FileToBytes(fileName));
  QBuffer request;
  // The data must be set before opening, because QBuffer ignores setData while it is open.
  request.setData(body.Bytes);
  request.open(QIODevice::ReadOnly);
  QBuffer response;
  response.open(QIODevice::WriteOnly);
  OleCheck(transport->Post(url, &request, &response, QString::fromLatin1(body.ContentType), nullptr));

  const QByteArray reply = response.data();
  if (reply.isEmpty()) throw EVymError(QStringLiteral("Скрипт вернул пустой ответ"));
  try {
    // A declared document is read in its own encoding; a bare answer is taken as UTF-8 text.
    const TXmlDocument doc = reply.contains("<?xml")
                                 ? TXmlDocument::ParseBytes(reply)
                                 : TXmlDocument::Parse(QStringLiteral("<root>") + QString::fromUtf8(reply) +
                                                       QStringLiteral("</root>"));
    // For a bare reply such as "<id>5</id>" the caller receives the added root element and finds
    // id beneath it.
    return doc.DocumentElement();
  } catch (const std::exception&) {
    // The reply text goes to the log only; the exception that replaces the parser's carries just
    // the masked address.
    LogMsg(lmtInfo, QStringLiteral("PostFileForMultipartFormData: Невозможно создать xml-документ из \"%1\"")
                        .arg(QString::fromUtf8(reply)));
    throw EVymError(QStringLiteral("Сбой при получении \"%1\"").arg(MaskUrlPassword(url)));
  }
}
