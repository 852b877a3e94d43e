/*
 * Builds the shared controls of a search-conditions frame, fills them from an order in XML and
 * turns them back into one. ShowParams runs the order through the Par2Dep stylesheet into the
 * depot, and CurrentParams runs the depot's node through Dep2Par; the price unit is kept outside
 * the depot and added as attributes. WM_DEPOTCHANGED reaches WndProc, which refreshes dependent
 * controls and passes the change to the enclosing tab. The Updating flag keeps the frame's own
 * updates from being announced as edits. Boxes and arrows find each other by object name, so the
 * endings _min, _max and _UpDown must be kept. Init has to supply the definition before the
 * stylesheets can be loaded.
 */
#include "UBaseSearchFrame.h"

#include "UUpDown.h"

#include "VymFrameLib/VymMessages.h"

#include "com/UDomObject.h"
#include "datalayer/UDataTypes.h"
#include "ui/UCaptions.h"
#include "ui/UCheckListBox.h"
#include "ui/UComboEdit.h"
#include "ui/UGuard.h"
#include "ui/UXMLDepot.h"
#include "utils/UFlagScope.h"
#include "utils/UNumUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelPtr.h"
#include "vantrel/UVantrelXml.h"
#include "vantrel/UVantrelXsl.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace {

// Captions go to places that show only the Windows Cyrillic code page.
QString ReplaceNonWin1251CharsBySpaces(const QString& text) {
  // The converter substitutes what it cannot encode without always reporting it: a character that
  // does not come back unchanged has no place in the code page.
  QStringEncoder encoder("windows-1251");
  QStringDecoder decoder("windows-1251");
  QString result;
  result.reserve(text.size());
  for (const QChar c : text) {
    const QString one(c);
    const QByteArray bytes = encoder.encode(one);
    // The text keeps its length, one space for each QChar replaced. Surrogate halves are tested
    // one at a time, so a character outside the basic plane leaves two spaces.
    result += !c.isSurrogate() && QString(decoder.decode(bytes)) == one ? c : QChar(u' ');
  }
  return result;
}

// The definition lists controls that a market keeps but does not offer.
void DisableControls(QWidget* owner, const QString& names) {
  static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
  // Names that match no child widget are skipped, so one list can serve frames with different sets
  // of controls.
  for (const QString& name : names.split(separators, Qt::SkipEmptyParts))
    if (auto* control = owner->findChild<QWidget*>(name)) control->setEnabled(false);
}

// An editable min/max box that starts empty over its items.
QComboBox* MakeMinMaxCombo(QWidget* owner, const QString& name, const QStringList& items, int maxLength,
                           bool clickHint) {
  auto* combo = new QComboBox(owner);
  combo->setObjectName(name);
  combo->setEditable(true);
  // A typed value must not join the list when Enter is pressed.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->lineEdit()->setMaxLength(maxLength);
  combo->addItems(items);
  // Filling an empty box makes its first item current. The index is reset and the text cleared,
  // because empty text is what stands for "no limit entered".
  combo->setCurrentIndex(-1);
  combo->setEditText(QString());
  if (clickHint)
    combo->setToolTip(QStringLiteral("Двойной щелчок мыши удаляет значение, \r\nлибо устанавливает его"));
  return combo;
}

// Arrows count from zero up to max. The name has to be the box's name plus "_UpDown", since
// UpDownOf, UpDownClick and UpdateUpDowns pair the two by it.
TUpDown* MakeUpDown(QWidget* owner, const QString& name, int max) {
  auto* upDown = new TUpDown(owner);
  upDown->setObjectName(name);
  upDown->SetRange(0, max);
  return upDown;
}

// Returns the same pointer with its own type, so a widget can be made, named and stored in one
// expression. The names are not decoration: findChild looks controls up by them.
template <class T>
T* Named(T* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

// The outside placement-query form of the frame's definition, shown modally over Placement: the
// place chosen on OK, nothing on cancel.
std::optional<TXmlNode> QueryMoscowPlacement(const TXmlNode& frameDef, const TPageDesc* pageDesc,
                                             const TXmlNode& placement, bool areaFormOptional) {
  VYM_ASSERT(pageDesc);
  QString path = pageDesc->AreaKind == 1   ? QStringLiteral("//placement-query-form-area1")
                 : pageDesc->AreaKind == 2 ? QStringLiteral("//placement-query-form-area2")
                                           : QStringLiteral("//placement-query-form");
  // With the flag set, a definition lacking the area form falls back to the common one: AreaKind 2
  // without an area2 node opens placement-query-form. Without the flag the specific path goes on
  // to MountableNodeOrDie even if it is absent.
  if (areaFormOptional && !XPathExists(frameDef, path)) path = QStringLiteral("//placement-query-form");
  const TXmlNode formDef = MountableNodeOrDie(frameDef, path);
  const TComPtr<IUnknown> object = VantrelFactory()->CreateObjectFromXMLNode(formDef);
  const auto formClass = ComQuery<IVCLClass>(object.Get());
  VYM_ASSERT(formClass);
  const QMetaObject* cls = nullptr;
  OleCheck(formClass->GetClass(&cls));
  // The class comes from the definition and is known only at run time; this check is what makes
  // the static_cast to QDialog below valid.
  VYM_ASSERT(cls && cls->inherits(&QDialog::staticMetaObject));
  // Made without owner and released in every case.
  std::unique_ptr<QDialog> form(static_cast<QDialog*>(cls->newInstance(Q_ARG(QWidget*, nullptr))));
  // newInstance gives null when the class has no invokable constructor taking a QWidget*.
  VYM_ASSERT(form);
  const auto definable = VCLSupports<IXMLDefinable>(form.get());
  VYM_ASSERT(definable);
  // The form gets its own definition first and the current placement after it, so the placement
  // arrives at a form that is already set up.
  OleCheck(definable->Init(MakeDomObject(formDef).Get()));
  const auto depot = VCLSupports<IParamDepot>(form.get());
  VYM_ASSERT(depot);
  OleCheck(depot->SetParams(placement.Xml()));
  if (form->exec() != QDialog::Accepted) return std::nullopt;
  TComPtr<IUnknown> result;
  OleCheck(depot->GetParams(reinterpret_cast<IUnknown**>(result.PutVoid())));
  const TXmlNode chosen = DomNodeOf(result.Get());
  VYM_ASSERT(!chosen.IsNull());
  return chosen;
}

}  // namespace

