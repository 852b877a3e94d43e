// The Kaliningrad flat search frames with the shipped definitions: the coclass picks the frame by the
// definition, every condition control (the districts and streets among them) filters the generated
// sample adverts exactly as their records say it should, and an order comes back whole.
#include "PickerTestSupport.h"
#include "SearchPageFixture.h"
#include "TestSupport.h"

#include "KlgdHabit/SearchFrame/UKlgdHabitSearchFrame.h"
#include "common/UParamDepotFrame.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "UGeoSample.h"
#include "UKlgdNovaSample.h"
#include "USampleData.h"
#include "com/UComObject.h"
#include "com/UComRuntime.h"
#include "com/UDomObject.h"
#include "datalayer/IDataLayer.h"
#include "datalayer/UDataLayerFactory.h"
#include "ui/UCheckListBox.h"
#include "ui/UVantrelFrame.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelPtr.h"
#include "vantrel/UVantrelXml.h"
#include "vantrel/UVantrelXsl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace {

// The fields read for each advert. A condition that looks at another field needs its name added
// here first.
const char* const kNumbers[] = {"rgn_id",   "street_id", "prc",     "prcunit_id", "tlrmqt",
                                "sqtl",     "sqlf",      "sqkt",    "bldflr",     "bldht",
                                "bldtp_id", "heat_id",   "balcony", "phone_line", "san_id",
                                "mortgage", "is_owner",  "act_id",  "updt"};
// Roubles for one unit of the shared rates: 1 rouble, 2 dollar, 3 euro.
const std::map<int, double> kRoubles = {{1, 1.0}, {2, 92.3456}, {3, 101.2345}};

// Has no fields or constructor of its own, which lets SetUp build it with plain braces from an id
// and its numbers.
struct TAdvert : TNumbered {
  // The price as the definition's price fields count it in the currency of that many roubles.
  std::optional<double> Price(double roubles) const {
    // An advert without a price has none in any currency; leaving here also means its currency is
    // not looked at.
    if (!(*this)["prc"]) return std::nullopt;
    // The price goes to roubles, then to the wanted currency, and is rounded to a whole unit:
    // 50000 of unit 2 is 50000 * 92.3456 = 4617280 when roubles is 1. A unit missing from kRoubles
    // throws.
    return std::round(*(*this)["prc"] * kRoubles.at(int(*(*this)["prcunit_id"])) / roubles);
  }
};

// Makes the coclass through its registered factory and gives it the definition node. The node
// decides which frame class GetClass() names later, so Init has to come before that call.
TComPtr<IVCLClass> KlgdCoclass(const TXmlNode& searchFrame) {
  const TComObjectFactory* factory = FindFactory(QStringLiteral("KlgdHabitSearchFrameClass"));
  EXPECT_TRUE(factory);
  TComPtr<IVCLClass> cls;
  // The cast is needed because FindFactory() gives a const factory while CreateInstance() is not
  // const.
  OleCheck(const_cast<TComObjectFactory*>(factory)->CreateInstance(nullptr, IVCLClass::IID, cls.PutVoid()));
  // As the object factory makes it: from the page's "search-frame" node.
  OleCheck(cls.As<IXMLDefinable>()->Init(MakeDomObject(searchFrame).Get()));
  return cls;
}

// Has no SetUp of its own: the definition differs from test to test, so a test or a derived
// fixture calls Open() with the one it wants.
class KlgdHabitSearch : public TSearchFrameTest<TKlgdHabitSearchFrame> {
 protected:
  QString File(const char* name) const {
    return ExePath() + QStringLiteral("KlgdHabit/") + QLatin1String(name);
  }

  // The definition is loaded before the coclass, which is made from its "search-frame" node, and
  // the frame is built last, once class and data are there.
  void Open(const char* definition, const QString& url) {
    Desc.Kind = 1;
    LoadDefinition(File(definition), url);
    Class = KlgdCoclass(NodeOrDie(Def.DocumentElement(), QStringLiteral("//search-frame")));
    // A local static, so the data and the geography are written once per process however many
    // tests call Open(), and later tests read the same files.
    static const bool generated = [] {
      TSampleOptions options;
      options.Folder = ExePath();
      options.MoscowFlats = 10;
      GenerateSampleData(options);
      WriteSampleGeography(ExePath() + QStringLiteral("data"));
      return true;
    }();
    ASSERT_TRUE(generated);
    BuildFrame(760);
  }

