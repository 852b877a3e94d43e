/*
 * Builds the form for one flat or room and supplies the steps by which the base class loads,
 * checks and saves it. The kind in the page description decides which room count and area fields
 * are shown as needed, which checks run and what is written to aptp_id. Loading sets up the labels
 * for the kind and then runs the base sequence. Saving goes through ApplyEdit, with the checks,
 * the conversion of the typed text and the fixed fields supplied as overrides. The checks stop at
 * the first field that fails.
 */
#include "URegnHabitEditFrame.h"

#include "common/UParamUtils.h"

#include "datalayer/IDataLayer.h"
#include "datalayer/URecordXml.h"
#include "ui/UGuard.h"
#include "ui/ULinkLabel.h"
#include "ui/UUserDialogs.h"
#include "utils/UNumUtils.h"
#include "utils/UVymError.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

TRegnHabitEditFrame::TRegnHabitEditFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents)
    : TBaseEditOnlineFrame(pageDesc, grid, agents) {
  NormalizePhones = true;
  CreateForm();
}

// The grid has three pairs of columns: captions in 0, 2 and 4, their fields in 1, 3 and 5. The
// base class fills the rows before kFirstFreeRow, so the numbering here must start from it. The
// controls for both kinds are created once; LoadRecord adjusts them to the kind.
void TRegnHabitEditFrame::CreateForm() {
  auto* g = FieldsLayout;
  int row = kFirstFreeRow;
  // The rooms offered stand before the rooms of the flat, for a room only.
  LabelTlrmqt = AddLabel(QStringLiteral("&Комнат"), row, 0, true);
  // Both room counts share one grid cell through this inner layout. While slrmqtEdit is hidden the
  // layout gives it no space, and tlrmqtEdit takes the whole cell.
  auto* rooms = new QHBoxLayout;
  rooms->setSpacing(4);
  slrmqtEdit = new QLineEdit(this);
  slrmqtEdit->setObjectName(QStringLiteral("slrmqtEdit"));
  tlrmqtEdit = new QLineEdit(this);
  tlrmqtEdit->setObjectName(QStringLiteral("tlrmqtEdit"));
  for (QLineEdit* e : {slrmqtEdit, tlrmqtEdit}) {
    e->setProperty("vymDblClickClears", true);
    e->installEventFilter(this);
    BindIntEdit(e);
    rooms->addWidget(e);
  }
  slrmqtEdit->hide();
  LabelTlrmqt->setBuddy(tlrmqtEdit);
  g->addLayout(rooms, row, 1);
  setTabOrder(slrmqtEdit, tlrmqtEdit);
  bldflrEdit = AddEdit(QStringLiteral("bldflrEdit"), QStringLiteral("&Этаж"), row, 2, 0, true);
  bldhtEdit = AddEdit(QStringLiteral("bldhtEdit"), QStringLiteral("Эта&жность"), row, 4, 0, true);
  BindIntEdit(bldflrEdit);
  BindIntEdit(bldhtEdit);

  ++row;
  bldtpComboBox = AddCombo(QStringLiteral("bldtpComboBox"), QStringLiteral("&Тип дома"), row, 0);
  sqtlEdit = AddEdit(QStringLiteral("sqtlEdit"), QStringLiteral("О&бщая"), row, 2, 0, true);
  sqlfEdit = AddEdit(QStringLiteral("sqlfEdit"), QStringLiteral("Ж&илая"), row, 4, 0, true);
  // Both areas are created as required so that each caption gets its star, and LoadRecord then
  // shows the one that applies. The property yields null when a caption has no star, hence the
  // null tests there.
  TotalStar = LabelOf(sqtlEdit)->property("vymStar").value<QLabel*>();
  LivingStar = LabelOf(sqlfEdit)->property("vymStar").value<QLabel*>();

  ++row;
  sqktEdit = AddEdit(QStringLiteral("sqktEdit"), QStringLiteral("Ку&хня"), row, 0, 0);
  for (QLineEdit* e : {sqtlEdit, sqlfEdit, sqktEdit}) BindFloatEdit(e);
  sqdlEdit = AddEdit(QStringLiteral("sqdlEdit"), QStringLiteral("По ком&натам"), row, 2, 100);
  fltblComboBox = AddCombo(QStringLiteral("fltblComboBox"), QStringLiteral("&Балкон"), row, 4);

  ++row;
  fltphComboBox = AddCombo(QStringLiteral("fltphComboBox"), QStringLiteral("Телефон"), row, 0);
  fltlvComboBox = AddCombo(QStringLiteral("fltlvComboBox"), QStringLiteral("С/У"), row, 2);
  fltfrComboBox = AddCombo(QStringLiteral("fltfrComboBox"), QStringLiteral("Полы"), row, 4);
  ++row;
  bldtrComboBox = AddCombo(QStringLiteral("bldtrComboBox"), QStringLiteral("М/пр."), row, 0);
  bldelComboBox = AddCombo(QStringLiteral("bldelComboBox"), QStringLiteral("Лифт"), row, 2);
  fltovComboBox = AddCombo(QStringLiteral("fltovComboBox"), QStringLiteral("Окна"), row, 4);
  ++row;
  fltinComboBox = AddCombo(QStringLiteral("fltinComboBox"), QStringLiteral("&Состояние"), row, 0);
  fltstComboBox = AddCombo(QStringLiteral("fltstComboBox"), QStringLiteral("Стату&с"), row, 2);
  IpotekaComboBox = AddCombo(QStringLiteral("IpotekaComboBox"), QStringLiteral("Продажа по ипотеке"), row, 4);
  ++row;
  IpotekaUrlLabel = new TLinkLabel(this);
  IpotekaUrlLabel->setObjectName(QStringLiteral("IpotekaUrlLabel"));
  IpotekaUrlLabel->SetCaption(QStringLiteral("<link>Подробнее о поле \"Продажа по ипотеке\" ...</link>"));
  connect(IpotekaUrlLabel, &TLinkLabel::LinkClicked, this, Guarded([this] { IpotekaUrlLabelClick(); }));
  g->addWidget(IpotekaUrlLabel, row, 4, 1, 2);
  ++row;
  prcEdit = AddEdit(QStringLiteral("prcEdit"), QStringLiteral("&Цена (в тыс)"), row, 0, 0, true);
  BindFloatEdit(prcEdit);
  prcunitComboBox = AddCombo(QStringLiteral("prcunitComboBox"), QStringLiteral("Ед.цены"), row, 2, true);
  actComboBox = AddCombo(QStringLiteral("actComboBox"), QStringLiteral("&Продана"), row, 4);
  ++row;
  cmEdit =
      AddEdit(QStringLiteral("cmEdit"), QStringLiteral("Приме&чание ( будет опубликовано )"), row, 0, 255);
  // The note has to span the five columns after its caption. It is taken out of its single cell
  // first, because adding it again would leave two layout entries for the same widget.
  g->removeWidget(cmEdit);
  g->addWidget(cmEdit, row, 1, 1, 5);
  for (QComboBox* c : {bldtpComboBox, fltblComboBox, fltphComboBox, fltlvComboBox, fltfrComboBox,
                       bldtrComboBox, bldelComboBox, fltovComboBox, fltinComboBox, fltstComboBox,
                       IpotekaComboBox, prcunitComboBox, actComboBox})
    BindChoiceKeys(c);
}

