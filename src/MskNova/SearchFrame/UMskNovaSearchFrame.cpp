/*
 * Builds the form for searching new buildings on top of the base search frame and handles its
 * quick room choices. The constructor runs CreateNovaForm once; the controls get object names
 * there, and later lookups in this code go by those names. The room panel lies over the pair of
 * room boxes: ShowParams shows it when neither holds a count, a quick button fills the boxes and
 * hides it, and a double click on the room label clears them and brings it back. Both handlers end
 * in FireRoomChanges, so the two texts must be set before it runs.
 */
#include "UMskNovaSearchFrame.h"

#include "MskHabit/SearchFrame/UMskHabitSearchFrame.h"

#include "common/UUpDown.h"
#include "main/UComServer.h"

#include "ui/UCheckListBox.h"
#include "ui/UGuard.h"
#include "ui/USpeedButton.h"
#include "ui/UXMLDepot.h"
#include "utils/UVymError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TMskNovaSearchFrame::TMskNovaSearchFrame(QWidget* owner) : TBaseSearchFrame(owner) {
  CreateNovaForm();
}

// Adds a row with a lower and an upper box and returns the lower one. The upper box is reached by
// name, the row's name plus "_max", as CreateNovaForm does for the rooms.
QComboBox* TMskNovaSearchFrame::AddRange(QLabel* label, const QString& name, const QStringList& items,
                                         int tag, int upDownMax, bool decimal, int maxLength) {
  return AddRangeRow(label, name,
                     {.Items = items,
                      .UpDownMax = upDownMax,
                      .Decimal = decimal,
                      .MaxLength = maxLength,
                      .Tag = tag,
                      .ClickHint = true})
      .first;
}

