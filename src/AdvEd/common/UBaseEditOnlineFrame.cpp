/*
 * Runs the address block of an advert editor: five dependent lists for okrug, region, area, place
 * and street, plus the house number. Opening a list puts in a placeholder row and posts a message,
 * and the fetch from the shared dictionary runs when that message arrives. A choice goes through
 * RunChange to the handler of its level, which stores id and name, drops the levels below that no
 * longer fit and calls UpdateAddressState to redraw the block. The id and name fields hold the
 * truth; the combo texts are only their display. Ids above 0 are real entries, 0 means nothing
 * chosen and kAnyEntry (-2) marks the "any" and "all" rows.
 */
#include "UBaseEditOnlineFrame.h"

#include "VymFrameLib/VymMessages.h"

#include "datalayer/IDataLayer.h"
#include "log/ULog.h"
#include "ui/UGuard.h"
#include "ui/UKeyboard.h"
#include "ui/UMessages.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelXml.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabWidget>

const QString TBaseEditOnlineFrame::kAnyArea = QStringLiteral("-=любой район=-");
const QString TBaseEditOnlineFrame::kAllPlaces = QStringLiteral("-=все нас. пункты области=-");

void TOnlineComboBox::showPopup() {
  if (OnDropDown) OnDropDown();
  QComboBox::showPopup();
}

namespace {

// The placeholder row shown while a fetch is pending. It also makes the list non-empty, so that
// OpenList does not post a second request for it.
const QString kGettingData = QStringLiteral("Получение данных . . .");

// Turns a label's caption into plain text for a warning by dropping the first accelerator mark and
// the outer spaces: "У&лица" gives "Улица", and "Район " gives "Район".
QString PlainCaption(const QString& caption) {
  QString c = caption;
  const auto amp = c.indexOf(u'&');
  if (amp >= 0) c.remove(amp, 1);
  return c.trimmed();
}

}  // namespace

TBaseEditOnlineFrame::TBaseEditOnlineFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents)
    : TBaseEditFrame(nullptr, pageDesc, grid, agents) {
  CreateAddressBlock();
}

TBaseEditOnlineFrame::~TBaseEditOnlineFrame() {
  // The dictionary is shared: its layers must not keep calling a frame that is gone.
  if (Dic) Dic->SetDatalayerEventReceiver(nullptr);
}

// The filter goes on the line edit as well as on the combo, because in an editable combo box the
// inner edit receives the typing. The list of combos is what eventFilter uses to recognise its
// own, and the check keeps a combo bound twice from being listed twice.
void TBaseEditOnlineFrame::BindChoiceKeys(QComboBox* combo) {
  if (!ChoiceCombos.contains(combo)) ChoiceCombos << combo;
  combo->installEventFilter(this);
  if (combo->lineEdit()) combo->lineEdit()->installEventFilter(this);
}

