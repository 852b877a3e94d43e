#pragma once
// Search conditions of flats abroad: the regional flat conditions with a new-building box and the
// mortgage box shown, and without the living and kitchen areas, house types and the balcony, phone
// and lavatory boxes, which foreign adverts do not give.

#include "RegnHabit/SearchFrame/URegnHabitSearchFrame.h"

class TFornHabitSearchFrame : public TRegnHabitSearchFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TFornHabitSearchFrame(QWidget* owner);

 protected:
  QCheckBox* NovaCheckBox = nullptr;
};