// Picks the Russian form of "day" for a number. The last digit decides, except that 11 to 14 take
// the plural: 21 gives "день", 22 "дня", 25 and 112 "дней". A negative number has a negative
// remainder and ends in the default branch.
QString DaysWord(int days) {
  // By the last two digits: 111 reads as 11.
  if (days % 100 >= 11 && days % 100 <= 14) return QStringLiteral("дней");
  switch (days % 10) {
    case 1:
      return QStringLiteral("день");
    case 2:
    case 3:
    case 4:
      return QStringLiteral("дня");
    default:
      return QStringLiteral("дней");
  }
}

// Looks up the texts of a price unit by the index that the order carries in prc-unit. The
// reference points into a static table and stays valid. An index above 2 fails the assertion, so
// callers clamp first; a further unit would also need the clamps in ShowParams and pmPrcUnitClick
// and the loop in pmPrcUnitPopup widened.
const TPriceUnit& PriceUnit(std::uint8_t unit) {
  static const std::array<TPriceUnit, 3> units{{
      {QStringLiteral("руб."), QStringLiteral("руб."), QStringLiteral("rur")},
      {QStringLiteral("$"), QStringLiteral("долл."), QStringLiteral("usd")},
      {QStringLiteral("€"), QStringLiteral("евро"), QStringLiteral("eur")},
  }};
  VYM_ASSERT(unit < units.size());
  return units[unit];
}

// The controls are made before the definition is looked at. OldGui is read here only if a root
// node is already available; when true, it makes ShowParams leave the disabled-controls list
// unapplied.
TBaseSearchFrame::TBaseSearchFrame(QWidget* owner) : TVantrelFrame(owner) {
  CreateForm();
  if (const TXmlNode root = XMLDefRootNode())
    OldGui = NodeAsBoolean(root, QStringLiteral("//old-gui"), false);
}

// The depot is switched off here because the child controls still exist in this body; QObject
// deletes them only afterwards.
TBaseSearchFrame::~TBaseSearchFrame() {
  Depot->SetActive(false);
}

