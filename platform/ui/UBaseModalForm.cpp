#include "UBaseModalForm.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QHideEvent>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>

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
  return DispatchMessageEvent(this, event) || QDialog::event(event);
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
