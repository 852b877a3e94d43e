/*
 * Builds the edit form of a flat or room advert, fits it to city or region, checks what was typed
 * and prepares it for saving. CreateInstance takes the kind from the page description, picks the
 * flat or the room class and exchanges the street list for a plain edit in region adverts.
 * LoadRecord then arranges the first row and starts the loading. CheckFields stops at the first
 * field that fails, and ConvertFields brings the numbers to their normal form. The room frame
 * extends these steps with the number of rooms offered and narrower limits for the living area.
 */
#include "UMskHabitEditFrame.h"

#include "common/UParamUtils.h"

#include "datalayer/IDataLayer.h"
#include "datalayer/URecordXml.h"
#include "ui/UGuard.h"
#include "ui/UKeyboard.h"
#include "ui/ULinkLabel.h"
#include "ui/UUserDialogs.h"
#include "ui/UXMLDepot.h"
#include "utils/UNumUtils.h"
#include "utils/UVymError.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// The dynamic property in which a combo keeps its plain caption, for the messages of CheckFields.
const char* const kCaptionProperty = "vymCaption";

// The caption as the checks name it: the label's text without its first "&".
QString PlainCaption(const QString& caption) {
  // "М&етро" becomes "Метро". Only the first "&" goes, so a caption should hold no more than one.
  QString c = caption;
  const auto amp = c.indexOf(u'&');
  if (amp >= 0) c.remove(amp, 1);
  return c;
}

}  // namespace

TMskHabitEditFrame::TMskHabitEditFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents)
    : TBaseEditFrame(nullptr, pageDesc, grid, agents) {
  // A virtual call made during construction does not reach a derived class, so the room frame adds
  // its field in its own constructor.
  CreateForm();
}

QComboBox* TMskHabitEditFrame::AddCombo(const QString& name, const QString& caption, int row, int col,
                                        bool required) {
  QComboBox* combo = TBaseEditFrame::AddCombo(name, caption, row, col, required);
  combo->setProperty(kCaptionProperty, PlainCaption(caption));
  return combo;
}