// Builds the block in rows 0 and 1 of the fields grid, which is why kFirstFreeRow is 2. Each label
// sits at the given column and its field one column further: region at column 2 has its list in
// column 3.
void TBaseEditOnlineFrame::CreateAddressBlock() {
  const auto make = [this](TOnlineComboBox*& field, QLabel*& label, const char* name, const QString& caption,
                           int row, int col, int rows, bool required, int maxLength) {
    label = AddLabel(caption, row, col, required);
    field = new TOnlineComboBox(this);
    field->setObjectName(QString::fromLatin1(name));
    field->setEditable(true);
    field->setInsertPolicy(QComboBox::NoInsert);
    // With no completer, the text is never extended by a guess from the list while a street is
    // typed.
    field->setCompleter(nullptr);
    field->setMaxVisibleItems(rows);
    // A length of 0 leaves the edit's own default limit in place.
    if (maxLength > 0) field->lineEdit()->setMaxLength(maxLength);
    label->setBuddy(field);
    FieldsLayout->addWidget(field, row, col + 1);
    TOnlineComboBox* combo = field;
    combo->OnDropDown = Guarded([this, combo] { OpenList(combo); });
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex. Code that
    // selects a row itself must call RunChange if the handler has to follow.
    connect(combo, &QComboBox::activated, this, Guarded([this, combo](int) { RunChange(combo); }));
    BindChoiceKeys(combo);
  };
  make(okrugComboBox, LabelOkrug, "okrugComboBox", QStringLiteral("Округ"), 0, 0, 20, true, 0);
  make(regionComboBox, LabelRegion, "regionComboBox", QStringLiteral("Область"), 0, 2, 27, true, 250);
  make(areaComboBox, LabelArea, "areaComboBox", QStringLiteral("Район "), 0, 4, 20, false, 0);
  make(placeComboBox, LabelPlace, "placeComboBox", QStringLiteral("Нас. пункт"), 1, 0, 27, true, 250);
  make(streetComboBox, LabelStreet, "streetComboBox", QStringLiteral("У&лица"), 1, 2, 20, true, 250);
  // textEdited fires for typing but not for setEditText, so UpdateAddressState can rewrite the
  // text without coming back here. While free text is allowed, each keystroke updates StreetName.
  connect(streetComboBox->lineEdit(), &QLineEdit::textEdited, this, Guarded([this](const QString&) {
            if (StreetFreeText) streetComboBoxChange();
          }));
  bldaddrEdit = AddEdit(QStringLiteral("bldaddrEdit"), QStringLiteral("№ &дома"), 1, 4, 20);
  // The property vymTag holds the area id that the place list goes with, and 0 stands for no
  // single area. OpenList and placeComboBoxChange compare it with AreaId.
  placeComboBox->setProperty("vymTag", 0);
  UpdateAddressState();
}

// Builds a frame through the given factory, hands it the record id, connects it to the shared
// dictionary and shows its first tab. The caller gets the pointer and has to manage the frame from
// then on.
TBaseEditOnlineFrame* TBaseEditOnlineFrame::CreateInstanceOf(TFactory make, const char* className,
                                                             IDataLayer* agents, int& recId,
                                                             TPageDesc* pageDesc, TDataLayerGrid* grid) {
  return WithErrorContext(QString::fromLatin1(className) + QStringLiteral(".CreateInstance"), [&] {
    VYM_ASSERT(pageDesc);
    TBaseEditOnlineFrame* frame = make(pageDesc, grid, agents);
    // Until the return nobody else has been given the frame, so a failure deletes it here and
    // passes the exception on. The destructor copes with both stages: Dic is still null if the
    // lookup failed, and otherwise the receiver is detached.
    try {
      frame->RecId = recId;
      QApplication::processEvents();
      frame->Dic = FindGeoDic(QStringLiteral("GeoDic"));
      frame->Dic->SetDatalayerEventReceiver(frame);
      frame->PageControl->setCurrentIndex(0);
    } catch (...) {
      delete frame;
      throw;
    }
    return frame;
  });
}

// --- Levels

void TBaseEditOnlineFrame::SetOkrug(int id) {
  OkrugId = id;
  if (id == 0) {
    OkrugName.clear();
    okrugComboBox->clear();
  }
}

void TBaseEditOnlineFrame::SetRegion(int id) {
  RegionId = id;
  if (id == 0) {
    RegionName.clear();
    regionComboBox->clear();
  }
}

void TBaseEditOnlineFrame::SetArea(int id) {
  AreaId = id;
  if (id == 0) {
    AreaName.clear();
    areaComboBox->clear();
  }
  // Moves the tag along with the area. The handler for a user's choice assigns AreaId directly
  // instead, so there the tag keeps the old value and shows that the place list is out of date.
  placeComboBox->setProperty("vymTag", id);
}

void TBaseEditOnlineFrame::SetPlace(int id) {
  PlaceId = id;
  if (id == 0) {
    PlaceName.clear();
    PlaceAreaId = 0;
    placeComboBox->clear();
  }
}