// Makes the controls, lays them out and connects them last. RangesLayout and FormLayout are kept
// in fields because rows can be added later, as AddRangeRow does.
void TBaseSearchFrame::CreateForm() {
  resize(431, 473);
  Depot = new TXMLDepot(this);

  LabelPrc = Named(new QLabel(QStringLiteral("Цена (в $)"), this), QStringLiteral("LabelPrc"));
  LabelPrc->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
  LabelPrc->setCursor(Qt::PointingHandCursor);
  // QLabel has no click signal, so eventFilter watches for the mouse release that opens the unit
  // menu.
  LabelPrc->installEventFilter(this);
  const QStringList prices = Numbers({20, 30, 40, 50, 60, 80, 100, 150, 200, 250, 300, 350, 400, 450, 500});
  prc_min = MakeMinMaxCombo(this, QStringLiteral("prc_min"), prices, 8, true);
  prc_max = MakeMinMaxCombo(this, QStringLiteral("prc_max"), prices, 8, true);
  LabelPrc->setBuddy(prc_min);
  prc_min_UpDown = MakeUpDown(this, QStringLiteral("prc_min_UpDown"), 10000);
  prc_max_UpDown = MakeUpDown(this, QStringLiteral("prc_max_UpDown"), 10000);
  Label10 = Named(new QLabel(QStringLiteral("Не менее"), this), QStringLiteral("Label10"));
  Label11 = Named(new QLabel(QStringLiteral("Не более"), this), QStringLiteral("Label11"));

  auto* ranges = RangesLayout = new QGridLayout;
  ranges->addWidget(Label10, 0, 1);
  ranges->addWidget(Label11, 0, 3);
  ranges->addWidget(LabelPrc, 1, 0);
  ranges->addWidget(prc_min, 1, 1);
  ranges->addWidget(prc_min_UpDown, 1, 2);
  ranges->addWidget(prc_max, 1, 3);
  ranges->addWidget(prc_max_UpDown, 1, 4);
  ranges->setColumnStretch(1, 1);
  ranges->setColumnStretch(3, 1);

  Label9 = Named(new QLabel(QStringLiteral("&Глубина поиска (начиная с )"), this), QStringLiteral("Label9"));
  deep = Named(new QDateEdit(this), QStringLiteral("deep"));
  deep->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
  deep->setCalendarPopup(false);
  deep->setContextMenuPolicy(Qt::CustomContextMenu);
  Label9->setBuddy(deep);
  SearchDeepComboEdit = Named(new TComboEdit(this), QStringLiteral("SearchDeepComboEdit"));
  SearchDeepComboEdit->setReadOnly(true);
  // The field serves only for its button: it is read-only, takes no focus and is just wide enough
  // to be clicked.
  SearchDeepComboEdit->setFocusPolicy(Qt::NoFocus);
  SearchDeepComboEdit->setFixedWidth(24);
  auto* depth = new QHBoxLayout;
  depth->addWidget(Label9);
  depth->addWidget(deep, 1);
  depth->addWidget(SearchDeepComboEdit);

  SearchDeepPopupMenu = Named(new QMenu(this), QStringLiteral("SearchDeepPopupMenu"));
  auto* periods = new QActionGroup(SearchDeepPopupMenu);
  // At most one period is checked, and none may be, as when the date shown matches no period.
  periods->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  // The number is how many days to go back from the newest date of the data, so a period of a few
  // days is one less than its name: with 10 May as the newest, "Три дня" has 2 and starts on 8
  // May.
  const std::pair<const char16_t*, int> items[] = {{u"Один день", 0},  {u"Два дня", 1},     {u"Три дня", 2},
                                                   {u"Неделя", 7},     {u"Две недели", 14}, {u"Месяц", 30},
                                                   {u"Два месяца", 61}};
  for (const auto& [caption, tag] : items) {
    QAction* item = SearchDeepPopupMenu->addAction(QString::fromUtf16(caption));
    item->setCheckable(true);
    item->setData(tag);
    item->setChecked(tag == 14);
    periods->addAction(item);
  }

  NewsOnlyCheckBox = Named(new QCheckBox(QStringLiteral("Только новые (впервые ...)"), this),
                           QStringLiteral("NewsOnlyCheckBox"));
  NewsOnlyCheckBox->setToolTip(QStringLiteral("Только новые (впервые появившиеся в этот период)"));
  ExceptSoldCheckBox = Named(new QCheckBox(QStringLiteral("Кроме снятых с продажи"), this),
                             QStringLiteral("ExceptSoldCheckBox"));
  NullMeetsCheckBox = Named(new QCheckBox(QStringLiteral("Кроме квартир с нулевыми параметрами ..."), this),
                            QStringLiteral("NullMeetsCheckBox"));
  NullMeetsCheckBox->setToolTip(QStringLiteral("Квартиры  с  неопределенными  (неполными,  отсутствующими)"));
  MarkCountText = Named(new QLabel(this), QStringLiteral("MarkCountText"));
  MarkCountText->setStyleSheet(QStringLiteral("color: navy;"));

  PageControl = Named(new QTabWidget(this), QStringLiteral("PageControl"));
  PageControl->setTabPosition(QTabWidget::South);
  TabSheet1 = Named(new QWidget(PageControl), QStringLiteral("TabSheet1"));
  mm = Named(new TCheckListBox(TabSheet1), QStringLiteral("mm"));
  phones = Named(new QPlainTextEdit(TabSheet1), QStringLiteral("phones"));
  // The filter sits on the viewport, because a scroll area gets its mouse events there and not on
  // the widget itself.
  phones->viewport()->installEventFilter(this);
  auto* extra = new QGridLayout(TabSheet1);
  auto* mmLabel = Named(new QLabel(QStringLiteral("Источник"), TabSheet1), QStringLiteral("LabelMm"));
  mmLabel->setBuddy(mm);
  auto* phonesLabel =
      Named(new QLabel(QStringLiteral("Телефон&ы"), TabSheet1), QStringLiteral("LabelPhones"));
  phonesLabel->setBuddy(phones);
  extra->addWidget(mmLabel, 0, 0);
  extra->addWidget(phonesLabel, 0, 1);
  extra->addWidget(mm, 1, 0);
  extra->addWidget(phones, 1, 1);
  PageControl->addTab(TabSheet1, QStringLiteral("Дополнительные параметры"));
  TabSheetNotes = Named(new QWidget(PageControl), QStringLiteral("TabSheetNotes"));
  cm = Named(new QPlainTextEdit(TabSheetNotes), QStringLiteral("cm"));
  auto* notes = new QVBoxLayout(TabSheetNotes);
  notes->addWidget(cm);
  PageControl->addTab(TabSheetNotes, QStringLiteral("Примечание"));

  pmPrcUnit = Named(new QMenu(this), QStringLiteral("pmPrcUnit"));

  FormLayout = new QVBoxLayout(this);
  FormLayout->addLayout(ranges);
  FormLayout->addLayout(depth);
  FormLayout->addWidget(NewsOnlyCheckBox);
  FormLayout->addWidget(ExceptSoldCheckBox);
  FormLayout->addWidget(NullMeetsCheckBox);
  FormLayout->addWidget(MarkCountText);
  // The stretch factor gives spare height to the tabs and leaves the rows above at their natural
  // size.
  FormLayout->addWidget(PageControl, 1);

  connect(SearchDeepComboEdit, &TComboEdit::ButtonClick, this,
          Guarded([this] { SearchDeepComboEditButtonClick(); }));
  connect(deep, &QWidget::customContextMenuRequested, this,
          Guarded([this](const QPoint& at) { SearchDeepPopupMenu->popup(deep->mapToGlobal(at)); }));
  // The menu shows what the conditions allow at the moment it opens.
  connect(SearchDeepPopupMenu, &QMenu::aboutToShow, this, Guarded([this] { UpdateDepthMenu(); }));
  connect(SearchDeepPopupMenu, &QMenu::triggered, this,
          Guarded([this](QAction* item) { SearchDeepClick(item); }));
  connect(pmPrcUnit, &QMenu::aboutToShow, this, Guarded([this] { pmPrcUnitPopup(); }));
  connect(pmPrcUnit, &QMenu::triggered, this, Guarded([this](QAction* item) { pmPrcUnitClick(item); }));
  // Connected only after the tabs are added: the first addTab already changes the current tab, and
  // PageControlChange would then move the focus during construction.
  connect(PageControl, &QTabWidget::currentChanged, this, Guarded([this] { PageControlChange(); }));
  // Notes show in the tab's caption.
  connect(cm, &QPlainTextEdit::textChanged, this, Guarded([this] { UpdateNotesCaption(); }));
  // Binding connects only arrows that already exist, so the price arrows had to be made earlier in
  // this method.
  BindDecimalEditor(prc_min);
  BindDecimalEditor(prc_max);
}

