/*
 * Replaces the region and street lists of the Moscow form with three linked lists, area, place and
 * street, filled from the geography dictionary. Loading reads the ids into AreaId, PlaceId and
 * StreetId and starts a cascade: FillAreaList calls FillPlaceList, which calls FillStreetList. A
 * user's choice clears the ids below it and restarts the cascade one step down. The Filling flag
 * mutes the handlers meanwhile. Saving writes either a street id or a typed street text. GeoDic
 * must be set before a record is loaded, which CreateGeoInstance does.
 */
#include "UMskHabitEditGeoFrame.h"

#include "common/UParamUtils.h"
#include "datalayer/IDataLayer.h"
#include "ui/UGuard.h"
#include "ui/ULinkLabel.h"
#include "ui/UUserDialogs.h"
#include "utils/UNumUtils.h"
#include "utils/UVymError.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// Shown in the place box while no area is chosen. It is display text and has no id behind it.
const QString kNoArea = QStringLiteral("не выбран район");
// Shown in place of a street while no place is chosen. FillStreetList compares StreetText with it,
// so that the hint is not kept as a street name.
const QString kNoPlace = QStringLiteral("не выбран нас. пункт");

template <class T>
TMskHabitEditFrame* Make(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents) {
  return new T(pageDesc, grid, agents);
}

// The first row whose held item has the id; -1 for none.
int IndexOfGeoId(const QComboBox* box, int id) {
  for (int row = 0; row < box->count(); ++row)
    if (const auto item = HeldGeoItem(box->model(), row); item && item->Id == id) return row;
  return -1;
}

// Answers 0 when the current row holds no item; the rest of the editor reads 0 as nothing chosen.
int HeldId(const QComboBox* box) {
  const auto item = HeldGeoItem(box->model(), box->currentIndex());
  return item ? item->Id : 0;
}

// A missing node or text that is no integer gives the fallback. A stored "0" is a valid number and
// stays 0, even where the fallback is 50.
int IntOf(const TXmlNode& params, const char* name, int fallback) {
  const TXmlNode node = params.FirstChildElement(QString::fromLatin1(name));
  bool ok = false;
  const int value = node ? node.Text().toInt(&ok) : 0;
  return ok ? value : fallback;
}

// Enabled boxes have the window colour, disabled ones the button face.
void SetEnabledColour(QWidget* w, bool enabled) {
  w->setEnabled(enabled);
  QPalette p = w->palette();
  // The colour comes from the parent's palette, because the widget's own Base colour is
  // overwritten here and could not be restored from itself.
  p.setColor(QPalette::Base, w->parentWidget()->palette().color(enabled ? QPalette::Base : QPalette::Button));
  w->setPalette(p);
}

}  // namespace

