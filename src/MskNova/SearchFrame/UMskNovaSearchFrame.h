#pragma once
// Search conditions of Moscow new buildings: the flat's rooms with a panel of quick choices, areas,
// floors, the price per square metre, the distance to the metro, and what sets a complex apart: its
// project, the term of completion, parking and the finish of its flats. The place is picked in the
// host's placement-query form and kept in the binder's document under "placement".

#include "common/UBaseSearchFrame.h"

#include <QStringList>

#include <map>

class QPushButton;
class TSpeedButton;

class TMskNovaSearchFrame : public TBaseSearchFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskNovaSearchFrame(QWidget* owner);

  void ShowParams(const QString& xml) override;
  bool PricesInThousands() override { return true; }
  void UpdateState() override;

  // Bold while a place is chosen.
  virtual void UpdatePlacementButton();
  // The handlers the form binds.
  void PlcButtonClick();
  // A quick room button, by its Tag.
  void ButtonAnySlrClick(int tag);
  void Label7DblClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

  QLabel* Label7 = nullptr;
  QLabel* Label16 = nullptr;
  QPushButton* PlcButton = nullptr;
  QComboBox* footfar = nullptr;
  QWidget* fltrmqtPanel = nullptr;
  TSpeedButton* ButtonAnyTlr = nullptr;
  QComboBox* tlrmqt_min = nullptr;
  QComboBox* tlrmqt_max = nullptr;
  QComboBox* project = nullptr;
  QComboBox* readiness = nullptr;
  QComboBox* DecorComboBox = nullptr;
  QCheckBox* parking = nullptr;
  TCheckListBox* BldtpCheckListBox = nullptr;
  QCheckBox* IpotekaCheckBox = nullptr;
  QCheckBox* ExceptFirstFloorCheckBox = nullptr;
  QCheckBox* ExceptLastFloorCheckBox = nullptr;
  QCheckBox* BalconyCheckBox = nullptr;
  QCheckBox* LavatoryCheckBox = nullptr;
  QCheckBox* FreeOnlyCheckBox = nullptr;

 private:
  void CreateNovaForm();
  QComboBox* AddRange(QLabel* label, const QString& name, const QStringList& items, int tag, int upDownMax,
                      bool decimal, int maxLength = 8);
  QWidget* CreateQuickRoomPanel();
  void FireRoomChanges();
};
