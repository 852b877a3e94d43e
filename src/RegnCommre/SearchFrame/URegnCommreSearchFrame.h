#pragma once
// Search conditions of regional commercial property: the Moscow form, with the places of the regions
// picked in the place picker (streets included) and kept as a place list; the operation is told by
// the text of its item.

#include "MskCommre/SearchFrame/UMskCommreSearchFrame.h"

class TRegnCommreSearchFrame : public TMskCommreSearchFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TRegnCommreSearchFrame(QWidget* owner);

  // 1 (rent) when the chosen item speaks of letting, else 2.
  int GetOperation() override;
  void UpdateState() override;

  void PlcButtonClick();
};
