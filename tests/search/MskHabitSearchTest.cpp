// The Moscow flats search frame with the shipped definition: its room choices, its place button with
// a stand-in placement form, and every condition control, set through its widget, filtering the
// generated sample flats exactly as the records say it should. St Petersburg flats share the form:
// the same conditions run over the city's own definition and adverts.
#include "FakePlacementForm.h"
#include "SearchPageFixture.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "MskHabit/SearchFrame/UMskHabitSearchFrame.h"
#include "common/UParamDepotFrame.h"
#include "common/USearchTabFrame.h"
#include "common/UUpDown.h"
#include "main/UComServer.h"

#include "USampleData.h"

#include "VymFrameLib/VymMessages.h"

#include "com/UComObject.h"
#include "com/UComRuntime.h"
#include "com/UDomObject.h"
#include "datalayer/IDataLayer.h"
#include "datalayer/UDataLayerFactory.h"
#include "datalayer/UDataTypes.h"
#include "ui/UBaseModalForm.h"
#include "ui/UCheckListBox.h"
#include "ui/UMessages.h"
#include "ui/UVantrelFrame.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelPtr.h"
#include "vantrel/UVantrelXsl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace {

// The search tab as the frame sees it: the grandparent that hears its announcements.
class TTab : public QWidget, public TMessageTarget {
 public:
  // Keeps the WParam of each depot change in order of arrival and drops other messages, so a test
  // can check both how many announcements came and what they carried.
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_DEPOTCHANGED) Announced.push_back(message.WParam);
  }
  // Message events are offered to DispatchMessageEvent first, with this object as the target;
  // whatever it does not take falls through to the normal widget handling.
  bool event(QEvent* e) override { return DispatchMessageEvent(this, e) || QWidget::event(e); }
  std::vector<std::intptr_t> Announced;
};

// One advert as the table stores it: numbers by field, null when the field has no value.
struct TFlat : TNumbered {
  // Read apart from the numbers because they are text. Ruid is what a marked advert is recognised
  // by, and Phones stays empty when the table holds no value.
  QString Ruid, Phones;
};

// The numeric fields ReadFlats fetches for each flat. The predicates in CheckEveryCondition look
// values up by these names, so a field has to be listed here before a new case can use it.
const char* const kNumbers[] = {
    "aptp_id",    "area_id", "rgn_id",     "metro_id", "metro_dist", "metro_dist_type",
    "street_id",  "prc",     "prcunit_id", "tlrmqt",   "slrmqt",     "sqtl",
    "sqlf",       "sqkt",    "bldflr",     "bldht",    "bldtp_id",   "balcony",
    "phone_line", "san_id",  "crdt",       "updt",     "act_id",     "is_owner",
    "mortgage",   "nova",    "free_sale"};

// A market of flats on this form: its definition folder, page address and coclass.
struct TMarket {
  const char* Folder;  // also the prefix of its files
  const char* Url;
  const char* Coclass;
  const char* AutoClass;
};
const TMarket kMskHabit = {"MskHabit", "tolvar://vym5/iwant/msk/habit/", "MskHabitSearchFrameClass",
                           "TMskHabitSearchFrameClass"};
// The class names are spelled out because they follow no single pattern: this one ends in
// SearchClass while the Moscow one ends in SearchFrameClass, so neither can be built from the
// folder.
const TMarket kSpbHabit = {"SpbHabit", "tolvar://vym5/iwant/spb/habit/", "SpbHabitSearchFrameClass",
                           "TSpbHabitSearchClass"};

// Shared by both cities: the market passed to the constructor picks the definition, page address
// and coclasses, while the frame type stays the same. Tab stands in as TTab, so announcements of
// the frame can be inspected.
class HabitSearch : public TSearchFrameTest<TMskHabitSearchFrame, TTab> {
 protected:
  explicit HabitSearch(const TMarket& market) : Market(market) {}

  // A file of the market's definition folder, by what follows the market's name.
  QString MarketFile(const char* suffix) const {
    // The market name appears twice, as folder and as file prefix: for Moscow the suffix Data.xml
    // gives MskHabit/MskHabitData.xml under the program folder.
    return ExePath() + QLatin1String(Market.Folder) + u'/' + QLatin1String(Market.Folder) +
           QLatin1String(suffix);
  }

  void SetUp() override {
    // The frame comes from the library's own coclass, as the search tab gets it.
    OpenFrame(QLatin1String(Market.Folder) + u'/' + QLatin1String(Market.Folder) + QStringLiteral(".xml"),
              QLatin1String(Market.Url), QLatin1String(Market.Coclass), QLatin1String(Market.AutoClass));
  }

  // The shipped default order over an update window.
  QString DefaultOrder(int minUpdt = 1767000000, int maxUpdt = 1767600000) const {
    // The fixed default window of 600000 seconds, a little under seven days, keeps the tests that
    // use it independent of the day they run. The filter tests give the window of their own data
    // instead.
    return OrderOf(MarketFile(".zk5.vendor"), minUpdt, maxUpdt);
  }
  // The default order with some elements or attributes given other texts.
  QString OrderWith(const std::map<QString, QString>& values) const {
    // Keys are paths as in the order itself, either an element such as tlrmqt_min or an attribute
    // such as placement/metro/@value. The filter tests also pass min-updt and max-updt here to put
    // their own window in place of the fixed one.
    return OrderOf(MarketFile(".zk5.vendor"), 1767000000, 1767600000, values);
  }

  // Takes a QString name beside the overload of the base class, which the using-declaration below
  // keeps visible. A missing control is reported by name and comes back as null, so callers must
  // use names the form has.
  template <class T>
  T* Control(const QString& name) const {
    auto* control = Frame->findChild<T*>(name);
    EXPECT_TRUE(control) << name.toStdString();
    return control;
  }
  using TSearchFrameTest::Control;
  // Builds the order anew from the controls on each call, so the text reflects whatever the test
  // has just done.
  QString Param(const QString& path) const { return Host->GetParams().SelectSingleNode(path).Text(); }

  const TMarket Market;

  // An order with every control set comes back whole through the tab's own save and open.
  void CheckOrderSavedThroughTheTab(const QString& placement);
};

class MskHabitSearch : public HabitSearch {
 protected:
  MskHabitSearch() : HabitSearch(kMskHabit) {}
};

