#pragma once
// Upload of a file as multipart/form-data through the HTTP transport that a definition names.

#include "xml/UXmlDom.h"

#include <QByteArray>
#include <QString>

struct TMultipartBody {
  QByteArray Bytes;
  QByteArray ContentType;  // "multipart/form-data; boundary=\"...\""
};

// The body of a form with "op" = "upload" and one file field. The boundary is one that the data do
// not contain; the field and file names are quoted as browsers quote them.
TMultipartBody MakeMultipartFormData(const QString& fieldName, const QString& fileName,
                                     const QByteArray& data);

// Posts the file to Url and answers the reply's document element. A reply without an XML declaration
// is read inside "<root>". An empty or unreadable reply and every transport failure raise.
TXmlNode PostFileForMultipartFormData(const TXmlNode& transportNode, const QString& url,
                                      const QString& fieldName, const QString& fileName);
