#include "URegnHabitFrame.h"

#include "common/VymSetupView/libVymSetupView_TLB_Prepared.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"

#include <QPushButton>

VYM_COCLASS(TRegnHabitFrameClass, "RegnHabitFrameClass", TRegnHabitFrame)

TRegnHabitFrame::TRegnHabitFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  // No map of the regions: the action stays inert and out of sight.
  MapActionDisabled = true;
  ActionShowMap->setVisible(false);
  ActionShowMap->setEnabled(false);
  ShowMapButton->hide();
  dlwDics = new TDataLayerWrap(this, QStringLiteral("dlwDics"));
  dlwDics->SetInitXml(QStringLiteral("<data-layer><mount src=\"..\\data\\regn-dics.xml\"/></data-layer>"));
  dlwBldtp = new TDataLayerWrap(this, QStringLiteral("dlwBldtp"));
}

bool TRegnHabitFrame::IsPriceNotPrecise(int col, int row) {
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
