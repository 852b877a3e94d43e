/*
 * Builds the country-house form and moves one advert between the data layer and its fields.
 * LoadRecord runs the base load, then forces the page's operation and turns a sale's stored units
 * into thousands. ApplyEdit runs the base save, which comes back through the SaveChecks,
 * SaveConvert and SaveFixedFields overrides. The price field therefore holds thousands while a
 * person edits a sale and units once ConvertFields has run, and the checks have to see it before
 * that. St Petersburg reuses all of this, hides the highway fields and stamps the page's area kind
 * on the parameters.
 */
#include "UMskCottageEditFrame.h"

#include "AdvEd/common/UAdvUtils.h"

#include "datalayer/IDataLayer.h"
#include "datalayer/URecordXml.h"
#include "ui/UGuard.h"
#include "ui/UKeyboard.h"
#include "ui/UXMLDepot.h"
#include "utils/UVymError.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

// Dynamic property under which a field's label keeps a pointer to its star label.
const char* const kStarProperty = "vymStar";
// The leading space belongs to the suffix: OptpComboBoxChange adds and removes the whole string,
// so a caption returns to exactly what it was.
const QString kMonthly = QStringLiteral(" в мес.");
// Typing limit of the price field, in characters. The largest rouble rent, 75000000, just fits.
// LoadRecord and ConvertFields raise the limit when a longer text has to be shown.
constexpr int kPriceLength = 8;

// Price bounds by operation and the unit's item index.
const TPriceBounds kSaleBounds[] = {
    {1, 750000, "Значение поля \"Цена\" должно быть в пределах от 1 тыс руб. до 750000 тыс руб."},
    {1, 30000, "Значение поля \"Цена\" должно быть в пределах от $1 тыс до $30000 тыс"},
    {1, 22000, "Значение поля \"Цена\" должно быть в пределах от 1 тыс евро до 22000 тыс евро"},
};
// Rents are compared in whole units and sale prices in thousands, as each is typed. The row order
// must stay that of the unit list, because CheckFields indexes both tables with the list's current
// index.
const TPriceBounds kLetBounds[] = {
    {1, 75000000, "Значение поля \"Цена\" должно быть в пределах от 1 руб. до 75000000 руб. в мес."},
    {1, 3000000, "Значение поля \"Цена\" должно быть в пределах от $1 до $3000000 в мес."},
    {1, 2200000, "Значение поля \"Цена\" должно быть в пределах от 1 евро до 2200000 евро в мес."},
};

}  // namespace

TMskCottageEditFrame::TMskCottageEditFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents)
    : TBaseEditFrame(nullptr, pageDesc, grid, agents) {
  CreateForm();
}

