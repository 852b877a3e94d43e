#pragma once
// A pair of arrow buttons beside a box: it only reports which arrow was pressed and keeps a position
// within its range; the box it belongs to does the stepping.

#include <QWidget>

class QToolButton;

class TUpDown : public QWidget {
  Q_OBJECT
 public:
  explicit TUpDown(QWidget* parent = nullptr);

  int Min() const { return MinValue; }
  int Max() const { return MaxValue; }
  int Increment() const { return Step; }
  int Position() const { return Pos; }
  void SetRange(int min, int max);
  void SetIncrement(int step) { Step = step; }
  void SetPosition(int position);
  // As if the person pressed the arrow.
  void ClickArrow(bool up);

 Q_SIGNALS:
  void Click(bool up);

 private:
  int MinValue = 0;
  int MaxValue = 100;
  int Step = 1;
  int Pos = 0;
};