  QString Order() const { return OrderOf(File("KlgdHabit.zk5.vendor"), MinUpdt, MaxUpdt); }

  // Filled by KlgdHabitFilter from the records and put into the default order by Order(). They
  // stay 0 in a test that looks at the controls alone.
  int MinUpdt = 0, MaxUpdt = 0;
};

class KlgdHabitFilter : public KlgdHabitSearch, public TMarketLayer {
 protected:
  void SetUp() override {
    Open("KlgdHabit.xml", QStringLiteral("tolvar://vym5/iwant/klgd/habit/"));
    // The dictionaries are registered before the layer is opened.
    RegisterDictionaries({"dicts/Dicts.xml", "KlgdHabit/KlgdHabitDicts.xml"}, TDictRegistration::Mounted);
    OpenLayer(File("KlgdHabitData.xml"), File("KlgdHabitParams2Lim.xsl"), false);
    const auto records = ReadRecords(Layer.Get(), {std::begin(kNumbers), std::end(kNumbers)});
    // The inner braces fill the TNumbered base, the outer ones the advert itself.
    for (const auto& [id, numbers] : records) Adverts.push_back({{id, numbers}});
    ASSERT_EQ(Adverts.size(), 3000u);
    // Has to come before the first Order() call, or the default order would be written with a
    // range of zeros.
    std::tie(MinUpdt, MaxUpdt) = UpdtRange(records);
  }

  std::vector<TAdvert> Adverts;
};