// The numbers passed to AddCombo and AddEdit are the grid row and the label's column; the field
// itself sits one column further right. The base constructor has already run, so FieldsLayout
// exists by now.
void TMskCottageEditFrame::CreateForm() {
  auto* g = FieldsLayout;
  OptpComboBox = AddCombo(QStringLiteral("OptpComboBox"), QStringLiteral("Тип операции"), 0, 0, true);
  // The page fixes the operation: shown, never chosen.
  OptpComboBox->setEnabled(false);
  OptpComboBox->setFocusPolicy(Qt::NoFocus);
  OptpComboBox->setProperty("vymDblClickClears", false);
  // Connected before PriceLabel and PrcunitComboBox exist. The handler returns at once while no
  // operation is shown, so it does not touch them too early.
  connect(OptpComboBox, &QComboBox::currentIndexChanged, this, Guarded([this] { OptpComboBoxChange(); }));
  ObtpComboBox = AddCombo(QStringLiteral("ObtpComboBox"), QStringLiteral("Тип объекта"), 0, 2, true);
  RoadComboBox = AddCombo(QStringLiteral("RoadComboBox"), QStringLiteral("Шоссе"), 1, 0, true);
  FromMkadEdit = AddEdit(QStringLiteral("FromMkadEdit"), QStringLiteral("От МКАД"), 1, 2, 3);
  BindIntEdit(FromMkadEdit);
  RgnComboBox = AddCombo(QStringLiteral("RgnComboBox"), QStringLiteral("Название посёлка"), 2, 0, true);
  // AddCombo has put the list into a single cell. It is taken out and added again from column 1
  // across three columns, to leave room for long settlement names.
  g->removeWidget(RgnComboBox);
  g->addWidget(RgnComboBox, 2, 1, 1, 3);
  RgnComboBox->setEditable(true);
  RgnComboBox->setInsertPolicy(QComboBox::NoInsert);
  RgnComboBox->lineEdit()->setMaxLength(100);
  RgnComboBox->lineEdit()->installEventFilter(this);
  RgnComboBox->lineEdit()->setProperty("vymDblClickClears", true);
  // textEdited is emitted for typing only, so text set by the program, as on loading, starts no
  // search.
  connect(RgnComboBox->lineEdit(), &QLineEdit::textEdited, this, Guarded([this] { farComboBoxChange(); }));
  for (QComboBox* c : {OptpComboBox, ObtpComboBox, RoadComboBox, RgnComboBox}) c->setMaxVisibleItems(20);

  SqEdit = AddEdit(QStringLiteral("SqEdit"), QStringLiteral("Площадь дома (кв.м)"), 3, 0, 5);
  BindIntEdit(SqEdit);
  SqsEdit = AddEdit(QStringLiteral("SqsEdit"), QStringLiteral("Площадь участка (сотки)"), 3, 2, 7);
  BindFloatEdit(SqsEdit);

  ElectroComboBox = AddCombo(QStringLiteral("ElectroComboBox"), QStringLiteral("&Электричество"), 4, 0);
  GasComboBox = AddCombo(QStringLiteral("GasComboBox"), QStringLiteral("Газ"), 4, 2);
  WaterComboBox = AddCombo(QStringLiteral("WaterComboBox"), QStringLiteral("Водопровод"), 4, 4);
  HeatComboBox = AddCombo(QStringLiteral("HeatComboBox"), QStringLiteral("Отопление"), 5, 0);
  SewerComboBox = AddCombo(QStringLiteral("SewerComboBox"), QStringLiteral("Канализация"), 5, 2);
  GuardComboBox = AddCombo(QStringLiteral("GuardComboBox"), QStringLiteral("Охрана"), 5, 4);
  PmgComboBox = AddCombo(QStringLiteral("PmgComboBox"), QStringLiteral("ПМЖ"), 6, 0);

  CmEdit = AddEdit(QStringLiteral("CmEdit"), QStringLiteral("Примечание ( будет опубликовано )"), 7, 0, 3000);
  g->removeWidget(CmEdit);
  g->addWidget(CmEdit, 7, 1, 1, 5);

  PrcEdit = AddEdit(QStringLiteral("PrcEdit"), QStringLiteral("Цена (в тыс)"), 8, 0, kPriceLength, true);
  PriceLabel = LabelOf(PrcEdit);
  PriceLabel->setObjectName(QStringLiteral("PriceLabel"));
  // The star is read back from the label's property and dereferenced on the next line, so the
  // price has to be a field whose label carries a star.
  PriceLabelStar = PriceLabel->property(kStarProperty).value<QLabel*>();
  PriceLabelStar->setObjectName(QStringLiteral("PriceLabelStar"));
  BindFloatEdit(PrcEdit);
  PrcunitComboBox = AddCombo(QStringLiteral("PrcunitComboBox"), QStringLiteral("Ед.цены"), 8, 2);
  ActComboBox = AddCombo(QStringLiteral("ActComboBox"), QStringLiteral("Продана"), 8, 4);
}

// Shared by both cities, so that they differ only in the class built and the name put before an
// error. The page description is asserted before construction because loading and the St
// Petersburg overrides dereference it. No record is read here: the frame only remembers its id,
// and LoadRecord is a separate step.
template <class T>
TMskCottageEditFrame* TMskCottageEditFrame::CreateInstanceOf(const char* className, IDataLayer* agents,
                                                             int& recId, TPageDesc* pageDesc,
                                                             TDataLayerGrid* grid) {
  return WithErrorContext(QString::fromLatin1(className) + QStringLiteral(".CreateInstance"), [&] {
    VYM_ASSERT(pageDesc);
    auto* frame = new T(pageDesc, grid, agents);
    frame->RecId = recId;
    frame->PageControl->setCurrentIndex(0);
    return static_cast<TMskCottageEditFrame*>(frame);
  });
}

