/*
 * Creates frames by their Qt meta-class, fits them into a parent's layout and gives them default
 * answers to messages and QueryInterface. Create checks the class, constructs it and, given an
 * owner, calls FillParent; messages come through event() to WndProc.
 */
#include "UVantrelFrame.h"

#include "utils/UVymError.h"

#include <QLayout>
#include <QMetaObject>
#include <QVBoxLayout>

TVantrelFrame::TVantrelFrame(QWidget* owner) : QFrame(owner) {}

TVantrelFrame* TVantrelFrame::Create(const QMetaObject& frameClass, QWidget* owner) {
  if (!frameClass.inherits(&TVantrelFrame::staticMetaObject))
    throw EVymError(
        QStringLiteral("Класс %1 не является фреймом").arg(QLatin1String(frameClass.className())));
  // newInstance gives null unless the class has a Q_INVOKABLE constructor that takes a QWidget*.
  QObject* made = frameClass.newInstance(Q_ARG(QWidget*, owner));
  if (!made)
    throw EVymError(QStringLiteral("Фрейм %1 не создан: нет конструктора с владельцем")
                        .arg(QLatin1String(frameClass.className())));
  auto* frame = static_cast<TVantrelFrame*>(made);
  if (owner) frame->FillParent(owner);
  return frame;
}

void TVantrelFrame::FillParent(QWidget* parent) {
  VYM_ASSERT(parent);
  if (parentWidget() != parent) setParent(parent);
  QLayout* layout = parent->layout();
  if (!layout) {
    layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  // A second call for the same parent must not add the frame to the layout twice.
  if (layout->indexOf(this) < 0) layout->addWidget(this);
  show();
}

void TVantrelFrame::WndProc(TMessage& message) {
  // Undoes the true set by DispatchMessageEvent, so an unanswered message reads as not handled;
  // event() still returns true.
  message.Handled = false;
}

HRESULT TVantrelFrame::QueryInterface(const TGUID&, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return E_NOINTERFACE;
}

bool TVantrelFrame::event(QEvent* event) {
  return DispatchMessageEvent(this, event) || QFrame::event(event);
}