// Stores the definition and the page description before Refresh, since reloading the conditions
// may need XmlDef to find the stylesheets. A null definition fails the assertion inside the guard.
HRESULT TBaseSearchFrame::Init(IUnknown* xmlDef) {
  return ComGuard([&] {
    VYM_ASSERT(xmlDef);
    const TXmlNode node = DomNodeOf(xmlDef);
    VYM_ASSERT(!node.IsNull());
    XmlDef = node;
    PageDesc = LoadPtrFromAttr<TPageDesc>(node, QStringLiteral("page-desc"));
    Refresh();
  });
}

// The error context takes the class name from metaObject, which is virtual, so a failure in a
// derived frame is reported under that frame's name.
HRESULT TBaseSearchFrame::SetParams(const QString& xml) {
  return ComGuard([&] {
    WithErrorContext(QLatin1String(metaObject()->className()) + QStringLiteral(".SetParams"),
                     [&] { ShowParams(xml); });
  });
}

// A null pointer is refused with E_POINTER. The output is cleared before any work, so a failure
// leaves null there; on success Detach hands the reference over and the caller has to release it.
HRESULT TBaseSearchFrame::GetParams(IUnknown** params) {
  if (!params) return E_POINTER;
  *params = nullptr;
  return ComGuard([&] {
    WithErrorContext(QLatin1String(metaObject()->className()) + QStringLiteral(".GetParams"),
                     [&] { *params = MakeDomObject(CurrentParams()).Detach(); });
  });
}

// Reads the current conditions and shows them again, so that the controls follow a new definition.
// An inactive depot means there is nothing to reload, and the method returns at once. The order is
// taken before the flag is raised and before the depot's node is replaced.
bool TBaseSearchFrame::Refresh() {
  if (!Depot->Active()) return true;
  const QString order = CurrentParams().Xml();
  // Reloading is no change of the conditions: nothing is announced meanwhile.
  const TFlagScope updating(Updating);
  ShowParams(order);
  return true;
}

// Creates the stylesheet processor on first use and keeps it in the caller's cache. Once the cache
// is filled, path is no longer looked at, so each path needs a cache of its own. The lock covers
// both the test and the creation, so two threads cannot both build it.
TXslProcessorPtr TBaseSearchFrame::Processor(TXslProcessorPtr& cache, const QString& path) {
  const std::lock_guard lock(ProcessorMutex);
  if (!cache) {
    VYM_ASSERT(!XmlDef.IsNull());
    const TXmlNode stylesheet = FileMountableNodeOrDie(XmlDef, path);
    cache = CreateXSLProcessorFromXMLStr(stylesheet.Xml(), stylesheet.SourceFile());
  }
  return cache;
}

// Loads an order into the frame. Dates and unit are read first, because the steps after the depot
// is filled depend on them: the lower bound for the date, the price caption and the depth menu.
void TBaseSearchFrame::ShowParams(const QString& xml) {
  const TXmlDocument order = TXmlDocument::Parse(xml, QStringLiteral("params"));
  const TXmlNode top = order.AsNode();
  const auto marked = top.SelectNodes(QStringLiteral("//marked/ruid")).size();
  // With no marked records the label is emptied, so a count from the previous order does not stay.
  MarkCountText->setText(marked ? QStringLiteral("+ %1 отмеченных записей").arg(marked) : QString());

  MinUpdt = ZEBTimeToDateTime(NodeAsInt(top, QStringLiteral("/params/min-updt"), 0));
  MaxUpdt = ZEBTimeToDateTime(NodeAsInt(top, QStringLiteral("/params/max-updt"), 0));
  SearchDeepComboEdit->setToolTip(QStringLiteral("Опорная дата: ") +
                                  QLocale().toString(MaxUpdt.date(), QLocale::ShortFormat));

  const TXmlNode root = order.DocumentElement();
  // A missing or non-numeric attribute reads as 0, and the clamp keeps the index within the table
  // of PriceUnit: "7" becomes 2.
  PrcUnit = static_cast<std::uint8_t>(std::clamp(root.Attr(QStringLiteral("prc-unit")).toInt(), 0, 2));
  LabelPrc->setText(GetPriceCaption(PrcUnit));

  const TXslProcessorPtr par2dep = Processor(Par2Dep, QStringLiteral("//xsl-alias/Par2Dep"));
  // The node is exchanged while the depot is inactive, and the depot is activated again only when
  // the new node is complete.
  Depot->SetActive(false);
  Depot->SetNode(TransformWithHelperImpl(par2dep, root));
  Depot->SetActive(true);

  // A stored date can be older than the data now reaches back, so it is raised to the oldest date
  // available.
  if (deep->date() < MinUpdt.date()) deep->setDate(MinUpdt.date());
  if (!OldGui)
    if (const TXmlNode disabled = XmlDef.SelectSingleNode(QStringLiteral("//disabled-controls")))
      DisableControls(this, disabled.Text());
  UpdateStateGuarded();
}

