/*
 * Builds the conditions for flats and lays a panel of quick room buttons over the four room boxes.
 * AddRange makes each pair of boxes and notes their line edits in FlatEditors, by which
 * eventFilter finds the box that was double-clicked. A quick button fills the room boxes and hides
 * the panel; a double click on a room label empties them and brings it back. ShowParams settles
 * the panel anew from the order just loaded. The page's kind governs the boxes for rooms offered:
 * kind 1 keeps them off, and a kind above 1 keeps them on.
 */
#include "UMskHabitSearchFrame.h"

#include "common/UUpDown.h"
#include "main/UComServer.h"

#include "ui/UCheckListBox.h"
#include "ui/UGuard.h"
#include "ui/USpeedButton.h"
#include "ui/UXMLDepot.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelXml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The value of two boxes read as one text: "2" and "" give 2, "" and "" give 0.
int JoinedValue(const QComboBox* first, const QComboBox* second) {
  // The result tells just whether something is filled in: 2 and 3 read as 23, not as a range. A
  // text that is no whole number gives 0 as well.
  return (first->currentText() + second->currentText()).toInt();
}

}  // namespace

QComboBox* MakeMetroWalkCombo(QWidget* owner) {
  auto* footfar = new QComboBox(owner);
  footfar->setObjectName(QStringLiteral("footfar"));
  footfar->addItems({QStringLiteral("без ограничений"), QStringLiteral("до 2 мин пешком"),
                     QStringLiteral("до 5 мин пешком"), QStringLiteral("до 7 мин пешком"),
                     QStringLiteral("до 10 мин пешком"), QStringLiteral("до 12 мин пешком"),
                     QStringLiteral("до 15 мин пешком"), QStringLiteral("до 5 мин транспортом"),
                     QStringLiteral("до 10 мин транспортом"), QStringLiteral("до 15 мин транспортом")});
  footfar->setProperty("Tag", 1018);
  footfar->setToolTip(QStringLiteral("Пешком до метро"));
  return footfar;
}

TCheckListBox* MakeHouseTypeList(QWidget* owner, QLabel*& label) {
  auto* list = new TCheckListBox(owner);
  list->setObjectName(QStringLiteral("BldtpCheckListBox"));
  list->setProperty("Tag", 1035);
  list->setMinimumHeight(list->sizeHintForRow(0) * 4 + 8);
  label = new QLabel(QStringLiteral("Тип дома"), owner);
  label->setObjectName(QStringLiteral("LabelBldtp"));
  label->setBuddy(list);
  return list;
}

QCheckBox* MakeFlagBox(QWidget* owner, const QString& caption, const QString& name, int tag) {
  auto* box = new QCheckBox(caption, owner);
  box->setObjectName(name);
  if (tag) box->setProperty("Tag", tag);
  return box;
}

TMskHabitSearchFrame::TMskHabitSearchFrame(QWidget* owner) : TBaseSearchFrame(owner) {
  CreateFlatForm();
}

QComboBox* TMskHabitSearchFrame::AddRange(QLabel* label, const QString& name, const QStringList& items,
                                          int tag, int upDownMax, bool decimal, int maxLength) {
  // Keys and checks of the base; the double click and the arrows are this frame's own.
  const TRangeBoxes boxes = AddRangeRow(label, name,
                                        {.Items = items,
                                         .UpDownMax = upDownMax,
                                         .Decimal = decimal,
                                         .MaxLength = maxLength,
                                         .Tag = tag,
                                         .ClickHint = true,
                                         .OwnArrows = true});
  for (QComboBox* combo : {boxes.first, boxes.second}) {
    // A double click reaches the line edit inside the box and not the box itself, so the edit is
    // the key and the box the value.
    FlatEditors[combo->lineEdit()] = combo;
    TUpDown* upDown = UpDownOf(combo);
    // Captures the arrows themselves, since one handler serves both ends of every range and works
    // out the box from their name.
    connect(upDown, &TUpDown::Click, this, Guarded([this, upDown](bool up) { FlatUpDownClick(upDown, up); }));
  }
  // Callers that need the upper box look it up by the range's name with "_max" added.
  return boxes.first;
}

