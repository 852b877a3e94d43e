#pragma once
// What the my-base page and the personal cabinet share: a local HTML package whose script shows the
// categories of the user's base. The frame unpacks the package when it loads (or falls back to the
// default page), initialises the script once, tells it which category to show on activation, and
// calls it when the host reports the end of an upload or the loading of a web page.

#include "common/UBaseHTMLFrame.h"

#include <QString>

class TMyBaseScriptFrame : public TBaseHTMLFrame {
  Q_OBJECT
 public:
  explicit TMyBaseScriptFrame(QWidget* owner);
  ~TMyBaseScriptFrame() override;

  HRESULT Init(IUnknown* xmlDef) override;
  void Activate(TPageDesc* pageDesc) override;
  void UpdateMenu(QMenuBar* mainMenu, bool active) override;
  void WndProc(TMessage& message) override;

  // Refresh(force, "level") of the script; an empty level is the page description's.
  void Refresh(bool force, const QString& level);
  // The category path the page should show: the linked description's, else its own.
  QString Level() const;
  // Names this frame to the host in "inplace-parent".
  QString Identity() const { return QString::number(quintptr(this)); }
  const QString& CountsFileName() const { return CountsFile; }
  bool UsesDefaultFile() const { return UseDefaultFile; }

 protected:
  void Navigate() override;  // the load goes on in WM_DEFERREDLOAD
  bool NeedsCalcFrame() override { return true; }
  bool BrowserWndProc(int key, Qt::KeyboardModifiers modifiers) override;
  // Pages the script opens in new windows are refused.
  TWebBrowser* WBNewWindow2() { return nullptr; }

  // The file alias whose URL the script gets as its second file.
  virtual QString FileSpecAlias() const = 0;
  // Step 5 of the load, between the package and the browser.
  virtual void LoadBase() {}
  virtual void DocumentCompleted();
  virtual void NolSessionFinished(bool success);

  // Scripts with every argument as a script string.
  void Script(const QString& function, const QStringList& strings);
  static QString Bool(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

  // Commands come only from internal URLs, not from any link that holds one in its text.
  static bool IsCommandUrl(const QString& url);
  // The URL rows both pages have. Each answers whether it applied and sets Handled.
  bool HidePages(const QString& url, bool& handled);
  bool NeedUpdate(const QString& url, bool& handled);
  // A URL without "vym5/notify" goes to the routing with this frame as the in-place parent.
  void RouteOwn(const QString& url, bool& handled);
  void HtmlHeight(const QString& url, bool& handled);

  bool InitDone = false;
  bool InActivate = false;
  QString CountsFile;
  QString UnpackFolder;
  bool UseDefaultFile = false;

 private:
  void DeferredLoad();
};
