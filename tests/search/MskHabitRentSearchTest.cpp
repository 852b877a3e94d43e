// The Moscow rentals search frame with the shipped definition: what it leaves out of the flat form,
// every condition it shows filtering the generated rentals of the remote table as their records say,
// and an order that survives saving and opening again.
#include "SearchTestSupport.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "MskHabitRent/SearchFrame/UMskHabitRentSearchFrame.h"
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
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace {

class MskHabitRentSearch : public testing::Test {
 protected:
  void SetUp() override {
    UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
    Root = TXmlDocument::Load(ExePath() + QStringLiteral("vym.xml"));
    SetXMLDefRootNode(Root.DocumentElement());
    Def = TXmlDocument::Load(ExePath() + QStringLiteral("MskHabitRent/MskHabitRent.xml"));
    Desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/habit-rent/");
    Desc.Kind = 1;
    SavePtrToAttr(Def.DocumentElement(), QStringLiteral("page-desc"), &Desc);
    Tab.resize(560, 980);
    const TComObjectFactory* factory = FindFactory(QLatin1String("MskHabitRentSearchFrameClass"));
    ASSERT_TRUE(factory);
    EXPECT_EQ(factory->ClassName(), QStringLiteral("TMskHabitRentSearchClass"));
    OleCheck(
        const_cast<TComObjectFactory*>(factory)->CreateInstance(nullptr, IVCLClass::IID, Class.PutVoid()));
    Host = TParamDepotFrame::Make(&Tab, Def.DocumentElement(), Class.Get());
    (new QVBoxLayout(&Tab))->addWidget(Host);
    Frame = qobject_cast<TMskHabitRentSearchFrame*>(Host->InnerFrame());
    ASSERT_TRUE(Frame);
    OleCheck(VCLSupports<IXMLDefinable>(Frame)->Init(MakeDomObject(Def.DocumentElement()).Get()));
    Tab.show();
  }

  QString Order(int minUpdt, int maxUpdt) const {
    TXmlDocument order = *LoadOrderDoc(FileSpecByAlias(QStringLiteral("def.zk5.vendor")));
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

  TXmlDocument Root, Def;
  TPageDesc Desc;
  QWidget Tab;
  TComPtr<IVCLClass> Class;
  TParamDepotFrame* Host = nullptr;
  TMskHabitRentSearchFrame* Frame = nullptr;
};

TEST_F(MskHabitRentSearch, TheFormLeavesOutWhatARentDoesNotHave) {
  for (const char* name : {"Label16", "prcpersq_min", "prcpersq_min_UpDown", "prcpersq_max",
                           "prcpersq_max_UpDown", "IpotekaCheckBox", "FreeOnlyCheckBox"})
    EXPECT_TRUE(Control<QWidget>(name)->isHidden()) << name;
  for (const char* name : {"prc_min", "tlrmqt_min", "fltsqtl_max", "bldht_max", "footfar", "cbNova",
                           "PlcButton", "BalconyCheckBox", "LavatoryCheckBox", "BldtpCheckListBox"})
    EXPECT_FALSE(Control<QWidget>(name)->isHidden()) << name;
}

// Each condition against the generated rentals read through the page's own remote layer.
class MskHabitRentFilter : public MskHabitRentSearch {
 protected:
  void SetUp() override {
    MskHabitRentSearch::SetUp();
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = 10;
    GenerateSampleData(options);
    const TXmlDocument dicts = TXmlDocument::Load(ExePath() + QStringLiteral("dicts/Dicts.xml"));
    for (const TXmlNode& dict : dicts.DocumentElement().ChildElements())
      DataLayerFactory().RegisterDefinition(QStringLiteral("Dicts.") + dict.Name(), dict, false);
    DataDef = TXmlDocument::Load(ExePath() + QStringLiteral("MskHabitRent/MskHabitRentData.xml"));
    Layer = CreateDataLayer(DataDef.DocumentElement());
    const QString file = ExePath() + QStringLiteral("MskHabitRent/MskHabitRentParams2Lim.xsl");
    const TXmlDocument xsl = TXmlDocument::Load(file);
    Params2Lim = CreateXSLProcessorFromXMLStr(ExpandMountableNodes(xsl.DocumentElement()).Xml(), file);
    Layer->SetLimXmlEx(QStringLiteral("<lim/>"), lfQuiet);
    for (const int id : LayerIds(Layer.Get())) {
      std::map<QString, std::optional<double>>& rent = Rents[id];
      for (const char* field :
           {"prc", "prc_rur", "prc_usd", "prcunit_id", "tlrmqt", "sqtl", "bldflr", "bldht", "bldtp_id",
            "balcony", "metro_dist", "metro_dist_type", "is_owner", "updt", "aptp_id", "prc_rur_calc"}) {
        const auto value = Layer->GetFieldValue(id, Layer->FieldIdByName(QLatin1String(field)));
        rent[QLatin1String(field)] = value ? std::optional<double>(value->toDouble()) : std::nullopt;
      }
    }
    ASSERT_EQ(Rents.size(), 3000u);
    MinUpdt = MaxUpdt = int(*Rents.begin()->second[QStringLiteral("updt")]);
    for (auto& [id, r] : Rents) {
      MinUpdt = std::min(MinUpdt, int(*r[QStringLiteral("updt")]));
      MaxUpdt = std::max(MaxUpdt, int(*r[QStringLiteral("updt")]));
    }
  }

  TXmlDocument DataDef;
  TComPtr<IDataLayer> Layer;
  TXslProcessorPtr Params2Lim;
  std::map<int, std::map<QString, std::optional<double>>> Rents;
  int MinUpdt = 0, MaxUpdt = 0;
};

TEST_F(MskHabitRentFilter, EveryShownConditionFindsTheRentsItsRecordsMeet) {
  using R = std::map<QString, std::optional<double>>&;
  auto v = [](R r, const char* f) { return r[QLatin1String(f)]; };
  auto in = [](std::optional<double> x, double lo, double hi) { return x && *x >= lo && *x <= hi; };
  struct TCase {
    const char* Name;
    std::function<void()> Set;
    std::function<bool(R)> Meets;
  } cases[] = {
      {"rent in thousand roubles",
       [&] {
         Combo("prc_min")->setEditText(QStringLiteral("40"));
         Combo("prc_max")->setEditText(QStringLiteral("70"));
       },
       [&](R r) { return in(v(r, "prc_rur_calc"), 40000, 70000); }},
      {"rooms", [&] { QTest::mouseClick(Control<QToolButton>("SpeedButton2"), Qt::LeftButton); },
       [&](R r) { return in(v(r, "tlrmqt"), 2, 2); }},
      {"total area", [&] { Combo("fltsqtl_min")->setEditText(QStringLiteral("50")); },
       [&](R r) { return in(v(r, "sqtl"), 50, 1e9); }},
      {"floor", [&] { Combo("bldflr_max")->setEditText(QStringLiteral("3")); },
       [&](R r) { return in(v(r, "bldflr"), 0, 3); }},
      {"metro on foot", [&] { Combo("footfar")->setCurrentIndex(3); },
       [&](R r) { return in(v(r, "metro_dist"), 0, 7) && v(r, "metro_dist_type") == 1.0; }},
      {"house type", [&] { Control<TCheckListBox>("BldtpCheckListBox")->SetChecked(1, true); },
       [&](R r) { return v(r, "bldtp_id") == 2.0; }},
      {"balcony", [&] { Check("BalconyCheckBox")->setChecked(true); },
       [&](R r) { return v(r, "balcony") == 1.0; }},
      {"owner", [&] { Control<TCheckListBox>("mm")->SetChecked(0, true); },
       [&](R r) { return v(r, "is_owner") == 1.0; }},
  };
  for (const TCase& c : cases) {
    Host->SetParams(Order(MinUpdt, MaxUpdt));
    c.Set();
    const TXmlNode order = Host->GetParams();
    const double deep = order.SelectSingleNode(QStringLiteral("deep")).Text().toDouble();
    std::set<int> expected;
    for (auto& [id, r] : Rents)
      if (*v(r, "updt") >= deep && v(r, "aptp_id") == 1.0 && c.Meets(r)) expected.insert(id);
    Layer->SetLimXmlEx(TransformWithHelperImpl(Params2Lim, order).Xml(), lfQuiet);
    const std::vector<int> ids = LayerIds(Layer.Get());
    const std::set<int> found(ids.begin(), ids.end());
    EXPECT_EQ(found, expected) << c.Name << ": " << order.Xml().toStdString();
    EXPECT_FALSE(found.empty()) << c.Name;
  }
}

TEST_F(MskHabitRentSearch, AnOrderSavedThroughTheTabComesBackWhole) {
  QWidget page;
  page.setObjectName(QStringLiteral("TMskHabitRentFrame"));
  std::unique_ptr<TSearchTabFrame> tab(
      TSearchTabFrame::Create(&page, Def.DocumentElement(), TXmlNode(), Class.Get()));
  tab->OnFind = [](TSearchTabFrame*) {};
  auto* frame = qobject_cast<TMskHabitRentSearchFrame*>(tab->InnerFrame());
  ASSERT_TRUE(frame);
  tab->SetParams(Order(1767000000, 1767600000));
  auto combo = [&](const char* name) { return frame->findChild<QComboBox*>(QLatin1String(name)); };
  combo("prc_max")->setEditText(QStringLiteral("85"));
  combo("tlrmqt_min")->setEditText(QStringLiteral("2"));
  combo("fltsqkt_min")->setEditText(QStringLiteral("7.5"));
  combo("footfar")->setCurrentIndex(4);
  frame->findChild<QCheckBox*>(QStringLiteral("BalconyCheckBox"))->setChecked(true);
  // The tab stamps what it saved with the page's stylesheet and address; the conditions are the rest.
  auto conditions = [&] {
    TXmlNode order = tab->GetParams();
    for (const char* stamp : {"xsl-file-name", "check-url"})
      if (TXmlNode node = order.SelectSingleNode(QLatin1String(stamp))) order.RemoveChild(node);
    return order.Xml();
  };
  const QString before = conditions();
  TTestDialogs person;
  const QString file = ExePath() + QStringLiteral("Аренда.zk5");
  person.AnswerFile(file);
  tab->ActionSaveExecute(false);
  tab->SetParams(Order(1767000000, 1767600000));
  EXPECT_TRUE(combo("prc_max")->currentText().isEmpty());
  person.AnswerFile(file);
  tab->ActionOpenExecute();
  EXPECT_EQ(conditions(), before);
  EXPECT_EQ(combo("fltsqkt_min")->currentText(), QStringLiteral("7.5"));
  EXPECT_EQ(combo("footfar")->currentIndex(), 4);
}

}  // namespace