void TMskNovaSearchFrame::CreateNovaForm() {
  PlcButton = Named(new QPushButton(QStringLiteral("&Метро"), this), QStringLiteral("PlcButton"));
  footfar = MakeMetroWalkCombo(this);
  auto* place = new QHBoxLayout;
  place->addWidget(PlcButton);
  place->addWidget(footfar, 1);
  FormLayout->insertLayout(0, place);
  connect(PlcButton, &QPushButton::clicked, this, Guarded([this] { PlcButtonClick(); }));

  // What the complex is: its project, when it is finished, the finish of its flats.
  auto* complex = new QGridLayout;
  // rowCount is read before anything is added, so each combo opens a new row under the earlier
  // ones. An empty grid layout already counts one row, so the first combo lands in row 1.
  auto addCombo = [&](const QString& caption, const QString& name, const QStringList& items) {
    const int row = complex->rowCount();
    auto* label = Named(new QLabel(caption, this), QStringLiteral("Label_") + name);
    auto* combo = Named(new QComboBox(this), name);
    combo->addItems(items);
    label->setBuddy(combo);
    complex->addWidget(label, row, 0);
    complex->addWidget(combo, row, 1);
    return combo;
  };
  project = addCombo(QStringLiteral("Прое&кт"), QStringLiteral("project"),
                     {QStringLiteral("любой"), QStringLiteral("Индивидуальный"), QStringLiteral("П-44Т"),
                      QStringLiteral("П-3М"), QStringLiteral("КОПЭ"), QStringLiteral("И-155")});
  readiness = addCombo(QStringLiteral("Сро&к сдачи"), QStringLiteral("readiness"),
                       {QStringLiteral("любой"), QStringLiteral("Дом сдан"), QStringLiteral("В этом году"),
                        QStringLiteral("В следующем году"), QStringLiteral("Позже")});
  DecorComboBox = addCombo(QStringLiteral("От&делка"), QStringLiteral("DecorComboBox"),
                           {QStringLiteral("любая"), QStringLiteral("Без отделки"),
                            QStringLiteral("Черновая"), QStringLiteral("Чистовая")});
  complex->setColumnStretch(1, 1);
  FormLayout->insertLayout(1, complex);

  Label7 = Named(new QLabel(QStringLiteral("К&вартира"), this), QStringLiteral("Label7"));
  tlrmqt_min = AddRange(Label7, QStringLiteral("tlrmqt"), Steps(1, 5, 1), 1003, 20, false, 3);
  // Must follow the AddRange call above, which creates this box; before it findChild would give
  // null, and ShowParams uses the pointer without a test.
  tlrmqt_max = findChild<QComboBox*>(QStringLiteral("tlrmqt_max"));
  // A label has no double-click signal, so eventFilter picks the event up.
  Label7->installEventFilter(this);
  AddRange(Named(new QLabel(QStringLiteral("Об&щая"), this), QStringLiteral("LabelFltsqtl")),
           QStringLiteral("fltsqtl"), Steps(10, 150, 10), 1005, 10000, true);
  AddRange(Named(new QLabel(QStringLiteral("&Жилая"), this), QStringLiteral("LabelFltsqlf")),
           QStringLiteral("fltsqlf"), Steps(10, 80, 10), 1007, 10000, true);
  AddRange(Named(new QLabel(QStringLiteral("Ку&хня"), this), QStringLiteral("LabelFltsqkt")),
           QStringLiteral("fltsqkt"), Steps(5, 11, 1), 1009, 100, true);
  AddRange(Named(new QLabel(QStringLiteral("&Этаж"), this), QStringLiteral("LabelBldflr")),
           QStringLiteral("bldflr"), Steps(3, 10, 1), 1013, 100, false);
  AddRange(Named(new QLabel(QStringLiteral("Этажност&ь"), this), QStringLiteral("LabelBldht")),
           QStringLiteral("bldht"), Numbers({5, 9, 12, 14, 17, 22, 25}), 1015, 100, false);
  Label16 = Named(new QLabel(QStringLiteral("Ц&ена за кв.м. $"), this), QStringLiteral("Label16"));
  AddRange(Label16, QStringLiteral("prcpersq"), Steps(1000, 5000, 500), 1011, 100000, true);
  // The spin buttons exist only once the price row is added, and the found pointers are used
  // unchecked, so the names here must match that row's.
  for (const char* name : {"prcpersq_min_UpDown", "prcpersq_max_UpDown"})
    findChild<TUpDown*>(QLatin1String(name))->SetIncrement(10);

  // The quick choices lie over the room boxes until a count is given.
  fltrmqtPanel = CreateQuickRoomPanel();
  // The row of the room boxes is asked from the layout rather than fixed, so the panel stays over
  // them if rows are added above. It takes one row and four columns from column 1, leaving the
  // label in column 0 free for the double click.
  int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
  RangesLayout->getItemPosition(RangesLayout->indexOf(tlrmqt_min), &row, &column, &rowSpan, &columnSpan);
  RangesLayout->addWidget(fltrmqtPanel, row, 1, 1, 4);

  QLabel* houseLabel = nullptr;
  BldtpCheckListBox = MakeHouseTypeList(this, houseLabel);
  auto check = [this](const QString& caption, const QString& name, int tag) {
    return MakeFlagBox(this, caption, name, tag);
  };
  parking = check(QStringLiteral("&Парковка"), QStringLiteral("parking"), 0);
  IpotekaCheckBox = check(QStringLiteral("Ипотека"), QStringLiteral("IpotekaCheckBox"), 0);
  ExceptFirstFloorCheckBox =
      check(QStringLiteral("К&роме первого этажа"), QStringLiteral("ExceptFirstFloorCheckBox"), 1021);
  ExceptLastFloorCheckBox =
      check(QStringLiteral("Кр&оме последнего этажа"), QStringLiteral("ExceptLastFloorCheckBox"), 1022);
  BalconyCheckBox = check(QStringLiteral("&Балкон"), QStringLiteral("BalconyCheckBox"), 1024);
  LavatoryCheckBox = check(QStringLiteral("Ра&здельный санузел"), QStringLiteral("LavatoryCheckBox"), 1026);
  FreeOnlyCheckBox = check(QStringLiteral("Только &свободные"), QStringLiteral("FreeOnlyCheckBox"), 1027);
  // Every flat of a new building is on sale.
  FreeOnlyCheckBox->hide();
  auto* flags = new QGridLayout;
  flags->addWidget(houseLabel, 0, 0);
  flags->addWidget(BldtpCheckListBox, 1, 0, 3, 1);
  QCheckBox* const ordered[] = {
      ExceptFirstFloorCheckBox, ExceptLastFloorCheckBox, BalconyCheckBox, LavatoryCheckBox, parking,
      IpotekaCheckBox};
  // Fills column by column beside the house list, which takes rows 1 to 3 of column 0. For k = 4,
  // parking, the cell is row 4 % 3 + 1 = 2 and column 4 / 3 + 1 = 2. A seventh box would need the
  // bound and the array changed together.
  for (int k = 0; k < 6; ++k) flags->addWidget(ordered[k], k % 3 + 1, k / 3 + 1);
  flags->setColumnStretch(0, 1);
  // The place is counted from RangesLayout because the two insertions at the top have already
  // shifted it.
  FormLayout->insertLayout(FormLayout->indexOf(RangesLayout) + 1, flags);
}

