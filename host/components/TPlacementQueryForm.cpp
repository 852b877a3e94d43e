/*
 * Builds the form for choosing metro stations, streets, districts and highways, and fills its
 * lists from the registered dictionaries that the definition names. The constructor creates the
 * controls with empty lists; Init then reads the dictionaries, and it has to run before a
 * placement is set. The ticks in the lists are the state of the choice: ticked stations can narrow
 * the streets, ticked highways decide which towns are offered, and the summary is rebuilt from the
 * ticks after each change. The class object at the top only hands out the meta-object from which
 * the form is constructed.
 */
#include "TPlacementQueryForm.h"

#include "com/UDomObject.h"
#include "datalayer/UDataLayerFactory.h"
#include "ui/UCheckListBox.h"
#include "ui/UGuard.h"
#include "ui/UWaitCursor.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelXml.h"

#include <QCheckBox>
#include <QCollator>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// An absent field and a missing value both come back as an empty string, which the callers'
// toInt() turns into 0.
QString Value(const TComPtr<IDataLayer>& layer, int recId, const std::optional<int>& field) {
  if (!field) return {};
  const auto value = layer->GetFieldValue(recId, *field, vkString);
  return value ? value->toString().trimmed() : QString();
}

// Skips parts that are not numbers and keeps the order of the text: "31, x,40" gives 31 and 40.
QList<int> Ids(const QString& text) {
  QList<int> ids;
  for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int id = part.trimmed().toInt(&ok);
    if (ok) ids << id;
  }
  return ids;
}

// Every record of a registered dictionary; the fields it lacks stay empty.
std::vector<TPlace> ReadPlaces(const QString& layerName) {
  const TComPtr<IDataLayer> layer = FindDataLayer(layerName);
  const int idField = layer->FieldIdByName(QStringLiteral("id"));
  const int nameField = layer->FieldIdByName(QStringLiteral("name"));
  // These four fields are optional, unlike id and name above. Without them the caption falls back
  // to the name, and the district, area and towns stay 0 or empty.
  const auto shortField = layer->GetFieldIdByName(QStringLiteral("short_name"));
  const auto rgnField = layer->GetFieldIdByName(QStringLiteral("rgn_id"));
  const auto areaField = layer->GetFieldIdByName(QStringLiteral("area_id"));
  const auto townsField = layer->GetFieldIdByName(QStringLiteral("rgn_ids"));
  std::vector<TPlace> places;
  for (int index = 0; index < layer->RecordCount(); ++index) {
    const std::optional<int> recId = layer->RecIdByIdx(index);
    VYM_ASSERT(recId);
    TPlace place;
    place.Id = Value(layer, *recId, idField).toInt();
    place.Shown = Value(layer, *recId, nameField);
    // The short name goes into the captions and is added to the list entry, where the search finds
    // it too. "Северный округ" with the short name "САО" is listed as "Северный округ (САО)" and
    // captioned "САО". A short name equal to the name is not repeated.
    const QString shortName = Value(layer, *recId, shortField);
    place.Caption = shortName.isEmpty() ? place.Shown : shortName;
    if (!shortName.isEmpty() && shortName != place.Shown)
      place.Shown += QStringLiteral(" (%1)").arg(shortName);
    place.Rgn = Value(layer, *recId, rgnField).toInt();
    place.Area = Value(layer, *recId, areaField).toInt();
    place.Towns = Ids(Value(layer, *recId, townsField));
    places.push_back(std::move(place));
  }
  return places;
}

// Compares by Russian collation, because plain code-point order would put "ё" after "я". Entries
// that compare equal keep the order of the dictionary.
void SortByName(std::vector<TPlace>& places) {
  QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
  std::stable_sort(places.begin(), places.end(),
                   [&](const TPlace& a, const TPlace& b) { return collator.compare(a.Shown, b.Shown) < 0; });
}

}  // namespace