TMskCottageEditFrame* TMskCottageEditFrame::CreateInstance(IDataLayer* agents, int& recId,
                                                           TPageDesc* pageDesc, TDataLayerGrid* grid) {
  return CreateInstanceOf<TMskCottageEditFrame>("TMskCottageEditFrame", agents, recId, pageDesc, grid);
}

// --- Load and save

void TMskCottageEditFrame::RecordToParams(TXmlNode& params) {
  (void)params;
}

void TMskCottageEditFrame::ParamsToRecord(TXmlNode params) {
  DOMNode2Record(GetDataLayer(), params);
}

void TMskCottageEditFrame::LoadRecord() {
  WithErrorContext(VYM_EDIT_CONTEXT("LoadRecord"), [&] {
    // A stored price longer than can be typed is shown whole, not cut.
    PrcEdit->setMaxLength(32767);
    // Fills the fields from the record. The steps after it correct what it has loaded, so they
    // can't be moved ahead of it.
    LoadSequence();
    // The page's operation replaces whatever the record held. It must be set before CorrectPrice,
    // which asks IsSale, and IsSale reads this list.
    OptpComboBox->setCurrentIndex(PageDesc->Operation);
    // Called directly as well, because setCurrentIndex emits no signal when the index is already
    // the current one.
    OptpComboBoxChange();
    CorrectPrice();
    // setMaxLength cuts a text that is too long, so the limit is taken from the text after
    // conversion. A stored 1234567891 shows as 1234567.891, which is 11 characters, and the limit
    // becomes 11; a short price gets the usual 8.
    PrcEdit->setMaxLength(std::max<int>(kPriceLength, PrcEdit->text().size()));
    // Comes last, so that the assignments above don't leave an untouched advert marked as changed.
    SetChanged(false);
  });
}

// Decides by the caption shown, in any letter case, not by an id. Rewording the list item would
// make every sale count as a let, and so does an empty list.
bool TMskCottageEditFrame::IsSale() const {
  return OptpComboBox->currentText().toLower() == u"продажа";
}

// Must run once per load: a second call would divide the price by a thousand again. A let price
// and an empty field stay as loaded.
void TMskCottageEditFrame::CorrectPrice() {
  WithErrorContext(VYM_EDIT_CONTEXT("CorrectPrice"), [&] {
    if (!IsSale() || PrcEdit->text().isEmpty()) return;
    const std::optional<QString> thousands = UnitsToThousandsText(PrcEdit->text());
    if (!thousands)
      throw EVymError(QStringLiteral("Цена \"%1\" не является целым числом").arg(PrcEdit->text()));
    PrcEdit->setText(*thousands);
  });
}

void TMskCottageEditFrame::OptpComboBoxChange() {
  WithErrorContext(VYM_EDIT_CONTEXT("OptpComboBoxChange"), [&] {
    if (OptpComboBox->currentText().isEmpty()) return;
    const bool sale = IsSale();
    PriceLabel->setText(sale ? QStringLiteral("Цена (в тыс)") : QStringLiteral("Цена"));
    // The unit's item keeps its id and index: only its caption follows the operation, once.
    for (int i = 0; i < PrcunitComboBox->count(); ++i) {
      // Safe to repeat, and LoadRecord can cause two runs in a row, one by signal and one by its
      // own call. The suffix is added only where it is missing, and a sale strips it however often
      // it occurs.
      QString item = PrcunitComboBox->itemText(i);
      if (sale) {
        while (item.endsWith(kMonthly)) item.chop(kMonthly.size());
      } else if (!item.endsWith(kMonthly)) {
        item += kMonthly;
      }
      PrcunitComboBox->setItemText(i, item);
    }
  });
}

// ConvertFields overwrites the price field with units during the save. When the save is refused or
// raises, the typed text is put back; otherwise 1500 (thousand) would stay as 1500000, and the
// next attempt would scale it to 1500000000.
bool TMskCottageEditFrame::ApplyEdit() {
  const QString price = PrcEdit->text();
  bool saved = false;
  try {
    saved = SaveSequence();
  } catch (...) {
    PrcEdit->setText(price);
    throw;
  }
  if (!saved && PrcEdit->text() != price) PrcEdit->setText(price);
  return saved;
}

