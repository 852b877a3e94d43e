#pragma once
// Search conditions of Moscow country houses: the operation, the object type, the land and house
// areas, the distance to the ring road, the utilities, and the place (highways and the towns along
// them), picked in the host's placement-query form and kept in the binder's document under
// "placement". The St Petersburg frame derives from this one.

#include "common/USaleOrRentSearchFrame.h"

class QPushButton;

class TMskCottageSearchFrame : public TSaleOrRentSearchFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskCottageSearchFrame(QWidget* owner);

  // The placement button is bold while a highway or a town along it is chosen.
  void UpdateState() override;

  void PlcButtonClick();

 protected:
  QPushButton* PlcButton = nullptr;
  QLabel* LabelObtp = nullptr;
  QComboBox* obtp = nullptr;
  QComboBox* pl_min = nullptr;
  QComboBox* pl_max = nullptr;
  QComboBox* pl_s_min = nullptr;
  QComboBox* pl_s_max = nullptr;
  QComboBox* to_mkad_min = nullptr;
  QComboBox* to_mkad_max = nullptr;
  QCheckBox* water = nullptr;
  QCheckBox* heat = nullptr;
  QCheckBox* gas = nullptr;
  QCheckBox* electro = nullptr;
  QCheckBox* guard = nullptr;
  QCheckBox* sewer = nullptr;
  QCheckBox* pmg = nullptr;

 private:
  QComboBox* AddRange(const QString& caption, const QString& name, std::initializer_list<int> items,
                      int upDownMax, int increment, bool decimal);
};
