#pragma once
// Window messages between our widgets: sent (handled before the call returns), posted (handled by the
// event loop later) or broadcast to a widget tree. A widget handles them in its event() through
// TMessageEvent, or by deriving from TMessageTarget.

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <cstdint>

struct TMessage {
  std::uint32_t Msg = 0;
  std::intptr_t WParam = 0;
  std::intptr_t LParam = 0;
  std::intptr_t Result = 0;
  bool Handled = false;
};

class TMessageEvent : public QEvent {
 public:
  static QEvent::Type EventType();
  explicit TMessageEvent(const TMessage& message) : QEvent(EventType()), Message(message) {}
  TMessage Message;
};

// Widgets of ours that take messages in one window procedure.
class TMessageTarget {
 public:
  virtual ~TMessageTarget();
  virtual void WndProc(TMessage& message) = 0;
};

std::intptr_t SendMessage(QObject* target, std::uint32_t msg, std::intptr_t wParam = 0,
                          std::intptr_t lParam = 0);
void PostMessage(QObject* target, std::uint32_t msg, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
// To a control and all its children, depth first, parents before children.
void BroadcastMessageByControls(QWidget* control, std::uint32_t msg, std::intptr_t wParam = 0,
                                std::intptr_t lParam = 0);
// To every control under the control's top-level window.
void TopParentBroadcast(QWidget* control, std::uint32_t msg, std::intptr_t wParam = 0,
                        std::intptr_t lParam = 0);
// Dispatches a TMessageEvent to a TMessageTarget; for event() overrides.
bool DispatchMessageEvent(QObject* receiver, QEvent* event);