void TMskHabitEditFrame::CreateForm() {
  auto* g = FieldsLayout;
  tlrmqtEdit = AddEdit(QStringLiteral("tlrmqtEdit"), QStringLiteral("&Комнат"), 0, 0, 0);
  LabelTlrmqt = LabelOf(tlrmqtEdit);
  BindIntEdit(tlrmqtEdit);
  connect(tlrmqtEdit, &QLineEdit::editingFinished, this, [this] { tlrmqtEditExit(); });
  rgnComboBox = AddCombo(QStringLiteral("rgnComboBox"), QStringLiteral("М&етро"), 0, 2, true);
  rgnComboBox->setMaxVisibleItems(20);
  LabelRgn = LabelOf(rgnComboBox);
  farComboBox = AddCombo(QStringLiteral("farComboBox"), QStringLiteral("От &метро"), 0, 4);
  farComboBox->setMaxVisibleItems(30);
  LabelFar = LabelOf(farComboBox);
  auto* street = AddCombo(QStringLiteral("strComboBox"), QStringLiteral("У&лица"), 1, 0, true);
  street->setMaxVisibleItems(20);
  // AddCombo gave the list a single cell; it is laid out again across columns 1 to 3, up to the
  // house number's caption in column 4.
  g->removeWidget(street);
  g->addWidget(street, 1, 1, 1, 3);
  strComboBox = street;
  LabelStr = LabelOf(street);
  // These lists accept typing, but NoInsert keeps typed text from becoming a list item. The filter
  // sits on the inner line edit because that is where the key presses arrive.
  for (QComboBox* c : {rgnComboBox, farComboBox, street}) {
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->installEventFilter(this);
    c->lineEdit()->setProperty("vymDblClickClears", true);
  }
  street->lineEdit()->setMaxLength(250);
  // textEdited comes from editing by the person and not from setText, so filling the field by code
  // starts no search.
  for (QComboBox* c : {farComboBox, street})
    connect(c->lineEdit(), &QLineEdit::textEdited, this, Guarded([this, c] { farComboBoxChange(c); }));
  bldaddrEdit = AddEdit(QStringLiteral("bldaddrEdit"), QStringLiteral("№ &дома"), 1, 4, 20);

  bldflrEdit = AddEdit(QStringLiteral("bldflrEdit"), QStringLiteral("&Этаж"), 2, 0, 0, true);
  bldhtEdit = AddEdit(QStringLiteral("bldhtEdit"), QStringLiteral("Эта&жность"), 2, 2, 0, true);
  BindIntEdit(bldflrEdit);
  BindIntEdit(bldhtEdit);
  bldtpComboBox = AddCombo(QStringLiteral("bldtpComboBox"), QStringLiteral("&Тип дома"), 2, 4);

  sqtlEdit = AddEdit(QStringLiteral("sqtlEdit"), QStringLiteral("О&бщая"), 3, 0, 0, true);
  sqlfEdit = AddEdit(QStringLiteral("sqlfEdit"), QStringLiteral("Ж&илая"), 3, 2, 0);
  sqktEdit = AddEdit(QStringLiteral("sqktEdit"), QStringLiteral("Ку&хня"), 3, 4, 0);
  for (QLineEdit* e : {sqtlEdit, sqlfEdit, sqktEdit}) BindFloatEdit(e);

  sqdlEdit = AddEdit(QStringLiteral("sqdlEdit"), QStringLiteral("По ком&натам"), 4, 0, 100);
  LabelSqdl = LabelOf(sqdlEdit);
  fltblComboBox = AddCombo(QStringLiteral("fltblComboBox"), QStringLiteral("&Балкон"), 4, 2);
  fltphComboBox = AddCombo(QStringLiteral("fltphComboBox"), QStringLiteral("Телефон"), 4, 4);
  fltlvComboBox = AddCombo(QStringLiteral("fltlvComboBox"), QStringLiteral("С/У"), 5, 0);
  fltfrComboBox = AddCombo(QStringLiteral("fltfrComboBox"), QStringLiteral("Полы"), 5, 2);
  bldelComboBox = AddCombo(QStringLiteral("bldelComboBox"), QStringLiteral("Лифт"), 5, 4);
  fltovComboBox = AddCombo(QStringLiteral("fltovComboBox"), QStringLiteral("Окна"), 6, 0);
  fltinComboBox = AddCombo(QStringLiteral("fltinComboBox"), QStringLiteral("&Состояние"), 6, 2);
  bldtrComboBox = AddCombo(QStringLiteral("bldtrComboBox"), QStringLiteral("М/пр."), 6, 4);

  cmEdit = AddEdit(QStringLiteral("cmEdit"), QStringLiteral("Приме&чание ( будет опубликовано )"), 7, 0, 255);
  // The note takes the rest of its row, columns 1 to 5.
  g->removeWidget(cmEdit);
  g->addWidget(cmEdit, 7, 1, 1, 5);

  prcEdit = AddEdit(QStringLiteral("prcEdit"), QStringLiteral("&Цена (в тыс)"), 8, 0, 0, true);
  LabelPrc = LabelOf(prcEdit);
  BindFloatEdit(prcEdit);
  prcunitComboBox = AddCombo(QStringLiteral("prcunitComboBox"), QStringLiteral("Ед.цены"), 8, 2);
  prcunitComboBox->setMaxVisibleItems(12);
  actComboBox = AddCombo(QStringLiteral("actComboBox"), QStringLiteral("&Продана"), 8, 4);
  fltstComboBox = AddCombo(QStringLiteral("fltstComboBox"), QStringLiteral("Стату&с"), 9, 0);
  fltstComboBox->setMaxVisibleItems(12);
  IpotekaComboBox = AddCombo(QStringLiteral("IpotekaComboBox"), QStringLiteral("Продажа по ипотеке"), 9, 2);
  IpotekaUrlLabel = new TLinkLabel(this);
  IpotekaUrlLabel->setObjectName(QStringLiteral("IpotekaUrlLabel"));
  IpotekaUrlLabel->SetCaption(QStringLiteral("<link>Подробнее о поле \"Продажа по ипотеке\" ...</link>"));
  connect(IpotekaUrlLabel, &TLinkLabel::LinkClicked, this, Guarded([this] { IpotekaUrlLabelClick(); }));
  g->addWidget(IpotekaUrlLabel, 9, 4, 1, 2);
}

// --- Class choice and creation

namespace {

// The address of a constructor cannot be taken, so this wraps each class in a function of one
// signature that GetEditFrameClass can return.
template <class T>
TMskHabitEditFrame* Make(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents) {
  return new T(pageDesc, grid, agents);
}

}  // namespace

