/*
 * Builds and runs the edit form of one commercial advert, whose operation and area come from the
 * page and not from the user. Loading fills the fields from the record and then fits the price
 * units, the street controls and the price text to the page. Saving checks the text as typed,
 * converts it and writes the page's own operation and area over whatever the record held. A sale
 * price has two forms, thousands on the form and units in the record, so CorrectPrice and
 * SaveConvert must stay each other's inverse. The St Petersburg frame reuses all this through a
 * few overridden virtual methods.
 */
#include "UCommreEditFrame.h"

#include "AdvEd/common/UAdvUtils.h"

#include "datalayer/IDataLayer.h"
#include "datalayer/URecordXml.h"
#include "ui/UKeyboard.h"
#include "ui/UXMLDepot.h"
#include "utils/UNumUtils.h"
#include "utils/UVymError.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>

#include <cmath>

namespace {

// The leading space belongs to the suffix: UpdatePriceUnits both strips and appends exactly this
// string.
const QString kMonthly = QStringLiteral(" в мес.");
// Typing is held to the price's eight characters; a stored price is shown whole however long.
constexpr int kPriceLength = 8;

// Price bounds of one unit (item index of the unit list), sale and let.
const TPriceBounds kSaleBounds[] = {
    {1, 1750000, "Значение поля \"Цена\" должно быть в пределах от 1 тыс руб. до 1750000 тыс руб."},
    {1, 70000, "Значение поля \"Цена\" должно быть в пределах от $1 тыс до $70000 тыс"},
    {1, 50000, "Значение поля \"Цена\" должно быть в пределах от 1 тыс евро до 50000 тыс евро"},
};
// Rows follow the order of the unit list, because CheckFields picks one by currentIndex; a new
// unit needs a row in both tables and a wider index test there. The scales differ: a let is
// bounded in whole units, a sale in thousands, so 1750000 in the first sale row means 1 750 000
// 000 roubles.
const TPriceBounds kLetBounds[] = {
    {1, 17500000, "Значение поля \"Цена\" должно быть в пределах от 1 руб. до 17 500 000 руб. в мес."},
    {1, 7000000, "Значение поля \"Цена\" должно быть в пределах от $1 до $7 000 000 в мес."},
    {1, 5000000, "Значение поля \"Цена\" должно быть в пределах от 1 евро до 5 000 000 евро в мес."},
};

// Overwrites the first element of that name or appends one, so a parameter that is already there
// is not doubled.
void SetParam(TXmlNode& params, const QString& name, const QString& value) {
  TXmlNode n = params.FirstChildElement(name);
  if (!n) n = params.AppendElement(name);
  n.SetText(value);
}

}  // namespace

// --- The form

TCommreEditFrame::TCommreEditFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents)
    : TBaseEditFrame(nullptr, pageDesc, grid, agents) {
  CreateForm();
}

// The star is found through a property of the caption label. A null label, or one without the
// property, gives null, so callers must test the result.
QLabel* TCommreEditFrame::StarOf(QLabel* label) const {
  return label ? label->property("vymStar").value<QLabel*>() : nullptr;
}

// Hides the base method of the same name, so the lists that CreateForm adds all drop down up to 20
// rows.
QComboBox* TCommreEditFrame::AddCombo(const QString& name, const QString& caption, int row, int col,
                                      bool required) {
  QComboBox* combo = TBaseEditFrame::AddCombo(name, caption, row, col, required);
  combo->setMaxVisibleItems(20);
  return combo;
}

