// The commercial property search frames of Moscow and St Petersburg with the shipped definitions:
// every condition they show filtering the generated adverts as their records say, and an order that
// survives saving and opening again.
#include "SearchTestSupport.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "MskCommre/SearchFrame/UMskCommreSearchFrame.h"
#include "common/UParamDepotFrame.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "USampleData.h"

#include "com/UComRuntime.h"
#include "com/UDomObject.h"
#include "datalayer/IDataLayer.h"
#include "datalayer/UDataLayerFactory.h"
#include "ui/UCheckListBox.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelPtr.h"
#include "vantrel/UVantrelXsl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <set>

namespace {

// A city's market: its definition folder, page, coclass and default order.
struct TCommreCity {
  const char* Market;
  const char* Url;
  const char* Coclass;
  const char* ClassName;
  const char* Order;
};
void PrintTo(const TCommreCity& city, std::ostream* out) {
  *out << city.Market;
}
const TCommreCity kMoscow{"MskCommre", "tolvar://vym5/iwant/msk/commre/", "MskCommreSearchFrameClass",
                          "TMskCommreSearchClass", "msk_commre.zk5.vendor"};
const TCommreCity kSpb{"SpbCommre", "tolvar://vym5/iwant/spb/commre/", "SpbCommreSearchFrameClass",
                       "TSpbCommreSearchClass", "spb_commre.zk5.vendor"};

class MskCommreSearch : public testing::Test {
 protected:
  void SetUp() override {
    UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
    Root = TXmlDocument::Load(ExePath() + QStringLiteral("vym.xml"));
    SetXMLDefRootNode(Root.DocumentElement());
    const QString market = QLatin1String(City.Market);
    Def = TXmlDocument::Load(ExePath() + market + u'/' + market + QStringLiteral(".xml"));
    Desc.Url = QLatin1String(City.Url);
    SavePtrToAttr(Def.DocumentElement(), QStringLiteral("page-desc"), &Desc);
    Tab.resize(560, 980);
    const TComObjectFactory* factory = FindFactory(QLatin1String(City.Coclass));
    ASSERT_TRUE(factory);
    EXPECT_EQ(factory->ClassName(), QLatin1String(City.ClassName));
    OleCheck(
        const_cast<TComObjectFactory*>(factory)->CreateInstance(nullptr, IVCLClass::IID, Class.PutVoid()));
    Host = TParamDepotFrame::Make(&Tab, Def.DocumentElement(), Class.Get());
    (new QVBoxLayout(&Tab))->addWidget(Host);
    Frame = qobject_cast<TMskCommreSearchFrame*>(Host->InnerFrame());
    ASSERT_TRUE(Frame);
    OleCheck(VCLSupports<IXMLDefinable>(Frame)->Init(MakeDomObject(Def.DocumentElement()).Get()));
    Tab.show();
  }

  QString Order(int minUpdt, int maxUpdt) const {
    TXmlDocument order = *LoadOrderDoc(FileSpecByAlias(QLatin1String(City.Order)));
    order.DocumentElement().SelectSingleNode(QStringLiteral("min-updt")).SetText(QString::number(minUpdt));
    order.DocumentElement().SelectSingleNode(QStringLiteral("max-updt")).SetText(QString::number(maxUpdt));
    return order.Xml();
  }
  template <class T>
  T* Control(const char* name) const {
    auto* control = Frame->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(control) << name;
    return control;
  }
  QComboBox* Combo(const char* name) const { return Control<QComboBox>(name); }
  QCheckBox* Check(const char* name) const { return Control<QCheckBox>(name); }

