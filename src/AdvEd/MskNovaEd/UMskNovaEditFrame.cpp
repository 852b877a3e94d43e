/*
 * Turns the inherited flat form into the new-building one: the constructor hides two of its fields
 * and adds four, and CreateInstance opens the result for a record. The area kind comes from the
 * page description and not from the record, so it is put both into the loaded parameters and into
 * the saved layer. CheckFields runs the inherited checks in its own order and ends at the first
 * that fails.
 */
#include "UMskNovaEditFrame.h"

#include "datalayer/IDataLayer.h"
#include "utils/UVymError.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TMskNovaEditFrame::TMskNovaEditFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents)
    : TMskHabitEditFrame(pageDesc, grid, agents) {
  HideWithLabel(sqdlEdit);
  HideWithLabel(bldtrComboBox);
  // The house number is required here.
  if (QLayoutItem* cell = FieldsLayout->itemAtPosition(1, 4))
    if (auto* box = qobject_cast<QHBoxLayout*>(cell->layout()))
      box->insertWidget(1, RequiredStar(LabelOf(bldaddrEdit)));
  buildingComboBox = AddCombo(QStringLiteral("buildingComboBox"), QStringLiteral("Название ЖК"), 10, 0);
  decorComboBox = AddCombo(QStringLiteral("decorComboBox"), QStringLiteral("Отделка "), 10, 2);
  parkingComboBox = AddCombo(QStringLiteral("parkingComboBox"), QStringLiteral("Машиноместо"), 10, 4);
  prc_sqEdit = AddEdit(QStringLiteral("prc_sqEdit"), QStringLiteral("Цена за кв. метр (в $)"), 11, 0, 0);
  BindIntEdit(prc_sqEdit);
}

TMskHabitEditFrame* TMskNovaEditFrame::CreateInstance(IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                                      TDataLayerGrid* grid) {
  return WithErrorContext(QStringLiteral("TMskNovaEditFrame.CreateInstance"), [&] {
    VYM_ASSERT(pageDesc);
    // The page description is asserted before this call, inside the wrapped lambda, so a null one
    // is reported with the method's name in front.
    auto* frame = new TMskNovaEditFrame(pageDesc, grid, agents);
    frame->RecId = recId;
    frame->PageControl->setCurrentIndex(0);
    return static_cast<TMskHabitEditFrame*>(frame);
  });
}

void TMskNovaEditFrame::FixLoadedParams(TXmlNode& params) {
  TXmlNode area = params.FirstChildElement(QStringLiteral("area_id"));
  // A record without area_id gets the element here, so the text set below has a place to go. A
  // value that was loaded is overwritten by the page's.
  if (!area) area = params.AppendElement(QStringLiteral("area_id"));
  area.SetText(QString::number(PageDesc->AreaKind));
}

void TMskNovaEditFrame::SaveFixedFields(IDataLayer* layer) {
  const auto area = layer->GetFieldIdByName(QStringLiteral("area_id"));
  // The lookup may find no such field; the assertion stands before the dereference on the next
  // line.
  VYM_ASSERT(area);
  layer->SetFieldValue(*area, PageDesc->AreaKind);
}

bool TMskNovaEditFrame::CheckFields() {
  if (!CheckIntValue(tlrmqtEdit, QStringLiteral("Комнат"), true)) return false;
  // The number format is tested first, then the bounds 1 and 20, so the bounds check meets text
  // that already passed as a number.
  if (!CheckBoundsIntValue(tlrmqtEdit, QStringLiteral("Комнат"), 1, 20)) return false;
  if (!CheckListItem(rgnComboBox, QStringLiteral("Метро"))) return false;
  if (!CheckNotEmpty(strComboBox, QStringLiteral("Улица")) || !CheckStreetWords(strComboBox)) return false;
  if (!CheckNotEmpty(bldaddrEdit, QStringLiteral("№ дома"))) return false;
  if (!CheckFloorAndFloors(bldflrEdit, bldhtEdit)) return false;
  if (!CheckAreas()) return false;
  if (!CheckPrice()) return false;
  if (!CheckIntValue(prc_sqEdit, QStringLiteral("Цена за кв. метр (в $)"), false)) return false;
  if (!CheckContactPhones()) return false;
  return CheckNewBuildingStatus();
}
