// The wanted adverts search frame with the shipped definition: the phones and words of a wish filter
// the generated adverts of the remote table as their texts say, over the update date, and the frame
// shows nothing of prices.
#include "SearchTestSupport.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "Demand/SearchFrame/UDemandSearchFrame.h"
#include "common/UParamDepotFrame.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "USampleData.h"

#include "com/UComRuntime.h"
#include "com/UDomObject.h"
#include "datalayer/IDataLayer.h"
#include "datalayer/UDataLayerFactory.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelPtr.h"
#include "vantrel/UVantrelXsl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

struct TWanted {
  QString Phones;
  QString Wish;
  int Updt = 0;
  int Crdt = 0;
};

class DemandFilter : public testing::Test {
 protected:
  void SetUp() override {
    UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
    Root = TXmlDocument::Load(ExePath() + QStringLiteral("vym.xml"));
    SetXMLDefRootNode(Root.DocumentElement());
    Def = TXmlDocument::Load(ExePath() + QStringLiteral("Demand/Demand.xml"));
    Desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/demand/");
    SavePtrToAttr(Def.DocumentElement(), QStringLiteral("page-desc"), &Desc);
    Tab.resize(560, 980);
    const TComObjectFactory* factory = FindFactory(QLatin1String("DemandSearchFrameClass"));
    ASSERT_TRUE(factory);
    EXPECT_EQ(factory->ClassName(), QStringLiteral("TDemandSearchClass"));
    OleCheck(
        const_cast<TComObjectFactory*>(factory)->CreateInstance(nullptr, IVCLClass::IID, Class.PutVoid()));
    Host = TParamDepotFrame::Make(&Tab, Def.DocumentElement(), Class.Get());
    (new QVBoxLayout(&Tab))->addWidget(Host);
    Frame = qobject_cast<TDemandSearchFrame*>(Host->InnerFrame());
    ASSERT_TRUE(Frame);
    OleCheck(VCLSupports<IXMLDefinable>(Frame)->Init(MakeDomObject(Def.DocumentElement()).Get()));
    Tab.show();

    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = 10;
    GenerateSampleData(options);
    const TXmlDocument dicts = TXmlDocument::Load(ExePath() + QStringLiteral("dicts/Dicts.xml"));
    for (const TXmlNode& dict : dicts.DocumentElement().ChildElements())
      DataLayerFactory().RegisterDefinition(QStringLiteral("Dicts.") + dict.Name(), dict, false);
    DataDef = TXmlDocument::Load(ExePath() + QStringLiteral("Demand/DemandData.xml"));
    Layer = CreateDataLayer(DataDef.DocumentElement());
    const QString file = ExePath() + QStringLiteral("Demand/DemandParams2Lim.xsl");
    const TXmlDocument xsl = TXmlDocument::Load(file);
    Params2Lim = CreateXSLProcessorFromXMLStr(ExpandMountableNodes(xsl.DocumentElement()).Xml(), file);
    Layer->SetLimXmlEx(QStringLiteral("<lim/>"), lfQuiet);
    for (int i = 0; i < Layer->RecordCount(); ++i) {
      const int id = *Layer->RecIdByIdx(i);
      auto text = [&](const char* field) {
        return Layer->GetFieldValue(id, Layer->FieldIdByName(QLatin1String(field))).value_or(QVariant());
      };
      Adverts[id] = {text("phones").toString(), text("wish").toString(), text("updt").toInt(),
                     text("crdt").toInt()};
    }
    ASSERT_EQ(Adverts.size(), 3000u);
    MinUpdt = MaxUpdt = Adverts.begin()->second.Updt;
    for (const auto& [id, a] : Adverts) {
      MinUpdt = std::min(MinUpdt, a.Updt);
      MaxUpdt = std::max(MaxUpdt, a.Updt);
    }
  }