void TCommreEditFrame::CreateForm() {
  auto* g = FieldsLayout;
  OptpComboBox = AddCombo(QStringLiteral("OptpComboBox"), QStringLiteral("Тип операции"), 0, 0, true);
  ObtpComboBox = AddCombo(QStringLiteral("ObtpComboBox"), QStringLiteral("Тип объекта"), 0, 2, true);
  AreaComboBox = AddCombo(QStringLiteral("AreaComboBox"), QStringLiteral("Регион"), 0, 4, true);
  // The page fixes the operation and the area: shown, never chosen.
  for (QComboBox* c : {OptpComboBox, AreaComboBox}) {
    // With the list disabled and out of the focus order, the page's value stays put;
    // SaveFixedFields writes the page's values in any case.
    c->setEnabled(false);
    c->setFocusPolicy(Qt::NoFocus);
    c->setProperty("vymDblClickClears", false);
  }
  RgnComboBox = AddCombo(QStringLiteral("RgnComboBox"), QStringLiteral("Метро"), 1, 0, true);
  // AddCombo returns only the field, so its caption is found again as the label whose buddy is
  // that field. UpdateLocationControls needs the pointer to reword it.
  for (QLabel* l : findChildren<QLabel*>())
    if (l->buddy() == RgnComboBox) RgnLabel = l;
  StrComboBox = AddCombo(QStringLiteral("StrComboBox"), QStringLiteral("Улица"), 1, 2, true);
  for (QLabel* l : findChildren<QLabel*>())
    if (l->buddy() == StrComboBox) StrLabel = l;
  // The street has two controls, this free text for the region and StrComboBox for the city. The
  // text field gets no caption of its own: StrLabel serves both, and UpdateLocationControls
  // decides which one is shown.
  StrEdit = new QLineEdit(this);
  StrEdit->setObjectName(QStringLiteral("StrEdit"));
  StrEdit->setMaxLength(50);
  StrEdit->setProperty("vymDblClickClears", true);
  StrEdit->installEventFilter(this);
  g->addWidget(StrEdit, 1, 3);
  setTabOrder(StrComboBox, StrEdit);
  BldAddrEdit = AddEdit(QStringLiteral("BldAddrEdit"), QStringLiteral("Номер дома"), 1, 4, 20, false);

  MinSqEdit = AddEdit(QStringLiteral("MinSqEdit"), QStringLiteral("Площадь min (кв.м)"), 2, 0, 9, false);
  MaxSqEdit = AddEdit(QStringLiteral("MaxSqEdit"), QStringLiteral("Площадь max (кв.м)"), 2, 2, 9, false);
  BindFloatEdit(MinSqEdit);
  BindFloatEdit(MaxSqEdit);
  ParkingComboBox = AddCombo(QStringLiteral("ParkingComboBox"), QStringLiteral("Парковка"), 2, 4, false);
  GuardComboBox = AddCombo(QStringLiteral("GuardComboBox"), QStringLiteral("Охрана"), 3, 0, false);
  ActComboBox = AddCombo(QStringLiteral("ActComboBox"), QStringLiteral("Продана"), 3, 2, false);

  CmEdit = AddEdit(QStringLiteral("CmEdit"), QStringLiteral("Примечание ( будет опубликовано )"), 4, 0, 3000,
                   false);
  // The note is taken out of its first cell and put back across the five columns to the right of
  // its caption.
  g->removeWidget(CmEdit);
  g->addWidget(CmEdit, 4, 1, 1, 5);

  PrcEdit = AddEdit(QStringLiteral("PrcEdit"), QStringLiteral("Цена (в тыс)"), 5, 0, kPriceLength, true);
  for (QLabel* l : findChildren<QLabel*>())
    if (l->buddy() == PrcEdit) PriceLabel = l;
  BindFloatEdit(PrcEdit);
  PrcunitComboBox = AddCombo(QStringLiteral("PrcunitComboBox"), QStringLiteral("Ед.цены"), 5, 2, false);
}

// --- Creation

template <class T>
TCommreEditFrame* TCommreEditFrame::CreateInstanceOf(const char* className, IDataLayer* agents, int& recId,
                                                     TPageDesc* pageDesc, TDataLayerGrid* grid) {
  return WithErrorContext(QString::fromLatin1(className) + QStringLiteral(".CreateInstance"), [&] {
    // IsSale, IsRegion and GetAreaId read PageDesc without testing it, so a null page has to stop
    // here, before a frame exists.
    VYM_ASSERT(pageDesc);
    auto* frame = new T(pageDesc, grid, agents);
    frame->RecId = recId;
    frame->PageControl->setCurrentIndex(0);
    return static_cast<TCommreEditFrame*>(frame);
  });
}