TEST_F(KlgdHabitFilter, EveryConditionFindsTheFlatsItsRecordsMeet) {
  using F = const TAdvert&;
  // An empty value fails, and both ends belong to the range. Where a condition has no upper end,
  // 1e9 stands in for it.
  auto in = [](std::optional<double> v, double lo, double hi) { return v && *v >= lo && *v <= hi; };
  // The opposite rule for empty values: a flat that does not state the value passes. It applies to
  // ranges such as the price as long as NullMeetsCheckBox is not ticked.
  auto nullOr = [](std::optional<double> v, auto test) { return !v || test(*v); };
  auto combo = [this](const char* name, const QString& text) { Control<QComboBox>(name)->setEditText(text); };
  auto check = [this](const char* name) { Control<QCheckBox>(name)->setChecked(true); };
  // District 2 is "Ленинградский"; streets 1 and 13 lie in districts 1 and 4.
  const TGeoSample& geo = SampleGeography();
  // The place cases rest on these two facts. Street 13 must lie outside district 2, or "a district
  // or a street elsewhere" would give the same flats as the district alone.
  ASSERT_EQ(geo.KlgdStreets[0].RgnId, 1);
  ASSERT_EQ(geo.KlgdStreets[12].RgnId, 4);
  struct TCase {
    const char* Name;
    std::function<void()> Set;
    std::function<bool(F)> Meets;
  } cases[] = {
      {"price in thousand roubles",
       [&] {
         // Typed in thousands, compared in roubles: 4000 is 4000000 and 6500.5 is 6500500. Prices
         // in other currencies are converted first, so 60000 euro, 6074070 roubles, lies inside.
         // Flats without a price pass.
         combo("prc_min", QStringLiteral("4000"));
         combo("prc_max", QStringLiteral("6500.5"));
       },
       [&](F a) { return nullOr(a.Price(1.0), [](double v) { return v >= 4e6 && v <= 6500500; }); }},
      {"rooms in the flat", [&] { QTest::mouseClick(Control<QToolButton>("SpeedButton2"), Qt::LeftButton); },
       [&](F a) { return in(a["tlrmqt"], 2, 2); }},
      {"rooms from four", [&] { QTest::mouseClick(Control<QToolButton>("SpeedButton4"), Qt::LeftButton); },
       [&](F a) { return in(a["tlrmqt"], 4, 1e9); }},
      {"total area in tenths", [&] { combo("fltsqtl_min", QStringLiteral("60.5")); },
       [&](F a) { return in(a["sqtl"], 60.5, 1e9); }},
      {"living area, flats without one pass", [&] { combo("fltsqlf_max", QStringLiteral("30")); },
       [&](F a) { return nullOr(a["sqlf"], [](double v) { return v <= 30; }); }},
      {"kitchen, values required",
       [&] {
         // With the box ticked a flat that gives no kitchen area is turned out, so the check is
         // in() and not nullOr() as for the living area above.
         combo("fltsqkt_min", QStringLiteral("8"));
         combo("fltsqkt_max", QStringLiteral("10.5"));
         check("NullMeetsCheckBox");
       },
       [&](F a) { return in(a["sqkt"], 8, 10.5); }},
      {"price per square metre", [&] { combo("prcpersq_min", QStringLiteral("1200")); },
       [](F a) {
         // The bound is in dollars per metre. 5000000 roubles for 45 metres is about 54144
         // dollars, 1203 a metre after rounding, and passes. Rounding comes before comparing, so
         // 1199.5 passes as well.
         return !a["prc"] || std::round(*a["prc"] * kRoubles.at(int(*a["prcunit_id"])) / kRoubles.at(2) /
                                        *a["sqtl"]) >= 1200;
       }},
      {"house types",
       [&] {
         // Rows 0 and 2 are ids 1 and 3; either one is enough.
         Control<TCheckListBox>("BldtpCheckListBox")->SetChecked(0, true);
         Control<TCheckListBox>("BldtpCheckListBox")->SetChecked(2, true);
       },
       [](F a) { return a.Is("bldtp_id", 1) || a.Is("bldtp_id", 3); }},
      {"heating",
       [&] {
         // Rows 1 and 3 are ids 2 and 4, again one lower than the id.
         Control<TCheckListBox>("heat")->SetChecked(1, true);
         Control<TCheckListBox>("heat")->SetChecked(3, true);
       },
       [](F a) { return a.Is("heat_id", 2) || a.Is("heat_id", 4); }},
      {"source", [&] { Control<TCheckListBox>("mm")->SetChecked(0, true); },
       [](F a) { return a.Is("is_owner", 1); }},
      {"mortgage", [&] { check("IpotekaCheckBox"); }, [](F a) { return a.Is("mortgage", 1); }},
      {"not the first floor", [&] { check("ExceptFirstFloorCheckBox"); },
       [&](F a) { return in(a["bldflr"], 2, 1e9); }},
      {"not the last floor", [&] { check("ExceptLastFloorCheckBox"); },
       [](F a) { return *a["bldflr"] < *a["bldht"]; }},
      {"balcony", [&] { check("BalconyCheckBox"); }, [](F a) { return a.Is("balcony", 1); }},
      {"phone line", [&] { check("PhoneCheckBox"); }, [](F a) { return a.Is("phone_line", 1); }},
      {"separate lavatory", [&] { check("LavatoryCheckBox"); }, [](F a) { return a.Is("san_id", 1); }},
      {"not sold", [&] { check("ExceptSoldCheckBox"); }, [](F a) { return !a.Is("act_id", 4); }},
      {"a district",
       [&] {
         // The area is set directly, without the picker form, which has its own test below. The
         // first string holds districts and the second streets; an empty one sets no condition.
         Frame->SetArea({QStringLiteral("2"), QString()});
       },
       [](F a) { return a.Is("rgn_id", 2); }},
      {"streets",
       [&] {
         // Several ids go into one string, parted by commas, and a flat on either street is
         // expected.
         Frame->SetArea({QString(), QStringLiteral("1,13")});
       },
       [](F a) { return a.Is("street_id", 1) || a.Is("street_id", 13); }},
      {"a district or a street elsewhere",
       [&] {
         // Districts and streets are joined by "or". Street 13 belongs to district 4, so if both
         // had to hold, no flat could be found.
         Frame->SetArea({QStringLiteral("2"), QStringLiteral("13")});
       },
       [](F a) { return a.Is("rgn_id", 2) || a.Is("street_id", 13); }},
  };
  ExpectEveryCase(Host, Order(), *this, Adverts, cases);
}