  TCommreCity City = kMoscow;
  TXmlDocument Root, Def;
  TPageDesc Desc;
  QWidget Tab;
  TComPtr<IVCLClass> Class;
  TParamDepotFrame* Host = nullptr;
  TMskCommreSearchFrame* Frame = nullptr;
};

// Each condition against the generated adverts read through the page's own layer, in each city.
class CommreFilter : public MskCommreSearch, public testing::WithParamInterface<TCommreCity> {
 protected:
  void SetUp() override {
    City = GetParam();
    MskCommreSearch::SetUp();
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = 10;
    GenerateSampleData(options);
    const TXmlDocument dicts = TXmlDocument::Load(ExePath() + QStringLiteral("dicts/Dicts.xml"));
    for (const TXmlNode& dict : dicts.DocumentElement().ChildElements())
      DataLayerFactory().RegisterDefinition(QStringLiteral("Dicts.") + dict.Name(), dict, false);
    const QString market = QLatin1String(City.Market);
    DataDef = TXmlDocument::Load(ExePath() + market + u'/' + market + QStringLiteral("Data.xml"));
    Layer = CreateDataLayer(DataDef.DocumentElement());
    const QString file = ExePath() + market + u'/' + market + QStringLiteral("Params2Lim.xsl");
    const TXmlDocument xsl = TXmlDocument::Load(file);
    Params2Lim = CreateXSLProcessorFromXMLStr(ExpandMountableNodes(xsl.DocumentElement()).Xml(), file);
    Layer->SetLimXmlEx(QStringLiteral("<lim/>"), lfQuiet);
    for (const int id : LayerIds(Layer.Get())) {
      std::map<QString, std::optional<double>>& advert = Adverts[id];
      for (const char* field :
           {"optp_id", "obtp_id", "sq", "parking", "guard", "is_owner", "updt", "prc_rur_calc"}) {
        const auto value = Layer->GetFieldValue(id, Layer->FieldIdByName(QLatin1String(field)));
        advert[QLatin1String(field)] = value ? std::optional<double>(value->toDouble()) : std::nullopt;
      }
    }
    ASSERT_EQ(Adverts.size(), 3000u);
    MinUpdt = MaxUpdt = int(*Adverts.begin()->second[QStringLiteral("updt")]);
    for (auto& [id, a] : Adverts) {
      MinUpdt = std::min(MinUpdt, int(*a[QStringLiteral("updt")]));
      MaxUpdt = std::max(MaxUpdt, int(*a[QStringLiteral("updt")]));
    }
  }