TCommreEditFrame* TCommreEditFrame::CreateInstance(IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                                   TDataLayerGrid* grid) {
  return CreateInstanceOf<TCommreEditFrame>("TCommreEditFrame", agents, recId, pageDesc, grid);
}

// Area kind 0 gives area_id 1 and kind 1 gives 2; St Petersburg overrides this with 5 and 6. The
// list pages add the same numbers in their AfterOpenDL, and the two must agree or a saved advert
// would not appear on its own page.
int TCommreEditFrame::GetAreaId() {
  return PageDesc->AreaKind + 1;
}

// --- Load

void TCommreEditFrame::LoadRecord() {
  WithErrorContext(VYM_EDIT_CONTEXT("LoadRecord"), [&] {
    // The stored price in units may be longer than what can be typed.
    PrcEdit->setMaxLength(32767);
    // The limit has to be lifted before this, because QLineEdit cuts text to its maximum length:
    // 1750000000 would arrive as 17500000. CorrectPrice sets a working limit again.
    LoadSequence();
    // Sorted lists; the chosen item stays chosen.
    for (QComboBox* c : {ObtpComboBox, RgnComboBox, StrComboBox}) c->model()->sort(0);
    // These steps read what was just loaded: the unit items, then the price text. SetChanged comes
    // last so that the rewriting done here does not count as an edit by the user.
    UpdatePriceUnits();
    UpdateLocationControls();
    CorrectPrice();
    SetChanged(false);
  });
}

// Puts the page's area and operation over those of the record, the same pair that SaveFixedFields
// writes on saving.
void TCommreEditFrame::FixLoadedParams(TXmlNode& params) {
  SetParam(params, QStringLiteral("area_id"), QString::number(GetAreaId()));
  SetParam(params, QStringLiteral("optp_id"), QString::number(PageDesc->Operation));
}

void TCommreEditFrame::UpdatePriceUnits() {
  const bool sale = IsSale();
  PriceLabel->setText(sale ? QStringLiteral("Цена (в тыс)") : QStringLiteral("Цена"));
  const int index = PrcunitComboBox->currentIndex();
  // Each item is first stripped of the suffix and then given it once on a let page, so the result
  // is the same whether the items are fresh or were already marked by an earlier load.
  for (int i = 0; i < PrcunitComboBox->count(); ++i) {
    QString item = PrcunitComboBox->itemText(i);
    // Once only: the suffix is never doubled, however often the items are loaded.
    while (item.endsWith(kMonthly)) item.chop(kMonthly.size());
    if (!sale) item += kMonthly;
    PrcunitComboBox->setItemText(i, item);
  }
  PrcunitComboBox->setCurrentIndex(index);
}

// CheckFields depends on this: it tests the street control that is visible and names the
// settlement or metro field by the text of RgnLabel.
void TCommreEditFrame::UpdateLocationControls() {
  const bool region = IsRegion();
  StrEdit->setVisible(region);
  RgnLabel->setText(region ? QStringLiteral("Населенный пункт") : QStringLiteral("Метро"));
  StrComboBox->setVisible(!region);
  StrLabel->setVisible(true);
  StrLabel->setBuddy(region ? static_cast<QWidget*>(StrEdit) : StrComboBox);
  // The star goes with the list, which CheckFields requires to be filled; the free text gets only
  // the word check.
  if (QLabel* star = StarOf(StrLabel)) star->setVisible(!region);
}

