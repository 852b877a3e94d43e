#pragma once
// The web cabinet: the user's account pages on the listing site, logged in with his web-account
// password, and a local page in their place when the site does not answer with the cabinet.

#include "common/UBaseHTMLFrame.h"

#include <QTemporaryDir>

#include <memory>

class TWebCabinetFrame : public TBaseHTMLFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TWebCabinetFrame(QWidget* owner);
  ~TWebCabinetFrame() override;

  HRESULT Init(IUnknown* xmlDef) override;
  // The local page shown last in place of the cabinet; empty before.
  QString ErrorPageFile() const;

 protected:
  QString GetUrl() override;
  // Every reload logs in again with the password the account has now.
  bool RefreshPage() override;

 private:
  void WBDocumentComplete(const QUrl& url);
  void ShowServerNotFound();

  bool LogUrl = false;
  std::unique_ptr<QTemporaryDir> ErrorPageDir;  // private to this frame
};

// The title of the cabinet's pages, Latin letters compared without case.
bool IsWebCabinetTitle(const QString& title);
// Url with "&password=" and the encoded password added when Url is on the site of Own.
QString WebCabinetUrl(const QString& url, const QString& own, const QString& password);
