#pragma once
// Search conditions of regional country houses: the object type, the house's and the land's area,
// the services of the plot, and the places of the regions picked in the place picker (without
// streets) and kept as a place list.

#include "common/UBaseSearchFrame.h"

#include <QStringList>

class QPushButton;

class TRegnCottageSearchFrame : public TBaseSearchFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TRegnCottageSearchFrame(QWidget* owner);

  void UpdateState() override;

  void ButtonAreaClick();

 protected:
  QPushButton* ButtonArea = nullptr;
  QLabel* LabelObtp = nullptr;
  QComboBox* obtp = nullptr;
  QComboBox* pl_s_min = nullptr;
  QComboBox* pl_s_max = nullptr;
  QComboBox* pl_min = nullptr;
  QComboBox* pl_max = nullptr;
  QCheckBox* gas = nullptr;
  QCheckBox* water = nullptr;
  QCheckBox* heat = nullptr;
  QCheckBox* sewer = nullptr;
  QCheckBox* electro = nullptr;
  QCheckBox* CheckBox1 = nullptr;
};