void TMskHabitSearchFrame::CreateFlatForm() {
  PlcButton = Named(new QPushButton(QStringLiteral("&Метро/Район/Город"), this), QStringLiteral("PlcButton"));
  footfar = MakeMetroWalkCombo(this);
  cbNova = Named(new QComboBox(this), QStringLiteral("cbNova"));
  cbNova->addItems({QStringLiteral("Включая новостройки"), QStringLiteral("Только новостройки"),
                    QStringLiteral("Кроме новостроек")});
  auto* place = new QHBoxLayout;
  place->addWidget(PlcButton);
  place->addWidget(footfar, 1);
  place->addWidget(cbNova, 1);
  FormLayout->insertLayout(0, place);
  connect(PlcButton, &QPushButton::clicked, this, Guarded([this] { PlcButtonClick(); }));

  Label1 = Named(new QLabel(QStringLiteral("К&вартира"), this), QStringLiteral("Label1"));
  tlrmqt_min = AddRange(Label1, QStringLiteral("tlrmqt"), Steps(1, 5, 1), 1003, 20, false, 3);
  tlrmqt_max = findChild<QComboBox*>(QStringLiteral("tlrmqt_max"));
  Label13 = Named(new QLabel(QStringLiteral("К&омната"), this), QStringLiteral("Label13"));
  slrmqt_min = AddRange(Label13, QStringLiteral("slrmqt"), Steps(1, 5, 1), 1001, 20, false, 3);
  slrmqt_max = findChild<QComboBox*>(QStringLiteral("slrmqt_max"));
  // QLabel has no signal for a double click, so the frame watches both labels itself and
  // eventFilter calls Label1DblClick.
  for (QLabel* label : {Label1, Label13}) label->installEventFilter(this);
  AddRange(Named(new QLabel(QStringLiteral("Об&щая"), this), QStringLiteral("LabelFltsqtl")),
           QStringLiteral("fltsqtl"), Steps(10, 150, 10), 1005, 10000, true);
  AddRange(Named(new QLabel(QStringLiteral("&Жилая"), this), QStringLiteral("LabelFltsqlf")),
           QStringLiteral("fltsqlf"), Steps(10, 80, 10), 1007, 10000, true);
  AddRange(Named(new QLabel(QStringLiteral("Ку&хня"), this), QStringLiteral("LabelFltsqkt")),
           QStringLiteral("fltsqkt"), Steps(5, 11, 1), 1009, 100, true);
  AddRange(Named(new QLabel(QStringLiteral("&Этаж"), this), QStringLiteral("LabelBldflr")),
           QStringLiteral("bldflr"), Steps(3, 10, 1), 1013, 100, false);
  AddRange(Named(new QLabel(QStringLiteral("Этажност&ь"), this), QStringLiteral("LabelBldht")),
           QStringLiteral("bldht"), Numbers({5, 6, 9, 12, 14, 16, 17, 18, 22}), 1015, 100, false);
  Label16 = Named(new QLabel(QStringLiteral("Ц&ена за кв.м. $"), this), QStringLiteral("Label16"));
  AddRange(Label16, QStringLiteral("prcpersq"),
           Steps(200, 2000, 200) + Steps(2500, 4000, 500) + Numbers({5000}), 1011, 10000, true);
  // AddRange takes no step, so the price arrows get theirs here. FlatUpDownClick asks for the step
  // at each click: an up click turns 200 into 210.
  findChild<TUpDown*>(QStringLiteral("prcpersq_min_UpDown"))->SetIncrement(10);
  findChild<TUpDown*>(QStringLiteral("prcpersq_max_UpDown"))->SetIncrement(10);

  // The quick choices lie over the room boxes until a count is given.
  fltrmqtPanel = CreateQuickRoomPanel();
  // The panel's place is taken from the grid rather than fixed, so rows put above by the base do
  // not matter. It covers two rows, which holds because the "slrmqt" range is added straight after
  // "tlrmqt"; a range put between them would be covered instead. Column 0 stays free.
  const int roomRow = RangesLayout->indexOf(tlrmqt_min);
  int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
  RangesLayout->getItemPosition(roomRow, &row, &column, &rowSpan, &columnSpan);
  RangesLayout->addWidget(fltrmqtPanel, row, 1, 2, 4);

  QLabel* houseLabel = nullptr;
  BldtpCheckListBox = MakeHouseTypeList(this, houseLabel);
  auto check = [this](const QString& caption, const QString& name, int tag) {
    return MakeFlagBox(this, caption, name, tag);
  };
  IpotekaCheckBox = check(QStringLiteral("Ипотека"), QStringLiteral("IpotekaCheckBox"), 0);
  ExceptFirstFloorCheckBox =
      check(QStringLiteral("К&роме первого этажа"), QStringLiteral("ExceptFirstFloorCheckBox"), 1021);
  ExceptLastFloorCheckBox =
      check(QStringLiteral("Кр&оме последнего этажа"), QStringLiteral("ExceptLastFloorCheckBox"), 1022);
  BalconyCheckBox = check(QStringLiteral("&Балкон"), QStringLiteral("BalconyCheckBox"), 1024);
  PhoneCheckBox = check(QStringLiteral("Теле&фон"), QStringLiteral("PhoneCheckBox"), 1025);
  LavatoryCheckBox = check(QStringLiteral("Ра&здельный санузел"), QStringLiteral("LavatoryCheckBox"), 1026);
  FreeOnlyCheckBox = check(QStringLiteral("Только &свободные"), QStringLiteral("FreeOnlyCheckBox"), 1027);
  auto* flags = new QGridLayout;
  flags->addWidget(houseLabel, 0, 0);
  flags->addWidget(BldtpCheckListBox, 1, 0, 4, 1);
  const QCheckBox* ordered[] = {
      ExceptFirstFloorCheckBox, ExceptLastFloorCheckBox, BalconyCheckBox, PhoneCheckBox,
      LavatoryCheckBox,         IpotekaCheckBox,         FreeOnlyCheckBox};
  // The first four flags stand in column 1, rows 1 to 4, beside the house list that spans the same
  // rows. The other three go to column 2 from row 1: k = 4 gives row 1 and k = 6 gives row 3.
  for (int k = 0; k < 7; ++k)
    flags->addWidget(const_cast<QCheckBox*>(ordered[k]), k < 4 ? k + 1 : k - 3, k < 4 ? 1 : 2);
  flags->setColumnStretch(0, 1);
  FormLayout->insertLayout(FormLayout->indexOf(RangesLayout) + 1, flags);
}