// Loads the address from a record's XML. Text that is not a number gives id 0, which means the
// level is not chosen.
void TBaseEditOnlineFrame::ReadGeoFields(const TXmlNode& record) {
  const auto id = [&](const char* field) {
    return NodeAsStr(record, QString::fromLatin1(field), QString()).toInt();
  };
  const auto name = [&](const char* field) {
    return NodeAsStr(record, QString::fromLatin1(field), QString());
  };
  // Each name is assigned before its setter runs, because the setter clears the name when the id
  // is 0. A level stored without an id therefore ends up with no name either.
  OkrugName = name("geo_okrug_name");
  SetOkrug(id("geo_okrug_id"));
  RegionName = name("geo_region_name");
  SetRegion(id("geo_region_id"));
  AreaName = name("geo_area_name");
  SetArea(id("geo_area_id"));
  PlaceName = name("geo_place_name");
  SetPlace(id("geo_place_id"));
  // Must follow SetPlace and SetArea, since it relies on both ids. A stored place is taken to lie
  // in the stored area, which lets areaComboBoxChange tell later whether a new area still fits it.
  PlaceAreaId = PlaceId > 0 ? AreaId : 0;
  StreetId = id("geo_street_id");
  StreetName = name("geo_street_name");
  // A stored street without an id was typed: its place has no street list.
  SetStreetFreeText(StreetId == 0 && !StreetName.isEmpty());
  UpdateAddressState();
}

// Copies the ids and names to the layer as they are held, without checking them; CheckAddress is
// the test for completeness. Each field has to exist in the layer, or the assertion fails.
void TBaseEditOnlineFrame::WriteGeoFields(IDataLayer* layer) {
  const auto set = [&](const char* field, const QVariant& value) {
    const std::optional<int> f = layer->GetFieldIdByName(QString::fromLatin1(field));
    VYM_ASSERT(f);
    layer->SetFieldValue(*f, value);
  };
  set("geo_okrug_id", OkrugId);
  set("geo_okrug_name", OkrugName);
  set("geo_region_id", RegionId);
  set("geo_region_name", RegionName);
  set("geo_area_id", AreaId);
  set("geo_area_name", AreaName);
  set("geo_place_id", PlaceId);
  set("geo_place_name", PlaceName);
  set("geo_street_id", StreetId);
  set("geo_street_name", StreetName);
}

// Redraws the block from the id and name fields and can be called at any time. A level is enabled
// once the level it depends on is chosen, and a disabled one shows the reason in place of its
// value. Place depends on the region, not on the area, so it can be chosen first.
void TBaseEditOnlineFrame::UpdateAddressState() {
  const auto show = [](QComboBox* combo, bool enabled, const QString& text, const QString& disabledText) {
    combo->setEnabled(enabled);
    const QString shown = enabled ? text : disabledText;
    // Rewriting equal text would send the cursor to the start on every keystroke of a typed
    // street, because streetComboBoxChange ends up here each time.
    if (combo->currentText() != shown) {
      combo->setEditText(shown);
      // Names are long: their start says more than their end.
      combo->lineEdit()->setCursorPosition(0);
    }
    QPalette palette = combo->palette();
    palette.setColor(QPalette::Base, enabled ? QApplication::palette().color(QPalette::Base)
                                             : QApplication::palette().color(QPalette::Button));
    combo->setPalette(palette);
  };
  show(okrugComboBox, true, OkrugName, OkrugName);
  show(regionComboBox, OkrugId != 0, RegionName, QStringLiteral("не выбран округ"));
  show(areaComboBox, RegionId != 0, AreaName, QStringLiteral("не выбрана область"));
  show(placeComboBox, RegionId != 0, PlaceName, QStringLiteral("не выбран район или область"));
  // The all-places entry is a way of listing, not a place: no street belongs to it.
  show(streetComboBox, PlaceId > 0, StreetName, QStringLiteral("не выбран населенный пункт"));
  // A house number needs a street, and a typed name without an id is enough.
  const bool house = streetComboBox->isEnabled() && (!StreetName.isEmpty() || StreetId != 0);
  bldaddrEdit->setEnabled(house);
  QPalette palette = bldaddrEdit->palette();
  palette.setColor(QPalette::Base, house ? QApplication::palette().color(QPalette::Base)
                                         : QApplication::palette().color(QPalette::Button));
  bldaddrEdit->setPalette(palette);
}