// Builds the order from the depot's node and returns it as a new document. The unit does not come
// from the stylesheet: its index and texts are set as attributes on the result, and ShowParams
// reads the index back from prc-unit.
TXmlDocument TBaseSearchFrame::CurrentParams() {
  const TXslProcessorPtr dep2par = Processor(Dep2Par, QStringLiteral("//xsl-alias/Dep2Par"));
  TXmlNode source = Depot->Node();
  // Stands in when the depot has no node yet, so the stylesheet still has a root to work on. It is
  // declared at function level because source may refer to it until the transform is done.
  const TXmlDocument empty = TXmlDocument::WithRoot(QStringLiteral("adapters"));
  if (source.IsNull()) source = empty.DocumentElement();
  TXmlDocument order = TransformWithHelperImpl(dep2par, source);
  TXmlNode root = order.DocumentElement();
  // The attributes below belong on a params element; a stylesheet that yields another root, or
  // none, is stopped here.
  if (root.IsNull() || root.Name() != QLatin1String("params"))
    throw EVymError(QStringLiteral("Преобразование Dep2Par не дало элемента params"));
  const TPriceUnit& unit = PriceUnit(PrcUnit);
  root.SetAttr(QStringLiteral("prc-in-thousand"),
               PricesInThousands() ? QStringLiteral("true") : QStringLiteral("false"));
  root.SetAttr(QStringLiteral("prc-unit-str"), unit.Code);
  root.SetAttr(QStringLiteral("prc-unit-caption"), unit.ShortCaption);
  root.SetAttr(QStringLiteral("prc-unit-long-caption"), unit.LongCaption);
  root.SetAttr(QStringLiteral("prc-unit"), QString::number(PrcUnit));
  return order;
}

// For unit 0 the result is "Цена, руб.", or "Цена, тыс.руб." when prices are in thousands. Both
// the label and the unit menu take their text from here.
QString TBaseSearchFrame::GetPriceCaption(std::uint8_t unit) {
  return (PricesInThousands() ? QStringLiteral("Цена, тыс.") : QStringLiteral("Цена, ")) +
         PriceUnit(unit).ShortCaption;
}

// Sends the change two levels up, to the parent of the parent widget, and returns its answer. Both
// levels must exist, so the frame has to be placed in its tab before a change can be announced.
std::intptr_t TBaseSearchFrame::NotifyParamsChanged(bool immediate) {
  VYM_ASSERT(parentWidget());
  QWidget* tab = parentWidget()->parentWidget();
  VYM_ASSERT(tab);
  return SendMessage(tab, WM_DEPOTCHANGED, immediate ? 1 : 0, 0);
}

// Throws instead of returning a null node, so callers can use the result without a test.
TXmlNode TBaseSearchFrame::PlacementNode() const {
  const TXmlNode root = Depot->Node();
  if (root.IsNull())
    throw EVymError(QStringLiteral("Нет документа условий: элемент \"placement\" не найден"));
  return NodeOrDie(root, QStringLiteral("placement"));
}

// Puts a clone in place of the old element, so the node passed in stays in its own document. It
// refreshes dependent controls but announces nothing; that is left to the caller.
void TBaseSearchFrame::ReplacePlacement(const TXmlNode& node) {
  const TXmlNode old = PlacementNode();
  old.Parent().ReplaceChild(node.Clone(), old);
  UpdateStateGuarded();
}

void TBaseSearchFrame::SetPlacement(const TXmlNode& node) {
  ReplacePlacement(node);
}

// On cancel the conditions stay untouched and no message goes out. On OK the placement is replaced
// first and announced second, so a receiver that asks for the params gets the new place.
void TBaseSearchFrame::QueryPlacementForm(bool areaFormOptional) {
  WithErrorContext(QLatin1String(metaObject()->className()) + QStringLiteral(".PlcButtonClick"), [&] {
    if (const std::optional<TXmlNode> chosen =
            QueryMoscowPlacement(XmlDef, PageDesc, PlacementNode(), areaFormOptional)) {
      SetPlacement(*chosen);
      NotifyParamsChanged(true);
    }
  });
}

// The upper bound is included only when a step lands on it: Steps(10, 50, 15) gives 10, 25, 40.
// The step must be positive, or the loop does not reach its end.
QStringList TBaseSearchFrame::Steps(int from, int to, int step) {
  QStringList result;
  for (int v = from; v <= to; v += step) result << QString::number(v);
  return result;
}

QStringList TBaseSearchFrame::Numbers(std::initializer_list<int> values) {
  QStringList result;
  for (const int v : values) result << QString::number(v);
  return result;
}

TBaseSearchFrame::TRangeBoxes TBaseSearchFrame::AddRangeRow(const QString& caption, const QString& name,
                                                            const TRangeRow& row) {
  return AddRangeRow(Named(new QLabel(caption, this), QStringLiteral("Label_") + name), name, row);
}

