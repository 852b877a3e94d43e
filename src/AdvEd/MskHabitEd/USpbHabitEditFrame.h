#pragma once
// The flat editors of St Petersburg: the Moscow ones with their own stylesheets and phones that must
// carry the area code.

#include "AdvEd/MskHabitEd/UMskHabitEditFrame.h"

class TSpbHabitEditFrame : public TMskHabitEditFrame {
  Q_OBJECT
 public:
  TSpbHabitEditFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents);

  static TEditFrameClass GetEditFrameClass(TAdvKind kind);
  static TMskHabitEditFrame* CreateInstance(IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                            TDataLayerGrid* grid);

  QString GetPar2DepXsl() override { return QStringLiteral("SpbHabitEdPar2Dep.xsl"); }
  QString GetDep2ParXsl() override { return QStringLiteral("SpbHabitEdDep2Par.xsl"); }
  bool CheckContactPhones() override;
};

class TSpbHabitEditRoomFrame : public TMskHabitEditRoomFrame {
  Q_OBJECT
 public:
  TSpbHabitEditRoomFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents);

  QString GetPar2DepXsl() override { return QStringLiteral("SpbHabitEdPar2Dep.xsl"); }
  QString GetDep2ParXsl() override { return QStringLiteral("SpbHabitEdDep2Par.xsl"); }
  bool CheckContactPhones() override;
};