void TBaseEditOnlineFrame::SetStreetFreeText(bool value) {
  StreetFreeText = value;
}

// Gives the dictionary item behind the selected row, or nothing when no row is selected or the row
// holds no item. The handlers of the four upper levels treat nothing as "no choice made".
std::optional<TGeoItem> TBaseEditOnlineFrame::CurrentItem(QComboBox* combo) const {
  const int index = combo->currentIndex();
  if (index < 0) return std::nullopt;
  return HeldGeoItem(combo->model(), index);
}

// --- Lists

void TBaseEditOnlineFrame::OpenList(TOnlineComboBox* combo) {
  if (combo == placeComboBox) {
    // The place list is reused only if it was made for the current area. With tag 5 and AreaId 9
    // it is fetched again. With no area chosen, or with the "any" entry, it is fetched at every
    // opening.
    const bool fits = placeComboBox->property("vymTag").toInt() == AreaId && AreaId != 0 &&
                      PlaceId != kAnyEntry && placeComboBox->count() > 0;
    if (fits) return;
    placeComboBox->clear();
    // Every place of the region is listed for no area: a place chosen there brings its own.
    placeComboBox->setProperty("vymTag", AreaId > 0 && PlaceId != kAnyEntry ? AreaId : 0);
  }
  if (combo->count() > 0) return;
  combo->addItem(kGettingData);
  // The message carries the combo's address as a plain number, which WndProc matches against the
  // five lists.
  PostMessage(this, WM_FILLCOMBO, reinterpret_cast<std::intptr_t>(combo));
}

void TBaseEditOnlineFrame::WndProc(TMessage& message) {
  if (message.Msg == WM_FILLCOMBO) {
    // The number is compared with the known combos and never turned back into a pointer, so a
    // value that matches none of them does nothing.
    for (TOnlineComboBox* c : {okrugComboBox, regionComboBox, areaComboBox, placeComboBox, streetComboBox})
      if (reinterpret_cast<std::intptr_t>(c) == message.WParam) FillCombo(c);
    message.Handled = true;
    return;
  }
  TBaseEditFrame::WndProc(message);
}

