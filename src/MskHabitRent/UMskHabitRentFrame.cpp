#include "UMskHabitRentFrame.h"

#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"

#include <QLabel>

VYM_COCLASS(TMskHabitRentFrameClass, "MskHabitRentFrameClass", TMskHabitRentFrame)

TMskHabitRentFrame::TMskHabitRentFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  // A price missing in a currency is what is not precise.
  NotPreciseSuffix.clear();
  // A rent per square metre means nothing to a tenant.
  PrcSqLabel->hide();
}
