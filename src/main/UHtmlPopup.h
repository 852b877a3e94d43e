#pragma once
// A balloon with a beak that shows a small local HTML note over a list page. The balloon, its browser
// and its timer are made when first needed; the timer only calls OnTimer, hiding is the owner's call.
// Internal links of the note go to the URL routing with the application's main form as host.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class TWebBrowser;

// The balloon itself: a light-yellow body under a beak in its upper strip.
class TBalloonWidget : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kBeakHeight = 40;  // the upper strip that holds the beak
  static constexpr int kBeakX = 24;       // where the beak's point is, from the left edge
  explicit TBalloonWidget(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class THtmlPopup : public QObject {
  Q_OBJECT
 public:
  // Owner is the page the balloon shows over: its parent and the space of Show's co-ordinates.
  explicit THtmlPopup(QWidget* owner);
  ~THtmlPopup() override;

  // Shows HtmlFile in a balloon Width by Height (plus the beak) whose beak points at (X, Y) of the
  // owner. A positive TimeoutMs (re)starts the timer with that interval. A missing file raises after
  // the balloon was placed and before it is shown.
  void Show(int x, int y, int width, int height, const QString& htmlFile, int timeoutMs);
  void Hide();
  bool IsVisible() const;
  bool ContainsScreenPoint(const QPoint& point) const;
  void RestartTimer();
  void StopTimer();

  std::function<void()> OnTimer;

  QWidget* Balloon() const { return BalloonWidget; }
  TWebBrowser* Browser() const { return WB; }
  QTimer* Timer() const { return AutoHide; }
  const QString& FileName() const { return HtmlFile; }

 private:
  void Create();
  bool BeforeNavigate(const QUrl& url);
  void DocumentComplete();

  QPointer<QWidget> Owner;
  QPointer<TBalloonWidget> BalloonWidget;
  TWebBrowser* WB = nullptr;
  QTimer* AutoHide = nullptr;
  QString HtmlFile;
};