// Replaces the placeholder with the entries of one level, restricted by the levels chosen above
// it, then restores the current choice or takes a first one. The combo's object name selects the
// branch, so it must stay equal to the name given in CreateAddressBlock.
void TBaseEditOnlineFrame::FillCombo(TOnlineComboBox* combo) {
  // Lets pending events run first, so that the popup with its placeholder can be painted before
  // the fetch holds up the thread.
  QApplication::processEvents();
  QString field;
  int current = 0;
  combo->clear();
  QAbstractItemModel* model = combo->model();
  combo->setUpdatesEnabled(false);
  const auto addEntry = [&](const QString& text, bool first) {
    TGeoItem item;
    item.Id = kAnyEntry;
    if (first)
      combo->insertItem(0, text, QVariant::fromValue(TGeoItemHolder{item}));
    else
      combo->addItem(text, QVariant::fromValue(TGeoItemHolder{item}));
  };
  const QString name = combo->objectName();
  try {
    if (name == u"okrugComboBox") {
      field = QStringLiteral("Округ");
      current = OkrugId;
      Dic->FillStringList(
          model, true, kGeoNotSet, kGeoNotSet, kGeoNotSet, kGeoNotSet,
          QStringLiteral(
              "<limit class=\"DL.IntLimit\" field=\"country_id\" eq=\"140\" not-null-meets=\"1\"/>"));
    } else if (name == u"regionComboBox") {
      field = QStringLiteral("Область");
      current = RegionId;
      Dic->FillStringList(model, true, OkrugId, kGeoNotSet, kGeoNotSet, kGeoNotSet, QString());
    } else if (name == u"areaComboBox") {
      field = QStringLiteral("Район");
      current = AreaId;
      Dic->FillStringList(model, true, OkrugId, RegionId, kGeoNotSet, kGeoNotSet, QString());
      // Sorted before the "any" row is inserted at 0, so that this row stays on top whatever the
      // sort order.
      model->sort(0);
      addEntry(kAnyArea, true);
    } else if (name == u"placeComboBox") {
      field = QStringLiteral("Нас. пункт");
      current = PlaceId;
      if (AreaId > 0 && PlaceId != kAnyEntry) {
        Dic->FillStringList(model, true, OkrugId, RegionId, AreaId, kGeoNotSet, QString());
        // Added before the sort below, so its final position depends on its text. The selection
        // step further down therefore tests whether it came first.
        addEntry(kAllPlaces, false);
      } else {
        Dic->FillStringList(model, true, OkrugId, RegionId, kGeoNotSet, PlaceId, QString());
      }
      model->sort(0);
    } else if (name == u"streetComboBox") {
      field = QStringLiteral("Улица");
      current = StreetId;
      Dic->FillStringList(model, true, OkrugId, RegionId, AreaId, PlaceId, QString());
      model->sort(0);
      // A place without any listed streets switches the field to free typing.
      SetStreetFreeText(combo->count() == 0);
    } else {
      throw EAssertionFailed(UnitFromSourcePath(__FILE__), __LINE__, QStringLiteral("нет обработчика"));
    }
    if (name != u"areaComboBox" && name != u"placeComboBox" && name != u"streetComboBox") model->sort(0);
  } catch (const std::exception& e) {
    LogException(e);
    combo->clear();
    combo->hidePopup();
    ReportError(
        QStringLiteral("При получении данных для поля \"%1\" возникла ошибка: \r\n%2")
            .arg(field, QStringLiteral("Ошибка с кодом ") + QString::number(ExceptionHelpContext(e))));
  }
  combo->setUpdatesEnabled(true);
  // Selects a row from code and runs the handler by hand, since activated is not emitted. The flag
  // tells areaComboBoxChange that no person made this choice.
  const auto select = [&](int index) {
    combo->setCurrentIndex(index);
    TakingFirstEntry = true;
    if (index >= 0) RunChange(combo);
    TakingFirstEntry = false;
  };
  // An id already held is looked up in the new list, and a missing one leaves no row selected. The
  // stored id and name stay as they were, and UpdateAddressState writes the name back into the
  // edit.
  if (current != 0) {
    int found = -1;
    for (int i = 0; i < combo->count() && found < 0; ++i)
      if (const auto item = HeldGeoItem(model, i); item && item->Id == current) found = i;
    combo->setCurrentIndex(found);
  } else if (combo == streetComboBox) {
    // A street known only by name is matched by its text, and no first entry is taken for an empty
    // one.
    combo->setCurrentIndex(StreetName.isEmpty() ? -1 : combo->findText(StreetName));
  } else if (combo->count() > 0) {
    int index = 0;
    // Skips the all-places row when a real place follows it. Taking that row would run
    // placeComboBoxChange, which throws the list away and starts another fetch.
    if (combo == placeComboBox && combo->itemText(0) == kAllPlaces && combo->count() > 1) index = 1;
    select(index);
  }
  UpdateAddressState();
  // Resizes the open popup to the real rows. It must not go through showPopup: with no area chosen
  // OpenList would find the place list unfit, empty it and post a new fetch, again and again.
  if (combo->view()->isVisible() && combo->count() > 0) combo->ReshowPopup();
}

// --- Changes

void TBaseEditOnlineFrame::RunChange(QComboBox* combo) {
  // A combo outside these five, such as a fixed-choice list bound with BindChoiceKeys, matches
  // nothing and has no effect here.
  if (combo == okrugComboBox) okrugComboBoxChange();
  if (combo == regionComboBox) regionComboBoxChange();
  if (combo == areaComboBox) areaComboBoxChange();
  if (combo == placeComboBox) placeComboBoxChange();
  if (combo == streetComboBox) streetComboBoxChange();
}

