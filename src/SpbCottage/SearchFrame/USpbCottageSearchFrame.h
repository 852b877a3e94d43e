#pragma once
// Search conditions of St Petersburg country houses: the Moscow form without the distance to the
// ring road; the place is a district, a street or a town of the city's dictionaries.

#include "MskCottage/SearchFrame/UMskCottageSearchFrame.h"

class TSpbCottageSearchFrame : public TMskCottageSearchFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TSpbCottageSearchFrame(QWidget* owner);

  // Bold while a metro station, a street or a district or town is chosen.
  void UpdateState() override;
  // The city's form offers no area: an "area" the form gives back is dropped.
  void SetPlacement(const TXmlNode& node) override;
};