TEST_F(MskHabitSearch, RoomOffersStayOffOnAPageOfFlats) {
  // The kind is set before the order goes in, because the controls are expected to be off as soon
  // as SetParams returns, even though the order carries an offer of one to two rooms.
  Desc.Kind = 1;
  Host->SetParams(OrderWith({{QStringLiteral("slrmqt_min"), QStringLiteral("1")},
                             {QStringLiteral("slrmqt_max"), QStringLiteral("2")},
                             {QStringLiteral("tlrmqt_min"), QStringLiteral("3")}}));
  // The whole room offer: its quick buttons, both boxes, their arrows and the caption. They are
  // checked together so that none of them stays usable on its own.
  const char* offers[] = {"ButtonAnySlr",      "SpeedButton6", "SpeedButton7",
                          "SpeedButton8",      "slrmqt_min",   "slrmqt_max",
                          "slrmqt_min_UpDown", "Label13",      "slrmqt_max_UpDown"};
  auto allOff = [&] {
    for (const char* name : offers) EXPECT_FALSE(Control<QWidget>(QLatin1String(name))->isEnabled()) << name;
  };
  allOff();
  // The order already limits the rooms in the flat, from three up, so the panel of quick choices
  // stays hidden.
  EXPECT_TRUE(Control<QWidget>(QStringLiteral("fltrmqtPanel"))->isHidden());
  // Choosing rooms again, or stepping the box, gives no room offer back.
  Frame->Label1DblClick();
  // The button must still set the number of rooms in the flat, here from 3 to 2, while the order
  // keeps aptp at 1 for flats.
  QTest::mouseClick(Control<QToolButton>(QStringLiteral("SpeedButton2")), Qt::LeftButton);
  allOff();
  EXPECT_EQ(Combo("tlrmqt_min")->currentText(), QStringLiteral("2"));
  EXPECT_EQ(Param(QStringLiteral("aptp")), QStringLiteral("1"));
}

TEST_F(MskHabitSearch, QuickRoomButtonsAndThePanel) {
  // Kind 2 is the page of rooms, where the offer boxes stay enabled whatever button is pressed;
  // the end of the test goes over to kind 0, where the choice decides.
  Desc.Kind = 2;
  auto* panel = Control<QWidget>(QStringLiteral("fltrmqtPanel"));
  Host->SetParams(OrderWith({{QStringLiteral("tlrmqt_min"), QStringLiteral("2")},
                             {QStringLiteral("tlrmqt_max"), QStringLiteral("2")}}));
  EXPECT_TRUE(panel->isHidden());
  // An order without room limits brings the panel back, while the one before it, with both limits
  // at 2, hid it.
  Host->SetParams(DefaultOrder());
  EXPECT_FALSE(panel->isHidden());

  // A button and the four texts the order must hold after its click; an empty text means that
  // bound is not set.
  struct TCase {
    const char* Button;
    const char *SlrMin, *SlrMax, *TlrMin, *TlrMax;
  } cases[] = {
      {"SpeedButton4", "", "", "4", ""},     // "&4+": from four rooms, no upper bound
      {"SpeedButton8", "2", "2", "3", ""},   // "2/3+": two rooms in flats of three and more
      {"SpeedButton6", "1", "1", "2", "2"},  // "1/2"
      {"SpeedButton3", "", "", "3", "3"},    // "&3" drops the room offer
      {"ButtonAnySlr", "", "", "3", "3"},    // "*/*" keeps what there is
      {"ButtonAnyTlr", "", "", "", ""},      // "&*"
  };
  for (const TCase& c : cases) {
    // Empties the four boxes and shows the panel, so each row starts from the same state and its
    // expected texts owe nothing to the row before.
    Frame->Label1DblClick();
    ASSERT_FALSE(panel->isHidden());
    if (QLatin1String(c.Button) == QLatin1String("ButtonAnySlr")) {
      // The fields stay as they are: choose three rooms first.
      QTest::mouseClick(Control<QToolButton>(QStringLiteral("SpeedButton3")), Qt::LeftButton);
      // The click on three rooms has hidden the panel already. It is shown again so that the check
      // below proves the tested button hides it too.
      Frame->findChild<QWidget*>(QStringLiteral("fltrmqtPanel"))->show();
    }
    QTest::mouseClick(Control<QToolButton>(QLatin1String(c.Button)), Qt::LeftButton);
    EXPECT_TRUE(panel->isHidden()) << c.Button;
    const TXmlNode order = Host->GetParams();
    EXPECT_EQ(order.SelectSingleNode(QStringLiteral("slrmqt_min")).Text(), QLatin1String(c.SlrMin))
        << c.Button;
    EXPECT_EQ(order.SelectSingleNode(QStringLiteral("slrmqt_max")).Text(), QLatin1String(c.SlrMax))
        << c.Button;
    EXPECT_EQ(order.SelectSingleNode(QStringLiteral("tlrmqt_min")).Text(), QLatin1String(c.TlrMin))
        << c.Button;
    EXPECT_EQ(order.SelectSingleNode(QStringLiteral("tlrmqt_max")).Text(), QLatin1String(c.TlrMax))
        << c.Button;
    EXPECT_TRUE(Combo("slrmqt_min")->isEnabled()) << c.Button;  // a page of rooms always offers them
  }
  // A double click on the caption empties the four boxes and shows the panel again.
  QTest::mouseClick(Control<QToolButton>(QStringLiteral("SpeedButton7")), Qt::LeftButton);
  // Goes through a real mouse event on the caption, where the loop called the handler directly, so
  // the link between label and handler is covered as well.
  QTest::mouseDClick(Control<QLabel>(QStringLiteral("Label13")), Qt::LeftButton);
  EXPECT_FALSE(panel->isHidden());
  for (const char* name : {"slrmqt_min", "slrmqt_max", "tlrmqt_min", "tlrmqt_max"})
    EXPECT_TRUE(Combo(name)->currentText().isEmpty()) << name;

  // On a page of both kinds a flat choice switches the room offer off, a room choice on.
  Desc.Kind = 0;
  // With kind 0 the room offer depends on the last choice: SpeedButton2 names a flat and turns the
  // boxes and arrows off, SpeedButton7 names a room offer and turns them on again.
  Host->SetParams(DefaultOrder());
  QTest::mouseClick(Control<QToolButton>(QStringLiteral("SpeedButton2")), Qt::LeftButton);
  EXPECT_FALSE(Combo("slrmqt_min")->isEnabled());
  EXPECT_FALSE(Control<TUpDown>(QStringLiteral("slrmqt_max_UpDown"))->isEnabled());
  Frame->Label1DblClick();
  QTest::mouseClick(Control<QToolButton>(QStringLiteral("SpeedButton7")), Qt::LeftButton);
  EXPECT_TRUE(Combo("slrmqt_min")->isEnabled());
}

