#pragma once
// The list of agents: a grid of the live agents with add, edit and delete. It shows in the settings
// of the own-adverts pages and in the agent selection dialog. Its definition is "//brokers-frame" of
// the advert settings' definition; the "brokers" node in it names the agents layer.

#include "VymFrameLib/VymInterfaces.h"

#include "ui/UVantrelFrame.h"

class TAction;
class TActionList;
class TDataLayerGrid;
class TDataLayerWrap;
class TSpeedButton;
class TXMLDepot;

class TBrokersFrame : public TVantrelFrame, public IParamDepot {
  Q_OBJECT
  VYM_FRAME_INTERFACES(TVantrelFrame, IParamDepot)
 public:
  Q_INVOKABLE explicit TBrokersFrame(QWidget* owner);
  ~TBrokersFrame() override;

  // IParamDepot
  HRESULT SetParams(const QString& xml) override;
  HRESULT GetParams(IUnknown** params) override;

  TDataLayerGrid* Grid;
  TDataLayerWrap* DLW;
  TXMLDepot* Depot;
  TActionList* Actions;
  TAction* ActionAdd;
  TAction* ActionEdit;
  TAction* ActionDelete;
  TSpeedButton* AddButton;
  TSpeedButton* EditButton;
  TSpeedButton* DeleteButton;

  // Set once the list was changed through this frame.
  bool Changed = false;

  void ActionAddExecute();
  void ActionEditExecute();
  void ActionDeleteExecute();

 private:
  void ShowParams(const QString& xml);
  TXmlDocument CurrentParams() const;
};
