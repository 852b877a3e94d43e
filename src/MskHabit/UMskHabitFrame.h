#pragma once
// Moscow flats: the result page adds the mortgage calculator button and keeps the map command away.

#include "common/UBaseHabitFrame.h"

class TSpeedButton;

class TMskHabitFrame : public TBaseHabitFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskHabitFrame(QWidget* owner);
  ~TMskHabitFrame() override { StopWorkers(); }

  void Activate(TPageDesc* pageDesc) override;
  void ButtonIpotekaCalculatorClick();

  TSpeedButton* ButtonIpotekaCalculator;

 protected:
  void AfterOpenDL() override;
  void GridRecordChangedImmediate() override;

 private:
  int IpotekaFieldId = 0;
};

// The mortgage calculator page of the service's site, from the definition's "//ipoteka-calculator-site".
QString IpotekaCalculatorUrl();