// The meta-object is enough for the caller to construct the form, as its constructor is
// Q_INVOKABLE.
HRESULT TPlacementQueryFormClass::GetClass(const QMetaObject** result) {
  if (!result) return E_POINTER;
  *result = &TPlacementQueryForm::staticMetaObject;
  return S_OK;
}

TPlacementQueryForm::TPlacementQueryForm(QWidget* owner) : TBaseModalForm(owner) {
  setObjectName(QStringLiteral("PlacementQueryForm"));
  setWindowTitle(QStringLiteral("Метро, улицы, районы и города"));
  SetPosition(TPosition::MainFormCenter);
  FormStorage().SetSection(QStringLiteral("PlacementQueryForm"));
  BuildControls();
  setMinimumSize(520, 560);
  resize(560, 620);
}

// IUnknown is answered with the same base pointer as IXMLDefinable, so that repeated queries for
// it give one identity. No reference is added here because this form does not count them.
HRESULT TPlacementQueryForm::QueryInterface(const TGUID& iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IXMLDefinable::IID || iid == IUnknown::IID)
    *out = static_cast<IXMLDefinable*>(this);
  else if (iid == IParamDepot::IID)
    *out = static_cast<IParamDepot*>(this);
  else
    return TBaseModalForm::QueryInterface(iid, out);
  return S_OK;
}