QWidget* TMskHabitSearchFrame::CreateQuickRoomPanel() {
  auto* panel = Named(new QWidget(this), QStringLiteral("fltrmqtPanel"));
  // The panel shares its grid cells with the room boxes, which would show through an unfilled
  // background.
  panel->setAutoFillBackground(true);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(2);
  struct TQuick {
    const char16_t* Caption;
    const char* Name;
    int Tag;
  };
  // The Tag says what ButtonAnySlrClick is to do. From 0 up it concerns whole flats: 0 is any, 1
  // to 3 that many rooms, 4 four or more. Below 0 it concerns rooms offered in a flat: -2 is one
  // of two, -3 one of three, -4 two of three or more, and -1 any.
  const TQuick buttons[] = {
      {u"&1", "SpeedButton1", 1},   {u"&2", "SpeedButton2", 2},    {u"&3", "SpeedButton3", 3},
      {u"&4+", "SpeedButton4", 4},  {u"&*", "ButtonAnyTlr", 0},    {u"1/2", "SpeedButton6", -2},
      {u"1/3", "SpeedButton7", -3}, {u"2/3+", "SpeedButton8", -4}, {u"*/*", "ButtonAnySlr", -1}};
  int k = 0;
  for (const TQuick& b : buttons) {
    auto* button = Named(new TSpeedButton(panel), QLatin1String(b.Name));
    button->setText(QString::fromUtf16(b.Caption));
    button->setProperty("Tag", b.Tag);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A copy for the handler, which outlives the loop and the local table.
    const int tag = b.Tag;
    connect(button, &QToolButton::clicked, this, Guarded([this, tag] { ButtonAnySlrClick(tag); }));
    // Flats on the first line, rooms in flats on the second.
    grid->addWidget(button, k < 5 ? 0 : 1, k < 5 ? k : k - 5);
    ++k;
  }
  // These names must match the table above: RoomOfferControls hands the members on and its callers
  // use them without a check for null.
  ButtonAnyTlr = panel->findChild<TSpeedButton*>(QStringLiteral("ButtonAnyTlr"));
  ButtonAnySlr = panel->findChild<TSpeedButton*>(QStringLiteral("ButtonAnySlr"));
  SpeedButton6 = panel->findChild<TSpeedButton*>(QStringLiteral("SpeedButton6"));
  SpeedButton7 = panel->findChild<TSpeedButton*>(QStringLiteral("SpeedButton7"));
  SpeedButton8 = panel->findChild<TSpeedButton*>(QStringLiteral("SpeedButton8"));
  return panel;
}

int TMskHabitSearchFrame::PageKind() const {
  // Without a page descriptor the kind is 0, which passes neither the tests for 1 nor those for
  // more than 1.
  return PageDesc ? PageDesc->Kind : 0;
}

