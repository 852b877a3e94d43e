#pragma once
// The web map of one object: an embedded browser over the map page for a street and a house. The
// page reports the user's choice of map type through "tolvar5://usermaptype/N"; once a map is shown
// nothing else in it navigates. A server that does not answer, or a page that is no map page, gives
// the local failure page with a retry button.

#include "ui/UVantrelFrame.h"

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class QUrl;
class TLinkLabel;
class TWebBrowser;

class TGoogleMapFrame : public TVantrelFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TGoogleMapFrame(QWidget* owner);

  // The map page address for the object with the user's map type, each value encoded once.
  static QString MapPageUrl(const QString& strId, const QString& bldAddr);

  void ShowMap(const QString& strId, const QString& bldAddr, const QString& caption, int objectId,
               bool hideClose);
  void StopLoading();
  void SetFocus();
  void WndProc(TMessage& message) override;

  std::function<void(QObject* sender)> OnEscape;

  QFrame* TopPanel;
  QLabel* LabelObject;
  TLinkLabel* LabelHabitText;
  TWebBrowser* WB;
  QFrame* BottonPanel;
  QLabel* ProgressLabel;
  QPushButton* RepeatButton;
  QPushButton* CloseButton;
  QTimer* PreviewTimer;

  // State, for the owner and tests.
  const QString& GetMapUrl() const { return MapUrl; }
  bool IsMapShown() const { return MapShown; }
  bool IsErrorShown() const { return ErrorShown; }
  int GetObjectId() const { return ObjectId; }

 protected:
  virtual bool BrowserWndProc(int key, Qt::KeyboardModifiers modifiers);
  void resizeEvent(QResizeEvent* event) override;

 private:
  void StartNavigate(const QString& url);
  void NavigateTo(const QString& url);
  void PreviewTimerTimer();
  void WBDocumentComplete(const QUrl& url);
  bool WBBeforeNavigate2(const QUrl& url);
  void CheckLoadedPage();
  void MapLoaded();
  void ShowMapError();
  void RepeatButtonClick();
  void SetRepeatVisible(bool value);
  void ArrangeButtons();
  void SetBottomHeight(int height);

  QString MapUrl;
  bool ErrorShown = false;
  bool BlankLoading = false;
  int ObjectId = 0;
  bool MapShown = false;
};