// The base class builds the editor through the factory passed here. The downcast holds because
// that factory makes a TRegnHabitEditFrame; a factory returning another type would make the cast
// invalid.
TRegnHabitEditFrame* TRegnHabitEditFrame::CreateInstance(IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                                         TDataLayerGrid* grid) {
  return static_cast<TRegnHabitEditFrame*>(CreateInstanceOf(
      [](TPageDesc* desc, TDataLayerGrid* g, IDataLayer* a) -> TBaseEditOnlineFrame* {
        return new TRegnHabitEditFrame(desc, g, a);
      },
      "TRegnHabitEditFrame", agents, recId, pageDesc, grid));
}

// --- Load and save

void TRegnHabitEditFrame::LoadRecord() {
  WithErrorContext(VYM_EDIT_CONTEXT("LoadRecord"), [&] {
    // The captions, the stars and the extra field are set on each load and not in the constructor,
    // because the kind lives in the page description, which can change after the form is built.
    const bool room = IsRoom();
    slrmqtEdit->setVisible(room);
    LabelTlrmqt->setText(room ? QStringLiteral("Комнат в кв-ре") : QStringLiteral("&Комнат"));
    // A flat needs its total area, a room its living area.
    if (TotalStar) TotalStar->setVisible(!room);
    if (LivingStar) LivingStar->setVisible(room);
    LoadSequence();
  });
}

// Takes the address part from the loaded parameters. WriteGeoFields in SaveFixedFields is its
// counterpart, so a change to the geography fields concerns both.
void TRegnHabitEditFrame::FixLoadedParams(TXmlNode& params) {
  ReadGeoFields(params);
}

bool TRegnHabitEditFrame::ApplyEdit() {
  return SaveSequence();
}

void TRegnHabitEditFrame::SaveConvert(IDataLayer* layer) {
  (void)layer;
  ConvertFields();
}

// Writes what does not come from an ordinary control: the kind and the address. The page reads
// aptp_id back in EditorKindOf, so the value stored here decides which editor the advert opens
// with next time.
void TRegnHabitEditFrame::SaveFixedFields(IDataLayer* layer) {
  const std::optional<int> aptp = layer->GetFieldIdByName(QStringLiteral("aptp_id"));
  VYM_ASSERT(aptp);
  layer->SetFieldValue(*aptp, Kind());
  WriteGeoFields(layer);
}

void TRegnHabitEditFrame::ConvertFields() {
  WithErrorContext(VYM_EDIT_CONTEXT("ConvertFields"), [&] {
    DOMNode2Record(GetDataLayer(), DepotParams().DocumentElement());
    for (QLineEdit* e : {tlrmqtEdit, bldflrEdit, bldhtEdit}) e->setText(NormalizeIntText(e->text()));
    // For a flat this field is hidden and plays no part, so its text is left alone.
    if (IsRoom()) slrmqtEdit->setText(NormalizeIntText(slrmqtEdit->text()));
    for (QLineEdit* e : {sqtlEdit, sqlfEdit, sqktEdit}) e->setText(NormalizeFloatText(e->text()));
    NormalizePrice();
  });
}

