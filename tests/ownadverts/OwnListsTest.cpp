// What the own-adverts lists show of the ids their editors store: names from the dictionaries, a
// station for an advert in the city and a town for one in the region, the kind of a commercial
// object, the street chosen from the list or typed in, and areas in square metres.
#include "OwnAdvertsFixture.h"

#include "AdvEd/MskCommreEd/UMskCommreEdFrame.h"
#include "AdvEd/MskHabitEd/UMskHabitEdFrame.h"
#include "AdvEd/MskNovaEd/UMskNovaEdFrame.h"

#include "datalayer/UDataLayerFactory.h"
#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "utils/UFileUtils.h"
#include "xml/UXmlDom.h"

#include <gtest/gtest.h>

namespace {

// Checks the text that own-adverts lists show for stored ids, in two ways. The parameterized test
// posts a case's record straight into its table, then opens the page and compares grid cells found
// by column caption. The second test skips the grid: it reads the editors' XML lists, stores each
// item's id in turn and compares the table's name field with the item's caption. Both go through
// FindDataLayer and the EditRec, SetFieldValue, PostChanges sequence while a TOwnAdvertsFixture is
// alive.
template <class TPage>
class TOpened : public TPage {
 public:
  using TBasePageFrame::Grid;
  using TPage::TPage;
};

using TOpen = TDataLayerGrid* (*)(TOwnAdvertsFixture&, const QString&);
// Every instantiation has the signature of TOpen, so pages of different types fit into one table
// of plain function pointers. The page has to be created as TOpened, because Grid is reachable
// only through that class.
template <class TPage>
TDataLayerGrid* OpenPage(TOwnAdvertsFixture& f, const QString& url) {
  auto* page = f.Open<TOpened<TPage>>(url);
  return page->Grid;
}

// One advert and what its row must show. Record is keyed by field name, while Shown is keyed by
// the column header exactly as the grid draws it; columns left out of Shown are not checked.
struct TListCase {
  const char* Name;
  const char* Url;
  TOpen Open;
  const char* Table;
  QVariantMap Record;
  // Shown text by column caption.
  std::vector<std::pair<const char*, const char*>> Shown;
};

// The defaults go in first and insert replaces equal keys, so a case may override any of them. The
// first case ends up with optp_id 1 and area_id 1 from the arguments, obtp_id 7, rgn_id 3 and
// str_id 1 from more, and the other four defaults.
QVariantMap Commre(int operation, int area, const QVariantMap& more) {
  QVariantMap v{{QStringLiteral("optp_id"), operation}, {QStringLiteral("area_id"), area},
                {QStringLiteral("archive"), 0},         {QStringLiteral("dead"), 0},
                {QStringLiteral("prc"), 1000.0},        {QStringLiteral("prcunit_id"), 1}};
  v.insert(more);
  return v;
}

// Fields that a case leaves out come from the fixture's flat. Two cases expect "54" under "Общая"
// without setting it, so a change to that flat can break them.
QVariantMap Flat(int area, const QVariantMap& more) {
  QVariantMap v = TOwnAdvertsFixture::Flat({{QStringLiteral("area_id"), area}});
  v.insert(more);
  return v;
}

// Has to stay above kCases: objects of one source file are initialized in order of definition, and
// the cases copy this key into their maps.
const QString kRgn = QStringLiteral("rgn_id");

// The meaning of rgn_id depends on the area: in msk-commre-ed 3 with area 1 is the station
// "Лубянка", and 10 with area 2 is the town "Химки". Area ids differ between tables too:
// spb-commre-ed has 5 for the city and 6 for the region. A street is given either as an id or as
// typed text, under keys that differ between the commercial and the flat tables.
const TListCase kCases[] = {
    {"MoscowCommreInTheCity",
     "tolvar://vym5/iwant/msk/commre-ed/sale/",
     OpenPage<TMskCommreEdFrame>,
     "msk-commre-ed",
     Commre(1, 1, {{QStringLiteral("obtp_id"), 7}, {kRgn, 3}, {QStringLiteral("str_id"), 1}}),
     {{"Тип", "Общепит"}, {"Метро, город", "Лубянка"}, {"Улица", "ул. Тверская"}}},
    {"MoscowCommreInTheRegion",
     "tolvar://vym5/iwant/msk/commre-ed/let-region/",
     OpenPage<TMskCommreEdFrame>,
     "msk-commre-ed",
     Commre(2, 2,
            {{QStringLiteral("obtp_id"), 3},
             {kRgn, 10},
             {QStringLiteral("str_text"), QStringLiteral("Заводская")}}),
     {{"Тип", "Склад"}, {"Метро, город", "Химки"}, {"Улица", "Заводская"}}},
    {"StPetersburgCommreInTheCity",
     "tolvar://vym5/iwant/spb/commre-ed/let/",
     OpenPage<TSpbCommreEdFrame>,
     "spb-commre-ed",
     Commre(2, 5, {{QStringLiteral("obtp_id"), 1}, {kRgn, 1}, {QStringLiteral("str_id"), 2}}),
     {{"Тип", "Офис"}, {"Метро, город", "Адмиралтейская"}, {"Улица", "наб. реки Фонтанки"}}},
    {"StPetersburgCommreInTheRegion",
     "tolvar://vym5/iwant/spb/commre-ed/sale-region/",
     OpenPage<TSpbCommreEdFrame>,
     "spb-commre-ed",
     Commre(1, 6, {{QStringLiteral("obtp_id"), 8}, {kRgn, 101}}),
     {{"Тип", "Земельный участок"}, {"Метро, город", "Всеволожск"}}},
    {"MoscowFlatInTheCity",
     "tolvar://vym5/iwant/msk/habit-ed/",
     OpenPage<TMskHabitEdWithImportFrame>,
     "msk_habit",
     Flat(1, {{kRgn, 3}, {QStringLiteral("street_id"), 2}}),
     {{"Метро, город", "Лубянка"}, {"Улица", "ул. Арбат"}}},
    {"MoscowFlatInTheRegion",
     "tolvar://vym5/iwant/msk/habit-ed/",
     OpenPage<TMskHabitEdWithImportFrame>,
     "msk_habit",
     Flat(2, {{kRgn, 10}, {QStringLiteral("street"), QStringLiteral("Школьная")}}),
     {{"Метро, город", "Химки"}, {"Улица", "Школьная"}}},
    {"StPetersburgFlatInTheRegion",
     "tolvar://vym5/iwant/spb/habit-ed/",
     OpenPage<TSpbHabitEdFrame>,
     "spb_habit",
     Flat(2, {{kRgn, 102}}),
     {{"Метро, город", "Гатчина"}, {"Общая", "54"}}},
    {"MoscowNewBuilding",
     "tolvar://vym5/iwant/msk/nova-ed/",
     OpenPage<TMskNovaEdFrame>,
     "msk_nova",
     Flat(1, {{kRgn, 12}, {QStringLiteral("street_id"), 1}}),
     {{"Метро", "Арбатская"}, {"Улица", "ул. Тверская"}, {"Общая", "54"}}},
};

// GoogleTest constructs this class anew for each case, so F is set up before the test body looks
// up its table.
class OwnLists : public testing::TestWithParam<TListCase> {
 protected:
  TOwnAdvertsFixture F;
};

TEST_P(OwnLists, NameTheIdsThroughTheDictionaryOfTheAdvertsArea) {
  const TListCase& c = GetParam();
  const TComPtr<IDataLayer> table =
      FindDataLayer(QStringLiteral("MyBaseDataModule.") + QString::fromLatin1(c.Table));
  // The values set below belong to the edit opened here; PostChanges ends it and returns the id by
  // which the row is found later.
  table->EditRec(-2);
  // A key that the table has no field for is skipped, which lets one flat record serve several
  // tables. A misspelled key therefore shows up only as a wrong cell text.
  for (auto it = c.Record.begin(); it != c.Record.end(); ++it)
    if (const std::optional<int> field = table->GetFieldIdByName(it.key()))
      table->SetFieldValue(*field, it.value());
  const int recId = table->PostChanges();

  // Opened after the post, so that the list is read with the advert already in the table.
  TDataLayerGrid* grid = c.Open(F, QString::fromLatin1(c.Url));
  ASSERT_TRUE(grid->GetContent());
  const std::optional<int> index = grid->GetContent()->IndexOfRecId(recId);
  ASSERT_TRUE(index) << "the advert is not listed";
  for (const auto& [caption, text] : c.Shown) {
    // Layout columns count from 1 and row 0 holds the captions. Without a match col stops one past
    // the last column, for example at 6 of 5, and the assertion below reports the missing caption.
    int col = 1;
    while (col <= int(grid->Columns().size()) && grid->LayoutCellData(col, 0) != QString::fromUtf8(caption))
      ++col;
    ASSERT_LE(col, int(grid->Columns().size())) << "no column " << caption;
    // The content index counts from 0 and the header takes row 0, so the record at index 0 is
    // drawn in row 1.
    EXPECT_EQ(grid->LayoutCellData(col, *index + 1), QString::fromUtf8(text)) << caption;
  }
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Pages, OwnLists, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TListCase>& info) { return info.param.Name; });

