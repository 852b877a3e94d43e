/*
 * Adds a mortgage calculator button to the page of flats and keeps it in step with the current
 * record. Opening the data looks up the "ipoteka_id" field once and keeps its number in
 * IpotekaFieldId, which each record change then reads. A click opens the address that
 * IpotekaCalculatorUrl puts together from the settings.
 */
#include "UMskHabitFrame.h"

#include "common/VymSetupView/libVymSetupView_TLB_Prepared.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UGuard.h"
#include "ui/USpeedButton.h"
#include "ui/UUserDialogs.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelXml.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPushButton>

VYM_COCLASS(TMskHabitFrameClass, "MskHabitFrameClass", TMskHabitFrame)

QString IpotekaCalculatorUrl() {
  QString site = NodeAsStr(XMLDefRootNode(), QStringLiteral("//ipoteka-calculator-site")).trimmed();
  // Without this stop an empty setting would leave a bare path with no site in front.
  if (site.isEmpty()) throw EVymError(QStringLiteral("Не задан адрес сайта ипотечного калькулятора"));
  while (site.endsWith(u'/')) site.chop(1);
  return site + QStringLiteral("/offline/tolvar5/ipotekaButton.html");
}

TMskHabitFrame::TMskHabitFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  ButtonIpotekaCalculator = new TSpeedButton(CommandPanel);
  ButtonIpotekaCalculator->setObjectName(QStringLiteral("ButtonIpotekaCalculator"));
  ButtonIpotekaCalculator->setText(QStringLiteral("Ипотека"));
  ButtonIpotekaCalculator->setToolTip(QStringLiteral("Рассчитать ипотеку"));
  // Off until a record change finds data that allows it.
  ButtonIpotekaCalculator->setEnabled(false);
  CommandRow->insertWidget(CommandRow->indexOf(btnQuery) + 1, ButtonIpotekaCalculator);
  connect(ButtonIpotekaCalculator, &TSpeedButton::clicked, this,
          Guarded([this] { ButtonIpotekaCalculatorClick(); }));
  DisableMapAction();
}

void TMskHabitFrame::Activate(TPageDesc* pageDesc) {
  RenameOldUserViewFile(XmlDef, QStringLiteral("vym.views.xml"));
  TBaseHabitFrame::Activate(pageDesc);
}

void TMskHabitFrame::AfterOpenDL() {
  TBaseHabitFrame::AfterOpenDL();
  // A result without the field gives 0, which keeps the button off.
  IpotekaFieldId = DLW->GetFieldIdByName(QStringLiteral("ipoteka_id")).value_or(0);
}

void TMskHabitFrame::GridRecordChangedImmediate() {
  TBaseHabitFrame::GridRecordChangedImmediate();
  bool enabled = DLW->GetActive() && DLW->RecordCount() > 0 && IpotekaFieldId != 0;
  if (enabled) {
    const std::optional<int> recId = Grid->GetCurRecId();
    const std::optional<QVariant> value =
        recId ? DLW->GetFieldValue(*recId, IpotekaFieldId, vkInteger) : std::optional<QVariant>();
    // The value 1 turns the button off. A missing value, or no current record, leaves it on.
    enabled = !value || value->toInt() != 1;
  }
  ButtonIpotekaCalculator->setEnabled(enabled);
}

void TMskHabitFrame::ButtonIpotekaCalculatorClick() {
  // Repaints at once, without waiting for the event loop, which gets no turn until RunURL returns.
  ButtonIpotekaCalculator->repaint();
  RunURL(IpotekaCalculatorUrl());
}