void TRegnHabitEditFrame::NormalizePrice() {
  prcEdit->setText(NormalizeFloatText(prcEdit->text()));
}

// --- Checks

bool TRegnHabitEditFrame::CheckFields() {
  const QString rooms = QStringLiteral("Комнат");
  // A room advert has two counts: the rooms offered and the rooms of the whole flat. The flat's
  // count is checked first because it is the upper limit for the other: with 3 rooms in the flat,
  // 4 offered are refused, while 3 pass. The same edit serves a flat under the caption "Комнат",
  // so the name passed to the checks differs by kind.
  if (IsRoom()) {
    const QString inFlat = QStringLiteral("Комнат в кв-ре");
    if (!CheckIntValue(slrmqtEdit, rooms, true)) return false;
    if (!CheckIntValue(tlrmqtEdit, inFlat, true)) return false;
    if (!CheckBoundsIntValue(tlrmqtEdit, inFlat, 1, 20)) return false;
    if (!tlrmqtEdit->text().isEmpty() &&
        !CheckBoundsIntValue(slrmqtEdit, rooms, 1, NormalizeIntText(tlrmqtEdit->text()).toInt()))
      return false;
    if (!CheckBoundsIntValue(slrmqtEdit, rooms, 1, 20)) return false;
  } else {
    if (!CheckIntValue(tlrmqtEdit, rooms, true)) return false;
    if (!CheckBoundsIntValue(tlrmqtEdit, rooms, 1, 20)) return false;
  }
  // The order of the checks decides which problem is reported first, since each failure returns at
  // once.
  if (!CheckAddress()) return false;
  if (!CheckFloorAndFloors(bldflrEdit, bldhtEdit)) return false;
  if (!CheckAreas() || !CheckPrice() || !CheckContactPhones()) return false;
  return CheckNewBuildingStatus();
}

bool TRegnHabitEditFrame::CheckAreas() {
  // The living area check is passed as a callback that calls the virtual method, so a derived
  // editor that overrides CheckLivingArea changes this check as well.
  return CheckFlatAreas(sqtlEdit, sqlfEdit, sqktEdit, IsRoom(), [this] { return CheckLivingArea(); });
}

// The living area is required for a room and optional for a flat, which matches the star shown by
// LoadRecord. The range is 1 to 800.
bool TRegnHabitEditFrame::CheckLivingArea() {
  if (!CheckFloatValue(sqlfEdit, QStringLiteral("Жилая"), IsRoom())) return false;
  return CheckBoundsFloatValue(sqlfEdit, QStringLiteral("Жилая"), 1, 800);
}

bool TRegnHabitEditFrame::CheckPrice() {
  if (!CheckFloatValue(prcEdit, QStringLiteral("Цена"), true)) return false;
  // The limits are in thousands, like the price field, and are indexed by the position of the
  // chosen unit: roubles, dollars, euros. The items of prcunitComboBox must keep this order. For
  // example, 300 in roubles means 300 thousand and passes, 200 is below 250 and is refused, and
  // 200 in dollars passes because that range starts at 10.
  static const TPriceBounds bounds[] = {
      {250, 450000, "Значение поля \"Цена\" должно быть в пределах от 250 тыс руб. до 450 млн руб."},
      {10, 15000, "Значение поля \"Цена\" должно быть в пределах от $10 тыс до $15 млн"},
      {7, 13000, "Значение поля \"Цена\" должно быть в пределах от 7 тыс евро до 13 млн евро"},
  };
  // The index is -1 when no unit is chosen. It has to be tested before it is used, or the lookup
  // would read outside the table.
  const int unit = prcunitComboBox->currentIndex();
  if (unit < 0 || unit >= int(std::size(bounds))) {
    // The save is refused, and the person is told which field is missing.
    ShowRequiredWarning(QStringLiteral("Ед.цены"), prcunitComboBox);
    return false;
  }
  const TPriceBounds& b = bounds[unit];
  return CheckBoundsFloatValue(prcEdit, QStringLiteral("Цена"), b.Min, b.Max, b.Message);
}

bool TRegnHabitEditFrame::CheckContactPhones() {
  return CheckPhoneList(ePhones, QStringLiteral("Телефоны для связи"), true);
}

bool TRegnHabitEditFrame::CheckNewBuildingStatus() {
  return CheckNewBuildingNote(cmEdit, fltstComboBox);
}

void TRegnHabitEditFrame::IpotekaUrlLabelClick() {
  // The redirect server is the help site of the settings.
  const QUrl help(GetHelpUrl());
  // Only the scheme and the server part of the help address are kept; its path, query and fragment
  // are dropped before the fixed path is added. That path begins with a slash, so the two parts
  // join without a separator.
  RunURL(help.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString() +
         QStringLiteral("/tolvar/vym4/ipoteka/"));
}
