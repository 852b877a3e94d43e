/*
 * Builds the flat search form through the base class, then hides the controls that make no sense
 * for renting.
 */
#include "UMskHabitRentSearchFrame.h"

#include "main/UComServer.h"

#include <QCheckBox>
#include <QComboBox>

TMskHabitRentSearchFrame::TMskHabitRentSearchFrame(QWidget* owner) : TMskHabitSearchFrame(owner) {
  HideRow(findChild<QComboBox*>(QStringLiteral("prcpersq_min")));
  IpotekaCheckBox->hide();
  FreeOnlyCheckBox->hide();
}

VYM_COCLASS(TMskHabitRentSearchClass, "MskHabitRentSearchFrameClass", TMskHabitRentSearchFrame)
