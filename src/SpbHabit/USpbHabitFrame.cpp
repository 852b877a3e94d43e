#include "USpbHabitFrame.h"

#include "common/VymSetupView/libVymSetupView_TLB_Prepared.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"

#include <QPushButton>

VYM_COCLASS(TSpbHabitFrameClass, "SpbHabitFrameClass", TSpbHabitFrame)

TSpbHabitFrame::TSpbHabitFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  // The city's map is not offered: the action stays inert and out of sight.
  MapActionDisabled = true;
  ActionShowMap->setVisible(false);
  ActionShowMap->setEnabled(false);
  ShowMapButton->hide();
}

void TSpbHabitFrame::Activate(TPageDesc* pageDesc) {
  RenameOldUserViewFile(XmlDef, QStringLiteral("spb_habit_views.xml"));
  TBaseHabitFrame::Activate(pageDesc);
}

bool TSpbHabitFrame::IsPriceNotPrecise(int col, int row) {
  if (row < 0) return false;
  static const std::pair<const char*, const char*> pairs[] = {
      {"prc_fmt_usd", "prc_usd"}, {"prc_fmt_rur", "prc_rur"}, {"prc_fmt_eur", "prc_eur"}};
  const QString shown = Grid->LayoutColFieldName(col);
  for (const auto& [column, data] : pairs) {
    if (shown.compare(QLatin1String(column), Qt::CaseInsensitive) != 0) continue;
    const std::optional<int> field = DLW->GetFieldIdByName(QString::fromLatin1(data));
    if (!field) return false;
    const std::optional<int> recId = DLW->RecIdByIdx(row - 1);
    if (!recId) return false;
    const std::optional<QVariant> value = DLW->GetFieldValue(*recId, *field, vkString);
    return !value || value->toString().isEmpty();
  }
  return false;
}
