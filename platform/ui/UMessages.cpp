/*
 * Carries a TMessage inside a custom Qt event, so that sending, posting and broadcasting all use
 * Qt's event delivery. The receiver's event() hands the event to DispatchMessageEvent, which calls
 * WndProc; what WndProc writes into the message goes back to SendMessage through the event.
 */
#include "UMessages.h"

#include "UGuard.h"

#include <QCoreApplication>

QEvent::Type TMessageEvent::EventType() {
  static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
  return type;
}

TMessageTarget::~TMessageTarget() = default;

bool DispatchMessageEvent(QObject* receiver, QEvent* event) {
  if (event->type() != TMessageEvent::EventType()) return false;
  auto* target = dynamic_cast<TMessageTarget*>(receiver);
  if (!target) return false;
  auto* message = static_cast<TMessageEvent*>(event);
  // Set before WndProc runs, so that a target which does not take the message can clear it.
  message->Message.Handled = true;
  // A message is an entry from the event loop, like a slot: its failure goes to the error dialog.
  GuardedCall([&] { target->WndProc(message->Message); });
  return true;
}

std::intptr_t SendMessage(QObject* target, std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam) {
  if (!target) return 0;
  TMessageEvent event({msg, wParam, lParam, 0, false});
  QCoreApplication::sendEvent(target, &event);
  return event.Message.Result;
}

void PostMessage(QObject* target, std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam) {
  // The event loop owns and deletes a posted event, so it must come from the heap, and its Result
  // reaches nobody.
  if (target) QCoreApplication::postEvent(target, new TMessageEvent({msg, wParam, lParam, 0, false}));
}

void BroadcastMessageByControls(QWidget* control, std::uint32_t msg, std::intptr_t wParam,
                                std::intptr_t lParam) {
  if (!control) return;
  // Children may go while the message runs: hold them weakly.
  QPointer<QWidget> self(control);
  SendMessage(control, msg, wParam, lParam);
  // The handler may have deleted the control itself, and then its children must not be looked up.
  if (!self) return;
  QList<QPointer<QWidget>> children;
  for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) children << child;
  for (const QPointer<QWidget>& child : children)
    if (child) BroadcastMessageByControls(child, msg, wParam, lParam);
}

void TopParentBroadcast(QWidget* control, std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam) {
  if (control) BroadcastMessageByControls(control->window(), msg, wParam, lParam);
}
