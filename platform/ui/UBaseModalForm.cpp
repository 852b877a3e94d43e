#include "UBaseModalForm.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QHideEvent>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

TBaseModalForm::TBaseModalForm(QWidget* owner) : QDialog(owner), Storage(this) {}

int TBaseModalForm::exec() {
  const bool wasModal = testAttribute(Qt::WA_ShowModal);
  setAttribute(Qt::WA_ShowModal, true);
  setResult(0);
  QEventLoop loop;
  QPointer<TBaseModalForm> alive(this);
  Loop = &loop;
  Ended = false;
  show();
  // Its window may have been made anew while it showed.
  if (alive) KeepModal();
  if (alive && !Ended && isVisible()) loop.exec(QEventLoop::DialogExec);
  if (!alive) return QDialog::Rejected;
  Loop = nullptr;
  setAttribute(Qt::WA_ShowModal, wasModal);
  return result();
}

void TBaseModalForm::done(int result) {
  QDialog::done(result);
  Ended = true;
  if (Loop) Loop->exit();
}

void TBaseModalForm::setVisible(bool visible) {
  QDialog::setVisible(visible);
  if (visible || isVisible() || !Loop) return;
  Ended = true;
  Loop->exit();
}

void TBaseModalForm::WndProc(TMessage& message) {
  message.Handled = false;
}

HRESULT TBaseModalForm::QueryInterface(const TGUID&, void** out) {
  if (out) *out = nullptr;
  return E_NOINTERFACE;
}

bool TBaseModalForm::event(QEvent* event) {
  // Shown anew only to be modal again: what a form does when it shows (a banner's turn, a load)
  // is not done twice.
  if (Reshowing && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) return true;
  if (event->type() == QEvent::PlatformSurface && testAttribute(Qt::WA_ShowModal)) {
    const auto type = static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType();
    if (type == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed && isVisible())
      ModalityLost = true;
    else if (type == QPlatformSurfaceEvent::SurfaceCreated && ModalityLost && Loop)
      QTimer::singleShot(0, this, [this] { KeepModal(); });
  }
  return DispatchMessageEvent(this, event) || QDialog::event(event);
}

// A view drawn through textures (the browser) that comes into a shown form makes the platform
// window anew, and on a real X server the application then no longer counts the form among its
// modal windows: the main window takes clicks and keys again. Shown anew, the form is modal again.
void TBaseModalForm::KeepModal() {
  if (!ModalityLost) return;
  ModalityLost = false;
  QWindow* window = windowHandle();
  if (!window || !isVisible() || !testAttribute(Qt::WA_ShowModal)) return;
  // Through the window, not the form: hiding the form would end its loop.
  Reshowing = true;
  window->setVisible(false);
  window->setVisible(true);
  Reshowing = false;
}

void TBaseModalForm::showEvent(QShowEvent* event) {
  // Placed once, when the form is whole: the section name comes from the most derived class.
  if (!Placed && !event->spontaneous()) {
    Placed = true;
    if (Storage.HasPlacement())
      Storage.Restore();
    else
      PlaceByPosition();
  }
  QDialog::showEvent(event);
}

void TBaseModalForm::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) Storage.Save();
  QDialog::hideEvent(event);
}

void TBaseModalForm::PlaceByPosition() {
  if (Position == TPosition::Designed) return;
  QRect area;
  if (Position == TPosition::MainFormCenter && ApplicationMainForm())
    area = ApplicationMainForm()->frameGeometry();
  else if (QScreen* own = screen() ? screen() : QGuiApplication::primaryScreen())
    area = own->availableGeometry();
  if (area.isEmpty()) return;
  QRect rect(QPoint(), size());
  rect.moveCenter(area.center());
  setGeometry(KeepOnScreen(rect));
}