TEST_F(KlgdHabitFilter, TheDistrictPickedInThePickerNarrowsTheOrderAndTurnsTheButtonBold) {
  Host->SetParams(Order());
  auto* button = Control<QPushButton>("PlcButton");
  EXPECT_EQ(button->text(), QStringLiteral("Район/Улица"));
  EXPECT_FALSE(button->font().bold());
  // Set up before the click, because the form opens during the click; the code given here works on
  // it and closes it.
  WhileShown<TKlgdPlacementQueryForm>([](TKlgdPlacementQueryForm& form) {
    auto* districts = Child<QListWidget>(form, "lbRgn");
    ASSERT_EQ(districts->item(1)->text(), QStringLiteral("Ленинградский"));
    // Row 1 is the district with id 2, which is what the area and the order must show afterwards.
    DoubleClick(districts, districts->item(1));
    form.accept();
  });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(Frame->Area().RgnIds, QStringLiteral("2"));
  EXPECT_TRUE(button->font().bold());
  const TXmlNode order = Host->GetParams();
  EXPECT_EQ(order.SelectSingleNode(QStringLiteral("placement/rgn")).Text(), QStringLiteral("2"));
  const std::set<int> found = Found(order);
  // Without this an empty result would pass, since the loop below would have nothing to check.
  ASSERT_FALSE(found.empty());
  for (const int id : found)
    EXPECT_EQ(Layer->GetFieldValue(id, Layer->FieldIdByName(QStringLiteral("rgn_id")))->toInt(), 2);

  // Cancelling changes nothing.
  WhileShown<TKlgdPlacementQueryForm>([](TKlgdPlacementQueryForm& form) {
    // Another district is double-clicked before the form is rejected, so there is a change for the
    // cancelling to throw away.
    DoubleClick(Child<QListWidget>(form, "lbRgn"), Child<QListWidget>(form, "lbRgn")->item(0));
    form.reject();
  });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(Frame->Area().RgnIds, QStringLiteral("2"));
}

TEST_F(KlgdHabitFilter, AnOrderWithEveryControlSetComesBackWhole) {
  Host->SetParams(Order());
  // Some ranges are given both ends and some just one, such as fltsqlf_min and fltsqkt_max, so
  // open ranges are saved and restored too.
  const std::pair<const char*, const char*> texts[] = {
      {"prc_min", "3000"},   {"prc_max", "9000.5"}, {"tlrmqt_min", "2"},
      {"tlrmqt_max", "4"},   {"fltsqtl_min", "40"}, {"fltsqtl_max", "90.5"},
      {"fltsqlf_min", "20"}, {"fltsqkt_max", "12"}, {"prcpersq_min", "900"}};
  for (const auto& [name, text] : texts) Control<QComboBox>(name)->setEditText(QLatin1String(text));
  // Rows 0 and 2 have to be written as the ids "1,3", which is checked in the saved order below.
  Control<TCheckListBox>("heat")->SetChecked(0, true);
  Control<TCheckListBox>("heat")->SetChecked(2, true);
  Control<TCheckListBox>("BldtpCheckListBox")->SetChecked(1, true);
  Control<QCheckBox>("BalconyCheckBox")->setChecked(true);
  Control<QCheckBox>("IpotekaCheckBox")->setChecked(true);
  Frame->SetArea({QStringLiteral("1,3"), QStringLiteral("7")});
  // The text is kept for the exact comparison at the end, and parsed separately to look at single
  // values.
  const QString saved = Host->GetParams().Xml();
  const TXmlDocument order = TXmlDocument::Parse(saved);
  auto value = [&](const char* path) {
    return order.DocumentElement().SelectSingleNode(QLatin1String(path)).Text();
  };
  EXPECT_EQ(value("heat"), QStringLiteral("1,3"));
  EXPECT_EQ(value("bldtp"), QStringLiteral("2"));
  EXPECT_EQ(value("placement/rgn"), QStringLiteral("1,3"));
  EXPECT_EQ(value("placement/street"), QStringLiteral("7"));
  EXPECT_EQ(value("fltsqtl_max"), QStringLiteral("90.5"));
  // No control set above stands for aptp, yet the saved order has to carry it.
  EXPECT_EQ(value("aptp"), QStringLiteral("1"));

  // Opened again over a cleared form, it gives the controls and the order back as they were.
  Host->SetParams(Order());
  // Shows that the form really is cleared, so what the controls hold after the next SetParams
  // comes from the saved text.
  EXPECT_FALSE(Control<QPushButton>("PlcButton")->font().bold());
  EXPECT_EQ(Frame->Area(), TKlgdArea());
  Host->SetParams(saved);
  EXPECT_TRUE(Control<TCheckListBox>("heat")->Checked(2));
  EXPECT_EQ(Control<QComboBox>("prcpersq_min")->currentText(), QStringLiteral("900"));
  EXPECT_EQ(Frame->Area(), (TKlgdArea{QStringLiteral("1,3"), QStringLiteral("7")}));
  EXPECT_TRUE(Control<QPushButton>("PlcButton")->font().bold());
  // Compared as text, so the order of the elements and the way numbers are written must be the
  // same as well, not just the values.
  EXPECT_EQ(Host->GetParams().Xml(), saved);
}