TEST_F(MskHabitSearch, OwnBoxesCopyTheirPartnerAndStepWholeNumbers) {
  Host->SetParams(DefaultOrder());
  QComboBox* min = Combo("fltsqtl_min");
  QComboBox* max = Combo("fltsqtl_max");
  min->setEditText(QStringLiteral("45"));
  // A double click on an empty box copies the partner's text, here 45 from the lower bound. The
  // second double click meets a filled box and empties it.
  QTest::mouseDClick(max->lineEdit(), Qt::LeftButton);
  EXPECT_EQ(max->currentText(), QStringLiteral("45"));
  QTest::mouseDClick(max->lineEdit(), Qt::LeftButton);
  EXPECT_TRUE(max->currentText().isEmpty());

  auto* upDown = Control<TUpDown>(QStringLiteral("bldflr_max_UpDown"));
  Combo("bldflr_max")->setEditText(QStringLiteral("99"));
  // The first click goes from 99 to 100; the second one must leave 100 standing rather than step
  // past it or wrap round.
  upDown->ClickArrow(true);
  upDown->ClickArrow(true);
  EXPECT_EQ(Combo("bldflr_max")->currentText(), QStringLiteral("100"));  // held at its maximum
  Combo("prcpersq_min")->setEditText(QStringLiteral("100"));
  Control<TUpDown>(QStringLiteral("prcpersq_min_UpDown"))->ClickArrow(true);
  EXPECT_EQ(Combo("prcpersq_min")->currentText(), QStringLiteral("110"));  // steps of ten
  // Typing: the area takes a decimal point once, the floor none.
  min->setEditText(QString());
  min->setFocus();
  // Sent one character at a time so that the key filter sees each: 4 is taken, the comma turns
  // into a point, 5 is taken, the second point is refused and the last 5 is taken, giving 4.55.
  // The key code is unknown on purpose of the call, so only the character counts.
  for (const QChar c : QStringLiteral("4,5.5"))
    QTest::sendKeyEvent(QTest::KeyAction::Click, min->lineEdit(), Qt::Key_unknown, c, Qt::NoModifier);
  EXPECT_EQ(min->currentText(), QStringLiteral("4.55"));
}

// A market without the price per square metre, as the rentals are.
class TNoPricePerMetreFrame : public TMskHabitSearchFrame {
  Q_OBJECT
 public:
  // The base constructor has to build the controls before the row can be looked up. Naming the
  // caption alone is enough for HideRow to hide the boxes and arrows beside it. As the class has
  // Q_OBJECT and lives in a source file, its moc output is included at the end.
  Q_INVOKABLE explicit TNoPricePerMetreFrame(QWidget* owner) : TMskHabitSearchFrame(owner) {
    HideRow(findChild<QWidget*>(QStringLiteral("Label16")));
  }
};

TEST(MskHabitSearchForm, ADerivedFormHidesAWholeRow) {
  // The owner is declared before the frame so that the frame is destroyed first and leaves its
  // parent; in the other order the parent would try to delete a child that lives on the stack.
  QWidget owner;
  TNoPricePerMetreFrame frame(&owner);
  for (const char* name :
       {"Label16", "prcpersq_min", "prcpersq_min_UpDown", "prcpersq_max", "prcpersq_max_UpDown"})
    EXPECT_TRUE(frame.findChild<QWidget*>(QLatin1String(name))->isHidden()) << name;
  EXPECT_FALSE(frame.findChild<QWidget*>(QStringLiteral("bldht_max"))->isHidden());
}

TEST_F(MskHabitSearch, PlacementButtonIsBoldWhileAPlaceIsChosen) {
  auto* button = Control<QPushButton>(QStringLiteral("PlcButton"));
  struct TCase {
    const char* Path;
    const char* Value;
    int AreaKind;
    bool Bold;
  } cases[] = {
      {"placement/metro/@value", "", 0, false},
      {"placement/metro/@value", "3,17", 0, true},
      {"placement/metro/street/@value", "12", 1, true},
      {"placement/submoscow/@value", "2", 2, true},
      {"placement/area", "1", 0, true},
      {"placement/area", "1", 1, false},  // the page's own area counts for nothing
  };
  // Every row starts from the default order with a single path replaced, so the bold font can come
  // only from that path. Area 1 shows the difference the page makes: with AreaKind 0 it counts as
  // a chosen place, with AreaKind 1 it does not.
  for (const TCase& c : cases) {
    Desc.AreaKind = c.AreaKind;
    Host->SetParams(OrderWith({{QLatin1String(c.Path), QLatin1String(c.Value)}}));
    EXPECT_EQ(button->font().bold(), c.Bold) << c.Path << " " << c.Value;
  }
}

