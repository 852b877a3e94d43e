#include "UMskHabitRentFrame.h"

#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"

#include <QLabel>

VYM_COCLASS(TMskHabitRentFrameClass, "MskHabitRentFrameClass", TMskHabitRentFrame)

TMskHabitRentFrame::TMskHabitRentFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  // A rent per square metre means nothing to a tenant.
  PrcSqLabel->hide();
}

// The price fields themselves tell: an advert in roubles has no exact dollar rent.
bool TMskHabitRentFrame::IsPriceNotPrecise(int col, int row) {
  if (row < 0) return false;
  static const std::pair<const char*, const char*> pairs[] = {
      {"prc_fmt_usd", "prc_usd"}, {"prc_fmt_rur", "prc_rur"}, {"prc_fmt_eur", "prc_eur"}};
  const QString shown = Grid->LayoutColFieldName(col);
  for (const auto& [column, data] : pairs) {
    if (shown.compare(QLatin1String(column), Qt::CaseInsensitive) != 0) continue;
    const std::optional<int> field = DLW->GetFieldIdByName(QString::fromLatin1(data));
    if (!field) continue;
    const std::optional<int> recId = DLW->RecIdByIdx(row - 1);
    if (!recId) continue;
    const std::optional<QVariant> value = DLW->GetFieldValue(*recId, *field, vkString);
    if (!value || value->toString().isEmpty()) return true;
  }
  return false;
}
