#pragma once
// Base of the markets that offer sale and rent: the operation box "optp", whose items come with the
// binder's document; prices count in thousands for operation 2.

#include "UBaseSearchFrame.h"

class TSaleOrRentSearchFrame : public TBaseSearchFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TSaleOrRentSearchFrame(QWidget* owner);

  // The item index of "optp".
  virtual int GetOperation();
  bool PricesInThousands() override { return GetOperation() == 2; }

 protected:
  QLabel* Label8 = nullptr;
  QComboBox* optp = nullptr;
};