TEST_F(MskHabitSearch, PlacementFormReplacesThePlaceOnOkOnly) {
  // Makes the fake form available under the class name that the definition is pointed to next, so
  // the button creates it through the same lookup as a real form.
  RegisterInProcessClass(kFakeForm, QStringLiteral("Test.PlacementQueryForm"),
                         [] { return static_cast<IVCLClass*>(new TFakePlacementFormClass); });
  // Changes the definition held in memory only; the shipped file keeps its own form class.
  Def.DocumentElement()
      .SelectSingleNode(QStringLiteral("search-frame/placement-query-form"))
      .SetAttr(QStringLiteral("class"), QStringLiteral("Test.PlacementQueryForm"));
  Host->SetParams(DefaultOrder());
  auto* button = Control<QPushButton>(QStringLiteral("PlcButton"));
  // What the fake form hands back as the chosen place when it is accepted: area 1 and one station,
  // with streets and districts empty.
  TFakePlacementForm::Answer = QStringLiteral(
      "<placement><area>1</area><metro value=\"3\" caption=\"Арбатская\"><street value=\"\" caption=\"\"/>"
      "</metro><submoscow value=\"\" caption=\"\"/></placement>");

  // Other tests made forms before, in whatever order they ran.
  const int made = TFakePlacementForm::Made, released = TFakePlacementForm::Released;
  // The cancelled run comes first, while the place is still empty. Comparing the whole order as
  // text would reveal a change anywhere in it, not only in the placement.
  TFakePlacementForm::Accept = false;
  const QString before = Host->GetParams().Xml();
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(Host->GetParams().Xml().toStdString(), before.toStdString());
  EXPECT_TRUE(Tab.Announced.empty());
  EXPECT_TRUE(Param(QStringLiteral("placement/metro/@value")).isEmpty());
  EXPECT_FALSE(button->font().bold());

  TFakePlacementForm::Accept = true;
  QTest::mouseClick(button, Qt::LeftButton);
  // One entry for two clicks: the cancelled run announced nothing and the accepted one announced a
  // depot change with 1.
  EXPECT_EQ(Tab.Announced, std::vector<std::intptr_t>{1});
  EXPECT_EQ(Param(QStringLiteral("placement/metro/@value")), QStringLiteral("3"));
  EXPECT_EQ(Param(QStringLiteral("placement/metro/@caption")), QStringLiteral("Арбатская"));
  EXPECT_EQ(Param(QStringLiteral("placement/area")), QStringLiteral("1"));
  EXPECT_TRUE(button->font().bold());
  // The form had its definition and the place as it stood; each run released it.
  EXPECT_TRUE(
      TFakePlacementForm::Definition.contains(QStringLiteral("<metro-layer>Dicts.metro</metro-layer>")));
  EXPECT_TRUE(TFakePlacementForm::Given.startsWith(QStringLiteral("<placement>")));
  // Two clicks must make two forms and release two, whether the form was accepted or cancelled; a
  // smaller second number would mean a reference was kept.
  EXPECT_EQ(TFakePlacementForm::Made, made + 2);
  EXPECT_EQ(TFakePlacementForm::Released, released + 2);

  // A page of the city's own area needs a form of its own, and there is none.
  Desc.AreaKind = 1;
  // The handler is called directly so that the exception reaches the test instead of passing
  // through Qt's event delivery. The unchanged count after it shows that no form was made before
  // the error.
  EXPECT_THROW(Frame->PlcButtonClick(), EVymError);
  EXPECT_EQ(TFakePlacementForm::Made, made + 2);
  // The registration outlives the fixture, so it is taken back here before other tests run.
  UnregisterInProcessClass(kFakeForm);
}

// Every condition control over generated sample flats: the ids the filter finds are the ids whose
// records meet the condition, worked out here from the stored values.
class HabitFilter : public HabitSearch, public TMarketLayer {
 protected:
  using HabitSearch::HabitSearch;

  // Both cities are generated whichever market is tested, and MarketFile then picks the layer of
  // the market at hand. The files and the dictionaries must be in place before the layer opens,
  // and ReadFlats needs the currency rates from the dictionaries.
  void SetUp() override {
    HabitSearch::SetUp();
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = 3000;
    options.SpbFlats = 3000;
    GenerateSampleData(options);
    RegisterDictionaries({"dicts/Dicts.xml"});
    OpenLayer(MarketFile("Data.xml"), MarketFile("Params2Lim.xsl"), false);
    ReadFlats();
  }

  void ReadFlats() {
    // The rates are kept twice: by id to value an advert's own price unit, and by currency code to
    // convert into the currency a condition names.
    const TComPtr<IDataLayer> rates = FindDataLayer(QStringLiteral("Dicts.prcunit"));
    for (const int id : LayerIds(rates.Get())) {
      const double rate = rates->GetFieldValue(id, rates->FieldIdByName(QStringLiteral("rate")))->toDouble();
      RateById[id] = rate;
      RateByCode[rates->GetFieldValue(id, rates->FieldIdByName(QStringLiteral("cbr_code")))->toString()] =
          rate;
    }
    const auto records = ReadRecords(Layer.Get(), {std::begin(kNumbers), std::end(kNumbers)});
    for (const auto& [id, numbers] : records) {
      // The inner braces fill the TNumbered base with the id and the numbers; the two texts are
      // added afterwards.
      TFlat flat{{id, numbers}};
      flat.Ruid = Layer->GetFieldValue(id, Layer->FieldIdByName(QStringLiteral("ruid")))->toString();
      // A missing phone value becomes an empty text here, while ruid is read without such a
      // fallback and so must be present in every record.
      flat.Phones = Layer->GetFieldValue(id, Layer->FieldIdByName(QStringLiteral("phones")))
                        .value_or(QString())
                        .toString();
      Flats.push_back(flat);
    }
    // CheckEveryCondition picks flats by fixed positions up to 42, so it needs a filled list. A
    // failure here returns from this method only, but being fatal it still keeps the test body
    // from running.
    ASSERT_EQ(Flats.size(), 3000u);
    std::tie(MinUpdt, MaxUpdt) = UpdtRange(records);
  }

  // The price in a currency as the definition's price fields count it.
  std::optional<double> Price(const TFlat& f, const char* code) const {
    // A flat without a price has none in any currency, and the callers decide whether that passes.
    // Otherwise the amount is multiplied by the rate of its unit, divided by the rate of the
    // wanted currency and rounded: 100000 at rate 90 becomes 90000 in a currency of rate 100. An
    // unknown unit or code throws from at().
    if (!f["prc"]) return std::nullopt;
    return std::round(*f["prc"] * RateById.at(int(*f["prcunit_id"])) / RateByCode.at(QLatin1String(code)));
  }

  std::vector<TFlat> Flats;
  std::map<int, double> RateById;
  std::map<QString, double> RateByCode;
  // Oldest and newest update among the flats. They become the order's window, so that the default
  // search depth leaves all the sample in reach.
  int MinUpdt = 0, MaxUpdt = 0;

  void CheckEveryCondition();
};

class MskHabitFilter : public HabitFilter {
 protected:
  MskHabitFilter() : HabitFilter(kMskHabit) {}
};