// Only the split into flat and room needs a class of its own; city and region share one and are
// told apart by Kind at run time.
TEditFrameClass TMskHabitEditFrame::GetEditFrameClass(TAdvKind kind) {
  if (kind == TAdvKind::CityRoom || kind == TAdvKind::RegionRoom) return &Make<TMskHabitEditRoomFrame>;
  return &Make<TMskHabitEditFrame>;
}

TMskHabitEditFrame* TMskHabitEditFrame::CreateInstance(IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                                       TDataLayerGrid* grid) {
  return CreateInstanceOf(&TMskHabitEditFrame::GetEditFrameClass, "TMskHabitEditFrame", agents, recId,
                          pageDesc, grid);
}

// The steps of creation are kept apart from the choice of class, so another editor can pass its
// own choice function and the name for its error texts. The caller owns the frame returned.
TMskHabitEditFrame* TMskHabitEditFrame::CreateInstanceOf(TEditFrameClass (*getClass)(TAdvKind),
                                                         const char* className, IDataLayer* agents,
                                                         int& recId, TPageDesc* pageDesc,
                                                         TDataLayerGrid* grid) {
  return WithErrorContext(QString::fromLatin1(className) + QStringLiteral(".CreateInstance"), [&] {
    VYM_ASSERT(pageDesc);
    // The higher bits of the page's Kind do not belong to the advert kind and are masked off.
    const auto kind = static_cast<TAdvKind>(pageDesc->Kind & 0xFF);
    const TEditFrameClass cls = getClass(kind);
    VYM_ASSERT(cls);
    TMskHabitEditFrame* frame = cls(pageDesc, grid, agents);
    try {
      // Kind is set only after construction, so CreateForm builds one form for city and region and
      // the region's street field is exchanged here, before a record is loaded.
      frame->Kind = kind;
      if (frame->IsRegionKind()) frame->ReplaceStreetByEdit();
      frame->RecId = recId;
      frame->PageControl->setCurrentIndex(0);
    } catch (...) {
      // The frame was built without a parent, so nothing else would delete it if one of these
      // steps throws.
      delete frame;
      throw;
    }
    return frame;
  });
}

// Region streets are typed freely. The edit takes over the list's object name, cell, tab position
// and label, so code that uses strComboBox goes on working with either widget.
void TMskHabitEditFrame::ReplaceStreetByEdit() {
  auto* combo = qobject_cast<QComboBox*>(strComboBox);
  // On a second call strComboBox is already the line edit, the cast gives null and nothing is
  // replaced twice.
  if (!combo) return;
  // The list gives up the name before the edit takes it, so two children never answer to
  // "strComboBox". It is hidden, not deleted, and remains a child of the frame.
  combo->setObjectName(QStringLiteral("strComboBox1"));
  combo->hide();
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QStringLiteral("strComboBox"));
  edit->setMaxLength(250);
  edit->setProperty("vymDblClickClears", true);
  edit->installEventFilter(this);
  int row = 0, col = 0, rowSpan = 0, colSpan = 0;
  // Reads the cell set in CreateForm, row 1 from column 1 across three columns, so a change of the
  // layout there is followed here.
  FieldsLayout->getItemPosition(FieldsLayout->indexOf(combo), &row, &col, &rowSpan, &colSpan);
  FieldsLayout->addWidget(edit, row, col, rowSpan, colSpan);
  setTabOrder(combo, edit);
  // Without the new buddy, the shortcut in the street's caption would still point at the hidden
  // list.
  if (LabelStr) LabelStr->setBuddy(edit);
  strComboBox = edit;
}

// --- Load and save

void TMskHabitEditFrame::LoadRecord() {
  WithErrorContext(VYM_EDIT_CONTEXT("LoadRecord"), [&] {
    const bool region = IsRegionKind();
    LabelFar->setVisible(!region);
    farComboBox->setVisible(!region);
    // Without the distance the settlement takes its place too.
    FieldsLayout->removeWidget(rgnComboBox);
    // In a region the field spans columns 3 to 5, over the place of the hidden distance caption
    // and list; in the city it keeps column 3 alone.
    FieldsLayout->addWidget(rgnComboBox, 0, 3, 1, region ? 3 : 1);
    LabelRgn->setText(region ? QStringLiteral("Населенный пункт") : QStringLiteral("М&етро"));
    // The stored caption has to follow the label, or a region advert's message would ask for the
    // metro instead of the settlement.
    rgnComboBox->setProperty(kCaptionProperty, PlainCaption(LabelRgn->text()));
    LoadSequence();
  });
}

