#pragma once
// Photo settings of the process ("//photo" of the definition) and the local photo store: a photo is
// found there by its id, or downloaded from the photo server into it.

#include "VymFrameLib/VymComponents.h"

#include "com/UComBase.h"
#include "xml/UXmlDom.h"

#include <QString>

#include <optional>

class TPhotoSetup {
 public:
  // Node is the definition whose "//photo" (possibly a mount) holds the settings.
  explicit TPhotoSetup(const TXmlNode& node);
  TPhotoSetup(const TPhotoSetup&) = delete;
  TPhotoSetup& operator=(const TPhotoSetup&) = delete;

  // Read when asked for; missing keys read as empty. File names are resolved against the definition.
  QString GetDownloadHtml() const;
  QString GetNConvert() const;
  QString GetStorePath() const;  // with a trailing "/"
  QString GetSelectionHtml() const;
  QString GetUploadHtml() const;
  QString GetUploadUrl() const;
  QString GetDownloadAdvUrl() const;
  // Addresses of the photo web viewer (its start page) and of the photo server (its photo pages and
  // photos), without a trailing "/".
  QString GetViewerUrl() const;
  QString GetServerUrl() const;
  // Made from the required "http-transport" node on the first call, then kept.
  IHTTPTransport* GetHttpTransport();

  const TXmlNode& PhotoNode() const { return Photo; }
  const TXmlNode& RootNode() const { return Root; }

 private:
  QString FileName(const QString& key) const;

  TXmlNode Root;
  TXmlNode Photo;
  TComPtr<IHTTPTransport> Transport;
};

// The one instance of the process: made from Node on the first call (the page that activates first
// passes its definition); later calls get the same object whatever they pass.
TPhotoSetup& PhotoSetup(const TXmlNode& node = TXmlNode());

// "000/012/345" for the id 12345: nine digits, leading zeros, longer ids cut to their first nine.
QString PhotoDownloadPath(int photoId);

// The local file of the photo: the first of "ID.jpg", ".jpeg", ".gif", ".png" and "ID" in the store,
// else "ID" downloaded from the server. Nothing for ids of 0 and below, and when the download fails
// (logged; no partial file is left).
std::optional<QString> RestorePhotoFile(int photoId);
