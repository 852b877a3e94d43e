#pragma once
// Regional new buildings: the map command is there but shows nothing, there are no prices per square
// metre, and the page looks two days back.

#include "common/UBaseHabitFrame.h"

class TRegnNovaFrame : public TBaseHabitFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TRegnNovaFrame(QWidget* owner);
  ~TRegnNovaFrame() override { StopWorkers(); }

 protected:
  int GetDefaultDeepDays() override { return 2; }
  void ShowOnMap() override {}
};
