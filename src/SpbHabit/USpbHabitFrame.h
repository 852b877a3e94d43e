#pragma once
// St Petersburg flats: the result page has no map, and a price it lacks in a currency is drawn grey.

#include "common/UBaseHabitFrame.h"

class TSpbHabitFrame : public TBaseHabitFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TSpbHabitFrame(QWidget* owner);
  ~TSpbHabitFrame() override { StopWorkers(); }

  void Activate(TPageDesc* pageDesc) override;
};