TMskHabitEditGeoFrame::TMskHabitEditGeoFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents)
    : TMskHabitEditFrame(pageDesc, grid, agents) {
  HideWithLabel(rgnComboBox);
  HideWithLabel(farComboBox);
  areaComboBox = AddCombo(QStringLiteral("areaComboBox"), QStringLiteral("Район "), 0, 2, true);
  areaComboBox->setMaxVisibleItems(20);
  areaLabel = LabelOf(areaComboBox);
  areaLabel->setObjectName(QStringLiteral("areaLabel"));
  placeComboBox = AddCombo(QStringLiteral("placeComboBox"), QStringLiteral("Нас. пункт"), 0, 4, true);
  placeComboBox->setMaxVisibleItems(27);
  placeLabel = LabelOf(placeComboBox);
  placeLabel->setObjectName(QStringLiteral("placeLabel"));
  // The street control is still the list at this point: the base declares it as QWidget because
  // region kinds may swap it for a text edit. This editor needs the list and does its own
  // swapping.
  streetBox = qobject_cast<QComboBox*>(strComboBox);
  VYM_ASSERT(streetBox);
  strEdit = new QLineEdit(this);
  strEdit->setObjectName(QStringLiteral("strEdit"));
  strEdit->setMaxLength(250);
  strEdit->setProperty("vymDblClickClears", true);
  strEdit->installEventFilter(this);
  strEdit->hide();
  int row = 0, col = 0, rowSpan = 0, colSpan = 0;
  // The edit goes into the same grid cell as the street list. FillStreetList keeps one of the two
  // hidden, so they do not overlap.
  FieldsLayout->getItemPosition(FieldsLayout->indexOf(streetBox), &row, &col, &rowSpan, &colSpan);
  FieldsLayout->addWidget(strEdit, row, col, rowSpan, colSpan);
  setTabOrder(streetBox, strEdit);
  bldaddrEdit->setMaxLength(100);

  connect(areaComboBox, &QComboBox::currentIndexChanged, this, Guarded([this] { areaComboBoxChange(); }));
  connect(placeComboBox, &QComboBox::currentIndexChanged, this, Guarded([this] { placeComboBoxChange(); }));
  connect(strEdit, &QLineEdit::textEdited, this, Guarded([this] { strEditChange(); }));
  // After the list's completion, which the base connected first.
  connect(streetBox->lineEdit(), &QLineEdit::textEdited, this, Guarded([this] { streetChange(); }));
  connect(streetBox, &QComboBox::activated, this, Guarded([this] { streetChange(); }));
  // Drops the link handler the base connected to this frame. Without this a click would run both
  // the base's handler and the one connected next.
  disconnect(IpotekaUrlLabel, &TLinkLabel::LinkClicked, this, nullptr);
  connect(IpotekaUrlLabel, &TLinkLabel::LinkClicked, this, Guarded([this] { IpotekaUrlLabelClick(); }));
}

// --- Class choice and creation

TEditFrameClass TMskHabitEditGeoFrame::GetEditFrameClass(TAdvKind kind) {
  if (kind == TAdvKind::CityRoom || kind == TAdvKind::RegionRoom) return &Make<TMskHabitEditGeoRoomFrame>;
  return &Make<TMskHabitEditGeoFrame>;
}

TMskHabitEditFrame* TMskHabitEditGeoFrame::CreateInstance(IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                                          TDataLayerGrid* grid) {
  // The kind sits in the low byte of the page's Kind, hence the mask. A null page description gets
  // as far as the assertion in CreateGeoInstance, where the failure is raised with the class name.
  const TAdvKind kind = pageDesc ? static_cast<TAdvKind>(pageDesc->Kind & 0xFF) : TAdvKind::CityFlat;
  return CreateGeoInstance(GetEditFrameClass(kind), "TMskHabitEditGeoFrame", agents, recId, pageDesc, grid);
}

// Shared by the flat, room and new building editors. The cast below is unchecked, so cls must make
// a TMskHabitEditGeoFrame or a class derived from it.
TMskHabitEditFrame* TMskHabitEditGeoFrame::CreateGeoInstance(TEditFrameClass cls, const char* className,
                                                             IDataLayer* agents, int& recId,
                                                             TPageDesc* pageDesc, TDataLayerGrid* grid) {
  return WithErrorContext(QString::fromLatin1(className) + QStringLiteral(".CreateInstance"), [&] {
    VYM_ASSERT(pageDesc);
    VYM_ASSERT(cls);
    auto* frame = static_cast<TMskHabitEditGeoFrame*>(cls(pageDesc, grid, agents));
    try {
      frame->Kind = static_cast<TAdvKind>(pageDesc->Kind & 0xFF);
      frame->RecId = recId;
      frame->GeoDic = FindGeoDic(QStringLiteral("GeoDicEd"));
      frame->PageControl->setCurrentIndex(0);
    } catch (...) {
      // Nobody else has been given the frame yet, so it is deleted here before the error goes on
      // to the caller.
      delete frame;
      throw;
    }
    return static_cast<TMskHabitEditFrame*>(frame);
  });
}

// --- Load and save

void TMskHabitEditGeoFrame::LoadRecord() {
  WithErrorContext(VYM_EDIT_CONTEXT("LoadRecord"), [&] { LoadSequence(); });
}

void TMskHabitEditGeoFrame::FixLoadedParams(TXmlNode& params) {
  // The address is read from the params as they were loaded, before the base alters them.
  ReadGeoFields(params);
  TMskHabitEditFrame::FixLoadedParams(params);
}

