/*
 * Narrows the Moscow country-house form: the ring-road row is hidden, the place button gets its
 * own caption and bold rule, and placements lose their area before the base form takes them.
 */
#include "USpbCottageSearchFrame.h"

#include "main/UComServer.h"

#include <QComboBox>
#include <QPushButton>

TSpbCottageSearchFrame::TSpbCottageSearchFrame(QWidget* owner) : TMskCottageSearchFrame(owner) {
  PlcButton->setText(QStringLiteral("Район/Город"));
  HideRow(to_mkad_min);
}

void TSpbCottageSearchFrame::UpdateState() {
  TMskCottageSearchFrame::UpdateState();
  // Decided after the road test: only the city's own places count here.
  SetButtonBold(PlcButton, MoscowPlaceChosen(false));
}

void TSpbCottageSearchFrame::SetPlacement(const TXmlNode& node) {
  // Works on a clone, so the caller's node keeps its area.
  TXmlNode placement = node.Clone();
  if (const TXmlNode area = placement.FirstChildElement(QStringLiteral("area"))) placement.RemoveChild(area);
  TMskCottageSearchFrame::SetPlacement(placement);
}

VYM_COCLASS(TSpbCottageSearchClass, "SpbCottageSearchFrameClass", TSpbCottageSearchFrame)
