/*
 * Tests the placement ids, their captions, the item lists and the XML form of a placement list
 * without opening the dialog. A placement is five ids from okrug down to street, where -1 means
 * not set and -2 in the area position means that there is no area although a place may follow.
 * Level, Includes, the captions and the written form all rest on that difference, so several tests
 * use the same place abroad, (4, 4, -2, 6, -1).
 */
#include "GeoFixture.h"

#include "common/UGeoPlacementList.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

// HasAOrder is passed apart from AOrder, so a test can give an order value that is marked as
// absent.
TGeoItem Item(const char* name, bool hasAOrder = false, int aorder = 0, int id = 0) {
  TGeoItem item;
  item.Id = id;
  item.Name = QString::fromUtf8(name);
  item.HasAOrder = hasAOrder;
  item.AOrder = aorder;
  return item;
}

TEST(GeoPlacement, LevelCountsOnlyTheLeadingSetIds) {
  struct TCase {
    TGeoPlacement Placement;
    int Level;
  };
  // Counting stops at the first -1 and ignores what comes after it: (5, -1, 7) is level 1, and a
  // missing okrug gives 0 even with all the rest set. -2 does not stop it, so a place without an
  // area reaches 4.
  const TCase cases[] = {
      {TGeoPlacement(), 0},
      {TGeoPlacement(-1, 50, 3, 7, 1), 0},
      {TGeoPlacement(5, -1, 7, -1, -1), 1},
      {TGeoPlacement(1, 50, -1, 7, -1), 2},
      {TGeoPlacement(1, 50, -2, 7, -1), 4},  // no area, yet a place
      {TGeoPlacement(1, 50, 3, 12, 9), 5},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Placement.Level(), c.Level);
}

TEST(GeoPlacement, AnAncestorIncludesItsDescendantsAndItself) {
  const TGeoPlacement region(1, 50, -1, -1, -1);
  const TGeoPlacement place(1, 50, 3, 12, -1);
  // Only the levels set in the including placement are compared. The region matches on 1 and 50,
  // and the empty placement has nothing to compare, so it includes everything.
  EXPECT_TRUE(region.Includes(place));
  EXPECT_FALSE(place.Includes(region));
  EXPECT_TRUE(place.Includes(place));
  EXPECT_FALSE(region.Includes(TGeoPlacement(1, 51, 3, 12, -1)));
  EXPECT_TRUE(TGeoPlacement().Includes(place));

  // IdsOf takes over the ids without the caption, and Equals looks at the ids alone: the caption
  // and count set here do not matter to it.
  TGeoPlacement captioned = TGeoPlacement::IdsOf(place);
  captioned.Caption = QStringLiteral("Одинцово");
  captioned.Count = 5;
  EXPECT_TRUE(captioned.Equals(place));
  EXPECT_TRUE(TGeoPlacement::IdsOf(captioned).Caption.isEmpty());
}

TEST(GeoPlacement, LevelNumbersOutsideOneToFiveAreAssertions) {
  TGeoPlacement placement;
  // SetNextLevel fills the first level that is not set: 1 becomes the okrug, 50 the region.
  placement.SetNextLevel(1);
  placement.SetNextLevel(50);
  EXPECT_EQ(placement.GetId(2), 50);
  EXPECT_EQ(placement.Level(), 2);
  EXPECT_THROW(placement.GetId(0), EAssertionFailed);
  EXPECT_THROW(placement.SetId(6, 1), EAssertionFailed);
  TGeoPlacement full(1, 2, 3, 4, 5);
  // Written as try and catch because the exception's unit is checked too. ADD_FAILURE is reached
  // only if nothing was thrown.
  try {
    full.SetNextLevel(6);
    ADD_FAILURE() << "a street has no level below";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.unit(), QStringLiteral("common/UGeoUtils"));
  }
}