void TPlacementQueryForm::BuildControls() {
  auto* main = new QVBoxLayout(this);

  AreaPanel = new QWidget(this);
  AreaPanel->setObjectName(QStringLiteral("AreaPanel"));
  auto* areaRow = new QHBoxLayout(AreaPanel);
  areaRow->setContentsMargins(0, 0, 0, 0);
  areaRow->addWidget(new QLabel(QStringLiteral("Искать только:"), AreaPanel));
  cbMoscow = new QCheckBox(QStringLiteral("в &Москве"), AreaPanel);
  cbMoscow->setObjectName(QStringLiteral("cbMoscow"));
  cbRegion = new QCheckBox(QStringLiteral("в Московской &области"), AreaPanel);
  cbRegion->setObjectName(QStringLiteral("cbRegion"));
  areaRow->addWidget(cbMoscow);
  areaRow->addWidget(cbRegion);
  areaRow->addStretch(1);
  main->addWidget(AreaPanel);

  pcPlaces = new QTabWidget(this);
  pcPlaces->setObjectName(QStringLiteral("pcPlaces"));
  Metro = new TPlaceCheckList(QStringLiteral("Metro"));
  pcPlaces->addTab(Metro, QStringLiteral("&Метро"));
  Street = new TPlaceCheckList(QStringLiteral("Street"));
  // The box goes into the page's own layout and so stands below the list that the page has already
  // built.
  cbStreetsByMetro = new QCheckBox(QStringLiteral("Только улицы округов выбранных станций"), Street);
  cbStreetsByMetro->setObjectName(QStringLiteral("cbStreetsByMetro"));
  Street->layout()->addWidget(cbStreetsByMetro);
  pcPlaces->addTab(Street, QStringLiteral("&Улицы"));
  Rgn = new TPlaceCheckList(QStringLiteral("Rgn"));
  pcPlaces->addTab(Rgn, QStringLiteral("&Районы и города"));

  // The page is built here but not added to the tabs. LoadDictionaries adds it once the definition
  // turns out to name a road layer.
  tsRoad = new QWidget;
  tsRoad->setObjectName(QStringLiteral("tsRoadPage"));
  auto* roadRow = new QHBoxLayout(tsRoad);
  roadRow->setContentsMargins(0, 0, 0, 0);
  auto* roadColumn = new QVBoxLayout;
  roadColumn->addWidget(new QLabel(QStringLiteral("Шоссе:"), tsRoad));
  Road = new TPlaceCheckList(QStringLiteral("Road"), tsRoad);
  roadColumn->addWidget(Road, 1);
  roadRow->addLayout(roadColumn, 1);
  auto* townColumn = new QVBoxLayout;
  lblRoadRgn = new QLabel(tsRoad);
  lblRoadRgn->setObjectName(QStringLiteral("lblRoadRgn"));
  lblRoadRgn->setWordWrap(true);
  townColumn->addWidget(lblRoadRgn);
  RoadRgn = new TPlaceCheckList(QStringLiteral("RoadRgn"), tsRoad);
  townColumn->addWidget(RoadRgn, 1);
  roadRow->addLayout(townColumn, 1);
  main->addWidget(pcPlaces, 1);

  auto* summaryBox = new QGroupBox(QStringLiteral("Выбрано"), this);
  auto* summaryLayout = new QVBoxLayout(summaryBox);
  lblSummary = new QLabel(summaryBox);
  lblSummary->setObjectName(QStringLiteral("lblSummary"));
  lblSummary->setWordWrap(true);
  lblSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
  summaryLayout->addWidget(lblSummary);
  main->addWidget(summaryBox);

  auto* buttons = new QHBoxLayout;
  ClearButton = new QPushButton(QStringLiteral("Очистить"), this);
  ClearButton->setObjectName(QStringLiteral("ClearButton"));
  ClearButton->setToolTip(QStringLiteral("Снять все отметки"));
  ButtonOk = new QPushButton(QStringLiteral("ОК"), this);
  ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
  ButtonOk->setToolTip(QStringLiteral("Применить (Ctrl+Enter)"));
  ButtonCancel = new QPushButton(QStringLiteral("Отмена"), this);
  ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
  // Enter ticks the place under the cursor; Ctrl+Enter confirms.
  for (QPushButton* b : {ClearButton, ButtonOk, ButtonCancel}) b->setAutoDefault(false);
  buttons->addWidget(ClearButton);
  buttons->addStretch(1);
  buttons->addWidget(ButtonOk);
  buttons->addWidget(ButtonCancel);
  main->addLayout(buttons);

  // The signal toggled also comes from setChecked in code, so code that must not mark the area as
  // changed by the person has to block the signals of these boxes.
  for (QCheckBox* box : {cbMoscow, cbRegion})
    connect(box, &QCheckBox::toggled, this, Guarded([this] {
              AreaTouched = true;
              Changed();
            }));
  connect(Metro, &TPlaceCheckList::Changed, this, Guarded([this] {
            NarrowStreets();
            Changed();
          }));
  // Narrowing the streets hides rows without touching ticks, so the summary needs no update here.
  connect(cbStreetsByMetro, &QCheckBox::toggled, this, Guarded([this] { NarrowStreets(); }));
  // The towns are narrowed before the summary is rebuilt, since the narrowing can untick some of
  // them.
  connect(Road, &TPlaceCheckList::Changed, this, Guarded([this] {
            NarrowRoadTowns();
            Changed();
          }));
  for (TPlaceCheckList* list : {Street, Rgn, RoadRgn})
    connect(list, &TPlaceCheckList::Changed, this, Guarded([this] { Changed(); }));
  connect(ClearButton, &QPushButton::clicked, this, Guarded([this] { ClearAll(); }));
  connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Qt gives the main Enter key and the one on the number pad different codes, so each needs its
  // own shortcut.
  auto* confirm = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
  connect(confirm, &QShortcut::activated, this, &QDialog::accept);
  auto* confirmPad = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), this);
  connect(confirmPad, &QShortcut::activated, this, &QDialog::accept);

  setTabOrder(cbMoscow, cbRegion);
  setTabOrder(cbRegion, pcPlaces);
  setTabOrder(ClearButton, ButtonOk);
  setTabOrder(ButtonOk, ButtonCancel);
  // Run on the still empty lists, these calls set the starting state: the street box and the town
  // list disabled, the hint above the towns, and the summary "Любое место".
  NarrowStreets();
  NarrowRoadTowns();
  Changed();
}

// Def is kept because SetParams asserts that it is set.
HRESULT TPlacementQueryForm::Init(IUnknown* xmlDef) {
  return ComGuard([&] {
    Def = DomNodeOf(xmlDef);
    VYM_ASSERT(!Def.IsNull());
    const TWaitCursor wait;
    LoadDictionaries();
  });
}

