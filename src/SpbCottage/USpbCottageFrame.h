#pragma once
// St Petersburg country houses: the result page has no map and no per-square-metre prices.

#include "common/UBaseHabitFrame.h"

class TSpbCottageFrame : public TBaseHabitFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TSpbCottageFrame(QWidget* owner);
  ~TSpbCottageFrame() override { StopWorkers(); }
};