// Rewrites the fields into their stored form and then copies them to the record. It is not
// repeatable for a sale, as each run scales the price by a thousand; ApplyEdit undoes that after a
// failed save.
void TMskCottageEditFrame::ConvertFields() {
  WithErrorContext(VYM_EDIT_CONTEXT("ConvertFields"), [&] {
    SqsEdit->setText(NormalizeFloatText(SqsEdit->text()));
    // The price goes into units before any of it reaches the record, and is not rounded on the
    // way: a sale's thousands are exact decimals, a let's fraction is cut off.
    const std::optional<QString> units = ScaledWholeText(PrcEdit->text(), IsSale() ? 3 : 0);
    if (!units) throw EVymError(QStringLiteral("Неверное значение поля \"Цена\": ") + PrcEdit->text());
    // Units can be longer than the typing limit, and setText would cut them: 750000 thousand
    // becomes 750000000, nine characters against eight.
    PrcEdit->setMaxLength(std::max<int>(kPriceLength, units->size()));
    PrcEdit->setText(*units);
    // The depot's parameters are taken only now, so that they carry the normalized area and the
    // price in units.
    DOMNode2Record(GetDataLayer(), DepotParams().DocumentElement());
  });
}

void TMskCottageEditFrame::SaveConvert(IDataLayer* layer) {
  (void)layer;
  ConvertFields();
}

void TMskCottageEditFrame::SaveFixedFields(IDataLayer* layer) {
  (void)layer;
  TXmlDocument doc = TXmlDocument::WithRoot(QStringLiteral("params"));
  TXmlNode params = doc.DocumentElement();
  // The page's operation is the advert's, whatever the record held.
  params.AppendElement(QStringLiteral("optp_id"), OptpComboBox->currentData().toString());
  // The settlement's name as shown, chosen or typed: the map finds the advert by it.
  params.AppendElement(QStringLiteral("rgn_name"), RgnComboBox->currentText());
  // Goes through the virtual method, so the St Petersburg editor adds its area kind to the same
  // node.
  ParamsToRecord(params);
}

// --- Checks

bool TMskCottageEditFrame::CheckRoad() {
  // Moscow only: the St Petersburg override accepts without looking, since its highway and
  // distance fields are hidden.
  if (!CheckNotEmpty(RoadComboBox, QStringLiteral("Шоссе"))) return false;
  if (!CheckIntValue(FromMkadEdit, QStringLiteral("От МКАД"), false)) return false;
  return CheckBoundsIntValue(FromMkadEdit, QStringLiteral("От МКАД"), 1, 170);
}

bool TMskCottageEditFrame::CheckContactPhones() {
  return CheckPhones(ePhones, QStringLiteral("Телефоны для связи"), true);
}

// Stops at the first field that fails, going roughly down the form, with the price bounds last
// because they depend on both the operation and the unit.
bool TMskCottageEditFrame::CheckFields() {
  if (!CheckNotEmpty(OptpComboBox, QStringLiteral("Тип операции"))) return false;
  if (!CheckNotEmpty(ObtpComboBox, QStringLiteral("Тип объекта"))) return false;
  if (!CheckRoad()) return false;
  if (!CheckNotEmpty(RgnComboBox, QStringLiteral("Название поселка"))) return false;
  if (!CheckIntValue(SqEdit, QStringLiteral("Площадь дома"), false)) return false;
  if (!CheckBoundsIntValue(SqEdit, QStringLiteral("Площадь дома"), 1, 20000)) return false;
  if (!CheckFloatValue(SqsEdit, QStringLiteral("Площадь участка"), false)) return false;
  if (!CheckBoundsFloatValue(SqsEdit, QStringLiteral("Площадь участка"), 1, 5000000)) return false;
  if (!CheckFloatValue(PrcEdit, QStringLiteral("Цена"), true)) return false;
  if (!CheckContactPhones()) return false;
  const int unit = PrcunitComboBox->currentIndex();
  // With no unit chosen (index -1), or one past the three table rows, there are no bounds to apply
  // and the price passes. This test also keeps the index below inside the tables.
  if (unit < 0 || unit > 2) return true;
  // The price is compared as typed. For a sale with the first unit, 800000 means 800000 thousand
  // and fails against 750000; the same figure for a let is within 75000000.
  const TPriceBounds& b = (IsSale() ? kSaleBounds : kLetBounds)[unit];
  return CheckBoundsFloatValue(PrcEdit, QStringLiteral("Цена"), b.Min, b.Max, b.Message);
}