// The metro, street and district layers are required, the road layer is optional. The districts
// are read before the streets are shown, because their captions tell streets of the same name
// apart.
void TPlacementQueryForm::LoadDictionaries() {
  std::vector<TPlace> metro = ReadPlaces(NodeAsStrOrDie(Def, QStringLiteral("metro-layer")));
  std::vector<TPlace> streets = ReadPlaces(NodeAsStrOrDie(Def, QStringLiteral("street-layer")));
  std::vector<TPlace> rgns = ReadPlaces(NodeAsStrOrDie(Def, QStringLiteral("rgn-layer")));

  SortByName(metro);
  Metro->SetPlaces(std::move(metro));

  // A street name found in several okrugs shows its okrug.
  QMap<int, QString> okrugCaption;
  for (const TPlace& r : rgns) okrugCaption[r.Id] = r.Caption;
  QMap<QString, int> nameCount;
  // All names are counted before any is changed; otherwise the first of two equal names would not
  // yet be known as a duplicate. Two streets "Садовая" in okrugs captioned "САО" and "ЮАО" become
  // "Садовая (САО)" and "Садовая (ЮАО)". Only Shown changes, so the captions in the placement stay
  // without the okrug. Sorting follows, since it goes by Shown.
  for (const TPlace& s : streets) ++nameCount[s.Shown];
  for (TPlace& s : streets)
    if (nameCount[s.Shown] > 1 && okrugCaption.contains(s.Rgn))
      s.Shown += QStringLiteral(" (%1)").arg(okrugCaption[s.Rgn]);
  SortByName(streets);
  Street->SetPlaces(std::move(streets));

  // Moscow's okrugs in the dictionary's order, then the towns of the region by name.
  std::vector<TPlace> okrugs, towns;
  // Whatever is not area 2 counts as an okrug, including records without an area, whose value is
  // 0.
  for (TPlace& r : rgns) (r.Area == 2 ? towns : okrugs).push_back(std::move(r));
  SortByName(towns);
  // The city or the region is a choice only where the districts have both.
  AreaPanel->setVisible(!towns.empty() && !okrugs.empty());
  std::vector<TPlace> allRgns = okrugs;
  allRgns.insert(allRgns.end(), towns.begin(), towns.end());
  // Passes a copy, because allRgns is read again below to pick the towns along the highways.
  Rgn->SetPlaces(allRgns);

  const QString roadLayer = NodeAsStr(Def, QStringLiteral("road-layer")).trimmed();
  HasRoads = !roadLayer.isEmpty();
  const int roadTab = pcPlaces->indexOf(tsRoad);
  if (!HasRoads) {
    // Qt's removeTab takes the page out without deleting it, so tsRoad can be added again by a
    // later load.
    if (roadTab >= 0) pcPlaces->removeTab(roadTab);
    return;
  }
  std::vector<TPlace> roads = ReadPlaces(roadLayer);
  SortByName(roads);
  // Collects the towns of all highways: lists of 31,32 and 32,40 give 31, 32 and 40. Only those
  // that are also in the district dictionary get a row.
  QSet<int> along;
  for (const TPlace& r : roads) along.unite(QSet<int>(r.Towns.begin(), r.Towns.end()));
  std::vector<TPlace> roadTowns;
  for (const TPlace& r : allRgns)
    if (along.contains(r.Id)) roadTowns.push_back(r);
  SortByName(roadTowns);
  Road->SetPlaces(std::move(roads));
  RoadRgn->SetPlaces(std::move(roadTowns));
  if (roadTab < 0) pcPlaces->addTab(tsRoad, QStringLiteral("&Шоссе"));
  // The new rows have to be narrowed at once, or every town would be offered before a highway is
  // ticked.
  NarrowRoadTowns();
  Changed();
}