// The frame the coclass gives for each definition, and the controls each shows.
TEST_F(KlgdHabitSearch, TheCoclassBuildsTheFrameWithoutPricesForTheNoPricePage) {
  Open("KlgdHabitNoPrc.xml", QStringLiteral("tolvar://vym5/iwant/klgd/habit-noprc/"));
  const QMetaObject* cls = nullptr;
  OleCheck(Class->GetClass(&cls));
  // Comparing the addresses of the meta-objects tells the exact class, where a cast would also
  // accept one derived from it.
  EXPECT_EQ(cls, &TKlgdHabitSearchFrameNoPrc::staticMetaObject);
  ASSERT_TRUE(qobject_cast<TKlgdHabitSearchFrameNoPrc*>(Frame));
  Host->SetParams(Order());
  for (const char* name : {"prc_min", "prc_max", "prcpersq_min", "prcpersq_max"})
    EXPECT_FALSE(Control<QComboBox>(name)->isVisible()) << name;
  EXPECT_FALSE(Control<QLabel>("LabelPrc")->isVisible());
  EXPECT_FALSE(Control<QLabel>("Label16")->isVisible());
  // What both pages leave out, and what they add.
  for (const char* name : {"bldflr_min", "bldht_max", "cbNova", "footfar"})
    EXPECT_FALSE(Control<QComboBox>(name)->isVisible()) << name;
  EXPECT_FALSE(Control<QCheckBox>("FreeOnlyCheckBox")->isVisible());
  // These visible controls give the checks above their meaning: in a window that is not shown,
  // isVisible() would be false for everything.
  EXPECT_TRUE(Control<QComboBox>("fltsqtl_min")->isVisible());
  EXPECT_TRUE(Control<TCheckListBox>("heat")->isVisible());
  EXPECT_EQ(Control<TCheckListBox>("heat")->Count(), int(KlgdHeatKinds().size()));
  // The list has no leading row, so a row and its entry in KlgdHeatKinds() have the same number.
  EXPECT_EQ(Control<TCheckListBox>("heat")->Caption(1), KlgdHeatKinds()[1]);

  // The page with prices gets the full frame from the same coclass.
  const TXmlDocument priced = TXmlDocument::Load(File("KlgdHabit.xml"));
  // A second coclass beside the first, each with its own node. It serves below as the object that
  // is no definition.
  const TComPtr<IVCLClass> other =
      KlgdCoclass(NodeOrDie(priced.DocumentElement(), QStringLiteral("//search-frame")));
  OleCheck(other->GetClass(&cls));
  EXPECT_EQ(cls, &TKlgdHabitSearchFrame::staticMetaObject);

  // Handed an object that is no definition node (here another coclass), or nothing, Init fails
  // and says why; the coclass keeps the node it had.
  for (IUnknown* notANode : {static_cast<IUnknown*>(other.Get()), static_cast<IUnknown*>(nullptr)}) {
    // A negative result is a COM failure. The loop tries an object of the wrong kind and then a
    // null pointer, and both must leave a message that names the class and method.
    EXPECT_LT(Class.As<IXMLDefinable>()->Init(notANode), 0);
    EXPECT_TRUE(TakeComErrorInfo().startsWith(u"TKlgdHabitSearchClass.Init: "));
  }
  // Asked again after both failures, the first coclass still names the frame of its own
  // definition.
  OleCheck(Class->GetClass(&cls));
  EXPECT_EQ(cls, &TKlgdHabitSearchFrameNoPrc::staticMetaObject);
}

}  // namespace