// --- Handlers

void TMskCottageEditFrame::farComboBoxChange() {
  // A settlement that is not listed stays as typed.
  MakeContextSearch(RgnComboBox, false, RgnComboBox->lineEdit()->cursorPosition());
}

// Returns true when the key has been dealt with, and eventFilter then swallows it.
bool TMskCottageEditFrame::ComboKeyPress(QComboBox* combo, QKeyEvent* event) {
  return WithErrorContext(VYM_EDIT_CONTEXT("ComboKeyPress"), [&] {
    QLineEdit* line = combo->lineEdit();
    // Backspace over a selection removes just the selected part and puts the cursor at the end. A
    // list that can't be typed into has no line edit, hence the null test.
    if (line && event->key() == Qt::Key_Backspace && line->hasSelectedText()) {
      line->del();
      line->end(false);
      return true;
    }
    // Enter and Tab both move on to the next field. With Ctrl held they are left to the base
    // class. Shift+Tab arrives in Qt as Key_Backtab, so it isn't caught here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab) {
      if (event->modifiers() & Qt::ControlModifier) return false;
      update();
      focusNextChild();
      return true;
    }
    return false;
  });
}

bool TMskCottageEditFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyPress)
    for (QComboBox* c : findChildren<QComboBox*>()) {
      // The event may come from the list or from its line edit. For a list without one, lineEdit()
      // is null and can't equal the watched object. The agent list is left to the base class.
      if (c == brokerComboBox || (watched != c && watched != c->lineEdit())) continue;
      if (event->type() == QEvent::FocusIn) SetRU();
      if (event->type() == QEvent::KeyPress && ComboKeyPress(c, static_cast<QKeyEvent*>(event))) return true;
    }
  return TBaseEditFrame::eventFilter(watched, event);
}

// --- St Petersburg

TSpbCottageEditFrame::TSpbCottageEditFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents)
    : TMskCottageEditFrame(pageDesc, grid, agents) {
  // The base constructor has already built these two fields. They are hidden rather than deleted,
  // so code shared with Moscow can still use their pointers.
  HideWithLabel(RoadComboBox);
  HideWithLabel(FromMkadEdit);
}

TMskCottageEditFrame* TSpbCottageEditFrame::CreateInstance(IDataLayer* agents, int& recId,
                                                           TPageDesc* pageDesc, TDataLayerGrid* grid) {
  return CreateInstanceOf<TSpbCottageEditFrame>("TSpbCottageEditFrame", agents, recId, pageDesc, grid);
}

bool TSpbCottageEditFrame::CheckContactPhones() {
  return CheckPhoneList(ePhones, QStringLiteral("Телефоны для связи"), true);
}

namespace {
void SetAreaKind(TXmlNode& params, int areaKind) {
  // An existing element is reused, so the parameters never gain a second area_id from this call.
  TXmlNode area = params.FirstChildElement(QStringLiteral("area_id"));
  if (!area) area = params.AppendElement(QStringLiteral("area_id"));
  area.SetText(QString::number(areaKind));
}
}  // namespace

// Reached on loading through FixLoadedParams: the page's area kind replaces the one stored in the
// record.
void TSpbCottageEditFrame::RecordToParams(TXmlNode& params) {
  SetAreaKind(params, PageDesc->AreaKind);
}

void TSpbCottageEditFrame::ParamsToRecord(TXmlNode params) {
  // Set before the base method copies the node into the record, so whatever is written this way
  // also carries the page's area kind.
  SetAreaKind(params, PageDesc->AreaKind);
  TMskCottageEditFrame::ParamsToRecord(params);
}
