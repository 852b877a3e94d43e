#pragma once
// Flats in the regions: the adverts come from the remote table, the page has no map, and a price it
// lacks in a currency is drawn as not precise.

#include "common/UBaseHabitFrame.h"

class TRegnHabitFrame : public TBaseHabitFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TRegnHabitFrame(QWidget* owner);
  ~TRegnHabitFrame() override { StopWorkers(); }

  bool IsOnlineDataLayer() override { return true; }

  // The regional dictionaries and house types of the form; never opened by the page itself.
  TDataLayerWrap* dlwDics;
  TDataLayerWrap* dlwBldtp;

 protected:
  int GetDefaultDeepDays() override { return 2; }
};