// Offers the streets of the ticked stations' okrugs: stations in okrugs 3 and 5 leave the streets
// of 3 and 5. With no station ticked the box is disabled and the whole list is shown, but the box
// keeps its state and takes effect again with the next station. Streets hidden this way stay
// ticked and remain part of the placement.
void TPlacementQueryForm::NarrowStreets() {
  QSet<int> okrugs;
  for (const TPlace* station : Metro->Checked()) okrugs.insert(station->Rgn);
  cbStreetsByMetro->setEnabled(!okrugs.isEmpty());
  if (okrugs.isEmpty() || !cbStreetsByMetro->isChecked())
    Street->SetNarrowing({});
  else
    Street->SetNarrowing([okrugs](const TPlace& street) { return okrugs.contains(street.Rgn); });
}

// Unlike the streets, towns that drop out here lose their ticks. With highways listing 31,32 and
// 32,40 ticked, unticking the second one unticks and hides 40, while 32 stays because the first
// still passes it.
void TPlacementQueryForm::NarrowRoadTowns() {
  QSet<int> along;
  for (const TPlace* road : Road->Checked()) along.unite(QSet<int>(road->Towns.begin(), road->Towns.end()));
  // Captures the set by value, because the narrowing built from it stays in the list after this
  // method has returned.
  const auto off = [along](const TPlace& town) { return !along.contains(town.Id); };
  // Towns of a highway no longer chosen are no longer asked for.
  RoadRgn->Uncheck(off);
  RoadRgn->SetNarrowing([off](const TPlace& town) { return !off(town); });
  RoadRgn->setEnabled(!along.isEmpty());
  lblRoadRgn->setText(along.isEmpty() ? QStringLiteral("Отметьте шоссе, чтобы выбрать города вдоль него")
                                      : QStringLiteral("Города вдоль выбранных шоссе:"));
}

void TPlacementQueryForm::ClearAll() {
  {
    const QSignalBlocker moscow(cbMoscow), region(cbRegion);
    cbMoscow->setChecked(false);
    cbRegion->setChecked(false);
  }
  // Set by hand, since the blocked boxes do not report the change. Without it Placement would keep
  // the area that was given.
  AreaTouched = true;
  for (TPlaceCheckList* list : {Metro, Street, Rgn, Road, RoadRgn}) {
    // Silences the list's own Changed signal, so that narrowing and summary run once at the end
    // and not per list. The search line is a separate object and still refilters its list when
    // cleared.
    const QSignalBlocker block(list);
    list->SetChecked({});
    list->SearchEdit()->clear();
  }
  NarrowStreets();
  NarrowRoadTowns();
  Changed();
}

void TPlacementQueryForm::Changed() {
  lblSummary->setText(Summary());
}

// Gives "1", "2" or "1,2". With neither box ticked the text is empty, which stands for any area.
QString TPlacementQueryForm::AreaText() const {
  QStringList ids;
  if (cbMoscow->isChecked()) ids << QStringLiteral("1");
  if (cbRegion->isChecked()) ids << QStringLiteral("2");
  return ids.join(u',');
}

// One line for each list that has ticks, in a fixed order, for example "Метро: Динамо, Сокол". The
// highway lists are left out without a road layer, just as in Placement.
QString TPlacementQueryForm::Summary() const {
  QStringList lines;
  QStringList areas;
  if (cbMoscow->isChecked()) areas << QStringLiteral("Москва");
  if (cbRegion->isChecked()) areas << QStringLiteral("Московская область");
  if (!areas.isEmpty()) lines << QStringLiteral("Только: ") + areas.join(QStringLiteral(", "));
  const auto add = [&](const QString& title, const TPlaceCheckList* list) {
    const QString captions = list->CheckedCaptions();
    if (!captions.isEmpty()) lines << title + QStringLiteral(": ") + captions;
  };
  add(QStringLiteral("Метро"), Metro);
  add(QStringLiteral("Улицы"), Street);
  add(QStringLiteral("Районы и города"), Rgn);
  if (HasRoads) {
    add(QStringLiteral("Шоссе"), Road);
    add(QStringLiteral("Города вдоль шоссе"), RoadRgn);
  }
  return lines.isEmpty() ? QStringLiteral("Любое место") : lines.join(u'\n');
}
