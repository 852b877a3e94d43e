#pragma once
// Search conditions of St Petersburg flats: the Moscow form as it stands; the place is picked over
// the city's own dictionaries, which the page definition names.

#include "MskHabit/SearchFrame/UMskHabitSearchFrame.h"

class TSpbHabitSearchFrame : public TMskHabitSearchFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TSpbHabitSearchFrame(QWidget* owner) : TMskHabitSearchFrame(owner) {}
};
