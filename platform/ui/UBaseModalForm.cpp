#include "UBaseModalForm.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>
#include <QShowEvent>

TBaseModalForm::TBaseModalForm(QWidget* owner) : QDialog(owner), Storage(this) {}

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
