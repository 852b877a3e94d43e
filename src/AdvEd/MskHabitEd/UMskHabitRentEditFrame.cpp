/*
 * Builds the Moscow sale form through the base class, then reshapes it for rent: sale fields are
 * hidden, and furniture and two commission edits are added in grid row 11. CreateInstance hands
 * the class chooser to the base's CreateInstanceOf, which makes the flat or the room frame. The
 * checks stay a chain started by CheckFields; this code replaces the price step, which also takes
 * in the commissions, and the room frame puts its room counts in front.
 */
#include "UMskHabitRentEditFrame.h"

#include "ui/ULinkLabel.h"
#include "utils/UNumUtils.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

// Turns a constructor into a plain function, so that a class can be passed about as a
// TEditFrameClass pointer.
template <class T>
TMskHabitEditFrame* Make(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents) {
  return new T(pageDesc, grid, agents);
}

const QString kCommissionMessage = QStringLiteral("размер комиссии дожен быть в пределах от 0 до 100%");

}  // namespace

TMskHabitRentEditFrame::TMskHabitRentEditFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents)
    : TMskHabitEditFrame(pageDesc, grid, agents) {
  // The base constructor has already built the form, so the lines below may relabel, hide and
  // extend its controls.
  NormalizePhones = true;
  LabelPrc->setText(QStringLiteral("Цена за месяц"));
  for (QWidget* w :
       std::initializer_list<QWidget*>{sqdlEdit, fltfrComboBox, bldelComboBox, fltovComboBox, fltinComboBox,
                                       bldtrComboBox, fltstComboBox, IpotekaComboBox})
    HideWithLabel(w);
  IpotekaUrlLabel->hide();
  fltfntComboBox = AddCombo(QStringLiteral("fltfntComboBox"), QStringLiteral("Мебель"), 11, 0);
  commission_agencyEdit = AddEdit(QStringLiteral("commission_agencyEdit"),
                                  QStringLiteral("Аг% - размер комиссии для агента"), 11, 2, 0);
  commission_clientEdit = AddEdit(QStringLiteral("commission_clientEdit"),
                                  QStringLiteral("Кл,% - размер комиссии для клиента"), 11, 4, 0);
  // Both commissions are whole percents, which is why they are bound as integers and checked with
  // CheckIntValue.
  BindIntEdit(commission_agencyEdit);
  BindIntEdit(commission_clientEdit);
}

TEditFrameClass TMskHabitRentEditFrame::GetEditFrameClass(TAdvKind kind) {
  if (kind == TAdvKind::CityRoom || kind == TAdvKind::RegionRoom) return &Make<TMskHabitRentEditRoomFrame>;
  return &Make<TMskHabitRentEditFrame>;
}

TMskHabitEditFrame* TMskHabitRentEditFrame::CreateInstance(IDataLayer* agents, int& recId,
                                                           TPageDesc* pageDesc, TDataLayerGrid* grid) {
  return CreateInstanceOf(&TMskHabitRentEditFrame::GetEditFrameClass, "TMskHabitRentEditFrame", agents, recId,
                          pageDesc, grid);
}

void TMskHabitRentEditFrame::NormalizePrice() {
  // A month's rent is whole units: the fraction is cut off.
  const QString text = NormalizeFloatText(prcEdit->text());
  // "25000.90" becomes "25000": trunc drops the fraction and does not round up. Text that gives no
  // number is left as typed, so that CheckPrice can still report it.
  if (const auto v = GetFloatValue(text)) prcEdit->setText(QString::number(std::trunc(*v), 'f', 0));
}

const std::vector<TPriceBounds>& TMskHabitRentEditFrame::PriceBounds() const {
  // The order must follow the items of the unit list: roubles, dollars, euros. The numbers are
  // whole units of a month's rent, so 200 means 200 roubles, not thousands.
  static const std::vector<TPriceBounds> bounds = {
      {200, 5000000,
       QStringLiteral("Значение поля \"Цена\" должно быть в пределах от 200 руб. до 5 млн руб.")},
      {7, 180000, QStringLiteral("Значение поля \"Цена\" должно быть в пределах от $7 до $180 тыс.")},
      {5, 120000, QStringLiteral("Значение поля \"Цена\" должно быть в пределах от 5 евро до 120 тыс. евро")},
  };
  return bounds;
}

bool TMskHabitRentEditFrame::CheckCommissions() {
  // The false makes both commissions optional. The number format is checked before the bounds, so
  // text that is no number gets its own message first.
  if (!CheckIntValue(commission_agencyEdit, QStringLiteral("Аг%"), false)) return false;
  if (!CheckIntValue(commission_clientEdit, QStringLiteral("Кл,%"), false)) return false;
  if (!CheckBoundsIntValue(commission_agencyEdit, QStringLiteral("Аг%"), 0, 100, kCommissionMessage))
    return false;
  return CheckBoundsIntValue(commission_clientEdit, QStringLiteral("Кл,%"), 0, 100, kCommissionMessage);
}

bool TMskHabitRentEditFrame::CheckPrice() {
  if (!CheckFloatValue(prcEdit, QStringLiteral("Цена"), true)) return false;
  if (!CheckCommissions()) return false;
  if (!CheckFloatValue(prcEdit, QStringLiteral("Цена"), true)) return false;
  // PriceUnitRequired is false here, so the argument is true and a price without a unit passes, as
  // there are no bounds to pick for it.
  return CheckPriceBounds(!PriceUnitRequired());
}

TMskHabitRentEditRoomFrame::TMskHabitRentEditRoomFrame(TPageDesc* pageDesc, TDataLayerGrid* grid,
                                                       IDataLayer* agents)
    : TMskHabitRentEditFrame(pageDesc, grid, agents), slrmqtEdit(AddRoomsEdit(this)) {}

void TMskHabitRentEditRoomFrame::ConvertFields() {
  // The room count is put in order after the fields of the flat, and before CheckRoomCounts reads
  // it.
  TMskHabitRentEditFrame::ConvertFields();
  slrmqtEdit->setText(NormalizeIntText(slrmqtEdit->text()));
}

bool TMskHabitRentEditRoomFrame::CheckFields() {
  // The && chain stops at the first failure, so the user gets one message at a time. The bounds of
  // the living area, 6 to 150, come last.
  return CheckRoomCounts(this, slrmqtEdit) && TMskHabitRentEditFrame::CheckFields() &&
         CheckBoundsFloatValue(sqlfEdit, QStringLiteral("Жилая"), 6, 150);
}
