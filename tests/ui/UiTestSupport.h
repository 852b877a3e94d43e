#pragma once
// What the widget tests share: a frame that records its messages, and typing Cyrillic text.

#include "ui/UVantrelFrame.h"

#include <QTest>
#include <QWidget>

#include <vector>

class TRecordingFrame : public TVantrelFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TRecordingFrame(QWidget* owner) : TVantrelFrame(owner) {}
  void WndProc(TMessage& message) override {
    Received.push_back(message);
    message.Result = message.Msg + 1;
  }
  int Count(std::uint32_t msg) const {
    int n = 0;
    for (const TMessage& m : Received) n += m.Msg == msg ? 1 : 0;
    return n;
  }
  std::vector<TMessage> Received;
};

// QTest::keyClicks aborts on Cyrillic: one key event for each character.
inline void TypeText(QWidget* widget, const QString& text) {
  for (QChar c : text)
    QTest::sendKeyEvent(QTest::KeyAction::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
