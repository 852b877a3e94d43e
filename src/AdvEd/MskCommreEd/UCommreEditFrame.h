#pragma once
// The commercial-property editors of the user's base: offices, shops and the like, for sale or to let,
// in the city or the region. The page fixes the operation and the area; the editor writes both into
// every record it saves. St Petersburg differs in its stylesheets, its area ids and its phones.

#include "AdvEd/common/UBaseEditFrame.h"

#include <optional>
#include <vector>

class TCommreEditFrame : public TBaseEditFrame {
  Q_OBJECT
 public:
  TCommreEditFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents);

  // A frame of this class for the record; a failure raises "<class>.CreateInstance: <text>".
  static TCommreEditFrame* CreateInstance(IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                          TDataLayerGrid* grid);

  QString GetPar2DepXsl() override { return QStringLiteral("MskCommreEdPar2Dep.xsl"); }
  QString GetDep2ParXsl() override { return QStringLiteral("MskCommreEdDep2Par.xsl"); }
  bool ApplyEdit() override;
  void LoadRecord() override;

  virtual void ConvertFields();
  virtual bool CheckFields();
  virtual bool CheckContactPhones();
  // The area_id the page's area kind stands for.
  virtual int GetAreaId();

  bool IsSale() const { return PageDesc->Operation == 1; }
  bool IsRegion() const { return PageDesc->AreaKind != 0; }
  void CorrectPrice();
  void UpdatePriceUnits();
  void UpdateLocationControls();

  // Handlers.
  void RgnComboBoxEnter();
  bool RgnComboBoxKeyPress(QComboBox* combo, QKeyEvent* event);

  QComboBox* OptpComboBox;
  QComboBox* ObtpComboBox;
  QComboBox* AreaComboBox;
  QLabel* RgnLabel;
  QComboBox* RgnComboBox;
  QLabel* StrLabel;
  QComboBox* StrComboBox;
  QLineEdit* StrEdit;
  QLineEdit* BldAddrEdit;
  QLineEdit* MinSqEdit;
  QLineEdit* MaxSqEdit;
  QComboBox* ParkingComboBox;
  QComboBox* GuardComboBox;
  QLineEdit* CmEdit;
  QLabel* PriceLabel;
  QLineEdit* PrcEdit;
  QComboBox* PrcunitComboBox;
  QComboBox* ActComboBox;

 protected:
  template <class T>
  static TCommreEditFrame* CreateInstanceOf(const char* className, IDataLayer* agents, int& recId,
                                            TPageDesc* pageDesc, TDataLayerGrid* grid);

  void FixLoadedParams(TXmlNode& params) override;
  bool LoadsAgency() const override { return false; }
  bool SaveChecks() override { return CheckFields(); }
  void SaveConvert(IDataLayer* layer) override;
  void SaveFixedFields(IDataLayer* layer) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateForm();
  QComboBox* AddCombo(const QString& name, const QString& caption, int row, int col, bool required);
  QLabel* StarOf(QLabel* label) const;
  QString StreetText;
};

class TSpbCommreEditFrame : public TCommreEditFrame {
  Q_OBJECT
 public:
  TSpbCommreEditFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents);

  static TCommreEditFrame* CreateInstance(IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                          TDataLayerGrid* grid);

  QString GetPar2DepXsl() override { return QStringLiteral("SpbCommreEdPar2Dep.xsl"); }
  QString GetDep2ParXsl() override { return QStringLiteral("SpbCommreEdDep2Par.xsl"); }
  int GetAreaId() override { return PageDesc->AreaKind + 5; }
  bool CheckContactPhones() override;
};
