#pragma once
// Search conditions of real estate abroad: country and its regions, object type, total area, rooms,
// floor and storeys, mortgage and new buildings. The region, country and type items come with the
// binder's document; there is no place picker.

#include "common/USaleOrRentSearchFrame.h"

#include <QStringList>

class TCheckListBox;

class TFornReSearchFrame : public TSaleOrRentSearchFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TFornReSearchFrame(QWidget* owner);

 protected:
  QComboBox* obtp = nullptr;
  QComboBox* country = nullptr;
  TCheckListBox* rgn = nullptr;
  QComboBox* sqtl_min = nullptr;
  QComboBox* sqtl_max = nullptr;
  QComboBox* tlrmqt_min = nullptr;
  QComboBox* tlrmqt_max = nullptr;
  QComboBox* bldflr_min = nullptr;
  QComboBox* bldflr_max = nullptr;
  QComboBox* bldht_min = nullptr;
  QComboBox* bldht_max = nullptr;
  QCheckBox* ipoteka = nullptr;
  QCheckBox* nova = nullptr;
};
