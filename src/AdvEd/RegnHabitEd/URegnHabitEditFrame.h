/*
 * Declares one editor that serves both flats and rooms: the kind is looked up in the page
 * description whenever it is needed, and the virtual checks and conversions branch on it or can be
 * replaced by a derived editor.
 */
#pragma once
// The regional flat editor: a flat or a room anywhere in the country, its address chosen from the
// online geography dictionary. The page description's kind says which: 1 a flat, 2 a room.

#include "AdvEd/common/UAdvUtils.h"
#include "AdvEd/common/UBaseEditOnlineFrame.h"

class TLinkLabel;

class TRegnHabitEditFrame : public TBaseEditOnlineFrame {
  Q_OBJECT
 public:
  TRegnHabitEditFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents);

  static TRegnHabitEditFrame* CreateInstance(IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                             TDataLayerGrid* grid);

  static constexpr int kFlat = 1, kRoom = 2;
  // Only the low byte counts, so 0x102 is read as 2, a room. Nothing is cached: the page rewrites
  // this field when it creates an editor, and other editors sharing the description see the new
  // kind at once.
  int Kind() const { return PageDesc->Kind & 0xFF; }
  bool IsRoom() const { return Kind() == kRoom; }

  QString GetPar2DepXsl() override { return QStringLiteral("RegnHabitEdPar2Dep.xsl"); }
  QString GetDep2ParXsl() override { return QStringLiteral("RegnHabitEdDep2Par.xsl"); }
  bool ApplyEdit() override;
  void LoadRecord() override;

  virtual void ConvertFields();
  virtual void NormalizePrice();
  virtual bool CheckFields();
  virtual bool CheckContactPhones();
  virtual bool CheckAreas();
  virtual bool CheckLivingArea();
  virtual bool CheckNewBuildingStatus();
  virtual bool CheckPrice();

  void IpotekaUrlLabelClick();

  QLabel* LabelTlrmqt;
  QLineEdit* tlrmqtEdit;
  // Visible for a room only; CheckFields limits it by the number in tlrmqtEdit.
  QLineEdit* slrmqtEdit;
  QLineEdit* bldflrEdit;
  QLineEdit* bldhtEdit;
  QComboBox* bldtpComboBox;
  QLineEdit* sqtlEdit;
  QLineEdit* sqlfEdit;
  QLineEdit* sqktEdit;
  QLineEdit* sqdlEdit;
  QComboBox* fltblComboBox;
  QComboBox* fltphComboBox;
  QComboBox* fltlvComboBox;
  QComboBox* fltfrComboBox;
  QComboBox* bldtrComboBox;
  QComboBox* bldelComboBox;
  QComboBox* fltovComboBox;
  QComboBox* fltinComboBox;
  QComboBox* fltstComboBox;
  QComboBox* IpotekaComboBox;
  TLinkLabel* IpotekaUrlLabel;
  QLineEdit* prcEdit;
  // The position of the chosen item, not its text, selects the price limits in CheckPrice.
  QComboBox* prcunitComboBox;
  QLineEdit* cmEdit;
  QComboBox* actComboBox;

 protected:
  void FixLoadedParams(TXmlNode& params) override;
  bool SaveChecks() override { return CheckFields(); }
  void SaveConvert(IDataLayer* layer) override;
  void SaveFixedFields(IDataLayer* layer) override;

 private:
  void CreateForm();
  // These stay null if a caption has no star, so test them before use.
  QLabel* TotalStar = nullptr;
  QLabel* LivingStar = nullptr;
};
