#pragma once
// Search conditions of Moscow commercial property: the operation, the object type, the area, parking
// and guard, and the place, picked in the host's placement-query form and kept in the binder's
// document under "placement". The St Petersburg frame takes this form as it stands.

#include "common/USaleOrRentSearchFrame.h"

class QPushButton;

class TMskCommreSearchFrame : public TSaleOrRentSearchFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskCommreSearchFrame(QWidget* owner);

  void UpdateState() override;

  void PlcButtonClick();

 protected:
  QPushButton* PlcButton = nullptr;
  QLabel* LabelObtp = nullptr;
  QComboBox* obtp = nullptr;
  QLabel* LabelSq = nullptr;
  QComboBox* sq_min = nullptr;
  QComboBox* sq_max = nullptr;
  QCheckBox* parking = nullptr;
  QCheckBox* guard = nullptr;
};