// Turns the stored price into the one shown. A let or an empty price stays as it is; a sale goes
// from units to thousands, so 1500000 is shown as 1500. Calling it twice on one loaded sale price
// would divide it twice.
void TCommreEditFrame::CorrectPrice() {
  if (!IsSale() || PrcEdit->text().isEmpty()) {
    PrcEdit->setMaxLength(std::max<int>(kPriceLength, int(PrcEdit->text().size())));
    return;
  }
  const std::optional<QString> thousands = UnitsToThousandsText(PrcEdit->text());
  if (!thousands)
    throw EVymError(QStringLiteral("TCommreEditFrame.CorrectPrice: ") +
                    QStringLiteral("\"%1\" не является целым числом").arg(PrcEdit->text()));
  // The limit is set before the text, since a longer result would otherwise be cut. It never falls
  // below the eight characters allowed for typing.
  PrcEdit->setMaxLength(std::max<int>(kPriceLength, int(thousands->size())));
  PrcEdit->setText(*thousands);
}

// --- Checks

bool TCommreEditFrame::CheckFields() {
  if (!CheckNotEmpty(OptpComboBox, QStringLiteral("Тип операции"))) return false;
  if (!CheckNotEmpty(ObtpComboBox, QStringLiteral("Тип объекта"))) return false;
  if (!CheckNotEmpty(AreaComboBox, QStringLiteral("Регион"))) return false;
  if (!CheckNotEmpty(RgnComboBox, RgnLabel->text())) return false;
  // isVisibleTo asks whether the control itself is hidden within the form, so the answer is right
  // even while the form is not on screen.
  if (StrComboBox->isVisibleTo(this) && !CheckNotEmpty(StrComboBox, QStringLiteral("Улица"))) return false;
  if (StrEdit->isVisibleTo(this) && !CheckStreetWords(StrEdit)) return false;
  const QString minCaption = QStringLiteral("Площадь min (кв.м)");
  const QString maxCaption = QStringLiteral("Площадь max (кв.м)");
  for (const auto& [edit, caption] : {std::pair{MinSqEdit, minCaption}, std::pair{MaxSqEdit, maxCaption}}) {
    if (!CheckFloatValue(edit, caption, false)) return false;
    if (!CheckBoundsFloatValue(edit, caption, 1, 100000)) return false;
  }
  // The smaller area becomes the lower bound of the larger one: with a min of 50 the max must lie
  // from 50 to 100000. A min that does not parse falls back to 1.
  if (!MinSqEdit->text().isEmpty() &&
      !CheckBoundsFloatValue(MaxSqEdit, maxCaption, GetFloatValue(MinSqEdit->text()).value_or(1), 100000,
                             QStringLiteral("\"Площадь max\" не может быть меньше \"Площадь min\"")))
    return false;
  if (!CheckNotEmpty2(MinSqEdit, MaxSqEdit, minCaption, maxCaption)) return false;
  if (!CheckFloatValue(PrcEdit, QStringLiteral("Цена"), true)) return false;
  if (!CheckContactPhones()) return false;
  const int unit = PrcunitComboBox->currentIndex();
  // With no unit chosen, or one beyond the three rows, there are no bounds to apply and the price
  // passes on the number check alone.
  if (unit < 0 || unit > 2) return true;
  const TPriceBounds& b = (IsSale() ? kSaleBounds : kLetBounds)[unit];
  return CheckBoundsFloatValue(PrcEdit, QStringLiteral("Цена"), b.Min, b.Max, b.Message);
}

bool TCommreEditFrame::CheckContactPhones() {
  return CheckPhones(ePhones, QStringLiteral("Телефоны для связи"), true);
}

// --- Save

bool TCommreEditFrame::ApplyEdit() {
  const QString typed = PrcEdit->text();
  const bool saved = SaveSequence();
  // The edit goes on showing what was typed (thousands for a sale), saved or not: a second save
  // must not multiply the price again.
  const bool changed = Changed();
  // The changed flag is read before this line and restored after it, so putting the text back
  // cannot alter what the save left.
  PrcEdit->setText(typed);
  SetChanged(changed);
  return saved;
}