void TMskHabitEditGeoFrame::SaveFixedFields(IDataLayer* layer) {
  TMskHabitEditFrame::SaveFixedFields(layer);
  // Written after the base, so the address of this editor has the last word.
  WriteGeoFields(layer);
}

// Takes the address from the record's geo fields and falls back on the older codes where those are
// missing. It must run after GeoDic is set, and it ends by filling the lists from the ids found.
void TMskHabitEditGeoFrame::ReadGeoFields(const TXmlNode& params) {
  OkrugId = IntOf(params, "geo_okrug_id", 1);
  RegionId = IntOf(params, "geo_region_id", 50);
  AreaId = IntOf(params, "geo_area_id", 0);
  PlaceId = IntOf(params, "geo_place_id", 0);
  StreetId = IntOf(params, "geo_street_id", 0);
  const TXmlNode typedNode = params.FirstChildElement(QStringLiteral("geo_street_text"));
  const QString typed = typedNode ? typedNode.Text() : QString();
  // Text typed in this editor wins over the older "street" field, which serves when the first is
  // empty.
  StreetText = !typed.isEmpty() ? typed : params.FirstChildElement(QStringLiteral("street")).Text();
  VYM_ASSERT(GeoDic);
  const int oldPlace = IntOf(params, "rgn_id", 0);
  // The old place code is looked up just for records that have no area id yet. If the dictionary
  // finds nothing, both ids stay 0 and the user has to choose.
  if (AreaId == 0 && oldPlace > 0)
    if (const auto found = GeoDic->FindPlaceByOldId(OkrugId, RegionId, oldPlace)) {
      AreaId = found->Area;
      PlaceId = found->Place;
    }
  // The old code names the street, whatever text the older editors left in "street"; only a street
  // typed in this editor, which is newer than any old code, stays.
  const int oldStreet = IntOf(params, "street_id", 0);
  // This search uses AreaId and PlaceId, so it must follow the place lookup above, which may just
  // have set them.
  if (StreetId == 0 && oldStreet > 0 && typed.isEmpty())
    if (const auto found = GeoDic->FindStreetByOldId(OkrugId, RegionId, AreaId, PlaceId, oldStreet))
      StreetId = *found;
  FillAreaList();
}

void TMskHabitEditGeoFrame::WriteGeoFields(IDataLayer* layer) {
  const auto set = [&](const char* name, const QVariant& value) {
    const auto id = layer->GetFieldIdByName(QString::fromLatin1(name));
    // A layer without one of the geo fields stops the save here, so an address is not dropped
    // silently.
    VYM_ASSERT(id);
    layer->SetFieldValue(*id, value);
  };
  set("geo_okrug_id", OkrugId);
  set("geo_region_id", RegionId);
  set("geo_area_id", AreaId);
  set("geo_place_id", PlaceId);
  const int index = streetBox->currentIndex();
  // The street counts as chosen when the text still equals the current row. If row 3 is picked and
  // its text then edited, the index may remain 3 but the texts differ, so id 0 and the typed text
  // are saved. The id and the text exclude each other: writing one clears the other.
  if (!streetBox->isHidden() && index >= 0 && streetBox->itemText(index) == streetBox->currentText()) {
    // streetChange records just the text, so the id of a street chosen from the list is picked up
    // here.
    StreetId = HeldId(streetBox);
    set("geo_street_id", StreetId);
    set("geo_street_text", QString());
  } else {
    set("geo_street_id", 0);
    set("geo_street_text", streetBox->isHidden() ? strEdit->text() : streetBox->currentText());
  }
}

// --- The address lists