void TBaseEditOnlineFrame::ForgetPlace() {
  SetPlace(0);
  StreetId = 0;
  streetComboBox->clear();
}

// Choosing the same okrug again returns early, so the levels below survive. A different one clears
// region, area, place and street first, so that UpdateAddressState then disables what has lost its
// parent.
void TBaseEditOnlineFrame::okrugComboBoxChange() {
  const auto item = CurrentItem(okrugComboBox);
  if (!item || item->Id == OkrugId) return;
  OkrugId = item->Id;
  OkrugName = okrugComboBox->itemText(okrugComboBox->currentIndex());
  SetRegion(0);
  SetArea(0);
  ForgetPlace();
  UpdateAddressState();
  SetChanged(true);
}

void TBaseEditOnlineFrame::regionComboBoxChange() {
  const auto item = CurrentItem(regionComboBox);
  if (!item || item->Id == RegionId) return;
  RegionId = item->Id;
  RegionName = regionComboBox->itemText(regionComboBox->currentIndex());
  SetArea(0);
  ForgetPlace();
  UpdateAddressState();
  SetChanged(true);
}

// Example with a place whose PlaceAreaId is 7: choosing area 7 keeps it and choosing area 9 drops
// it. The "any" entry drops it when a person picks it, but keeps it when FillCombo took that entry
// by itself.
void TBaseEditOnlineFrame::areaComboBoxChange() {
  const auto item = CurrentItem(areaComboBox);
  if (!item || item->Id == AreaId) return;
  AreaId = item->Id;
  AreaName = item->Id == kAnyEntry ? QString() : areaComboBox->itemText(areaComboBox->currentIndex());
  // A place of another area would be saved under an area it does not lie in; beside the any-area
  // entry it would be saved under no area at all, and no search by area would find it. An advert
  // stored so keeps its place until the person chooses.
  if (PlaceId > 0 && (AreaId <= 0 || PlaceAreaId != AreaId) && !(TakingFirstEntry && AreaId <= 0))
    ForgetPlace();
  UpdateAddressState();
  SetChanged(true);
}

// Handles both the row that widens the list and a real place. A real place drops the street id and
// list, and its ChildExists flag decides whether the street is picked or typed.
void TBaseEditOnlineFrame::placeComboBoxChange() {
  const auto item = CurrentItem(placeComboBox);
  if (!item || item->Id == PlaceId) return;
  // Nothing is chosen yet: PlaceId becomes -2, which makes OpenList and FillCombo list the places
  // of the whole region. The popup is reopened to start that fetch.
  if (item->Id == kAnyEntry) {
    PlaceId = kAnyEntry;
    PlaceName = placeComboBox->itemText(placeComboBox->currentIndex());
    placeComboBox->clear();
    placeComboBox->hidePopup();
    placeComboBox->showPopup();
    placeComboBox->setProperty("vymTag", 0);
    return;
  }
  // Has to be worked out before AreaId is overwritten below. The second test matters when no area
  // is chosen: tag 0 equals AreaId 0, yet the list was not made for an area.
  const bool listedForArea = placeComboBox->property("vymTag").toInt() == AreaId && AreaId > 0;
  PlaceId = item->Id;
  PlaceName = placeComboBox->itemText(placeComboBox->currentIndex());
  PlaceAreaId = item->ParentId;
  StreetId = 0;
  streetComboBox->clear();
  SetStreetFreeText(!item->ChildExists);
  if (!listedForArea) {
    // The place was chosen among every place of the region: its own area is taken.
    if (areaComboBox->count() == 0 || HeldGeoItem(areaComboBox->model(), 0) == std::nullopt) {
      areaComboBox->clear();
      Dic->FillStringList(areaComboBox->model(), true, OkrugId, RegionId, kGeoNotSet, kGeoNotSet, QString());
      areaComboBox->model()->sort(0);
      TGeoItem any;
      any.Id = kAnyEntry;
      areaComboBox->insertItem(0, kAnyArea, QVariant::fromValue(TGeoItemHolder{any}));
    }
    AreaId = item->ParentId;
    int found = -1;
    for (int i = 0; i < areaComboBox->count() && found < 0; ++i)
      if (const auto a = HeldGeoItem(areaComboBox->model(), i); a && a->Id == AreaId) found = i;
    areaComboBox->setCurrentIndex(found);
    AreaName = found >= 0 ? areaComboBox->itemText(found) : QString();
    placeComboBox->setProperty("vymTag", AreaId);
  }
  UpdateAddressState();
  SetChanged(true);
}