TAptpArea TMskHabitEditFrame::AptpAreaToSave() const {
  // An existing record stays what it is: a room does not become a flat because the page or the
  // frame was made for flats.
  TAptpArea own;
  // RecordAptpArea fills in the pair and returns true when the record has one of its own; only
  // otherwise do the frame's kind and the page count.
  if (RecordAptpArea(own.Aptp, own.Area)) return own;
  TAptpArea pair = AdvKindToAptpArea(Kind);
  // A positive AreaKind of the page replaces the area alone; the type still comes from Kind.
  if (PageDesc->AreaKind > 0) pair.Area = PageDesc->AreaKind;
  return pair;
}

void TMskHabitEditFrame::FixLoadedParams(TXmlNode& params) {
  const TAptpArea pair = AptpAreaToSave();
  // Existing elements are overwritten and absent ones added, so the loaded parameters carry the
  // same pair that SaveFixedFields writes to the layer.
  for (const auto& [name, value] : {std::pair{"aptp_id", pair.Aptp}, std::pair{"area_id", pair.Area}}) {
    TXmlNode n = params.FirstChildElement(QString::fromLatin1(name));
    if (!n) n = params.AppendElement(QString::fromLatin1(name));
    n.SetText(QString::number(value));
  }
}

bool TMskHabitEditFrame::ApplyEdit() {
  return SaveSequence();
}

void TMskHabitEditFrame::SaveConvert(IDataLayer* layer) {
  (void)layer;
  ConvertFields();
}

void TMskHabitEditFrame::SaveFixedFields(IDataLayer* layer) {
  const TAptpArea pair = AptpAreaToSave();
  const auto aptp = layer->GetFieldIdByName(QStringLiteral("aptp_id"));
  const auto area = layer->GetFieldIdByName(QStringLiteral("area_id"));
  // A layer without these two fields stops the save, as the record would otherwise lose what tells
  // flat from room and city from region.
  VYM_ASSERT(aptp);
  VYM_ASSERT(area);
  layer->SetFieldValue(*aptp, pair.Aptp);
  layer->SetFieldValue(*area, pair.Area);
}

// The room frame calls this first and then normalises its own slrmqtEdit. An editor field that
// takes a number has to be added to one of the lists here.
void TMskHabitEditFrame::ConvertFields() {
  WithErrorContext(VYM_EDIT_CONTEXT("ConvertFields"), [&] {
    DOMNode2Record(GetDataLayer(), DepotParams().DocumentElement());
    for (QLineEdit* e : {tlrmqtEdit, bldflrEdit, bldhtEdit}) e->setText(NormalizeIntText(e->text()));
    for (QLineEdit* e : {sqtlEdit, sqlfEdit, sqktEdit}) e->setText(NormalizeFloatText(e->text()));
    NormalizePrice();
  });
}

void TMskHabitEditFrame::NormalizePrice() {
  prcEdit->setText(NormalizeFloatText(prcEdit->text()));
}

// --- Checks

void TMskHabitEditFrame::UpdateRequiredMarks() {
  SetRequired(tlrmqtEdit, RoomsRequired());
  // A flat needs its total area, a room its living area.
  SetRequired(sqtlEdit, !IsRoomKind());
  // The marks must agree with the checks: CheckLivingArea asks for the living area on the same
  // condition, and CheckPrice asks for the unit by the same PriceUnitRequired.
  SetRequired(sqlfEdit, IsRoomKind());
  SetRequired(prcunitComboBox, PriceUnitRequired());
}

// Each failed check ends the run, so the order of the lines decides which message the person sees
// first.
bool TMskHabitEditFrame::CheckFields() {
  if (!CheckIntValue(tlrmqtEdit, QStringLiteral("Комнат"), RoomsRequired())) return false;
  if (!CheckBoundsIntValue(tlrmqtEdit, QStringLiteral("Комнат"), 1, 20)) return false;
  if (!CheckListItem(rgnComboBox, rgnComboBox->property(kCaptionProperty).toString())) return false;
  // The words of the street are looked at only when the field is not empty. strComboBox may be the
  // list or the region's line edit here.
  if (!CheckNotEmpty(strComboBox, QStringLiteral("Улица")) || !CheckStreetWords(strComboBox)) return false;
  if (!CheckFloorAndFloors(bldflrEdit, bldhtEdit)) return false;
  if (!CheckAreas()) return false;
  if (!CheckPrice()) return false;
  if (!CheckContactPhones()) return false;
  return CheckNewBuildingStatus();
}