void TMskHabitEditGeoFrame::FillAreaList() {
  // Clearing and refilling the list sends currentIndexChanged. Without the flag areaComboBoxChange
  // would take that for a user's choice, reset PlaceId and StreetId and mark the advert as
  // changed.
  Filling = true;
  try {
    areaComboBox->clear();
    GeoDic->FillStringList(areaComboBox->model(), true, OkrugId, RegionId, -1, -1, QString());
    areaComboBox->model()->sort(0);
    // An AreaId that is not in the list gives -1, which leaves the box without a choice.
    areaComboBox->setCurrentIndex(IndexOfGeoId(areaComboBox, AreaId));
  } catch (...) {
    // Must be reset on failure too, or the handlers would ignore the user from then on.
    Filling = false;
    throw;
  }
  Filling = false;
  FillPlaceList();
}

void TMskHabitEditGeoFrame::FillPlaceList() {
  Filling = true;
  try {
    placeComboBox->clear();
    if (AreaId <= 0) {
      // A drop-down list can show just its own items, so it is made editable to hold the hint.
      // placeComboBoxChange tests isEditable to tell this state from a real list.
      placeComboBox->setEditable(true);
      placeComboBox->lineEdit()->setMaxLength(250);
      placeComboBox->setEditText(kNoArea);
    } else {
      placeComboBox->setEditable(false);
      GeoDic->FillStringList(placeComboBox->model(), true, OkrugId, RegionId, AreaId, -1, QString());
      placeComboBox->model()->sort(0);
      placeComboBox->setCurrentIndex(IndexOfGeoId(placeComboBox, PlaceId));
    }
    SetEnabledColour(placeComboBox, AreaId > 0);
    // An area with a single place leaves nothing to choose, so that place is taken. Filling is
    // still true and the handler stays silent, which is why PlaceId is set by hand.
    if (PlaceId == 0 && AreaId > 0 && placeComboBox->count() == 1) {
      placeComboBox->setCurrentIndex(0);
      PlaceId = HeldId(placeComboBox);
    }
  } catch (...) {
    Filling = false;
    throw;
  }
  Filling = false;
  // Runs after the flag is cleared, as FillStreetList sets and clears it itself.
  FillStreetList();
}

void TMskHabitEditGeoFrame::FillStreetList() {
  Filling = true;
  try {
    streetBox->clear();
    if (StreetText == kNoPlace) StreetText.clear();
    if (PlaceId > 0) {
      GeoDic->FillStringList(streetBox->model(), true, OkrugId, RegionId, AreaId, PlaceId, QString());
      streetBox->model()->sort(0);
      // Ids below 1 mean no street from the dictionary. In that case, or when the id is not in the
      // list, the box shows StreetText instead.
      const int index = StreetId < 1 ? -1 : IndexOfGeoId(streetBox, StreetId);
      if (index < 0)
        streetBox->setEditText(StreetText);
      else
        streetBox->setCurrentIndex(index);
    } else {
      streetBox->setEditText(StreetText.isEmpty() ? kNoPlace : StreetText);
    }
    UpdateStreetEnabled(PlaceId > 0);
    // setText does not send textEdited, so this copy does not reach strEditChange or mark the
    // advert as changed.
    strEdit->setText(streetBox->currentText());
    // With no streets to offer, either because the place has none or because no place is chosen,
    // the plain edit takes the list's place. In the second case it shows the hint and is disabled.
    const bool typed = streetBox->count() == 0;
    strEdit->setVisible(typed);
    // The focus policy follows visibility, so that just the control in use takes the focus.
    strEdit->setFocusPolicy(typed ? Qt::StrongFocus : Qt::NoFocus);
    streetBox->setVisible(!typed);
    streetBox->setFocusPolicy(typed ? Qt::NoFocus : Qt::StrongFocus);
    // The label's buddy moves along, so that its shortcut key reaches the visible control.
    if (LabelStr) LabelStr->setBuddy(typed ? static_cast<QWidget*>(strEdit) : streetBox);
  } catch (...) {
    Filling = false;
    throw;
  }
  Filling = false;
}

void TMskHabitEditGeoFrame::UpdateStreetEnabled(bool enabled) {
  // The house number is switched together with the street, since neither can be entered before a
  // place is chosen.
  for (QWidget* w : std::initializer_list<QWidget*>{streetBox, strEdit, bldaddrEdit})
    SetEnabledColour(w, enabled);
}

// --- Handlers

