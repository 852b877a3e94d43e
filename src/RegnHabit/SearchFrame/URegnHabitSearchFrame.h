#pragma once
// Search conditions of flats in the regions: the flat conditions without the metro, new buildings,
// mortgage and free-sale boxes; the places are picked in the regional place picker, streets
// included, and kept in the binder's document as a place list under "placement-list".

#include "MskHabit/SearchFrame/UMskHabitSearchFrame.h"

class TRegnHabitSearchFrame : public TMskHabitSearchFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TRegnHabitSearchFrame(QWidget* owner);

  // Bold while the list holds a place; the hint lists the chosen places.
  void UpdatePlacementButton() override;

  void ButtonAreaClick();

 protected:
  QPushButton* ButtonArea = nullptr;
};
