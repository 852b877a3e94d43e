#pragma once
// Moscow rentals: the adverts come from the remote table, and a rent without a price in a currency
// is drawn as not precise.

#include "common/UBaseHabitFrame.h"

class TMskHabitRentFrame : public TBaseHabitFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskHabitRentFrame(QWidget* owner);
  ~TMskHabitRentFrame() override { StopWorkers(); }

  bool IsOnlineDataLayer() override { return true; }

 protected:
  int GetDefaultDeepDays() override { return 2; }
};
