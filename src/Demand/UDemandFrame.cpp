/*
 * Fits the base page to wanted adverts by switching off the map action, hiding the controls such
 * adverts have no data for and creating two data layers.
 */
#include "UDemandFrame.h"

#include "common/VymSetupView/libVymSetupView_TLB_Prepared.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

VYM_COCLASS(TDemandFrameClass, "DemandFrameClass", TDemandFrame)

TDemandFrame::TDemandFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  // A price missing in a currency is what is not precise.
  NotPreciseSuffix.clear();
  // Hiding ShowMapButton alone would not disable an action, so both are done.
  DisableMapAction();
  for (QWidget* w : std::initializer_list<QWidget*>{AvgPrcPanel, CurrencyRateEdit, ShowMapButton, HistLabel,
                                                    eAddr, eHistory})
    w->hide();
  dlwDics = new TDataLayerWrap(this, QStringLiteral("dlwDics"));
  // The definition only names the dictionary document to mount; this constructor does not open the
  // layer.
  dlwDics->SetInitXml(QStringLiteral("<data-layer><mount src=\"..\\data\\regn-dics.xml\"/></data-layer>"));
  dlwBldtp = new TDataLayerWrap(this, QStringLiteral("dlwBldtp"));
}