bool TMskHabitEditFrame::CheckAreas() {
  // The check of the living area is handed over as a function, so the common area check can run it
  // in its place and a room is measured by its own limits.
  return CheckFlatAreas(sqtlEdit, sqlfEdit, sqktEdit, IsRoomKind(), [this] { return CheckLivingArea(); });
}

bool TMskHabitEditFrame::CheckLivingArea() {
  // A flat may leave the living area empty, a room may not.
  if (!CheckFloatValue(sqlfEdit, QStringLiteral("Жилая"), IsRoomKind())) return false;
  return CheckBoundsFloatValue(sqlfEdit, QStringLiteral("Жилая"), 1, 800);
}

// The rows follow the order of the items in the price unit list: roubles, dollars, euros. The
// amounts are in thousands, so 450000 means 450 million; a change of that list's order needs the
// same change here.
const std::vector<TPriceBounds>& TMskHabitEditFrame::PriceBounds() const {
  static const std::vector<TPriceBounds> bounds = {
      {310, 450000,
       QStringLiteral("Значение поля \"Цена\" должно быть в пределах от 310 тыс руб. до 450 млн руб.")},
      {10, 15000, QStringLiteral("Значение поля \"Цена\" должно быть в пределах от $10 тыс до $15 млн")},
      {7, 13000,
       QStringLiteral("Значение поля \"Цена\" должно быть в пределах от 7 тыс евро до 13 млн евро")},
  };
  return bounds;
}

bool TMskHabitEditFrame::CheckPriceBounds(bool noUnitPasses) {
  const int unit = prcunitComboBox->currentIndex();
  const auto& bounds = PriceBounds();
  // No selection gives index -1. A unit beyond the table has no limits to check and is treated the
  // same way.
  if (unit < 0 || unit >= int(bounds.size())) {
    if (noUnitPasses) return true;
    // The save is refused, and the person is told which field is missing.
    ShowRequiredWarning(QStringLiteral("Ед.цены"), prcunitComboBox);
    return false;
  }
  const TPriceBounds& b = bounds[std::size_t(unit)];
  // With the second unit chosen, a price of 9 lies below the minimum of 10 and brings up the
  // dollar message.
  return CheckBoundsFloatValue(prcEdit, QStringLiteral("Цена"), b.Min, b.Max, b.Message);
}

bool TMskHabitEditFrame::CheckPrice() {
  if (!CheckFloatValue(prcEdit, QStringLiteral("Цена"), true)) return false;
  // A missing unit passes only where the unit is not required.
  return CheckPriceBounds(!PriceUnitRequired());
}

bool TMskHabitEditFrame::CheckContactPhones() {
  return CheckPhones(ePhones, QStringLiteral("Телефоны для связи"), true);
}

bool TMskHabitEditFrame::CheckNewBuildingStatus() {
  return CheckNewBuildingNote(cmEdit, fltstComboBox);
}

// --- Handlers

void TMskHabitEditFrame::rgnComboBoxEnter() {
  SetRU();
}

// Returning true tells the event filter that the key has been dealt with, so the line edit does
// not act on it again.
bool TMskHabitEditFrame::rgnComboBoxKeyPress(QComboBox* combo, QKeyEvent* event) {
  return WithErrorContext(VYM_EDIT_CONTEXT("rgnComboBoxKeyPress"), [&] {
    QLineEdit* line = combo->lineEdit();
    if (!line) return false;
    // With a selection, Backspace removes it and puts the cursor at the end of the text; without
    // one the key goes its usual way.
    if (event->key() == Qt::Key_Backspace && line->hasSelectedText()) {
      line->del();
      line->end(false);
      // Only the distance and street lists search while typing, so only they are searched again
      // once the text is gone.
      if (line->text().isEmpty() && (combo == farComboBox || combo == strComboBox)) farComboBoxChange(combo);
      return true;
    }
    // Enter moves on to the next field just as Tab does. Shift+Tab arrives as Key_Backtab and is
    // not caught here, so going backwards works as usual.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab) {
      if (event->modifiers() & Qt::ControlModifier) return false;
      update();
      focusNextChild();
      return true;
    }
    return false;
  });
}

void TMskHabitEditFrame::farComboBoxChange(QComboBox* sender) {
  // The street list is told from the distance list by its object name, so renaming the widget
  // would change how it is searched.
  MakeContextSearch(sender, sender->objectName() != u"strComboBox", sender->lineEdit()->cursorPosition());
}