  TXmlDocument DataDef;
  TComPtr<IDataLayer> Layer;
  TXslProcessorPtr Params2Lim;
  std::map<int, std::map<QString, std::optional<double>>> Adverts;
  int MinUpdt = 0, MaxUpdt = 0;
};

TEST_P(CommreFilter, EveryShownConditionFindsTheAdvertsItsRecordsMeet) {
  using A = std::map<QString, std::optional<double>>&;
  auto v = [](A a, const char* f) { return a[QLatin1String(f)]; };
  auto in = [](std::optional<double> x, double lo, double hi) { return x && *x >= lo && *x <= hi; };
  struct TCase {
    const char* Name;
    std::function<void()> Set;
    std::function<bool(A)> Meets;
  } cases[] = {
      {"nothing", [] {}, [](A) { return true; }},
      {"rent", [&] { Combo("optp")->setCurrentIndex(1); }, [&](A a) { return v(a, "optp_id") == 1.0; }},
      {"sale", [&] { Combo("optp")->setCurrentIndex(2); }, [&](A a) { return v(a, "optp_id") == 2.0; }},
      {"warehouse", [&] { Combo("obtp")->setCurrentIndex(3); }, [&](A a) { return v(a, "obtp_id") == 3.0; }},
      {"area",
       [&] {
         Combo("sq_min")->setEditText(QStringLiteral("100"));
         Combo("sq_max")->setEditText(QStringLiteral("500.5"));
       },
       [&](A a) { return in(v(a, "sq"), 100, 500.5); }},
      {"price in thousand roubles, sale",
       [&] {
         Combo("optp")->setCurrentIndex(2);
         Combo("prc_max")->setEditText(QStringLiteral("50000"));
       },
       [&](A a) { return v(a, "optp_id") == 2.0 && in(v(a, "prc_rur_calc"), 0, 50000000); }},
      {"parking", [&] { Check("parking")->setChecked(true); }, [&](A a) { return v(a, "parking") == 1.0; }},
      {"guard", [&] { Check("guard")->setChecked(true); }, [&](A a) { return v(a, "guard") == 1.0; }},
      {"owner", [&] { Control<TCheckListBox>("mm")->SetChecked(0, true); },
       [&](A a) { return v(a, "is_owner") == 1.0; }},
  };
  for (const TCase& c : cases) {
    Host->SetParams(Order(MinUpdt, MaxUpdt));
    c.Set();
    const TXmlNode order = Host->GetParams();
    const double deep = order.SelectSingleNode(QStringLiteral("deep")).Text().toDouble();
    std::set<int> expected;
    for (auto& [id, a] : Adverts)
      if (*v(a, "updt") >= deep && c.Meets(a)) expected.insert(id);
    Layer->SetLimXmlEx(TransformWithHelperImpl(Params2Lim, order).Xml(), lfQuiet);
    const std::vector<int> ids = LayerIds(Layer.Get());
    const std::set<int> found(ids.begin(), ids.end());
    EXPECT_EQ(found, expected) << c.Name << ": " << order.Xml().toStdString();
    EXPECT_FALSE(found.empty()) << c.Name;
    if (std::string_view(c.Name) != "nothing") {
      EXPECT_LT(found.size(), Adverts.size()) << c.Name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cities, CommreFilter, testing::Values(kMoscow, kSpb),
                         [](const testing::TestParamInfo<TCommreCity>& info) {
                           return std::string(info.param.Market);
                         });

TEST_F(MskCommreSearch, ThePlaceButtonIsBoldWhileAPlaceIsChosen) {
  const QString empty = Order(1767000000, 1767600000);
  const std::pair<QString, bool> cases[] = {
      {QStringLiteral("<metro value=\"\" caption=\"\"><street value=\"\" caption=\"\"/></metro>"
                      "<submoscow value=\"\" caption=\"\"/>"),
       false},
      {QStringLiteral("<metro value=\"3\" caption=\"\"><street value=\"\" caption=\"\"/></metro>"
                      "<submoscow value=\"\" caption=\"\"/>"),
       true},
      {QStringLiteral("<metro value=\"\" caption=\"\"><street value=\"12\" caption=\"\"/></metro>"
                      "<submoscow value=\"\" caption=\"\"/>"),
       true},
      {QStringLiteral("<metro value=\"\" caption=\"\"><street value=\"\" caption=\"\"/></metro>"
                      "<submoscow value=\"2\" caption=\"\"/>"),
       true},
      // The area alone is no place on this page.
      {QStringLiteral("<area>1</area><metro value=\"\" caption=\"\"><street value=\"\" caption=\"\"/></metro>"
                      "<submoscow value=\"\" caption=\"\"/>"),
       false}};
  const qsizetype from = empty.indexOf(QStringLiteral("<placement>"));
  const qsizetype to = empty.indexOf(QStringLiteral("</placement>"));
  ASSERT_GT(from, 0);
  for (const auto& [inner, bold] : cases) {
    QString order = empty;
    order.replace(from, to - from, QStringLiteral("<placement>") + inner);
    Host->SetParams(order);
    EXPECT_EQ(Control<QPushButton>("PlcButton")->font().bold(), bold) << inner.toStdString();
  }
}

TEST_F(MskCommreSearch, AnOrderSavedThroughTheTabComesBackWhole) {
  QWidget page;
  page.setObjectName(QStringLiteral("TMskCommreFrame"));
  std::unique_ptr<TSearchTabFrame> tab(
      TSearchTabFrame::Create(&page, Def.DocumentElement(), TXmlNode(), Class.Get()));
  tab->OnFind = [](TSearchTabFrame*) {};
  auto* frame = qobject_cast<TMskCommreSearchFrame*>(tab->InnerFrame());
  ASSERT_TRUE(frame);
  tab->SetParams(Order(1767000000, 1767600000));
  auto combo = [&](const char* name) { return frame->findChild<QComboBox*>(QLatin1String(name)); };
  combo("optp")->setCurrentIndex(2);
  combo("obtp")->setCurrentIndex(1);
  combo("sq_min")->setEditText(QStringLiteral("120.5"));
  combo("prc_max")->setEditText(QStringLiteral("9000"));
  frame->findChild<QCheckBox*>(QStringLiteral("parking"))->setChecked(true);
  // The tab stamps what it saved with the page's stylesheet and address; the conditions are the rest.
  auto conditions = [&] {
    TXmlNode order = tab->GetParams();
    for (const char* stamp : {"xsl-file-name", "check-url"})
      if (TXmlNode node = order.SelectSingleNode(QLatin1String(stamp))) order.RemoveChild(node);
    return order.Xml();
  };
  const QString before = conditions();
  TTestDialogs person;
  const QString file = ExePath() + QStringLiteral("Офисы.zk5");
  person.AnswerFile(file);
  tab->ActionSaveExecute(false);
  tab->SetParams(Order(1767000000, 1767600000));
  EXPECT_TRUE(combo("sq_min")->currentText().isEmpty());
  EXPECT_EQ(combo("optp")->currentIndex(), 0);
  person.AnswerFile(file);
  tab->ActionOpenExecute();
  EXPECT_EQ(conditions(), before);
  EXPECT_EQ(combo("sq_min")->currentText(), QStringLiteral("120.5"));
  EXPECT_EQ(combo("optp")->currentIndex(), 2);
  EXPECT_EQ(combo("obtp")->currentIndex(), 1);
  EXPECT_TRUE(frame->findChild<QCheckBox*>(QStringLiteral("parking"))->isChecked());
}

}  // namespace