// Appends a row for one range below the existing ones and returns its boxes, the minimum first.
// The name is a stem: "x" gives x_min, x_max and their arrows x_min_UpDown and x_max_UpDown, the
// names other methods search for.
TBaseSearchFrame::TRangeBoxes TBaseSearchFrame::AddRangeRow(QLabel* label, const QString& name,
                                                            const TRangeRow& row) {
  const int at = RangesLayout->rowCount();
  RangesLayout->addWidget(label, at, 0);
  TRangeBoxes boxes;
  for (int k = 0; k < 2; ++k) {
    const QString comboName = name + (k == 0 ? QStringLiteral("_min") : QStringLiteral("_max"));
    QComboBox* combo = MakeMinMaxCombo(this, comboName, row.Items, row.MaxLength, row.ClickHint);
    // The two boxes get neighbouring tags, Tag for the minimum and Tag + 1 for the maximum. Zero
    // means no tag, and the property is not set.
    if (row.Tag) combo->setProperty("Tag", row.Tag + k);
    auto makeArrows = [&] {
      TUpDown* upDown = MakeUpDown(this, comboName + QStringLiteral("_UpDown"), row.UpDownMax);
      upDown->SetIncrement(row.Increment);
      return upDown;
    };
    // Binding steps the arrows it finds.
    TUpDown* upDown = row.OwnArrows ? nullptr : makeArrows();
    if (row.Decimal)
      BindDecimalEditor(combo);
    else
      BindIntEditor(combo);
    // Arrows made after binding are not connected to UpDownClick; with OwnArrows the caller has to
    // handle their clicks. They still follow the box, because UpdateUpDowns finds them by name
    // later.
    if (row.OwnArrows) upDown = makeArrows();
    // Column 0 holds the label, columns 1 and 2 the minimum with its arrows, columns 3 and 4 the
    // maximum with its arrows.
    RangesLayout->addWidget(combo, at, 1 + 2 * k);
    RangesLayout->addWidget(upDown, at, 2 + 2 * k);
    (k == 0 ? boxes.first : boxes.second) = combo;
  }
  label->setBuddy(boxes.first);
  return boxes;
}

// Hides everything that shares a grid row with the control, so callers need to name just one
// widget of the row. A control outside the grid is hidden alone.
void TBaseSearchFrame::HideRow(QWidget* control) {
  const int index = RangesLayout->indexOf(control);
  if (index < 0) {
    control->hide();
    return;
  }
  int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
  RangesLayout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
  for (int c = 0; c < RangesLayout->columnCount(); ++c) {
    QLayoutItem* item = RangesLayout->itemAtPosition(row, c);
    if (!item || !item->widget()) continue;
    // An overlay such as the quick room choices belongs to more than this row.
    int itemRow = 0, itemColumn = 0, itemRows = 0, itemColumns = 0;
    RangesLayout->getItemPosition(RangesLayout->indexOf(item), &itemRow, &itemColumn, &itemRows,
                                  &itemColumns);
    if (itemRows == 1) item->widget()->hide();
  }
}

// Tells whether at least one of the paths has text in the depot. Text of spaces alone counts as
// empty, and so does a depot without a node.
bool TBaseSearchFrame::AnyDepotValue(std::initializer_list<const char*> paths) const {
  const TXmlNode root = Depot->Node();
  if (root.IsNull()) return false;
  for (const char* path : paths)
    if (!NodeAsStr(root, QLatin1String(path)).trimmed().isEmpty()) return true;
  return false;
}

// An area counts as a chosen place only on request, and then only for a page whose AreaKind is 0;
// without a page description it is ignored.
bool TBaseSearchFrame::MoscowPlaceChosen(bool withArea) const {
  return AnyDepotValue({"//placement/metro/@value", "//placement/metro/street/@value",
                        "//placement/submoscow/@value"}) ||
         (withArea && PageDesc && PageDesc->AreaKind == 0 && AnyDepotValue({"//placement/area"}));
}

void TBaseSearchFrame::SetButtonBold(QWidget* button, bool bold) {
  QFont font = button->font();
  font.setBold(bold);
  button->setFont(font);
}

// Updating controls can itself cause change messages. The flag is up for the length of the update,
// so WndProc drops those and a nested call returns at once.
void TBaseSearchFrame::UpdateStateGuarded() {
  if (Updating) return;
  const TFlagScope updating(Updating);
  UpdateState();
}

// Brings the controls that depend on others into line with the current values. Call it through
// UpdateStateGuarded, which raises the flag that holds back messages caused here.
void TBaseSearchFrame::UpdateState() {
  UpdateNotesCaption();
  UpdateUpDowns();
  UpdateDepthMenu();
  LabelPrc->setText(GetPriceCaption(PrcUnit));
}

void TBaseSearchFrame::UpdateNotesCaption() {
  QString caption = QStringLiteral("Примечание");
  // Replacement comes before simplified, which then merges the inserted spaces and line breaks
  // into single ones. A note with nothing representable becomes empty and leaves the plain
  // caption. A longer note is cut to 15 characters plus "...", and the two-argument arg keeps a
  // "%1" typed in the note from being replaced.
  const QString note = ReplaceNonWin1251CharsBySpaces(cm->toPlainText()).simplified();
  if (!note.isEmpty())
    caption = QStringLiteral("%1 (%2)").arg(caption,
                                            note.size() > 15 ? note.left(15) + QStringLiteral("...") : note);
  PageControl->setTabText(PageControl->indexOf(TabSheetNotes), CaptionFromText(caption));
}

// Goes over all arrows under the frame, including those of added rows, and finds each one's box by
// cutting the ending from its name. Arrows without a matching box are left alone. An empty box has
// its arrows disabled.
void TBaseSearchFrame::UpdateUpDowns() {
  static const QLatin1String suffix("_UpDown");
  for (TUpDown* upDown : findChildren<TUpDown*>()) {
    const QString name = upDown->objectName();
    if (!name.endsWith(suffix)) continue;
    const auto* combo = findChild<QComboBox*>(name.chopped(suffix.size()));
    if (!combo) continue;
    upDown->SetPosition(combo->currentText().toInt());
    upDown->setEnabled(!combo->currentText().isEmpty());
  }
}

