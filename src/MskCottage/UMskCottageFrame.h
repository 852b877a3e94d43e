#pragma once
// Moscow country houses: the only result page whose detail panel links to the mortgage programmes
// (those for country property, sized by the advert's dollar price); the map command shows the
// advert's town on the map program.

#include "common/UBaseHabitFrame.h"

class TMskCottageFrame : public TBaseHabitFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskCottageFrame(QWidget* owner);
  ~TMskCottageFrame() override { StopWorkers(); }

  QString GetIpotekaPageUrl() override;
  // The record's "prc_usd".
  std::optional<double> GetIpotekaPrice(int recId) override;
  bool GetIpotekaSearchParams(QString& paramsXml, QString& caption) override;

 protected:
  bool IpotekaLinkAllowed() override { return true; }
  void ShowOnMap() override;
  int GetDefaultDeepDays() override { return 2; }
};

// The mortgage search for a country house of Price US dollars (none: any sum), and its caption.
void CottageIpotekaSearchParams(std::optional<double> price, QString& paramsXml, QString& caption);