// Gathers the controls for rooms offered, so that ShowParams and UpdateState switch off the same
// set. The arrows have no members and are found by name, so the form must have been built before.
QList<QWidget*> TMskHabitSearchFrame::RoomOfferControls() const {
  return {ButtonAnySlr, SpeedButton6,
          SpeedButton7, SpeedButton8,
          slrmqt_min,   findChild<TUpDown*>(QStringLiteral("slrmqt_min_UpDown")),
          slrmqt_max,   findChild<TUpDown*>(QStringLiteral("slrmqt_max_UpDown")),
          Label13};
}

void TMskHabitSearchFrame::ShowParams(const QString& xml) {
  TBaseSearchFrame::ShowParams(xml);
  VYM_ASSERT(PageDesc);
  // A page of flats offers no rooms, whatever the order holds.
  if (PageKind() == 1)
    for (QWidget* control : RoomOfferControls()) control->setEnabled(false);
  // Comes after the base has put the order's texts into the boxes, since the panel and the room
  // boxes are set from those texts.
  UpdateRoomControls();
}

// Shows the quick panel when neither pair of room boxes holds a number above 0. Rooms offered stay
// open when some are given, when nothing is chosen yet, or when the kind is above 1. An order with
// 2 to 2 rooms in the flat and none offered thus hides the panel and, on a page of kind 0, greys
// the offered boxes.
void TMskHabitSearchFrame::UpdateRoomControls() {
  const int offered = JoinedValue(slrmqt_min, slrmqt_max);
  const int rooms = JoinedValue(tlrmqt_min, tlrmqt_max);
  const bool none = offered == 0 && rooms == 0;
  fltrmqtPanel->setVisible(none);
  // The boxes lie in the same cells, so the panel has to be on top to cover them and take the
  // clicks.
  if (none) fltrmqtPanel->raise();
  SetRoomOfferEnabled(offered > 0 || none || PageKind() > 1);
}

void TMskHabitSearchFrame::SetRoomOfferEnabled(bool enabled) {
  // On a page of kind 1 ShowParams and UpdateState have these controls off, and no room choice may
  // turn them on again.
  if (PageKind() == 1) return;
  slrmqt_min->setEnabled(enabled);
  QPalette colours = slrmqt_min->palette();
  // The frame's own palette supplies the colour, so switching back on restores the normal
  // background. Both boxes get the same palette.
  colours.setColor(QPalette::Base, palette().color(enabled ? QPalette::Base : QPalette::Button));
  slrmqt_min->setPalette(colours);
  slrmqt_max->setPalette(colours);
  slrmqt_max->setEnabled(enabled);
  for (const char* name : {"slrmqt_min_UpDown", "slrmqt_max_UpDown"})
    findChild<TUpDown*>(QLatin1String(name))->setEnabled(enabled);
}

void TMskHabitSearchFrame::FireRoomChanges() {
  // Setting a text has told the binder already; the checks run once more in the given order.
  for (QComboBox* combo : {slrmqt_min, slrmqt_max, tlrmqt_min, tlrmqt_max}) IntEditorChange(combo);
}

// Turns a quick button into texts for the four room boxes. Tag 3 empties the offered pair and sets
// 3 to 3 rooms in the flat; tag 4 sets 4 with an open upper end. Tag -4 asks for 2 to 2 rooms
// offered in a flat of 3 or more. Tag -1 matches none of the inner branches: it changes no text
// and just opens the offered boxes.
void TMskHabitSearchFrame::ButtonAnySlrClick(int tag) {
  auto set = [](QComboBox* min, QComboBox* max, const QString& from, const QString& to) {
    min->setEditText(from);
    max->setEditText(to);
  };
  if (tag >= 0) {
    set(slrmqt_min, slrmqt_max, QString(), QString());
    if (tag == 0)
      set(tlrmqt_min, tlrmqt_max, QString(), QString());
    else if (tag <= 3)
      set(tlrmqt_min, tlrmqt_max, QString::number(tag), QString::number(tag));
    else
      set(tlrmqt_min, tlrmqt_max, QStringLiteral("4"), QString());
    // A whole flat was chosen, so the offered boxes are closed unless the page's kind is above 1.
    SetRoomOfferEnabled(PageKind() > 1);
  } else {
    const QString one = QStringLiteral("1"), two = QStringLiteral("2"), three = QStringLiteral("3");
    if (tag == -2) {
      set(slrmqt_min, slrmqt_max, one, one);
      set(tlrmqt_min, tlrmqt_max, two, two);
    } else if (tag == -3) {
      set(slrmqt_min, slrmqt_max, one, one);
      set(tlrmqt_min, tlrmqt_max, three, three);
    } else if (tag == -4) {
      set(slrmqt_min, slrmqt_max, two, two);
      set(tlrmqt_min, tlrmqt_max, three, QString());
    }
    SetRoomOfferEnabled(true);
  }
  // isVisible tells whether a widget is shown, not whether another covers it, so the box passes
  // the test while the panel still lies over it.
  if (tlrmqt_max->isEnabled() && tlrmqt_max->isVisible()) tlrmqt_max->setFocus();
  fltrmqtPanel->hide();
  // Comes last, so this round of checks sees the four texts of the new choice together.
  FireRoomChanges();
}