// A row counts only while its text still equals the edit's text. Otherwise the street is taken as
// typed, with id 0 and the text as its name.
void TBaseEditOnlineFrame::streetComboBoxChange() {
  const int index = streetComboBox->currentIndex();
  const auto item = CurrentItem(streetComboBox);
  if (index >= 0 && item && streetComboBox->itemText(index) == streetComboBox->currentText()) {
    StreetId = item->Id;
    StreetName = streetComboBox->itemText(index);
  } else {
    StreetId = 0;
    StreetName = streetComboBox->currentText();
  }
  UpdateAddressState();
  SetChanged(true);
}

// Stops at the first missing level, warns at its field and returns false. The test is "<= 0"
// because the all-places entry, -2, is no real place either. The area is not required.
bool TBaseEditOnlineFrame::CheckAddress() {
  // The lists' texts say "не выбран ..." when a level is missing: the ids decide.
  const std::pair<int, TOnlineComboBox*> levels[] = {
      {OkrugId, okrugComboBox}, {RegionId, regionComboBox}, {PlaceId, placeComboBox}};
  for (const auto& [id, combo] : levels)
    if (id <= 0) {
      ShowRequiredWarning(PlainCaption(LabelOf(combo)->text()), combo);
      return false;
    }
  if (StreetId <= 0 && StreetName.trimmed().isEmpty()) {
    ShowRequiredWarning(QStringLiteral("Улица"), streetComboBox);
    return false;
  }
  return CheckStreetWords(streetComboBox);
}

// --- Keys

bool TBaseEditOnlineFrame::eventFilter(QObject* watched, QEvent* event) {
  QComboBox* combo = nullptr;
  // The event may come from the combo or from its inner edit; both lead to the same combo.
  for (QComboBox* c : ChoiceCombos)
    if (watched == c || watched == c->lineEdit()) combo = c;
  if (!combo) return TBaseEditFrame::eventFilter(watched, event);
  if (event->type() == QEvent::FocusIn) SetRU();
  if (event->type() != QEvent::KeyPress) return TBaseEditFrame::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const bool address =
      combo == okrugComboBox || combo == regionComboBox || combo == areaComboBox || combo == placeComboBox;
  // In free-text mode Enter and Tab store the street and move on, and other keys go to the edit as
  // usual. This must come before the code below, which would swallow the typing.
  if (combo == streetComboBox && StreetFreeText) {
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab) {
      streetComboBoxChange();
      update();
      focusNextChild();
      return true;
    }
    return TBaseEditFrame::eventFilter(watched, event);
  }
  if (address || combo == streetComboBox) {
    switch (key->key()) {
      case Qt::Key_Down:
        if (address) {
          // Opens the list through OnDropDown, so that Down triggers the fetch just as the mouse
          // does.
          combo->showPopup();
          return true;
        }
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        combo->hidePopup();
        RunChange(combo);
        return true;
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        // The row reached with the keys is stored before the focus leaves the field.
        RunChange(combo);
        update();
        if (key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier))
          focusPreviousChild();
        else
          focusNextChild();
        return true;
      default:
        break;
    }
  }
  // A level is always chosen from its list.
  if (!key->text().isEmpty() && key->text().at(0).isPrint()) return true;
  // Deleting is blocked like typing, or the shown text would no longer match the stored id.
  if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) return true;
  return TBaseEditFrame::eventFilter(watched, event);
}