TEST(GeoPlacement, CaptionsNameTheLevelsFromTheDictionary) {
  TGeoFixture fixture;
  const TComPtr<IGeoDic> dic = fixture.NewDic(true);
  IBaseGeoDic& names = *dic.Get();
  EXPECT_EQ(
      TGeoPlacement(1, 1, 1, 1, -1).GetCaption(names),
      QStringLiteral("Центральный федеральный округ => Московская область => Одинцовский район => Одинцово"));
  // An okrug that is not set leaves its part empty but keeps the separator. An area of -2, as in
  // the next check, drops out together with its separator.
  EXPECT_EQ(TGeoPlacement(-1, 3, -1, -1, -1).GetCaption(names),
            QStringLiteral(" => Калининградская область"));
  EXPECT_EQ(TGeoPlacement(4, 4, -2, 6, -1).GetCaption(names),
            QStringLiteral("Болгария => Бургасская область => Бургас"));
  // The short caption goes no deeper than the place, even with a street set. Without a place it
  // takes the nearest named level above, passing over an area of -2.
  EXPECT_EQ(TGeoPlacement(1, 1, 1, 1, 2).GetShortCaption(names), QStringLiteral("Одинцово"));
  EXPECT_EQ(TGeoPlacement(1, 1, 2, -1, -1).GetShortCaption(names), QStringLiteral("Балашихинский район"));
  EXPECT_EQ(TGeoPlacement().GetShortCaption(names), QString());
  EXPECT_EQ(TGeoPlacement(4, 4, -2, -1, -1).GetShortCaption(names), QStringLiteral("Бургасская область"));
  // A caption that is already set wins over the dictionary's names in both forms.
  TGeoPlacement given(1, 1, -1, -1, -1);
  given.Caption = QStringLiteral("Подмосковье");
  EXPECT_EQ(given.GetCaption(names), QStringLiteral("Подмосковье"));
  EXPECT_EQ(given.GetShortCaption(names), QStringLiteral("Подмосковье"));
  // A name that is not there leaves its part empty.
  EXPECT_EQ(TGeoPlacement(1, 99, -1, -1, -1).GetCaption(names),
            QStringLiteral("Центральный федеральный округ => "));
}

TEST(GeoItemLists, TheSortedListPutsRegionalCentresFirstThenNamesWithEqualOnesInArrivalOrder) {
  TGeoItemSortedList list;
  list.Add(Item("Одинцово", true, 0, 1));
  list.Add(Item("балашиха", true, 0, 2));
  list.Add(Item("Калининград", true, 1, 3));
  list.Add(Item("Одинцово", true, 0, 4));
  // Add returns the index where the item landed. Воронеж arrives last but goes to 0, since an
  // order of 1 comes before 0 and В before К.
  EXPECT_EQ(list.Add(Item("Воронеж", true, 1, 5)), 0);
  EXPECT_EQ(NamesOf(list),
            (QStringList{QStringLiteral("Воронеж"), QStringLiteral("Калининград"), QStringLiteral("балашиха"),
                         QStringLiteral("Одинцово"), QStringLiteral("Одинцово")}));
  // Equal items keep their order of arrival, so id 1 stands before id 4, and Search below returns
  // the first of them.
  EXPECT_EQ(list.GetItem(3).Id, 1);
  EXPECT_EQ(list.GetItem(4).Id, 4);
  EXPECT_EQ(list.Search(Item("Одинцово", true, 0)), 3);
  // The order is part of the comparison: the same name with an order of 1 is another item and is
  // not found.
  EXPECT_EQ(list.Search(Item("Одинцово", true, 1)), std::nullopt);
  EXPECT_THROW(list.GetItem(5), EVymError);
  EXPECT_THROW(list.GetItem(-1), EVymError);

  // An aorder on one side only is no order: names decide.
  EXPECT_LT(CompareGeoItems(Item("Анапа", true, 0), Item("Сочи", false, 1)), 0);
  EXPECT_GT(CompareGeoItems(Item("Сочи", true, 0), Item("Анапа", true, 0)), 0);

  // The plain list keeps the order of arrival, but its search ignores case too and returns the
  // first match, 0 and not 2.
  TGeoItemList plain;
  plain.Add(Item("Сочи"));
  plain.Add(Item("Анапа"));
  plain.Add(Item("сочи"));
  EXPECT_EQ(NamesOf(plain),
            (QStringList{QStringLiteral("Сочи"), QStringLiteral("Анапа"), QStringLiteral("сочи")}));
  EXPECT_EQ(plain.Search(Item("СОЧИ")), 0);
}