class SpbHabitFilter : public HabitFilter {
 protected:
  SpbHabitFilter() : HabitFilter(kSpbHabit) {}
};

TEST_F(MskHabitFilter, EveryConditionFindsTheFlatsItsRecordsMeet) {
  CheckEveryCondition();
}

TEST_F(SpbHabitFilter, EveryConditionFindsTheFlatsItsRecordsMeet) {
  CheckEveryCondition();
}

// For each case the controls are reset, one condition is set through its widget and the resulting
// order is run against the layer. The ids found are compared with those worked out from Flats by
// the case's own predicate, which never looks at the order.
void HabitFilter::CheckEveryCondition() {
  using F = const TFlat&;
  // A null value fails this test but passes nullOr below. Which of the two a predicate uses states
  // how the condition must treat adverts that leave the field empty.
  auto in = [](std::optional<double> v, double lo, double hi) { return v && *v >= lo && *v <= hi; };
  auto nullOr = [](std::optional<double> v, auto test) { return !v || test(*v); };
  const TFlat& sample = Flats[42];
  // The last nine characters of a number that is in the table, so at least this flat has to be
  // found. Others may share them, which is why the predicate searches all flats.
  const QString phone = sample.Phones.right(9);
  const QString marked = Flats[1].Ruid, marked2 = Flats[2].Ruid;
  const std::set<QString> markedSet{marked, marked2};
  // Ten days before the newest update, cut to a date because the control holds no time. The next
  // line takes that date's midnight in UTC, so an advert from the first second of the day still
  // counts as updated since.
  const QDate since = QDateTime::fromSecsSinceEpoch(MaxUpdt, Qt::UTC).date().addDays(-10);
  const double sinceSecs = double(QDateTime(since, QTime(0, 0), Qt::UTC).toSecsSinceEpoch());

  // Set works the widgets after the order has been reset; Meets answers for one flat from its
  // stored values. Both capture locals by reference and are used only inside this method.
  struct TCase {
    const char* Name;
    std::function<void()> Set;
    std::function<bool(F)> Meets;
  } cases[] = {
      {"nothing", [] {}, [](F) { return true; }},
      {"price in thousand roubles", [&] { Combo("prc_min")->setEditText(QStringLiteral("15000")); },
       [&](F f) { return nullOr(Price(f, "RUR"), [](double v) { return v >= 15e6; }); }},
      {"price in thousand dollars, decimal",
       [&] {
         Frame->pmPrcUnitPopup();
         // The second entry of the menu is dollars and the third, used in the next case, is euro.
         // With the unit chosen, 150.5 in the box means 150500, which also proves that the decimal
         // part survives the thousands.
         Frame->pmPrcUnitClick(Control<QMenu>(QStringLiteral("pmPrcUnit"))->actions().at(1));
         Combo("prc_max")->setEditText(QStringLiteral("150.5"));
       },
       [&](F f) { return nullOr(Price(f, "USD"), [](double v) { return v <= 150500; }); }},
      {"price in thousand euro",
       [&] {
         Frame->pmPrcUnitPopup();
         Frame->pmPrcUnitClick(Control<QMenu>(QStringLiteral("pmPrcUnit"))->actions().at(2));
         Combo("prc_min")->setEditText(QStringLiteral("100"));
         Combo("prc_max")->setEditText(QStringLiteral("200"));
       },
       [&](F f) { return nullOr(Price(f, "EUR"), [](double v) { return v >= 100000 && v <= 200000; }); }},
      {"rooms in the flat",
       [&] {
         Combo("tlrmqt_min")->setEditText(QStringLiteral("2"));
         Combo("tlrmqt_max")->setEditText(QStringLiteral("3"));
       },
       [&](F f) { return in(f["tlrmqt"], 2, 3); }},
      {"rooms offered, flats pass", [&] { Combo("slrmqt_max")->setEditText(QStringLiteral("1")); },
       [&](F f) { return nullOr(f["slrmqt"], [](double v) { return v <= 1; }); }},
      {"rooms offered, values required",
       [&] {
         // The same bound as in the case before, but with the check box set an empty offer no
         // longer passes. That is why this predicate uses the strict range, with a lower end far
         // below any room count.
         Combo("slrmqt_max")->setEditText(QStringLiteral("1"));
         Check("NullMeetsCheckBox")->setChecked(true);
       },
       [&](F f) { return in(f["slrmqt"], -1e9, 1); }},
      {"quick 2/3+",
       [&] { QTest::mouseClick(Control<QToolButton>(QStringLiteral("SpeedButton8")), Qt::LeftButton); },
       // Flats have no room offer and pass it.
       [&](F f) { return nullOr(f["slrmqt"], [](double v) { return v == 2; }) && in(f["tlrmqt"], 3, 1e9); }},
      {"total area in tenths", [&] { Combo("fltsqtl_min")->setEditText(QStringLiteral("45.5")); },
       [&](F f) { return in(f["sqtl"], 45.5, 1e9); }},
      {"living area", [&] { Combo("fltsqlf_max")->setEditText(QStringLiteral("30")); },
       [&](F f) { return in(f["sqlf"], 0, 30); }},
      {"kitchen, rooms without one pass",
       [&] {
         Combo("fltsqkt_min")->setEditText(QStringLiteral("8"));
         Combo("fltsqkt_max")->setEditText(QStringLiteral("10.5"));
       },
       [&](F f) { return nullOr(f["sqkt"], [](double v) { return v >= 8 && v <= 10.5; }); }},
      {"floor",
       [&] {
         Combo("bldflr_min")->setEditText(QStringLiteral("3"));
         Combo("bldflr_max")->setEditText(QStringLiteral("5"));
       },
       [&](F f) { return in(f["bldflr"], 3, 5); }},
      {"storeys", [&] { Combo("bldht_min")->setEditText(QStringLiteral("17")); },
       [&](F f) { return in(f["bldht"], 17, 1e9); }},
      {"price per square metre", [&] { Combo("prcpersq_min")->setEditText(QStringLiteral("3000")); },
       [&](F f) {
         // Rounds once, after dividing by the area; going through Price first would round twice
         // and could tip a flat at the limit. A value of 2999.6 dollars per metre rounds to 3000
         // and passes. Flats without a price pass as well.
         return !f["prc"] || std::round(*f["prc"] * RateById.at(int(*f["prcunit_id"])) /
                                        RateByCode.at(QStringLiteral("USD")) / *f["sqtl"]) >= 3000;
       }},
      {"metro on foot", [&] { Combo("footfar")->setCurrentIndex(2); },
       [&](F f) { return in(f["metro_dist"], 0, 5) && f.Is("metro_dist_type", 1); }},
      {"metro by transport", [&] { Combo("footfar")->setCurrentIndex(8); },
       [&](F f) { return in(f["metro_dist"], 0, 10); }},
      {"new buildings only", [&] { Combo("cbNova")->setCurrentIndex(1); },
       [&](F f) { return f.Is("nova", 1); }},
      {"no new buildings", [&] { Combo("cbNova")->setCurrentIndex(2); },
       [&](F f) { return !f.Is("nova", 1); }},
      {"house types",
       [&] {
         // Rows of the list count from zero and the house type ids from one, so rows 0 and 2 must
         // find types 1 and 3. Several ticks widen the choice.
         auto* list = Control<TCheckListBox>(QStringLiteral("BldtpCheckListBox"));
         list->SetChecked(0, true);
         list->SetChecked(2, true);
       },
       [&](F f) { return f.Is("bldtp_id", 1) || f.Is("bldtp_id", 3); }},
      {"source", [&] { Control<TCheckListBox>(QStringLiteral("mm"))->SetChecked(0, true); },
       [&](F f) { return f.Is("is_owner", 1); }},
      {"mortgage", [&] { Check("IpotekaCheckBox")->setChecked(true); },
       [&](F f) { return f.Is("mortgage", 1); }},
      {"not the first floor", [&] { Check("ExceptFirstFloorCheckBox")->setChecked(true); },
       [&](F f) { return in(f["bldflr"], 2, 1e9); }},
      {"not the last floor", [&] { Check("ExceptLastFloorCheckBox")->setChecked(true); },
       [&](F f) { return *f["bldflr"] < *f["bldht"]; }},
      {"balcony", [&] { Check("BalconyCheckBox")->setChecked(true); },
       [&](F f) { return f.Is("balcony", 1); }},
      {"phone line", [&] { Check("PhoneCheckBox")->setChecked(true); },
       [&](F f) { return f.Is("phone_line", 1); }},
      {"separate lavatory", [&] { Check("LavatoryCheckBox")->setChecked(true); },
       [&](F f) { return f.Is("san_id", 1); }},
      {"free sale", [&] { Check("FreeOnlyCheckBox")->setChecked(true); },
       [&](F f) { return f.Is("free_sale", 1); }},
      {"not sold", [&] { Check("ExceptSoldCheckBox")->setChecked(true); },
       [&](F f) { return !f.Is("act_id", 4); }},
      {"updated since", [&] { Control<QDateEdit>(QStringLiteral("deep"))->setDate(since); },
       [&](F f) { return *f["updt"] >= sinceSecs; }},
      {"new since",
       [&] {
         // The date alone accepts old adverts that were updated lately. With the box ticked the
         // creation time must reach the date too, so those drop out.
         Control<QDateEdit>(QStringLiteral("deep"))->setDate(since);
         Check("NewsOnlyCheckBox")->setChecked(true);
       },
       [&](F f) { return *f["updt"] >= sinceSecs && *f["crdt"] >= sinceSecs; }},
      {"phones",
       [&] { Control<QPlainTextEdit>(QStringLiteral("phones"))->setPlainText(QStringLiteral("\n") + phone); },
       [&](F f) { return f.Phones.contains(phone); }},
      {"stations or streets",
       [&] {
         // Stations and streets widen each other: a flat passes with either station or either
         // street. The street list has a blank after its comma, so the ids must be read correctly
         // in that form too.
         Frame->SetPlacement(
             TXmlDocument::Parse(QStringLiteral("<placement><area/><metro value=\"3,17\" caption=\"\">"
                                                "<street value=\"12, 40\" caption=\"\"/></metro>"
                                                "<submoscow value=\"\" caption=\"\"/></placement>"))
                 .DocumentElement());
       },
       [&](F f) {
         return f.Is("metro_id", 3) || f.Is("metro_id", 17) || f.Is("street_id", 12) || f.Is("street_id", 40);
       }},
      {"districts within an area",
       [&] {
         // Here the area narrows the districts: a flat in district 2 or 5 is found only if its
         // area is 1.
         Frame->SetPlacement(
             TXmlDocument::Parse(QStringLiteral("<placement><area>1</area><metro value=\"\" caption=\"\">"
                                                "<street value=\"\" caption=\"\"/></metro>"
                                                "<submoscow value=\"2,5\" caption=\"\"/></placement>"))
                 .DocumentElement());
       },
       [&](F f) { return (f.Is("rgn_id", 2) || f.Is("rgn_id", 5)) && f.Is("area_id", 1); }},
      {"marked besides the conditions",
       [&] {
         // Marked adverts have no control in this test, so they are written into the order's text
         // before its closing tag. Since this gives the frame a new order, the window has to be
         // supplied again and the balcony box ticked only afterwards.
         Host->SetParams(
             OrderWith({{QStringLiteral("min-updt"), QString::number(MinUpdt)},
                        {QStringLiteral("max-updt"), QString::number(MaxUpdt)}})
                 .replace(
                     QStringLiteral("</params>"),
                     QStringLiteral("<marked grid=\"1\"><ruid>%1</ruid><ruid>%2</ruid></marked></params>")
                         .arg(marked, marked2)));
         Check("BalconyCheckBox")->setChecked(true);
       },
       [&](F f) { return f.Is("balcony", 1) || markedSet.count(f.Ruid); }},
      {"page of flats", [&] { Desc.Kind = 1; }, [&](F f) { return f.Is("aptp_id", 1); }},
      {"page of rooms", [&] { Desc.Kind = 2; }, [&](F f) { return f.Is("aptp_id", 2); }},
  };
  for (const TCase& c : cases) {
    // The last two cases change the page's kind, which the order does not carry back, so it is
    // reset here for every case.
    Desc.Kind = 0;
    Host->SetParams(OrderWith({{QStringLiteral("min-updt"), QString::number(MinUpdt)},
                               {QStringLiteral("max-updt"), QString::number(MaxUpdt)}}));
    c.Set();
    const TXmlNode order = Host->GetParams();
    // The search depth always holds: the frame starts it at the oldest update.
    const double deep = OrderDepth(order);
    // Without a positive depth the comparison with updt would let every flat through, and the
    // expected set would no longer test the limit.
    ASSERT_GT(deep, 0) << c.Name;
    std::set<int> expected;
    for (const TFlat& f : Flats)
      if (*f["updt"] >= deep && c.Meets(f)) expected.insert(f.Id);
    // Marked adverts are expected even when they are older than the search depth, which the loop
    // above applied to all flats. The case is recognised by its name, so renaming it in the table
    // means changing this text too.
    if (std::string_view(c.Name) == "marked besides the conditions")
      for (const TFlat& f : Flats)
        if (markedSet.count(f.Ruid)) expected.insert(f.Id);
    const std::set<int> found = Found(order);
    // A condition that filters nothing away tests nothing.
    ExpectFound(found, expected, c.Name, order, Flats.size());
  }
}

