#pragma once
// The dialog that edits one agent: its name and phones. A new agent has the record id -2.

#include "VymFrameLib/VymInterfaces.h"

#include "ui/UBaseModalForm.h"

class IDataLayer;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataLayerGrid;
class TXMLDepot;

class TBrokerEditForm : public TBaseModalForm, public IParamDepot {
  Q_OBJECT
 public:
  TBrokerEditForm(IDataLayer* agents, int recId, TDataLayerGrid* grid, QWidget* owner = nullptr);
  ~TBrokerEditForm() override;

  HRESULT QueryInterface(const TGUID& iid, void** out) override;
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  // IParamDepot: the agent's record as XML in, its fields as "params" out.
  HRESULT SetParams(const QString& xml) override;
  HRESULT GetParams(IUnknown** params) override;

  QLabel* lName;
  QLineEdit* eName;
  QLabel* lPhones;
  QLineEdit* ePhones;
  QPushButton* OkButton;
  QPushButton* CancelButton;
  TXMLDepot* Depot;

  // Loads the record into the edits.
  void LoadData();
  // The checks; false with the box shown and the focus on the edit at fault.
  bool ValidateData();
  // Validated, written and posted; false keeps the dialog open.
  bool SaveData();
  int RecId() const { return EditRecId; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TXmlDocument CurrentParams() const;

  IDataLayer* Agents;
  int EditRecId;
  TDataLayerGrid* Grid;
  QString LoadedName;
};

// Shows the dialog for one agent (-2 adds one); true when the person saved it.
bool EditBroker(IDataLayer* agents, int recId, TDataLayerGrid* grid);
