#pragma once
// Wanted adverts: people who look for a flat, a room or a house, read online from the remote table.
// An advert has no address, history or map, and a price asked in another currency is drawn as not
// precise.

#include "common/UBaseHabitFrame.h"

class TDataLayerWrap;

class TDemandFrame : public TBaseHabitFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TDemandFrame(QWidget* owner);
  ~TDemandFrame() override { StopWorkers(); }

  bool IsOnlineDataLayer() override { return true; }

  // The regional dictionaries, kept closed: the page reads no name from them itself.
  TDataLayerWrap* dlwDics;
  TDataLayerWrap* dlwBldtp;

 protected:
  void GetDetailPar2DepXsl(QString& alias) override { alias = QStringLiteral("DemandDetailPar2Dep.xsl"); }
  int GetDefaultDeepDays() override { return 2; }
};
