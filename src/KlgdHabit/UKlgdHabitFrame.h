#pragma once
// Kaliningrad flats, with and without prices: the result page has no map.

#include "common/UBaseHabitFrame.h"

class TKlgdHabitFrame : public TBaseHabitFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TKlgdHabitFrame(QWidget* owner);
  ~TKlgdHabitFrame() override { StopWorkers(); }

 protected:
  void ShowOnMap() override {}
};