// Starts the room choice anew, from either label. Emptying both pairs gives the same state in
// which UpdateRoomControls shows the panel, so an order saved now and loaded again looks alike.
void TMskHabitSearchFrame::Label1DblClick() {
  fltrmqtPanel->show();
  fltrmqtPanel->raise();
  for (QComboBox* combo : {slrmqt_min, slrmqt_max, tlrmqt_min, tlrmqt_max}) combo->setEditText(QString());
  FireRoomChanges();
}

// A filled box is emptied; an empty one takes its partner's text. With 3 in the lower box and
// nothing in the upper, a double click on the upper gives 3 to 3 and a second one clears it again.
// When both are empty nothing happens.
void TMskHabitSearchFrame::FlatComboDblClick(QComboBox* combo) {
  const QComboBox* partner = PartnerCombo(combo);
  VYM_ASSERT(partner);
  if (!combo->currentText().isEmpty())
    combo->setEditText(QString());
  else if (!partner->currentText().isEmpty())
    combo->setEditText(partner->currentText());
}

void TMskHabitSearchFrame::FlatUpDownClick(TUpDown* upDown, bool up) {
  const QString name = upDown->objectName();
  // The arrows are named after their box: "bldflr_max_UpDown" leads to "bldflr_max".
  auto* combo = findChild<QComboBox*>(name.left(name.indexOf(QLatin1String("_UpDown"))));
  VYM_ASSERT(combo);
  // Whole numbers: the whole text is the value, 0 when it is none.
  const int value = combo->currentText().toInt() + (up ? upDown->Increment() : -upDown->Increment());
  // Both bounds can be reached but not passed: in a room box with an upper bound of 20, an up
  // click at 20 leaves 20. The arrows and the text are then set from this one value, so they
  // agree.
  const int held = std::clamp(value, upDown->Min(), upDown->Max());
  upDown->SetPosition(held);
  combo->setEditText(QString::number(held));
}

TXmlDocument TMskHabitSearchFrame::CurrentParams() {
  TXmlDocument order = TBaseSearchFrame::CurrentParams();
  // Set on each call after the base has made its order, so the kind comes from the page shown and
  // not from the order loaded.
  SetNodeValue(order.DocumentElement(), QStringLiteral("aptp"), QString::number(PageKind()));
  return order;
}

void TMskHabitSearchFrame::UpdateState() {
  TBaseSearchFrame::UpdateState();
  // The base enables each arrow by its box; a page of flats keeps the room arrows off.
  if (PageKind() == 1)
    for (QWidget* control : RoomOfferControls()) control->setEnabled(false);
  UpdatePlacementButton();
}

// UpdateState calls this virtual method, so a derived frame can bring its own test for a chosen
// place without touching the rest of the update.
void TMskHabitSearchFrame::UpdatePlacementButton() {
  SetButtonBold(PlcButton, MoscowPlaceChosen(true));
}

void TMskHabitSearchFrame::PlcButtonClick() {
  QueryPlacementForm();
}

bool TMskHabitSearchFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == Label1 || watched == Label13) {
      GuardedCall([this] { Label1DblClick(); });
      return true;
    }
    // Looks the watched object up by its address, so a line edit that AddRange did not record
    // falls through to the base.
    if (const auto editor = FlatEditors.find(watched); editor != FlatEditors.end()) {
      QComboBox* combo = editor->second;
      GuardedCall([this, combo] { FlatComboDblClick(combo); });
      // Ends the event here; otherwise the line edit would go on to its own double click, which
      // selects a word.
      return true;
    }
  }
  return TBaseSearchFrame::eventFilter(watched, event);
}

VYM_COCLASS(TMskHabitSearchFrameClass, "MskHabitSearchFrameClass", TMskHabitSearchFrame)
