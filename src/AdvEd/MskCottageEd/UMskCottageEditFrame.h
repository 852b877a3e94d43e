#pragma once
// The country-house editors: a house or a plot outside the city, for sale or to let, of the user's
// Moscow base; St Petersburg's has no highway and carries the page's area kind. The page fixes the
// operation; a sale price is typed in thousands and kept in units, a let price is monthly.

#include "AdvEd/common/UBaseEditFrame.h"

#include <optional>

class TMskCottageEditFrame : public TBaseEditFrame {
  Q_OBJECT
 public:
  TMskCottageEditFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents);

  // The Moscow frame for the record (-2: a new one), first tab active. A failure raises
  // "<class>.CreateInstance: <text>".
  static TMskCottageEditFrame* CreateInstance(IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                              TDataLayerGrid* grid);

  QString GetPar2DepXsl() override { return QStringLiteral("MskCottageEdPar2Dep.xsl"); }
  QString GetDep2ParXsl() override { return QStringLiteral("MskCottageEdDep2Par.xsl"); }
  bool ApplyEdit() override;
  void LoadRecord() override;

  virtual void ConvertFields();
  virtual bool CheckFields();
  virtual bool CheckContactPhones();
  virtual bool CheckRoad();
  // The loaded record as the stylesheet reads it; St Petersburg adds the page's area kind.
  virtual void RecordToParams(TXmlNode& params);
  // Fields the editor itself writes, as a "params" node, into the record in edit.
  virtual void ParamsToRecord(TXmlNode params);

  // The operation list reads "продажа".
  bool IsSale() const;
  // A sale's stored units shown in thousands, exactly: 1234567 reads 1234.567.
  void CorrectPrice();

  void OptpComboBoxChange();
  void farComboBoxChange();

  QComboBox* OptpComboBox;
  QComboBox* ObtpComboBox;
  QComboBox* RoadComboBox;
  QLineEdit* FromMkadEdit;
  QComboBox* RgnComboBox;
  QLineEdit* SqEdit;
  QLineEdit* SqsEdit;
  QComboBox* ElectroComboBox;
  QComboBox* GasComboBox;
  QComboBox* WaterComboBox;
  QComboBox* HeatComboBox;
  QComboBox* SewerComboBox;
  QComboBox* GuardComboBox;
  QComboBox* PmgComboBox;
  QLineEdit* CmEdit;
  QLabel* PriceLabel;
  QLabel* PriceLabelStar;
  QLineEdit* PrcEdit;
  QComboBox* PrcunitComboBox;
  QComboBox* ActComboBox;

 protected:
  template <class T>
  static TMskCottageEditFrame* CreateInstanceOf(const char* className, IDataLayer* agents, int& recId,
                                                TPageDesc* pageDesc, TDataLayerGrid* grid);

  void FixLoadedParams(TXmlNode& params) override { RecordToParams(params); }
  bool LoadsAgency() const override { return false; }
  bool SaveChecks() override { return CheckFields(); }
  void SaveConvert(IDataLayer* layer) override;
  void SaveFixedFields(IDataLayer* layer) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateForm();
  bool ComboKeyPress(QComboBox* combo, QKeyEvent* event);
};

class TSpbCottageEditFrame : public TMskCottageEditFrame {
  Q_OBJECT
 public:
  TSpbCottageEditFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents);

  static TMskCottageEditFrame* CreateInstance(IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                              TDataLayerGrid* grid);

  QString GetPar2DepXsl() override { return QStringLiteral("SpbCottageEdPar2Dep.xsl"); }
  QString GetDep2ParXsl() override { return QStringLiteral("SpbCottageEdDep2Par.xsl"); }
  bool CheckRoad() override { return true; }
  bool CheckContactPhones() override;
  void RecordToParams(TXmlNode& params) override;
  void ParamsToRecord(TXmlNode params) override;
};