// Fits the periods to the data's date range and checks the one that matches the date shown. Take
// data from 1 to 21 March, a range of 20: the items up to two weeks stay visible, a month and two
// months are hidden because they start before 1 March, and "За последние 20 дней" is added for the
// whole range.
void TBaseSearchFrame::UpdateDepthMenu() {
  // Whole days only: 20 days and 12 hours count as 20. Without valid dates the range is 0, which
  // the "Один день" item already covers.
  const int range =
      MinUpdt.isValid() && MaxUpdt.isValid() ? static_cast<int>(MinUpdt.secsTo(MaxUpdt) / 86400) : 0;
  const QDate shown = deep->date();
  const QDate newest = MaxUpdt.date();
  bool rangePresent = false;
  for (QAction* item : SearchDeepPopupMenu->actions()) {
    const int tag = item->data().toInt();
    // The item of an earlier range goes; the periods follow the range the data has now, both ways.
    if (!item->actionGroup() && tag != range) {
      // The loop runs over the list that actions() returned, so taking an item out of the menu
      // does not disturb it. Items without an action group are the range items added at the end of
      // this method; the fixed periods are in the group.
      SearchDeepPopupMenu->removeAction(item);
      item->deleteLater();
      continue;
    }
    item->setChecked(false);
    if (tag == range) rangePresent = true;
    const QDate since = newest.addDays(-tag);
    item->setVisible(since >= MinUpdt.date());
    if (item->isVisible() && since == shown) item->setChecked(true);
  }
  // A range equal to a fixed period, such as 14, or a range item kept from the last call, needs no
  // second entry.
  if (rangePresent) return;
  QAction* item =
      SearchDeepPopupMenu->addAction(QStringLiteral("За последние %1 %2").arg(range).arg(DaysWord(range)));
  item->setCheckable(true);
  item->setData(range);
  item->setChecked(newest.addDays(-range) == shown);
}

// Handles the depot's change message and leaves all others to the base class. A change made while
// Updating is set goes no further. Otherwise the frame updates itself first and then informs the
// tab, passing on the immediate flag and returning the tab's answer as the result.
void TBaseSearchFrame::WndProc(TMessage& message) {
  if (message.Msg != WM_DEPOTCHANGED) {
    TVantrelFrame::WndProc(message);
    return;
  }
  if (Updating) return;
  UpdateStateGuarded();
  message.Result = NotifyParamsChanged(message.WParam != 0);
}

void TBaseSearchFrame::SearchDeepComboEditButtonClick() {
  SearchDeepPopupMenu->popup(deep->mapToGlobal(QPoint(deep->width() / 2, deep->height())));
}

void TBaseSearchFrame::SearchDeepClick(QAction* item) {
  // Choosing the period that is already checked would toggle it off, so the mark is set again.
  item->setChecked(true);
  const QDate since = MaxUpdt.date().addDays(-item->data().toInt());
  // Setting the date is the change the binder takes.
  deep->setDate(std::max(since, MinUpdt.date()));
}

void TBaseSearchFrame::LabelPrcClick() {
  pmPrcUnit->popup(LabelPrc->mapToGlobal(QPoint(0, LabelPrc->height())));
}

// Rebuilt at each opening, because the captions depend on whether prices are in thousands at that
// moment. The unit index travels in the item's data, where pmPrcUnitClick reads it.
void TBaseSearchFrame::pmPrcUnitPopup() {
  pmPrcUnit->clear();
  for (std::uint8_t unit = 0; unit < 3; ++unit) pmPrcUnit->addAction(GetPriceCaption(unit))->setData(unit);
}

// The unit is not held in the depot, so changing it causes no depot message; the tab is informed
// directly.
void TBaseSearchFrame::pmPrcUnitClick(QAction* item) {
  PrcUnit = static_cast<std::uint8_t>(std::clamp(item->data().toInt(), 0, 2));
  LabelPrc->setText(GetPriceCaption(PrcUnit));
  NotifyParamsChanged(true);
}

// Swaps the four-character ending: "prc_min" leads to "prc_max" and back. A name without "_min" is
// taken for a maximum. The result is null when no such box exists.
QComboBox* TBaseSearchFrame::PartnerCombo(const QComboBox* combo) const {
  const QString name = combo->objectName();
  const QString partner =
      name.chopped(std::min<qsizetype>(4, name.size())) +
      (name.contains(QLatin1String("_min")) ? QStringLiteral("_max") : QStringLiteral("_min"));
  return findChild<QComboBox*>(partner);
}

TUpDown* TBaseSearchFrame::UpDownOf(const QComboBox* combo) const {
  return findChild<TUpDown*>(combo->objectName() + QStringLiteral("_UpDown"));
}

// Steps the whole part of the box's value and drops the fraction: with an increment of 1, "2.5"
// goes up to 3 and down to 1. Empty text counts as 0. The result is held within the range of the
// arrows, so stepping down at the minimum leaves the minimum.
void TBaseSearchFrame::UpDownClick(TUpDown* upDown, bool up) {
  const QString name = upDown->objectName();
  auto* combo = findChild<QComboBox*>(name.left(name.indexOf(QLatin1String("_UpDown"))));
  VYM_ASSERT(combo);
  const QString text = combo->currentText();
  const int value = text.left(text.indexOf(u'.')).toInt() + (up ? upDown->Increment() : -upDown->Increment());
  const int held = std::clamp(value, upDown->Min(), upDown->Max());
  upDown->SetPosition(held);
  combo->setEditText(QString::number(held));
}

// Works as a toggle: a filled box is cleared, an empty one takes the value of its partner. With
// "100" in prc_min, a double click on the empty prc_max makes the range exactly 100. If both are
// empty nothing changes.
void TBaseSearchFrame::cbMinMaxDblClick(QComboBox* combo) {
  const QComboBox* partner = PartnerCombo(combo);
  if (!partner)
    throw EAssertionFailed(UnitFromSourcePath(__FILE__), __LINE__,
                           QStringLiteral("For %1 pair combobox not found").arg(combo->objectName()));
  if (!combo->currentText().isEmpty())
    combo->setEditText(QString());
  else if (!partner->currentText().isEmpty())
    combo->setEditText(partner->currentText());
}