// Makes the panel and its five buttons without placing it; CreateNovaForm lays it over the room
// boxes. The tag of each button is what ButtonAnySlrClick receives.
QWidget* TMskNovaSearchFrame::CreateQuickRoomPanel() {
  auto* panel = Named(new QWidget(this), QStringLiteral("fltrmqtPanel"));
  // Without a filled background the room boxes beneath would show through between the buttons.
  panel->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  struct TQuick {
    const char16_t* Caption;
    const char* Name;
    int Tag;
  };
  const TQuick buttons[] = {{u"&1", "SpeedButton1", 1},
                            {u"&2", "SpeedButton2", 2},
                            {u"&3", "SpeedButton3", 3},
                            {u"&4+", "SpeedButton4", 4},
                            {u"&*", "ButtonAnyTlr", 0}};
  for (const TQuick& b : buttons) {
    auto* button = Named(new TSpeedButton(panel), QLatin1String(b.Name));
    button->setText(QString::fromUtf16(b.Caption));
    button->setProperty("Tag", b.Tag);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Copied for the lambda: b refers to an array that is gone by the time a button is clicked.
    const int tag = b.Tag;
    connect(button, &QToolButton::clicked, this, Guarded([this, tag] { ButtonAnySlrClick(tag); }));
    row->addWidget(button);
  }
  ButtonAnyTlr = panel->findChild<TSpeedButton*>(QStringLiteral("ButtonAnyTlr"));
  return panel;
}

void TMskNovaSearchFrame::ShowParams(const QString& xml) {
  // The base goes first, so that the test below reads the texts of the new order and not those of
  // the previous one.
  TBaseSearchFrame::ShowParams(xml);
  // The two texts joined: "2" and "" give 2, "" and "" give 0.
  const bool none = (tlrmqt_min->currentText() + tlrmqt_max->currentText()).toInt() == 0;
  // The joined text is only a test for zero: "1" and "3" give 13, which hides the panel just as 1
  // would. A text that is no number also counts as 0 and shows the panel.
  fltrmqtPanel->setVisible(none);
  // The panel shares its cells with the boxes, so it has to be on top of them to receive the
  // clicks.
  if (none) fltrmqtPanel->raise();
}

void TMskNovaSearchFrame::FireRoomChanges() {
  // Setting a text has told the binder already; the checks run once more in the given order.
  for (QComboBox* combo : {tlrmqt_min, tlrmqt_max}) IntEditorChange(combo);
}

// Turns a button's tag into a range: 0 empties both boxes, 1 to 3 set both to the same count, and
// 4 sets only the lower one, which means four or more. With tag 2 the boxes read 2 and 2. Any
// other tag leaves the texts as they are, but the panel is still hidden and the checks still run.
void TMskNovaSearchFrame::ButtonAnySlrClick(int tag) {
  // Rooms offered mean nothing here: the negative choices of the flat frame change nothing.
  if (tag == 0) {
    tlrmqt_min->setEditText(QString());
    tlrmqt_max->setEditText(QString());
  } else if (tag >= 1 && tag <= 3) {
    tlrmqt_min->setEditText(QString::number(tag));
    // Setting both ends makes the count exact; with the upper box empty it would be a lower bound,
    // as for tag 4.
    tlrmqt_max->setEditText(QString::number(tag));
  } else if (tag == 4) {
    tlrmqt_min->setEditText(QStringLiteral("4"));
    tlrmqt_max->setEditText(QString());
  }
  // Focus moves while the panel is still shown, so that hiding it does not leave Qt to choose the
  // next widget. A box covered by the panel still counts as visible, so the test does not fail
  // because of the overlap.
  if (tlrmqt_max->isEnabled() && tlrmqt_max->isVisible()) tlrmqt_max->setFocus();
  fltrmqtPanel->hide();
  FireRoomChanges();
}

// The way back from a typed or chosen count: the panel returns and the range is emptied, so the
// two agree as they do after ShowParams.
void TMskNovaSearchFrame::Label7DblClick() {
  fltrmqtPanel->show();
  fltrmqtPanel->raise();
  for (QComboBox* combo : {tlrmqt_min, tlrmqt_max}) combo->setEditText(QString());
  FireRoomChanges();
}

void TMskNovaSearchFrame::UpdateState() {
  TBaseSearchFrame::UpdateState();
  UpdatePlacementButton();
}

void TMskNovaSearchFrame::UpdatePlacementButton() {
  // Runs with every UpdateState, so the button follows the chosen place without the placement form
  // having to report here.
  SetButtonBold(PlcButton, MoscowPlaceChosen(true));
}

void TMskNovaSearchFrame::PlcButtonClick() {
  QueryPlacementForm();
}

bool TMskNovaSearchFrame::eventFilter(QObject* watched, QEvent* event) {
  // The filter is installed on Label7 alone, but the base may watch other objects, so everything
  // else is passed on. The double click is consumed even if its handler fails inside GuardedCall.
  if (watched == Label7 && event->type() == QEvent::MouseButtonDblClick) {
    GuardedCall([this] { Label7DblClick(); });
    return true;
  }
  return TBaseSearchFrame::eventFilter(watched, event);
}

VYM_COCLASS(TMskNovaSearchClass, "MskNovaSearchFrameClass", TMskNovaSearchFrame)
