#pragma once
// Regional country houses: the adverts come from the remote table; no per-square-metre prices and
// no map of a place in the regions.

#include "common/UBaseHabitFrame.h"

class TRegnCottageFrame : public TBaseHabitFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TRegnCottageFrame(QWidget* owner);
  ~TRegnCottageFrame() override { StopWorkers(); }

  bool IsOnlineDataLayer() override { return true; }

 protected:
  int GetDefaultDeepDays() override { return 2; }
  // The map command stays in the menu but shows nothing: the map knows no regional addresses.
  void ShowOnMap() override {}
};
