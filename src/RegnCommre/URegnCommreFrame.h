#pragma once
// Regional commercial property: the adverts come from the remote table; no per-square-metre prices
// and no map of a place in the regions.

#include "common/UBaseHabitFrame.h"

class TRegnCommreFrame : public TBaseHabitFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TRegnCommreFrame(QWidget* owner);
  ~TRegnCommreFrame() override { StopWorkers(); }

  bool IsOnlineDataLayer() override { return true; }

 protected:
  int GetDefaultDeepDays() override { return 2; }
  // The map command stays in the menu but shows nothing: the map knows no regional addresses.
  void ShowOnMap() override {}
};
