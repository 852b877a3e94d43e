#pragma once
// Search conditions of St Petersburg commercial property: the Moscow form as it stands; the place is
// picked over the city's own dictionaries, which the page definition names.

#include "MskCommre/SearchFrame/UMskCommreSearchFrame.h"

class TSpbCommreSearchFrame : public TMskCommreSearchFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TSpbCommreSearchFrame(QWidget* owner) : TMskCommreSearchFrame(owner) {}
};
