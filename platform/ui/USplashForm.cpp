/*
 * Keeps one splash window for the process and repaints it at once, so that a new line shows during
 * long work. LogStr makes the window when needed and passes the line to Show; Clear empties and
 * hides it but does not delete it, so the next LogStr uses the same one.
 */
#include "USplashForm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// A weak pointer: if the window is destroyed elsewhere, it turns null and Instance makes a new
// one.
QPointer<TSplashForm> gSplash;
}

TSplashForm::TSplashForm()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("SplashForm"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  LineLabel = new QLabel(this);
  LineLabel->setObjectName(QStringLiteral("LineLabel"));
  LineLabel->setTextFormat(Qt::PlainText);
  LineLabel->setMinimumWidth(360);
  Progress = new QProgressBar(this);
  Progress->setObjectName(QStringLiteral("Progress"));
  Progress->setTextVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LineLabel);
  layout->addWidget(Progress);
}

TSplashForm& TSplashForm::Instance() {
  if (!gSplash) gSplash = new TSplashForm;
  return *gSplash;
}

bool TSplashForm::IsActive() {
  return gSplash && gSplash->isVisible();
}

void TSplashForm::LogStr(const QString& text, int position, int max) {
  Instance().Show(text, position, max);
}

void TSplashForm::Clear() {
  if (!gSplash) return;
  gSplash->LineLabel->clear();
  gSplash->Progress->reset();
  gSplash->hide();
}

QString TSplashForm::Line() const {
  return LineLabel->text();
}

int TSplashForm::Position() const {
  // reset() puts the value one below the minimum of 0, which is how an empty bar differs from
  // position 0.
  return Progress->value() < Progress->minimum() ? -1 : Progress->value();
}

void TSplashForm::Show(const QString& text, int position, int max) {
  LineLabel->setText(text);
  // A max of 0 or less becomes 100, since a range of 0 to 0 would make Qt show a busy bar.
  // Position 150 of 100 is cut to 100 below.
  Progress->setRange(0, max > 0 ? max : 100);
  if (position < 0)
    Progress->reset();
  else
    Progress->setValue(std::min(position, Progress->maximum()));
  // An empty line without progress shows nothing: no window comes up for it.
  if (!isVisible() && text.isEmpty() && position < 0) return;
  if (!isVisible()) {
    // The size must follow the new line before centring; a window already shown is not centred
    // again.
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect rect = geometry();
      rect.moveCenter(screen->availableGeometry().center());
      setGeometry(rect);
    }
    show();
  }
  // The callers work on without returning to the event loop: paint the line now.
  repaint();
}