void TCommreEditFrame::ConvertFields() {
  WithErrorContext(VYM_EDIT_CONTEXT("ConvertFields"), [&] {
    DOMNode2Record(GetDataLayer(), DepotParams().DocumentElement());
    for (QLineEdit* e : {MinSqEdit, MaxSqEdit}) e->setText(NormalizeFloatText(e->text()));
    // The price keeps every digit: it is turned into units below, not rounded here.
    if (const auto exact = ScaledWholeText(PrcEdit->text(), 3)) {
      QString normal = *exact;
      if (const auto thousands = UnitsToThousandsText(normal)) normal = *thousands;
      PrcEdit->setText(normal);
    }
  });
}

void TCommreEditFrame::SaveConvert(IDataLayer* layer) {
  (void)layer;
  ConvertFields();
  // Units: a sale is typed in thousands; a let is whole units a month.
  const QString text = PrcEdit->text();
  // A sale of 1500 becomes 1500000, while a let of 1500 stays 1500. The exact text is preferred;
  // the fallback below goes through a double and drops the fraction, so a let of 12.7 would be
  // stored as 12. Text that is no number at all stops the save.
  std::optional<QString> units = ScaledWholeText(text, IsSale() ? 3 : 0);
  if (!units) {
    const std::optional<double> v = GetFloatValue(text);
    if (!v) throw EVymError(QStringLiteral("Непонятное значение поля \"Цена\""));
    units = QString::number(std::trunc(*v * (IsSale() ? 1000.0 : 1.0)), 'f', 0);
  }
  PrcEdit->setMaxLength(std::max<int>(kPriceLength, int(units->size())));
  PrcEdit->setText(*units);
}

void TCommreEditFrame::SaveFixedFields(IDataLayer* layer) {
  const auto area = layer->GetFieldIdByName(QStringLiteral("area_id"));
  const auto optp = layer->GetFieldIdByName(QStringLiteral("optp_id"));
  VYM_ASSERT(area);
  VYM_ASSERT(optp);
  layer->SetFieldValue(*area, GetAreaId());
  // The page's operation, whatever the list held.
  layer->SetFieldValue(*optp, PageDesc->Operation);
}

// --- Handlers

void TCommreEditFrame::RgnComboBoxEnter() {
  SetRU();
}

// Returning true means the key is used up and goes no further. Backspace removes the selected text
// and puts the cursor at the end of the rest. Enter and Tab move to the next field unless Ctrl is
// held; Shift+Tab reaches Qt as Key_Backtab and so keeps its usual effect.
bool TCommreEditFrame::RgnComboBoxKeyPress(QComboBox* combo, QKeyEvent* event) {
  QLineEdit* line = combo->lineEdit();
  if (event->key() == Qt::Key_Backspace && line && line->hasSelectedText()) {
    line->del();
    line->end(false);
    return true;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab) &&
      !(event->modifiers() & Qt::ControlModifier)) {
    update();
    focusNextChild();
    return true;
  }
  return false;
}

// Acts on every combo box this filter is installed on, not just RgnComboBox. Events that are not
// used up here go on to the base filter.
bool TCommreEditFrame::eventFilter(QObject* watched, QEvent* event) {
  if (auto* combo = qobject_cast<QComboBox*>(watched)) {
    if (event->type() == QEvent::FocusIn) RgnComboBoxEnter();
    if (event->type() == QEvent::KeyPress && RgnComboBoxKeyPress(combo, static_cast<QKeyEvent*>(event)))
      return true;
  }
  return TBaseEditFrame::eventFilter(watched, event);
}

// --- St Petersburg

TSpbCommreEditFrame::TSpbCommreEditFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents)
    : TCommreEditFrame(pageDesc, grid, agents) {}

TCommreEditFrame* TSpbCommreEditFrame::CreateInstance(IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                                      TDataLayerGrid* grid) {
  return CreateInstanceOf<TSpbCommreEditFrame>("TSpbCommreEditFrame", agents, recId, pageDesc, grid);
}

// Reached through the virtual call in CheckFields; the phones go through the list check in place
// of the one used for Moscow.
bool TSpbCommreEditFrame::CheckContactPhones() {
  return CheckPhoneList(ePhones, QStringLiteral("Телефоны для связи"), true);
}