void TMskHabitEditFrame::IpotekaUrlLabelClick() {
  RunURL(GetHelpUrl() + QStringLiteral("/apb.html"));
}

bool TMskHabitEditFrame::eventFilter(QObject* watched, QEvent* event) {
  // Focus may arrive at a combo or at its inner line edit, and both count. The event is not
  // consumed, so the base class still gets it.
  if (event->type() == QEvent::FocusIn)
    for (QComboBox* c : findChildren<QComboBox*>())
      if (watched == c || watched == c->lineEdit()) rgnComboBoxEnter();
  // In a region frame the street is a line edit, the cast gives null and the entry is skipped.
  // Keys that the handler does not take go on to the base class.
  if (event->type() == QEvent::KeyPress)
    for (QComboBox* c : {rgnComboBox, farComboBox, qobject_cast<QComboBox*>(strComboBox)})
      if (c && watched == c->lineEdit() && rgnComboBoxKeyPress(c, static_cast<QKeyEvent*>(event)))
        return true;
  return TBaseEditFrame::eventFilter(watched, event);
}

// --- Rooms

QLineEdit* AddRoomsEdit(TMskHabitEditFrame* frame) {
  QLineEdit* edit = frame->AddEdit(QStringLiteral("slrmqtEdit"), QStringLiteral("&Комнат"), 10, 0, 0, true);
  frame->HasRoomCounts = true;
  frame->BindIntEdit(edit);
  // The field that a flat uses for its rooms now counts the rooms of the whole flat, while the new
  // field takes the rooms offered.
  frame->LabelTlrmqt->setText(QStringLiteral("Комнат в кв-ре"));
  // The rooms offered come first in tab order.
  QList<QWidget*> order{edit};
  // The focus chain is a ring, so the walk ends when it comes back to the frame; widgets outside
  // the frame are left out. The order is collected in full first, because setTabOrder changes the
  // very chain being walked.
  for (QWidget* w = frame->nextInFocusChain(); w && w != frame; w = w->nextInFocusChain())
    if (frame->isAncestorOf(w) && w != edit) order << w;
  // Links the neighbours in pairs: for {edit, a, b} first edit to a, then a to b.
  for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  return edit;
}

TMskHabitEditRoomFrame::TMskHabitEditRoomFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents)
    : TMskHabitEditFrame(pageDesc, grid, agents), slrmqtEdit(AddRoomsEdit(this)) {}

void TMskHabitEditRoomFrame::ConvertFields() {
  TMskHabitEditFrame::ConvertFields();
  slrmqtEdit->setText(NormalizeIntText(slrmqtEdit->text()));
}

// Compares the rooms offered with the rooms of the flat: in a flat of 3, offering 4 is refused.
// The flat's count is checked first because it serves as the upper limit.
bool CheckRoomCounts(TMskHabitEditFrame* frame, QLineEdit* slrmqtEdit) {
  if (!frame->CheckIntValue(slrmqtEdit, QStringLiteral("Комнат"), true)) return false;
  if (!frame->CheckIntValue(frame->tlrmqtEdit, QStringLiteral("в кв-ре"), true)) return false;
  if (!frame->CheckBoundsIntValue(frame->tlrmqtEdit, QStringLiteral("в кв-ре"), 1, 20)) return false;
  const QString flat = frame->tlrmqtEdit->text();
  if (!flat.isEmpty() &&
      !frame->CheckBoundsIntValue(slrmqtEdit, QStringLiteral("Комнат"), 1, NormalizeIntText(flat).toInt()))
    return false;
  return frame->CheckBoundsIntValue(slrmqtEdit, QStringLiteral("Комнат"), 1, 20);
}

// The room counts come first, so their messages, which name the two fields apart, precede the
// common check of tlrmqtEdit.
bool TMskHabitEditRoomFrame::CheckFields() {
  return CheckRoomCounts(this, slrmqtEdit) && TMskHabitEditFrame::CheckFields();
}

bool TMskHabitEditRoomFrame::CheckLivingArea() {
  if (!CheckFloatValue(sqlfEdit, QStringLiteral("Жилая"), IsRoomKind())) return false;
  // A room is held to 6 to 150, where the flat's check allows 1 to 800.
  return CheckBoundsFloatValue(sqlfEdit, QStringLiteral("Жилая"), 6, 150);
}