void TMskHabitEditGeoFrame::areaComboBoxChange() {
  // An index below 0 means that no row is chosen, so the ids are kept.
  if (Filling || areaComboBox->currentIndex() < 0) return;
  AreaId = HeldId(areaComboBox);
  // The ids below the area belong to the old one. A PlaceId of 0 also lets FillPlaceList take a
  // single place by itself. StreetText is kept, so the street name reappears as typed text.
  PlaceId = 0;
  StreetId = 0;
  FillPlaceList();
  SetChanged(true);
}

void TMskHabitEditGeoFrame::placeComboBoxChange() {
  // An editable box holds the hint and not a list of places, so its signals choose nothing.
  if (Filling || placeComboBox->isEditable() || placeComboBox->currentIndex() < 0) return;
  PlaceId = HeldId(placeComboBox);
  StreetId = 0;
  FillStreetList();
  SetChanged(true);
}

void TMskHabitEditGeoFrame::IpotekaUrlLabelClick() {
  RunURL(GetHelpSite() + QStringLiteral("/tolvar/vym4/ipoteka/"));
}

void TMskHabitEditGeoFrame::strEditChange() {
  // The hidden list box mirrors the edit, and StreetText keeps the text for the next run of
  // FillStreetList.
  streetBox->setEditText(strEdit->text());
  StreetText = strEdit->text();
  SetChanged(true);
}

void TMskHabitEditGeoFrame::streetChange() {
  if (Filling) return;
  StreetText = streetBox->currentText();
  // The street box is bound to no field: a typed or chosen street is a change of the advert.
  SetChanged(true);
}

// Answers true when the key is used up, which makes eventFilter stop it from reaching the box.
bool TMskHabitEditGeoFrame::areaComboBoxKeyPress(QComboBox* combo, QKeyEvent* event) {
  // The street box completes as the flat editor's lists do; the drop-down lists have no text.
  if (combo->isEditable()) return rgnComboBoxKeyPress(combo, event);
  const int key = event->key();
  // Enter and Tab both move to the next control. Other keys, Shift+Tab among them, which Qt
  // reports as Key_Backtab, are left to the box.
  if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab) return false;
  focusNextChild();
  return true;
}

bool TMskHabitEditGeoFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress)
    for (QComboBox* combo : {areaComboBox, placeComboBox})
      if (watched == combo && areaComboBoxKeyPress(combo, static_cast<QKeyEvent*>(event))) return true;
  // Events not used up here go on to the base, which has key handling of its own.
  return TMskHabitEditFrame::eventFilter(watched, event);
}

// --- Checks

const std::vector<TPriceBounds>& TMskHabitEditGeoFrame::PriceBounds() const {
  // The numbers are in thousands, unlike a rent: 250 stands for 250 thousand roubles and 450000
  // for 450 million. The order follows the unit list.
  static const std::vector<TPriceBounds> bounds = {
      {250, 450000,
       QStringLiteral("Значение поля \"Цена\" должно быть в пределах от 250 тыс руб. до 450 млн руб.")},
      {10, 15000, QStringLiteral("Значение поля \"Цена\" должно быть в пределах от $10 тыс до $15 млн")},
      {7, 13000,
       QStringLiteral("Значение поля \"Цена\" должно быть в пределах от 7 тыс евро до 13 млн евро")},
  };
  return bounds;
}

// Replaces the flat's checks and does not call them, as the region lists they know are hidden
// here. A step added to the base's CheckFields therefore has to be added here too. The first
// failure ends the chain.
bool TMskHabitEditGeoFrame::CheckFields() {
  if (!CheckIntValue(tlrmqtEdit, QStringLiteral("Комнат"), RoomsRequired())) return false;
  if (!CheckBoundsIntValue(tlrmqtEdit, QStringLiteral("Комнат"), 1, 20)) return false;
  // The ampersand marks the shortcut letter in a label and is removed, so that the message shows
  // the plain caption.
  if (!CheckNotEmpty(areaComboBox, areaLabel->text().remove(u'&'))) return false;
  if (!CheckNotEmpty(placeComboBox, placeLabel->text().remove(u'&'))) return false;
  // isHidden tells which control FillStreetList has hidden. isVisible would also be false for the
  // one in use whenever its tab is not showing.
  QWidget* street = strEdit->isHidden() ? static_cast<QWidget*>(streetBox) : strEdit;
  if (!CheckNotEmpty(street, QStringLiteral("Улица")) || !CheckStreetWords(street)) return false;
  if (!CheckFloorAndFloors(bldflrEdit, bldhtEdit)) return false;
  if (!CheckAreas()) return false;
  if (!CheckPrice()) return false;
  if (!CheckContactPhones()) return false;
  return CheckNewBuildingStatus();
}