  QString Order() const {
    TXmlDocument order = *LoadOrderDoc(FileSpecByAlias(QStringLiteral("msk_demand.zk5.vendor")));
    order.DocumentElement().SelectSingleNode(QStringLiteral("min-updt")).SetText(QString::number(MinUpdt));
    order.DocumentElement().SelectSingleNode(QStringLiteral("max-updt")).SetText(QString::number(MaxUpdt));
    return order.Xml();
  }
  template <class T>
  T* Control(const char* name) const {
    auto* control = Frame->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(control) << name;
    return control;
  }

  TXmlDocument Root, Def, DataDef;
  TPageDesc Desc;
  QWidget Tab;
  TComPtr<IVCLClass> Class;
  TParamDepotFrame* Host = nullptr;
  TDemandSearchFrame* Frame = nullptr;
  TComPtr<IDataLayer> Layer;
  TXslProcessorPtr Params2Lim;
  std::map<int, TWanted> Adverts;
  int MinUpdt = 0, MaxUpdt = 0;
};

TEST_F(DemandFilter, PhonesAndWordsOfTheWishFindTheAdvertsThatHoldThem) {
  const QString phone = Adverts.begin()->second.Phones.right(5);
  using W = const TWanted&;
  struct TCase {
    const char* Name;
    std::function<void()> Set;
    std::function<bool(W)> Meets;
  } cases[] = {
      {"a phone", [&] { Control<QPlainTextEdit>("phs")->setPlainText(phone); },
       [&](W a) { return a.Phones.contains(phone); }},
      // One word a line: a wish that holds any of them.
      {"words of the wish",
       [&] { Control<QPlainTextEdit>("wish")->setPlainText(QStringLiteral("с балконом\nКИРПИЧНЫЙ дом")); },
       [&](W a) {
         return a.Wish.contains(QStringLiteral("с балконом")) ||
                a.Wish.contains(QStringLiteral("кирпичный дом"));
       }},
      // First put up in the last ten days.
      {"new ones",
       [&] {
         Control<QDateEdit>("deep")->setDate(
             QDateTime::fromSecsSinceEpoch(MaxUpdt, Qt::UTC).date().addDays(-10));
         Control<QCheckBox>("NewsOnlyCheckBox")->setChecked(true);
       },
       nullptr},
  };
  for (const TCase& c : cases) {
    Host->SetParams(Order());
    c.Set();
    const TXmlNode order = Host->GetParams();
    const double deep = order.SelectSingleNode(QStringLiteral("deep")).Text().toDouble();
    ASSERT_GT(deep, 0) << c.Name;
    std::set<int> expected;
    for (const auto& [id, a] : Adverts)
      if (a.Updt >= deep && (c.Meets ? c.Meets(a) : a.Crdt >= deep)) expected.insert(id);
    Layer->SetLimXmlEx(TransformWithHelperImpl(Params2Lim, order).Xml(), lfQuiet);
    std::set<int> found;
    for (int i = 0; i < Layer->RecordCount(); ++i) found.insert(*Layer->RecIdByIdx(i));
    EXPECT_EQ(found, expected) << c.Name << ": " << order.Xml().toStdString();
    EXPECT_FALSE(found.empty()) << c.Name;
    EXPECT_LT(found.size(), Adverts.size()) << c.Name;
  }

  // Saved and opened again, the texts come back as they were typed.
  Host->SetParams(Order());
  Control<QPlainTextEdit>("phs")->setPlainText(QStringLiteral("495 123\n916"));
  Control<QPlainTextEdit>("wish")->setPlainText(QStringLiteral("у парка"));
  const QString saved = Host->GetParams().Xml();
  Host->SetParams(Order());
  EXPECT_TRUE(Control<QPlainTextEdit>("wish")->toPlainText().isEmpty());
  Host->SetParams(saved);
  EXPECT_EQ(Control<QPlainTextEdit>("phs")->toPlainText(), QStringLiteral("495 123\n916"));
  EXPECT_EQ(Host->GetParams().Xml(), saved);

  for (const char* hidden :
       {"LabelPrc", "prc_min", "prc_max", "PageControl", "NullMeetsCheckBox", "ExceptSoldCheckBox"})
    EXPECT_TRUE(Control<QWidget>(hidden)->isHidden()) << hidden;
}

}  // namespace
