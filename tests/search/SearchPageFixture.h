#pragma once
// What the market search tests share: a search frame built as its page builds it from the shipped
// definition, the market's generated records read through the page's own layer, the limit an order
// gives, and an order saved through the search tab and opened again.

#include "SearchTestSupport.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "common/UParamDepotFrame.h"
#include "common/USearchTabFrame.h"

#include "com/UDomObject.h"
#include "datalayer/IDataLayer.h"
#include "ui/UApplication.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelPtr.h"
#include "vantrel/UVantrelXsl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// A record's numbers by field, null where the field has no value.
using TRecord = std::map<QString, std::optional<double>>;

// The numbers of the fields of each of the layer's records, by id, in the layer's order. An invalid
// value counts as null only where asked: most tables give none.
std::vector<std::pair<int, TRecord>> ReadRecords(IDataLayer* layer, const std::vector<const char*>& fields,
                                                 bool invalidIsNull = false);

// The first and last update stamps among the records.
template <class TRange>
std::pair<int, int> UpdtRange(const TRange& records) {
  std::pair<int, int> range{0, 0};
  bool first = true;
  for (const auto& [id, record] : records) {
    const int updt = int(*record.at(QStringLiteral("updt")));
    range =
        first ? std::pair{updt, updt} : std::pair{std::min(range.first, updt), std::max(range.second, updt)};
    first = false;
  }
  return range;
}

// How a dictionary file goes to the layer factory: plain nodes or resolved mounts, and whether a
// name already known keeps its open layer.
enum class TDictRegistration { Plain, Mounted, Once };
// Registers the dictionaries of each definition file (below the program folder) under the file's
// name, as the host does when it starts.
void RegisterDictionaries(std::initializer_list<const char*> files,
                          TDictRegistration how = TDictRegistration::Plain);

// The page's stylesheet from order to limit, compiled as the result page does: from its text,
// mounts expanded, with its file as source.
TXslProcessorPtr LoadParams2Lim(const QString& file);

// The ids of the records the limit of the order lets through.
std::set<int> FoundIds(IDataLayer* layer, const TXslProcessorPtr& params2Lim, const TXmlNode& order);

// An order file with its update window set, and some nodes given other texts.
QString OrderOf(const QString& file, int minUpdt, int maxUpdt, const std::map<QString, QString>& values = {});

// The library's coclass of a search frame, which must exist and say its class.
TComPtr<IVCLClass> SearchFrameClass(const QString& coclass, const QString& className = QString());

// A search frame inside its parameter depot on a tab, as the search tab builds it.
template <class TFrame, class TTabWidget = QWidget>
class TSearchFrameTest : public testing::Test {
 protected:
  // Loads the shipped definitions and the page's own one, and hands the page description over.
  void LoadDefinition(const QString& definition, const QString& url) {
    UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
    Root = TXmlDocument::Load(ExePath() + QStringLiteral("vym.xml"));
    SetXMLDefRootNode(Root.DocumentElement());
    Def = TXmlDocument::Load(definition);
    Desc.Url = url;
    SavePtrToAttr(Def.DocumentElement(), QStringLiteral("page-desc"), &Desc);
  }
  // Builds the frame of Class over the definition; a frame built before goes.
  void BuildFrame(int width = 560) {
    delete Host;
    Tab.resize(width, 980);
    Host = TParamDepotFrame::Make(&Tab, Def.DocumentElement(), Class.Get());
    (Tab.layout() ? Tab.layout() : new QVBoxLayout(&Tab))->addWidget(Host);
    Frame = qobject_cast<TFrame*>(Host->InnerFrame());
    ASSERT_TRUE(Frame);
    OleCheck(VCLSupports<IXMLDefinable>(Frame)->Init(MakeDomObject(Def.DocumentElement()).Get()));
    Tab.show();
  }
  // The whole of it, for a definition file below the program folder.
  void OpenFrame(const QString& definition, const QString& url, const QString& coclass,
                 const QString& className = QString()) {
    LoadDefinition(ExePath() + definition, url);
    Class = SearchFrameClass(coclass, className);
    ASSERT_TRUE(Class);
    BuildFrame();
  }

