#pragma once
// Search conditions of Moscow rentals: the flat conditions without the price per square metre,
// the mortgage and the free-sale boxes, which mean nothing for a rent.

#include "MskHabit/SearchFrame/UMskHabitSearchFrame.h"

class TMskHabitRentSearchFrame : public TMskHabitSearchFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskHabitRentSearchFrame(QWidget* owner);
};
