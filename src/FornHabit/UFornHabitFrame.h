#pragma once
// Flats abroad: the regional flats page over the foreign adverts; only its local edits are its own,
// and those come with its definition.

#include "RegnHabit/URegnHabitFrame.h"

class TFornHabitFrame : public TRegnHabitFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TFornHabitFrame(QWidget* owner) : TRegnHabitFrame(owner) {}
};
