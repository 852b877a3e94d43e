// The regional flats, regional rooms and foreign flats pages as the host builds them, over the
// shipped definitions and the sample adverts of their remote tables: two days deep, only the page's
// kind, the places named, no map, and prices missing in a currency drawn as not precise.
#include "TestSupport.h"

#include "PageTestSupport.h"
#include "ResultPageSupport.h"
#include "THostComponents.h"
#include "TestDialogs.h"
#include "UGeoSample.h"
#include "USampleData.h"

#include "FornHabit/UFornHabitFrame.h"
#include "RegnHabit/URegnHabitFrame.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UActions.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelXml.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// The page with its map action in reach.
template <class TPage>
class TProbe : public TPage {
 public:
  using TPage::TPage;
  TAction* MapAction() const { return this->ActionShowMap; }
};

struct TPageCase {
  const char* Name;
  const char* Definition;
  const char* Url;
  const char* Section;
  int Kind;
  bool Abroad;
  const char* PriceColumn;  // a price column of the first view, and its stored field
  const char* PriceField;
};

void PrintTo(const TPageCase& page, std::ostream* out) {
  *out << page.Name;
}

class RegnHabitPage : public testing::TestWithParam<TPageCase> {
 protected:
  void SetUp() override {
    RegisterPageClasses();
    UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = 10;
    options.SpbFlats = 10;
    options.FornRe = 10;
    options.MoscowRentals = 10;
    options.MoscowCommre = 10;
    options.SpbCommre = 10;
    GenerateSampleData(options);
    WriteSampleGeography(ExePath() + QStringLiteral("data"));
    // The update window as the host writes it after generating.
    Newest = WriteSampleWindow();
  }

  template <class TPage>
  void Check() {
    const TPageCase& c = GetParam();
    const TXmlDocument root = LoadDefinitionRoot();
    const TXmlDocument def = TXmlDocument::Load(ExePath() + QLatin1String(c.Definition));
    TTestDialogs person;
    TTestMainForm main;
    QWidget owner;
    owner.setObjectName(QStringLiteral("RegnHabitTab"));
    owner.resize(1280, 900);
    TPageDesc desc;
    desc.Url = QLatin1String(c.Url);
    desc.Section = QLatin1String(c.Section);
    desc.Kind = c.Kind;
    auto* page = OpenTestPage<TProbe<TPage>>(owner, def.DocumentElement(), desc);
    ASSERT_TRUE(page->IsOnlineDataLayer());
    EXPECT_EQ(qobject_cast<TFornHabitFrame*>(page) != nullptr, c.Abroad);
    // The form's dictionaries stay closed; the page never opens them.
    for (const char* name : {"dlwDics", "dlwBldtp"}) {
      auto* dlw = page->template findChild<TDataLayerWrap*>(QLatin1String(name));
      ASSERT_TRUE(dlw) << name;
      EXPECT_FALSE(dlw->GetActive()) << name;
    }
    page->ApplySearchParams(QString(), QString(), QString());
    ASSERT_TRUE(page->SearchTabFrame());
    // The market's own first order, with an empty place list.
    EXPECT_EQ(DefaultOrderAlias(page->GetPageKey(false)),
              QLatin1String(c.Name) + QStringLiteral(".zk5.vendor"));
    EXPECT_FALSE(page->CurrentParams().SelectSingleNode(QStringLiteral("placement-list")).IsNull());
    ASSERT_TRUE(WaitFor([&] { return page->AutoSearchWorker()->IsIdle(); }));
    page->SearchTabFind();
    auto* tabs = page->template findChild<QTabWidget*>(QStringLiteral("PageControl"));
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->currentIndex(), 1);

    // Two days deep by default, and only the page's kind.
    TDataLayerWrap* layer = page->MainLayer();
    ASSERT_GT(layer->RecordCount(), 0);
    // Measured from the update window's newest date, as the date box counts; the newest advert of
    // the kind may lie a day earlier in a sparse sample, as it does in the first hours of a day.
    const int deep = NodeAsStr(page->CurrentParams(), QStringLiteral("deep")).toInt();
    EXPECT_GE(Newest - deep, 2 * 86400);
    EXPECT_LT(Newest - deep, 3 * 86400);
    for (int i = 0; i < layer->RecordCount(); ++i) {
      const int id = *layer->RecIdByIdx(i);
      const int updt = layer->GetFieldValue(id, QStringLiteral("updt"), vkInteger)->toInt();
      EXPECT_GE(updt, deep);
      EXPECT_LE(updt, Newest);
      EXPECT_EQ(layer->GetFieldValue(id, QStringLiteral("aptp_id"), vkInteger)->toInt(), c.Kind);
      // A place is named, not numbered.
      if (layer->GetFieldValue(id, QStringLiteral("place_id"), vkInteger)) {
        EXPECT_FALSE(layer->GetFieldValue(id, QStringLiteral("place_name"), vkString)
                         .value_or(QString())
                         .toString()
                         .isEmpty());
      }
    }

    // The price column is not precise exactly where the advert gave no price in its currency.
    auto* grid = page->template findChild<TDataLayerGrid*>();
    ASSERT_TRUE(grid);
    const int col = GridColumn(grid, QLatin1String(c.PriceColumn));
    ASSERT_GE(col, 0);
    int precise = 0, notPrecise = 0;
    for (int i = 0; i < layer->RecordCount(); ++i) {
      const bool given =
          layer->GetFieldValue(*layer->RecIdByIdx(i), QLatin1String(c.PriceField), vkInteger).has_value();
      EXPECT_EQ(page->IsPriceNotPrecise(col, i + 1), !given) << i;
      ++(given ? precise : notPrecise);
    }
    EXPECT_GT(precise, 0);
    EXPECT_FALSE(page->IsPriceNotPrecise(col, -1));

    // No map of the regions or abroad.
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->template findChild<QPushButton*>(QStringLiteral("ShowMapButton"))->isHidden());
    EXPECT_FALSE(page->MapAction()->isVisible());
    EXPECT_FALSE(page->MapAction()->isEnabled());
    delete page;
  }

  static inline std::int32_t Newest = 0;
};

TEST_P(RegnHabitPage, FindsItsKindTwoDaysDeepWithoutAMap) {
  if (GetParam().Abroad)
    Check<TFornHabitFrame>();
  else
    Check<TRegnHabitFrame>();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, RegnHabitPage,
    testing::Values(TPageCase{"regn_habit", "RegnHabit/RegnHabit.xml", "tolvar://vym5/iwant/regn/habit/",
                              "Регионы России", 1, false, "prc_fmt_rur", "prc_rur"},
                    TPageCase{"regn_room", "RegnHabit/RegnHabit.xml", "tolvar://vym5/iwant/regn/room/",
                              "Регионы России", 2, false, "prc_fmt_rur", "prc_rur"},
                    TPageCase{"forn_habit", "FornHabit/FornHabit.xml", "tolvar://vym5/iwant/forn/habit/",
                              "Зарубежная недвижимость", 1, true, "prc_fmt_eur", "prc_eur"}),
    [](const testing::TestParamInfo<TPageCase>& info) { return std::string(info.param.Name); });

}  // namespace