TEST(GeoItemLists, ListsGoIntoModelsWithTheirItemsBeside) {
  TGeoItemList list;
  list.Add(Item("Бургас", false, 0, 6));
  list.Add(Item("Несебр", false, 0, 7));
  QStandardItemModel strings;
  // This row is there beforehand. The list is appended after it, so its items stand in rows 1 and
  // 2, and row 0 has no item beside it.
  strings.appendRow(new QStandardItem(QStringLiteral("<любой>")));
  GeoItemListToStrings(list, &strings);
  ASSERT_EQ(strings.rowCount(), 3);
  EXPECT_EQ(strings.item(2)->text(), QStringLiteral("Несебр"));
  EXPECT_EQ(HeldGeoItem(&strings, 2)->Id, 7);
  EXPECT_EQ(HeldGeoItem(&strings, 0), std::nullopt);
  EXPECT_THROW(GeoItemListToStrings(list, nullptr), EAssertionFailed);
}

TEST(PlacementList, ItsWrittenFormKeepsPositiveIdsAndCaptionsEachEndingALine) {
  TGeoPlacement region(1, 50, -1, -1, -1);
  region.Caption = QStringLiteral("Московская область");
  TGeoPlacement abroad(4, 4, -2, 6, -1);
  abroad.Caption = QStringLiteral("Бургас & \"Несебр\"");
  const TXmlNode list = BuildPlacementList({region, abroad});
  EXPECT_EQ(list.Name(), QStringLiteral("placement-list"));
  EXPECT_EQ(list.FirstChildElement().Name(), QStringLiteral("caption"));
  EXPECT_EQ(list.FirstChildElement().Text(), QStringLiteral("Московская область\r\nБургас & \"Несебр\"\r\n"));
  const TXmlNodeList placements = list.SelectNodes(QStringLiteral("placement"));
  ASSERT_EQ(placements.size(), 2u);
  EXPECT_EQ(placements[1].Attr(QStringLiteral("caption")), abroad.Caption);
  // The -2 is not written as a number: the element stays but is empty, and the place id after it
  // is written as usual.
  EXPECT_EQ(placements[1].FirstChildElement(QStringLiteral("area")).Text(), QString());
  EXPECT_EQ(placements[1].FirstChildElement(QStringLiteral("place")).Text(), QStringLiteral("6"));

  // Read back from text: the place abroad stays a place, not its whole region.
  const TXmlDocument doc =
      TXmlDocument::Parse(QStringLiteral("<adapters>") + list.Xml() + QStringLiteral("</adapters>"));
  const std::vector<TGeoPlacement> read = ReadPlacementList(doc.DocumentElement());
  ASSERT_EQ(read.size(), 2u);
  EXPECT_TRUE(read[0].Equals(region));
  // The empty area is read back as -2 because a place follows it. Read as -1 it would cut the
  // level to 2, the whole region.
  EXPECT_TRUE(read[1].Equals(abroad));
  EXPECT_EQ(read[1].Level(), 4);
  EXPECT_EQ(read[1].Caption, abroad.Caption);
}

TEST(PlacementList, MissingOrUnreadableIdsReadAsNotSet) {
  const TXmlDocument doc = TXmlDocument::Parse(QStringLiteral(
      "<placement-list><caption/>"
      "<placement caption=\"a\"><okrug>1</okrug><region>x</region></placement>"
      "<placement caption=\"nothing\"><okrug></okrug></placement>"
      "<placement><okrug>1</okrug><region>50</region><area>3</area><place/><street>9</street></placement>"
      "</placement-list>"));
  const std::vector<TGeoPlacement> read = ReadPlacementList(doc.DocumentElement());
  // Three placements go in and two come out: the one whose okrug is empty has no level at all and
  // is dropped.
  ASSERT_EQ(read.size(), 2u);
  EXPECT_TRUE(read[0].Equals(TGeoPlacement(1, -1, -1, -1, -1)));
  // The empty place reads as -1, yet the street id after it is kept. The region "x" above likewise
  // reads as -1 without affecting the okrug.
  EXPECT_TRUE(read[1].Equals(TGeoPlacement(1, 50, 3, -1, 9)));
  EXPECT_TRUE(read[1].Caption.isEmpty());
}

}  // namespace
