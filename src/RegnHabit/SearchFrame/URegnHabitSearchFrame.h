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

// The regional place picker over the frame's definition and Depot's place list, as the regional
// search frames open it: the list on OK replaces the depot's "placement-list"; true then.
bool QueryRegionalPlacement(const TXmlNode& frameDef, TPageDesc* pageDesc, const TXmlNode& depotRoot,
                            bool showStreets);
// The regional place button's look: bold while Root's place list holds a place, the list's caption
// as its hint.
void UpdateRegionalPlacementButton(QPushButton* button, const TXmlNode& root);