  template <class T>
  T* Control(const char* name) const {
    auto* control = Frame->template findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(control) << name;
    return control;
  }
  QComboBox* Combo(const char* name) const { return Control<QComboBox>(name); }
  QCheckBox* Check(const char* name) const { return Control<QCheckBox>(name); }
  void Click(const char* button) const { QTest::mouseClick(Control<QToolButton>(button), Qt::LeftButton); }

  TXmlDocument Root, Def;
  TPageDesc Desc;
  TTabWidget Tab;
  TComPtr<IVCLClass> Class;
  TParamDepotFrame* Host = nullptr;
  TFrame* Frame = nullptr;
};

// The page's search tab over a definition, with the person who names the files its order goes to.
class TOrderTab {
 public:
  // The tab of the page of that class; its frame must be of type TFrame.
  TOrderTab(const QString& pageClass, const TXmlNode& definition, IVCLClass* cls);
  TSearchTabFrame* operator->() const { return Tab.get(); }
  template <class TFrame>
  TFrame* Frame() const {
    auto* frame = qobject_cast<TFrame*>(Tab->InnerFrame());
    EXPECT_TRUE(frame);
    return frame;
  }
  template <class T = QComboBox>
  T* Control(const char* name) const {
    auto* control = Tab->InnerFrame()->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(control) << name;
    return control;
  }
  // The order without what the tab stamps on it when saving: the page's stylesheet and address.
  QString Conditions() const;
  // The tab's save and open, the person naming the file.
  void SaveTo(const QString& file);
  void OpenFrom(const QString& file);

 private:
  QWidget Page;
  std::unique_ptr<TSearchTabFrame> Tab;
  TTestDialogs Person;
};

// What a Moscow placement holds: the area element as given, then metro stations, streets and
// districts by their ids, empty for none.
QString MoscowPlace(const QString& area, const QString& metro, const QString& street,
                    const QString& submoscow);
// The order with what its placement holds replaced.
QString WithPlacement(QString order, const QString& inner);

// The oldest update an order asks for.
double OrderDepth(const TXmlNode& order);
// What the limit of the order found against what the records say it should: the same ids, and some.
// Given All, fewer than all as well, unless the case is "nothing", which sets no condition.
void ExpectFound(const std::set<int>& found, const std::set<int>& expected, const std::string& name,
                 const TXmlNode& order, std::size_t all = 0);

// A market's table through the page's own layer, with the page's stylesheet from order to limit.
struct TMarketLayer {
  // From the data definition and the stylesheet files; Whole lifts any limit the definition sets.
  void OpenLayer(const QString& dataFile, const QString& params2LimFile, bool whole = true);
  std::set<int> Found(const TXmlNode& order) const { return FoundIds(Layer.Get(), Params2Lim, order); }

  TXmlDocument DataDef;
  TComPtr<IDataLayer> Layer;
  TXslProcessorPtr Params2Lim;
};

// A record by its id with its numbers by field; reading a field that was not read fails.
struct TNumbered {
  int Id = 0;
  TRecord N;
  std::optional<double> operator[](const char* field) const { return N.at(QLatin1String(field)); }
  bool Is(const char* field, double value) const { return (*this)[field] == value; }
};

// Each case set on a fresh order: the limit finds exactly the records updated since the order's
// depth that the case accepts, some, and fewer than all.
template <class TCases, class TRecords>
void ExpectEveryCase(TParamDepotFrame* host, const QString& fresh, const TMarketLayer& market,
                     const TRecords& records, const TCases& cases) {
  for (const auto& c : cases) {
    host->SetParams(fresh);
    c.Set();
    const TXmlNode order = host->GetParams();
    const double deep = OrderDepth(order);
    ASSERT_GT(deep, 0) << c.Name;
    std::set<int> expected;
    for (const auto& r : records)
      if (*r["updt"] >= deep && c.Meets(r)) expected.insert(r.Id);
    ExpectFound(market.Found(order), expected, c.Name, order, records.size());
  }
}