void TBaseSearchFrame::EditorChange(QComboBox* combo) {
  // A lone point is a fraction being typed (",5" or ".5"): it stays, and counts as 0 meanwhile.
  const bool started = combo->currentText() == u'.';
  const std::optional<double> value = started ? 0.0 : GetFloatValue(combo->currentText());
  // Text that is not a number is erased as a whole. Setting the text fires editTextChanged and
  // enters this method again, where the empty text passes and the recursion ends.
  if (!value && !combo->currentText().isEmpty()) combo->setEditText(QString());
  if (TUpDown* upDown = UpDownOf(combo)) upDown->SetPosition(static_cast<int>(value.value_or(0)));
}

// Accepts only whole numbers from zero up; "12a", "1.5" and "-3" clear the box. This catches
// pasted text, which the key filter does not check. Empty text is left alone, which also ends the
// nested call that clearing causes.
void TBaseSearchFrame::IntEditorChange(QComboBox* combo) {
  const QString text = combo->currentText();
  bool whole = false;
  const int value = text.toInt(&whole);
  if (!text.isEmpty() && (!whole || value < 0)) combo->setEditText(QString());
}

namespace {

// Digits; Backspace, copy, paste, cut, undo; Tab, Enter and Escape move between controls here.
bool NumberKeyPasses(char16_t c) {
  constexpr char16_t passed[] = {8, 3, 22, 24, 26, 9, 13, 27, 127};
  return (c >= u'0' && c <= u'9') || std::find(std::begin(passed), std::end(passed), c) != std::end(passed);
}

}  // namespace

// Returns true when the key must not reach the editor. A comma or point is inserted here as a
// point, so the original key is swallowed to avoid a second separator. Once the text has a point,
// further separators are dropped: "1,5" ends up as "1.5" and a second comma does nothing.
bool TBaseSearchFrame::EditorKeyPress(QComboBox* combo, const QKeyEvent* event) {
  const QString text = event->text();
  if (text.isEmpty()) return false;  // keys that move or delete type nothing
  const char16_t c = text.front().unicode();
  if (NumberKeyPasses(c)) return false;
  if ((c == u',' || c == u'.') && !combo->currentText().contains(u'.'))
    combo->lineEdit()->insert(QStringLiteral("."));
  return true;
}

// Has no case for a separator, so a comma or point is swallowed like a letter.
bool TBaseSearchFrame::IntEditorKeyPress(const QKeyEvent* event) {
  const QString text = event->text();
  return !text.isEmpty() && !NumberKeyPasses(text.front().unicode());
}

void TBaseSearchFrame::phonesDblClick() {
  phones->clear();
}

void TBaseSearchFrame::PageControlChange() {
  if (PageControl->currentIndex() != 0)
    cm->setFocus();
  else
    phones->setFocus();
}

// Registers the box for the decimal key rules and connects its arrows. Arrows must exist under the
// box's name before this call, or their clicks stay unconnected.
void TBaseSearchFrame::BindDecimalEditor(QComboBox* combo) {
  // The key is the inner line edit, not the box, because that is the object eventFilter receives
  // as watched.
  Editors[combo->lineEdit()] = {combo, true};
  combo->lineEdit()->installEventFilter(this);
  connect(combo, &QComboBox::editTextChanged, this, Guarded([this, combo] { EditorChange(combo); }));
  if (TUpDown* upDown = UpDownOf(combo))
    connect(upDown, &TUpDown::Click, this, Guarded([this, upDown](bool up) { UpDownClick(upDown, up); }));
}

// Same order of calls as for decimal boxes: arrows first, binding second. The false in the entry
// makes eventFilter use the whole-number key rules.
void TBaseSearchFrame::BindIntEditor(QComboBox* combo) {
  Editors[combo->lineEdit()] = {combo, false};
  combo->lineEdit()->installEventFilter(this);
  connect(combo, &QComboBox::editTextChanged, this, Guarded([this, combo] { IntEditorChange(combo); }));
  if (TUpDown* upDown = UpDownOf(combo))
    connect(upDown, &TUpDown::Click, this, Guarded([this, upDown](bool up) { UpDownClick(upDown, up); }));
}

// Routes clicks on the price label, double clicks in the phones field and input in the bound
// editors. Returning true ends the event here, so a rejected key is not typed and a double click
// does not select a word. Other events go to the base class.
bool TBaseSearchFrame::eventFilter(QObject* watched, QEvent* event) {
  bool consumed = false;
  if (watched == LabelPrc && event->type() == QEvent::MouseButtonRelease) {
    GuardedCall([this] { LabelPrcClick(); });
    consumed = true;
  } else if (event->type() == QEvent::MouseButtonDblClick && watched == phones->viewport()) {
    GuardedCall([this] { phonesDblClick(); });
    consumed = true;
  } else if (const auto editor = Editors.find(watched); editor != Editors.end()) {
    const auto [combo, decimal] = editor->second;
    if (event->type() == QEvent::KeyPress)
      GuardedCall([&] {
        const auto* key = static_cast<QKeyEvent*>(event);
        consumed = decimal ? EditorKeyPress(combo, key) : IntEditorKeyPress(key);
      });
    else if (event->type() == QEvent::MouseButtonDblClick) {
      GuardedCall([&] { cbMinMaxDblClick(combo); });
      consumed = true;
    }
  }
  return consumed || TVantrelFrame::eventFilter(watched, event);
}