TEST_F(MskHabitSearch, AnOrderSavedThroughTheTabComesBackWhole) {
  CheckOrderSavedThroughTheTab(
      QStringLiteral("<placement><area>1</area><metro value=\"3\" caption=\"Арбатская\"><street value=\"12\" "
                     "caption=\"Арбат\"/></metro><submoscow value=\"2\" caption=\"ЦАО\"/></placement>"));
}

class SpbHabitSearch : public HabitSearch {
 protected:
  SpbHabitSearch() : HabitSearch(kSpbHabit) {}
};

TEST_F(SpbHabitSearch, AnOrderSavedThroughTheTabComesBackWhole) {
  // The city's order has no towns: the place is its metro, streets and districts.
  CheckOrderSavedThroughTheTab(QStringLiteral(
      "<placement><metro value=\"5\" caption=\"Нарвская\"><street value=\"7\" "
      "caption=\"ул. Садовая\"/></metro><submoscow value=\"4\" caption=\"Кировский\"/></placement>"));
}

// Fills the controls, takes a snapshot of the order, saves it, resets the form and opens the file
// again; the second snapshot must equal the first. The placement comes from the caller because the
// cities have different parts in it.
void HabitSearch::CheckOrderSavedThroughTheTab(const QString& placement) {
  // On a page of rooms the offer boxes are enabled, so the values given to them below belong to a
  // form in its normal state.
  Desc.Kind = 2;
  // Both cities use this frame name; the definition and the coclass of the fixture's market make
  // the difference.
  TOrderTab tab(QStringLiteral("TMskHabitFrame"), Def.DocumentElement(), Class.Get());
  auto* frame = tab.Frame<TMskHabitSearchFrame>();
  ASSERT_TRUE(frame);
  tab->SetParams(DefaultOrder());
  auto combo = [&](const char* name) { return frame->findChild<QComboBox*>(QLatin1String(name)); };
  // Every control holds something.
  const std::pair<const char*, const char*> texts[] = {
      {"prc_min", "100"},       {"prc_max", "900.5"},    {"tlrmqt_min", "2"},   {"tlrmqt_max", "4"},
      {"slrmqt_min", "1"},      {"slrmqt_max", "2"},     {"fltsqtl_min", "40"}, {"fltsqtl_max", "80.5"},
      {"fltsqlf_min", "20"},    {"fltsqlf_max", "50"},   {"fltsqkt_min", "6"},  {"fltsqkt_max", "12.5"},
      {"bldflr_min", "2"},      {"bldflr_max", "9"},     {"bldht_min", "5"},    {"bldht_max", "17"},
      {"prcpersq_min", "1000"}, {"prcpersq_max", "5000"}};
  // Some upper bounds have a decimal part, as 900.5 and 12.5, so a save that cut them to whole
  // numbers would show in the comparison.
  for (const auto& [name, text] : texts) combo(name)->setEditText(QLatin1String(text));
  combo("footfar")->setCurrentIndex(4);
  combo("cbNova")->setCurrentIndex(2);
  frame->findChild<TCheckListBox*>(QStringLiteral("BldtpCheckListBox"))->SetChecked(1, true);
  frame->findChild<TCheckListBox*>(QStringLiteral("mm"))->SetChecked(1, true);
  // Ticks the boxes by type rather than by name, so a check box added to the form later is covered
  // without a change here.
  for (QCheckBox* box : frame->findChildren<QCheckBox*>()) box->setChecked(true);
  frame->findChild<QPlainTextEdit*>(QStringLiteral("phones"))->setPlainText(QStringLiteral("123-45-67"));
  frame->findChild<QPlainTextEdit*>(QStringLiteral("cm"))->setPlainText(QStringLiteral("Позвонить вечером"));
  frame->SetPlacement(TXmlDocument::Parse(placement).DocumentElement());
  // Turns the order into a map for comparison, leaving out the stylesheet name and the check
  // address. The placement is taken as XML because its values sit in attributes that the plain
  // text would not show. Attributes of the order get an @ before their names so that they cannot
  // clash with elements.
  auto conditions = [&] {
    std::map<QString, QString> result;
    const TXmlNode order = tab->GetParams();
    for (const TXmlNode& child : order.ChildElements())
      if (child.Name() != u"xsl-file-name" && child.Name() != u"check-url")
        result[child.Name()] = child.Name() == u"placement" ? child.Xml() : child.Text();
    for (const QString& attr : order.AttrNames()) result[u'@' + attr] = order.Attr(attr);
    return result;
  };
  const auto before = conditions();
  // Equal snapshots would prove little if both were empty, so these conditions must hold something
  // before the save. A name missing from the order altogether throws from at().
  for (const char* name : {"balcony", "except-last-floor", "news-only", "not-null-meets", "bldtp", "mm"})
    EXPECT_FALSE(before.at(QLatin1String(name)).isEmpty()) << name;

  const QString file =
      ExePath() + QStringLiteral("Мой заказ ") + QLatin1String(Market.Folder) + QStringLiteral(".zk5");
  tab.SaveTo(file);
  // Clears the form between save and open, and the empty room box confirms it; otherwise the old
  // values would still be there and the comparison would pass without reading the file.
  tab->SetParams(DefaultOrder());
  EXPECT_TRUE(combo("tlrmqt_min")->currentText().isEmpty());
  tab.OpenFrom(file);
  EXPECT_EQ(conditions(), before);
  EXPECT_EQ(combo("fltsqtl_max")->currentText(), QStringLiteral("80.5"));
  EXPECT_EQ(combo("footfar")->currentIndex(), 4);
  EXPECT_TRUE(frame->findChild<QCheckBox*>(QStringLiteral("FreeOnlyCheckBox"))->isChecked());
  // The place itself is compared in the snapshot; this checks that opening a file also refreshes
  // the look of its button.
  EXPECT_TRUE(frame->findChild<QPushButton*>(QStringLiteral("PlcButton"))->font().bold());
}