// Every station, town and kind an editor offers is named in the list as the editor names it: the
// editors' lists and the dictionaries number them alike.
TEST(OwnListDictionaries, AgreeWithTheEditorsLists) {
  TOwnAdvertsFixture f;
  // Record holds the fields that must be set besides the id for the name to be found. It is the
  // area for places and streets, and empty for obtp, whose name does not need one.
  struct TList {
    const char* Editor;
    const char* Items;
    const char* Table;
    const char* Field;
    QVariantMap Record;
    const char* Shown;
  };
  const TList lists[] = {
      {"MskCommreEd", "metro", "msk-commre-ed", "rgn_id", {{QStringLiteral("area_id"), 1}}, "place_name"},
      {"MskCommreEd", "towns", "msk-commre-ed", "rgn_id", {{QStringLiteral("area_id"), 2}}, "place_name"},
      {"MskCommreEd", "street", "msk-commre-ed", "str_id", {{QStringLiteral("area_id"), 1}}, "street_name"},
      {"MskCommreEd", "obtp", "msk-commre-ed", "obtp_id", {}, "obtp_name"},
      {"SpbCommreEd", "metro", "spb-commre-ed", "rgn_id", {{QStringLiteral("area_id"), 5}}, "place_name"},
      {"SpbCommreEd", "towns", "spb-commre-ed", "rgn_id", {{QStringLiteral("area_id"), 6}}, "place_name"},
      {"SpbCommreEd", "street", "spb-commre-ed", "str_id", {{QStringLiteral("area_id"), 5}}, "street_name"},
      {"SpbCommreEd", "obtp", "spb-commre-ed", "obtp_id", {}, "obtp_name"},
      {"MskHabitEd", "metro", "msk_habit", "rgn_id", {{QStringLiteral("area_id"), 1}}, "place_name"},
      {"MskHabitEd", "towns", "msk_habit", "rgn_id", {{QStringLiteral("area_id"), 2}}, "place_name"},
      {"MskHabitEd", "street", "msk_habit", "street_id", {{QStringLiteral("area_id"), 1}}, "street_name"},
      {"MskNovaEd", "metro", "msk_nova", "rgn_id", {{QStringLiteral("area_id"), 1}}, "place_name"},
      {"SpbHabitEd", "metro", "spb_habit", "rgn_id", {{QStringLiteral("area_id"), 1}}, "place_name"},
      {"SpbHabitEd", "towns", "spb_habit", "rgn_id", {{QStringLiteral("area_id"), 2}}, "place_name"},
      {"SpbHabitEd", "street", "spb_habit", "street_id", {{QStringLiteral("area_id"), 1}}, "street_name"},
  };
  for (const TList& list : lists) {
    SCOPED_TRACE(std::string(list.Editor) + " " + list.Items);
    const TXmlDocument editor = TXmlDocument::Load(
        f.Home.File(QStringLiteral("editors/%1.xml").arg(QString::fromLatin1(list.Editor))));
    const TXmlNodeList items = editor.DocumentElement().SelectNodes(
        QStringLiteral("items[@name='%1']/item").arg(QString::fromLatin1(list.Items)));
    // An empty selection would let the loop below pass without comparing anything.
    ASSERT_FALSE(items.empty());
    const TComPtr<IDataLayer> table =
        FindDataLayer(QStringLiteral("MyBaseDataModule.") + QString::fromLatin1(list.Table));
    const int shown = table->FieldIdByName(QString::fromLatin1(list.Shown));
    for (const TXmlNode& item : items) {
      table->EditRec(-2);
      for (auto it = list.Record.begin(); it != list.Record.end(); ++it)
        table->SetFieldValue(table->FieldIdByName(it.key()), it.value());
      // The id is stored as a number, as an editor's choice would be; toInt gives 0 for text that
      // is not a number.
      table->SetFieldValue(table->FieldIdByName(QString::fromLatin1(list.Field)),
                           item.Attr(QStringLiteral("id")).toInt());
      const int recId = table->PostChanges();
      const std::optional<QVariant> name = table->GetFieldValue(recId, shown, vkString);
      // A name that cannot be read counts as an empty string, so it fails against a caption that
      // has text, and the id is printed to find the item.
      EXPECT_EQ(name ? name->toString() : QString(), item.Attr(QStringLiteral("caption")))
          << "id " << item.Attr(QStringLiteral("id")).toStdString();
    }
  }
}
}  // namespace
