#pragma once
// Real estate abroad: the result page has no map and no per-square-metre prices, and looks two days back.

#include "common/UBaseHabitFrame.h"

class TFornReFrame : public TBaseHabitFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TFornReFrame(QWidget* owner);
  ~TFornReFrame() override { StopWorkers(); }

 protected:
  int GetDefaultDeepDays() override { return 2; }
};