TEST_F(MskHabitSearch, AnOldOrderConvertsIntoTheControls) {
  const QString file = ExePath() + QStringLiteral("old.zkz");
  // An order in the old form, with short element names, comma lists and bounds held in attributes.
  // Flags come both as 1 and as true, and the phone line is left out on purpose of the check for
  // an unticked box.
  BytesToFile(
      "<qry unit=\"1\"><prc max=\"250\"/><tlrmqt min=\"1\" max=\"2\"/><fltsqtl min=\"33.5\"/>"
      "<footfar>7</footfar><nova>1</nova><bldtp>2,4</bldtp><balcony>1</balcony><lavatory>true</lavatory>"
      "<news-only>1</news-only><phones>555-12-12</phones><metro>3,17</metro><street>12</street>"
      "<submoscow>2</submoscow><area>1</area></qry>",
      file);
  const TXmlDocument old = *LoadOrderDoc(file);
  // The stylesheet turns the old element into a current order before the frame sees it, so the
  // checks below cover the conversion and the loading together.
  const TXmlDocument order =
      TransformWithHelper(old.DocumentElement(), QStringLiteral("MskHabitZkz2Zk5.xsl"));
  Host->SetParams(order.Xml());
  // The old unit 1 must arrive as thousands of dollars in the caption, and the last check of the
  // test expects the same 1 back in prc-unit.
  EXPECT_EQ(Control<QLabel>(QStringLiteral("LabelPrc"))->text(), QStringLiteral("Цена, тыс.$"));
  EXPECT_EQ(Combo("prc_max")->currentText(), QStringLiteral("250"));
  EXPECT_EQ(Combo("tlrmqt_max")->currentText(), QStringLiteral("2"));
  EXPECT_EQ(Combo("fltsqtl_min")->currentText(), QStringLiteral("33.5"));
  EXPECT_EQ(Combo("footfar")->currentIndex(), 7);
  EXPECT_EQ(Combo("cbNova")->currentIndex(), 1);
  auto* houses = Control<TCheckListBox>(QStringLiteral("BldtpCheckListBox"));
  // Types 2 and 4 of the old list belong to rows 1 and 3, one lower than the ids. The unticked
  // first row shows that the ids were not used as row numbers.
  EXPECT_FALSE(houses->Checked(0));
  EXPECT_TRUE(houses->Checked(1));
  EXPECT_TRUE(houses->Checked(3));
  EXPECT_TRUE(Check("BalconyCheckBox")->isChecked());
  EXPECT_TRUE(Check("LavatoryCheckBox")->isChecked());
  EXPECT_TRUE(Check("NewsOnlyCheckBox")->isChecked());
  EXPECT_FALSE(Check("PhoneCheckBox")->isChecked());
  EXPECT_EQ(Control<QPlainTextEdit>(QStringLiteral("phones"))->toPlainText(), QStringLiteral("555-12-12"));
  EXPECT_TRUE(Control<QPushButton>(QStringLiteral("PlcButton"))->font().bold());
  // Read back from the controls, so the street and district must have passed through the frame and
  // not just through the conversion.
  const TXmlNode back = Host->GetParams();
  EXPECT_EQ(back.SelectSingleNode(QStringLiteral("placement/metro/street/@value")).Text(),
            QStringLiteral("12"));
  EXPECT_EQ(back.SelectSingleNode(QStringLiteral("placement/submoscow/@value")).Text(), QStringLiteral("2"));
  EXPECT_EQ(back.Attr(QStringLiteral("prc-unit")), QStringLiteral("1"));
}

