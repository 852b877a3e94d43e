#pragma once
// St Petersburg commercial property: the Moscow page without averages and without a map.

#include "MskCommre/UMskCommreFrame.h"

class TSpbCommreFrame : public TMskCommreFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TSpbCommreFrame(QWidget* owner);
};
