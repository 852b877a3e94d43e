#pragma once
// The Moscow new-building editor: a flat of a new building, of the page's area. It keeps the flat
// editor's form and rules without an advert kind, requires the house number and adds the complex,
// the finishing, the parking place and the price per square metre.

#include "AdvEd/MskHabitEd/UMskHabitEditFrame.h"

class TMskNovaEditFrame : public TMskHabitEditFrame {
  Q_OBJECT
 public:
  TMskNovaEditFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents);

  // Always this class. A failure raises "TMskNovaEditFrame.CreateInstance: <text>".
  static TMskHabitEditFrame* CreateInstance(IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                            TDataLayerGrid* grid);

  QString GetPar2DepXsl() override { return QStringLiteral("MskNovaEdPar2Dep.xsl"); }
  QString GetDep2ParXsl() override { return QStringLiteral("MskNovaEdDep2Par.xsl"); }
  bool CheckFields() override;

  QComboBox* buildingComboBox;
  QComboBox* decorComboBox;
  QComboBox* parkingComboBox;
  QLineEdit* prc_sqEdit;

 protected:
  // The page's area kind is the advert's, at every load and save; no flat kind is written.
  void FixLoadedParams(TXmlNode& params) override;
  void SaveFixedFields(IDataLayer* layer) override;
  bool RoomsRequired() const override { return true; }
};