TEST_F(MskHabitSearch, CaptionNamesEachCondition) {
  const QString file = ExePath() + QStringLiteral("MskHabit/MskHabitParams2Caption.xsl");
  const TXslProcessorPtr caption =
      CreateXSLProcessorFromXMLStr(TXmlDocument::Load(file).DocumentElement().Xml(), file);
  Host->SetParams(DefaultOrder());
  // The default order gives an empty caption, so each part of the later text comes from a control
  // set in this test.
  EXPECT_EQ(TransformWithHelperToStreamImpl(caption, Host->GetParams()), QString());
  Frame->pmPrcUnitPopup();
  Frame->pmPrcUnitClick(Control<QMenu>(QStringLiteral("pmPrcUnit"))->actions().at(1));
  Combo("prc_max")->setEditText(QStringLiteral("300"));
  Combo("tlrmqt_min")->setEditText(QStringLiteral("2"));
  Combo("footfar")->setCurrentIndex(3);
  // Row 1 is the panel house that the caption names.
  Control<TCheckListBox>(QStringLiteral("BldtpCheckListBox"))->SetChecked(1, true);
  Check("BalconyCheckBox")->setChecked(true);
  Frame->SetPlacement(
      TXmlDocument::Parse(QStringLiteral("<placement><area/><metro value=\"3\" caption=\"Арбатская\">"
                                         "<street value=\"\" caption=\"\"/></metro>"
                                         "<submoscow value=\"\" caption=\"\"/></placement>"))
          .DocumentElement());
  // The parts follow an order fixed by the stylesheet, not the one they were set in: the place is
  // set last and stands first. Bounds left empty add no words, and entry 3 of footfar reads as
  // seven minutes on foot, the limit the rentals test also expects of it.
  EXPECT_EQ(
      TransformWithHelperToStreamImpl(caption, Host->GetParams()),
      QStringLiteral("Арбатская; цена, тыс. $ до 300; комнат в квартире от 2; до метро: до 7 мин пешком; "
                     "дом: Панельный; балкон"));
}

}  // namespace

#include "MskHabitSearchTest.moc"
