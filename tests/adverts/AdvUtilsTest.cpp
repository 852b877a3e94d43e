#include "TestSupport.h"

#include "AdvEd/common/UAdvUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelXml.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// The unit an assertion names, or empty when F raises none.
QString AssertionUnitOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EAssertionFailed& e) {
    EXPECT_GT(e.line(), 0);
    return e.unit();
  }
  return {};
}

const QString kUnit = QStringLiteral("AdvEd/common/UAdvUtils");

TEST(AdvKind, MapsToAptpAndAreaAndBack) {
  struct Case {
    TAdvKind kind;
    int aptp;
    int area;
  };
  for (const Case& c : {Case{TAdvKind::CityFlat, 1, 1},
                        {TAdvKind::CityRoom, 2, 1},
                        {TAdvKind::RegionFlat, 1, 2},
                        {TAdvKind::RegionRoom, 2, 2}}) {
    const int value = static_cast<int>(c.kind);
    EXPECT_EQ(AdvKindToAptpArea(c.kind), (TAptpArea{c.aptp, c.area})) << value;
    EXPECT_EQ(AptpAreaToAdvKind(c.aptp, c.area, 1, 2), c.kind) << value;
    // Markets number their areas their own way; the pair of numbers given decides.
    EXPECT_EQ(AptpAreaToAdvKind(c.aptp, c.area == 1 ? 6 : 7, 6, 7), c.kind) << value;
  }
  EXPECT_EQ(static_cast<int>(TAdvKind::None), 4);
}

TEST(AdvKind, EqualCityAndRegionAreasGiveTheCityKinds) {
  EXPECT_EQ(AptpAreaToAdvKind(1, 3, 3, 3), TAdvKind::CityFlat);
  EXPECT_EQ(AptpAreaToAdvKind(2, 3, 3, 3), TAdvKind::CityRoom);
}

TEST(AdvKind, KindsAndPairsOutsideTheTableAreAssertions) {
  EXPECT_EQ(AssertionUnitOf([] { AdvKindToAptpArea(TAdvKind::None); }), kUnit);
  EXPECT_EQ(AssertionUnitOf([] { AdvKindToAptpArea(static_cast<TAdvKind>(200)); }), kUnit);
  struct Pair {
    int aptp;
    int area;
  };
  for (const Pair& p : {Pair{3, 1}, {0, 2}, {1, 3}, {2, 0}})
    EXPECT_EQ(AssertionUnitOf([&] { AptpAreaToAdvKind(p.aptp, p.area, 1, 2); }), kUnit)
        << p.aptp << "/" << p.area;
}

TEST(NormalizeText, IntegersAndNumbersAreRewrittenPlainly) {
  struct Case {
    const char* text;
    const char* asInt;
    const char* asFloat;
  };
  const Case cases[] = {
      {"007", "7", "7"},
      {" 42 ", "42", "42"},
      {"+3", "3", "3"},
      {"0", "0", "0"},
      {"-5", "-5", "-5"},     // negative: unchanged
      {" -5", " -5", " -5"},  // and untrimmed
      {"abc", "abc", "abc"},
      {"", "", ""},
      {"99999999999", "99999999999", "99999999999"},  // no integer any more
      {"12,34", "12,34", "12.3"},
      {"5.", "5.", "5.0"},
      {",5", ",5", "0.5"},
      {" 1,06 ", " 1,06 ", "1.1"},
      {"-2,5", "-2,5", "-2.5"},
      {"1.2.3", "1.2.3", "1.2.3"},
      {"1 000,5", "1 000,5", "1 000,5"},
      {"12,3руб", "12,3руб", "12,3руб"},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(NormalizeIntText(text), QString::fromUtf8(c.asInt)) << c.text;
    EXPECT_EQ(NormalizeFloatText(text), QString::fromUtf8(c.asFloat)) << c.text;
  }
}

// A page definition that mounts its settings from a vendor file, as the shipped ones do.
struct TAdvDefinition {
  TTempFolder Folder;
  QString Definition;
  explicit TAdvDefinition(const QByteArray& setup = "<setup><agency-name>Дом и Ко</agency-name></setup>") {
    Folder.Write(QStringLiteral("setup/adv.xml.vendor"), setup);
    Definition =
        Folder.Write(QStringLiteral("page.xml"),
                     "<page><search-frame/><setup><mount src='Setup\\adv.xml.vendor'/></setup></page>");
  }
  TXmlNode Load() const { return TXmlDocument::Load(Definition).DocumentElement(); }
};

TEST(AdvSetup, ReadsItsSettingsAndStoresChangesAtOnce) {
  TAdvDefinition def;
  {
    TAdvSetup setup(def.Load());
    EXPECT_EQ(setup.Setup.Name(), QStringLiteral("setup"));
    EXPECT_EQ(setup.AgencyName(), QStringLiteral("Дом и Ко"));
    EXPECT_FALSE(setup.BrokerAddPhones());
    setup.SetAgencyName(QStringLiteral("Агентство \"Кров\" & партнёры"));
    setup.SetBrokerAddPhones(true);
    EXPECT_TRUE(setup.BrokerAddPhones());
  }
  // A fresh load of the definition reads the user's copy written beside the vendor file.
  TAdvSetup again(def.Load());
  EXPECT_EQ(again.AgencyName(), QStringLiteral("Агентство \"Кров\" & партнёры"));
  EXPECT_TRUE(again.BrokerAddPhones());
  again.SetBrokerAddPhones(false);
  EXPECT_FALSE(TAdvSetup(def.Load()).BrokerAddPhones());
}

TEST(AdvSetup, EmptySettingsReadAsTheirDefaults) {
  TAdvDefinition def("<setup/>");
  TAdvSetup setup(def.Load());
  EXPECT_EQ(setup.AgencyName(), QString());
  EXPECT_FALSE(setup.BrokerAddPhones());
}

TEST(AdvSetup, NeedsADefinitionWithSetup) {
  EXPECT_EQ(AssertionUnitOf([] { TAdvSetup setup{TXmlNode()}; }), kUnit);
  const TXmlNode bare = TXmlDocument::Parse(QStringLiteral("<page/>")).DocumentElement();
  try {
    TAdvSetup setup(bare);
    ADD_FAILURE() << "a definition without setup was taken";
  } catch (const EVymError& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("//setup"))) << e.text().toStdString();
  }
}

// The one test that touches the process-wide instance, so that the order of its steps is certain.
TEST(AdvSetup, TheFirstDefinitionMakesTheOneInstance) {
  EXPECT_EQ(AssertionUnitOf([] { GetAdvSetup(); }), kUnit);
  TAdvDefinition first;
  TAdvDefinition second("<setup><agency-name>Другое</agency-name></setup>");
  const TXmlNode firstDef = first.Load();
  TAdvSetup& setup = GetAdvSetup(firstDef);
  EXPECT_EQ(setup.Def, firstDef);
  EXPECT_EQ(&GetAdvSetup(second.Load()), &setup);
  EXPECT_EQ(&GetAdvSetup(), &setup);
  EXPECT_EQ(GetAdvSetup().AgencyName(), QStringLiteral("Дом и Ко"));
}

}  // namespace
