#pragma once
// The rental flat editors of Moscow: a month's price in whole units, furniture and the two
// commissions; the fields of a sale that a rental lacks are hidden.

#include "AdvEd/MskHabitEd/UMskHabitEditFrame.h"

class TMskHabitRentEditFrame : public TMskHabitEditFrame {
  Q_OBJECT
 public:
  TMskHabitRentEditFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents);

  static TEditFrameClass GetEditFrameClass(TAdvKind kind);
  static TMskHabitEditFrame* CreateInstance(IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                            TDataLayerGrid* grid);

  QString GetPar2DepXsl() override { return QStringLiteral("MskHabitRentEdPar2Dep.xsl"); }
  QString GetDep2ParXsl() override { return QStringLiteral("MskHabitRentEdDep2Par.xsl"); }
  void NormalizePrice() override;
  bool CheckPrice() override;

  QComboBox* fltfntComboBox;
  QLineEdit* commission_agencyEdit;
  QLineEdit* commission_clientEdit;

 protected:
  const std::vector<TPriceBounds>& PriceBounds() const override;
  // A rent without a unit is still saved.
  bool PriceUnitRequired() const override { return false; }
  bool CheckCommissions();
};

class TMskHabitRentEditRoomFrame : public TMskHabitRentEditFrame {
  Q_OBJECT
 public:
  TMskHabitRentEditRoomFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents);

  void ConvertFields() override;
  bool CheckFields() override;

  QLineEdit* slrmqtEdit;
};
