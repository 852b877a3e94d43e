// The wanted adverts search frame with the shipped definition: the phones and words of a wish filter
// the generated adverts of the remote table as their texts say, over the update date, and the frame
// shows nothing of prices.
#include "SearchPageFixture.h"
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

// Loads the generated wanted adverts into memory, then puts conditions into the frame and compares
// the ids the data layer finds with those picked from the texts and dates in memory. SetUp does
// the loading once the frame is open, and Order builds a starting order from the date range it
// found. The one test goes through its cases first, each from a fresh order, then saves and
// reopens an order and checks which controls are hidden.
struct TWanted {
  QString Phones;
  QString Wish;
  int Updt = 0;
  int Crdt = 0;
};

class DemandFilter : public TSearchFrameTest<TDemandSearchFrame>, public TMarketLayer {
 protected:
  void SetUp() override {
    OpenFrame(QStringLiteral("Demand/Demand.xml"), QStringLiteral("tolvar://vym5/iwant/msk/demand/"),
              QStringLiteral("DemandSearchFrameClass"), QStringLiteral("TDemandSearchClass"));

    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = 10;
    GenerateSampleData(options);
    RegisterDictionaries({"dicts/Dicts.xml"});
    OpenLayer(ExePath() + QStringLiteral("Demand/DemandData.xml"),
              ExePath() + QStringLiteral("Demand/DemandParams2Lim.xsl"));
    for (int i = 0; i < Layer->RecordCount(); ++i) {
      const int id = *Layer->RecIdByIdx(i);
      auto text = [&](const char* field) {
        // A field without a value becomes an empty QVariant, which reads as an empty string or 0.
        return Layer->GetFieldValue(id, Layer->FieldIdByName(QLatin1String(field))).value_or(QVariant());
      };
      Adverts[id] = {text("phones").toString(), text("wish").toString(), text("updt").toInt(),
                     text("crdt").toInt()};
    }
    ASSERT_EQ(Adverts.size(), 3000u);
    // The range starts from a real advert, since a minimum starting at 0 would stay 0. The size
    // check above guarantees that there is a first one.
    MinUpdt = MaxUpdt = Adverts.begin()->second.Updt;
    for (const auto& [id, a] : Adverts) {
      MinUpdt = std::min(MinUpdt, a.Updt);
      MaxUpdt = std::max(MaxUpdt, a.Updt);
    }
  }

  QString Order() const {
    return OrderOf(FileSpecByAlias(QStringLiteral("msk_demand.zk5.vendor")), MinUpdt, MaxUpdt);
  }

  std::map<int, TWanted> Adverts;
  int MinUpdt = 0, MaxUpdt = 0;
};

TEST_F(DemandFilter, PhonesAndWordsOfTheWishFindTheAdvertsThatHoldThem) {
  // The tail of a stored phone, so at least one advert holds it and the search has to match part
  // of a number.
  const QString phone = Adverts.begin()->second.Phones.right(5);
  using W = const TWanted&;
  // A case without Meets is judged by the creation date, crdt, which isn't known before the order
  // gives its depth.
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
         // One line was typed in capitals and the generated text is in small letters, so the
         // search must ignore case. A line with a space in it is looked for as a whole phrase.
         return a.Wish.contains(QStringLiteral("с балконом")) ||
                a.Wish.contains(QStringLiteral("кирпичный дом"));
       }},
      // First put up in the last ten days.
      {"new ones",
       [&] {
         // Counted back from the newest advert, not from today, so the result doesn't depend on
         // when the test runs.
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
    const double deep = OrderDepth(order);
    ASSERT_GT(deep, 0) << c.Name;
    std::set<int> expected;
    // The update date limits each case. For the new ones crdt must reach the same depth too, so an
    // old advert updated yesterday is left out.
    for (const auto& [id, a] : Adverts)
      if (a.Updt >= deep && (c.Meets ? c.Meets(a) : a.Crdt >= deep)) expected.insert(id);
    const std::set<int> found = Found(order);
    ExpectFound(found, expected, c.Name, order, Adverts.size());
  }

  // Saved and opened again, the texts come back as they were typed.
  Host->SetParams(Order());
  Control<QPlainTextEdit>("phs")->setPlainText(QStringLiteral("495 123\n916"));
  Control<QPlainTextEdit>("wish")->setPlainText(QStringLiteral("у парка"));
  const QString saved = Host->GetParams().Xml();
  Host->SetParams(Order());
  // Shows that the form was really cleared, so the texts checked below come from the saved order.
  EXPECT_TRUE(Control<QPlainTextEdit>("wish")->toPlainText().isEmpty());
  Host->SetParams(saved);
  EXPECT_EQ(Control<QPlainTextEdit>("phs")->toPlainText(), QStringLiteral("495 123\n916"));
  EXPECT_EQ(Host->GetParams().Xml(), saved);

  // isHidden reports a control hidden on its own account, so the answer doesn't depend on whether
  // the frame is on screen.
  for (const char* hidden :
       {"LabelPrc", "prc_min", "prc_max", "PageControl", "NullMeetsCheckBox", "ExceptSoldCheckBox"})
    EXPECT_TRUE(Control<QWidget>(hidden)->isHidden()) << hidden;
}

}  // namespace