// --- Rooms

TMskHabitEditGeoRoomFrame::TMskHabitEditGeoRoomFrame(TPageDesc* pageDesc, TDataLayerGrid* grid,
                                                     IDataLayer* agents)
    : TMskHabitEditGeoFrame(pageDesc, grid, agents), slrmqtEdit(AddRoomsEdit(this)) {}

void TMskHabitEditGeoRoomFrame::ConvertFields() {
  TMskHabitEditGeoFrame::ConvertFields();
  // Puts the number of offered rooms in order, as the flat's own fields are above, before the
  // checks read it.
  slrmqtEdit->setText(NormalizeIntText(slrmqtEdit->text()));
}

bool TMskHabitEditGeoRoomFrame::CheckFields() {
  // Room counts are checked first; the address and price checks run after they pass.
  return CheckRoomCounts(this, slrmqtEdit) && TMskHabitEditGeoFrame::CheckFields();
}

bool TMskHabitEditGeoRoomFrame::CheckLivingArea() {
  // For a room the living area is required, hence the true, and must lie within 6 to 150.
  if (!CheckFloatValue(sqlfEdit, QStringLiteral("Жилая"), true)) return false;
  return CheckBoundsFloatValue(sqlfEdit, QStringLiteral("Жилая"), 6, 150);
}

// --- New buildings

TMskNovaEditGeoFrame::TMskNovaEditGeoFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents)
    : TMskHabitEditGeoFrame(pageDesc, grid, agents) {
  // Their table keeps neither the rooms' areas nor the refuse chute.
  HideWithLabel(sqdlEdit);
  HideWithLabel(bldtrComboBox);
  // Overrides the limit of 100 that the base constructor has just set.
  bldaddrEdit->setMaxLength(20);
}

TMskHabitEditFrame* TMskNovaEditGeoFrame::CreateInstance(IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                                         TDataLayerGrid* grid) {
  TMskHabitEditFrame* frame =
      CreateGeoInstance(&Make<TMskNovaEditGeoFrame>, "TMskNovaEditGeoFrame", agents, recId, pageDesc, grid);
  // No advert kind: every advert is a flat of a new building.
  frame->Kind = TAdvKind::CityFlat;
  // CreateGeoInstance has filled Kind from the page's low byte; the line above replaces it after
  // the frame is made.
  return frame;
}

void TMskNovaEditGeoFrame::FixLoadedParams(TXmlNode& params) {
  // Calls ReadGeoFields directly and skips the flat's version, so just the address and area_id are
  // handled here.
  ReadGeoFields(params);
  VYM_ASSERT(PageDesc->AreaKind > 0);
  TXmlNode area = params.FirstChildElement(QStringLiteral("area_id"));
  // area_id comes from the page whatever the record held, and the node is added when the record
  // has none.
  if (!area) area = params.AppendElement(QStringLiteral("area_id"));
  area.SetText(QString::number(PageDesc->AreaKind));
}

void TMskNovaEditGeoFrame::SaveFixedFields(IDataLayer* layer) {
  const auto area = layer->GetFieldIdByName(QStringLiteral("area_id"));
  VYM_ASSERT(area);
  VYM_ASSERT(PageDesc->AreaKind >= 1);
  // The counterpart of FixLoadedParams: the page's area kind is saved, not the value read from the
  // record. The flat's fixed fields are skipped, since the base version is not called.
  layer->SetFieldValue(*area, PageDesc->AreaKind);
  WriteGeoFields(layer);
}
