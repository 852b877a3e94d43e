/*
 * Runs the geography dictionary in its two modes over the small tables of the fixture. On demand,
 * a listing sets a lim on the layer of its level and fetches; preloaded, listings, names, counts
 * and old codes are answered from trees. Tests that must tell a fresh fetch from a reused one
 * attach a recording receiver and count the begin events. The tree itself is also tested alone,
 * without XML, for the order of its keys and old codes. Expected names, ids and counts come from
 * the fixture's records, so a change there must be followed here.
 */
#include "GeoFixture.h"

#include "common/UGeoDic.h"
#include "vantrel/UVantrelFactory.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

// Country filter given with the on-demand listings. At the okrug level it drops Болгария, whose
// country_id is 31. The lims expected for lower levels do not contain it, so places in okrug 4 can
// still be listed while it is passed.
const QString kRoot =
    QStringLiteral("<limit class=\"DL.IntLimit\" field=\"country_id\" eq=\"140\" not-null-meets=\"1\"/>");

// The tests compare whole lim strings, so the attribute order and spacing here must match the
// dictionary's text exactly.
QString Cond(const char* field, int id) {
  return QStringLiteral("<limit class=\"DL.IntLimit\" field=\"%1\" eq=\"%2\" not-null-meets=\"1\"/>")
      .arg(QString::fromLatin1(field))
      .arg(id);
}

// Keeps the result flag beside the items, since an empty list can be a successful listing.
struct TListing {
  TGeoItemSortedList Items;
  bool Found = false;
};

// Lists one level below the deepest id given; -1 means that a level is not given. The false after
// the list asks for a false result instead of an exception when an ancestor is missing. The sorted
// list puts names in alphabetical order, so Белгородская comes before Московская although its
// record is second.
TListing List(IGeoDic& dic, int okrug, int region, int area, int place, bool onlyWithData = false,
              TGeoDataType kind = gdtHabitApart, int aorder = -1) {
  TListing listing;
  listing.Found = dic.FillGeoItemList(listing.Items, false, okrug, region, area, place, onlyWithData, kind,
                                      aorder, kRoot);
  return listing;
}

TEST(GeoDicOnDemand, TheOkrugsAreListedUnderTheRootFilterAloneAndOnceForTheSameCall) {
  TGeoFixture fixture;
  const TComPtr<IGeoDic> dic = fixture.NewDic(true);
  TRecordingReceiver receiver;
  dic->GetOkrugDL();  // opened before, so that only the listings fetch
  dic->SetDatalayerEventReceiver(&receiver);

  // This list type does not sort: the names below stand in record order, with Центральный before
  // Северо-Западный.
  TGeoItemList okrugs;
  EXPECT_TRUE(dic->FillGeoItemList(okrugs, true, -1, -1, -1, -1, false, gdtHabitApart, -1, kRoot));
  EXPECT_EQ(NamesOf(okrugs), (QStringList{QStringLiteral("Центральный федеральный округ"),
                                          QStringLiteral("Северо-Западный федеральный округ"),
                                          QStringLiteral("Южный федеральный округ")}));
  EXPECT_EQ(dic->GetOkrugDL()->GetLimXML(), QStringLiteral("<lim>") + kRoot + QStringLiteral("</lim>"));
  // Read after GetOkrugDL was called once more above, so a count of 1 also shows that asking for
  // an open layer does not fetch.
  const int fetches = receiver.Count(dleBegin);
  EXPECT_EQ(fetches, 1);
  // Emptied so that the three items checked below can only come from the second call, which fills
  // them without a new request.
  okrugs.Clear();
  dic->FillGeoItemList(okrugs, true, -1, -1, -1, -1, false, gdtHabitApart, -1, kRoot);
  EXPECT_EQ(receiver.Count(dleBegin), fetches);  // the same lim is not sent again
  EXPECT_EQ(okrugs.Count(), 3);

  const TGeoItem& first = okrugs.GetItem(0);
  EXPECT_EQ(first.Id, 1);
  // An okrug has no level above it, hence -1; its table has no aorder field, hence no order flag.
  EXPECT_EQ(first.ParentId, -1);
  EXPECT_FALSE(first.HasAOrder);
  EXPECT_TRUE(dic->ItemHasChildren(first));
  // The first okrug's record has count_habit_room 3, while the second has no such attribute. The
  // third has child_exists 0.
  EXPECT_EQ(dic->GetItemCount(first, gdtHabitRoom), 3);
  EXPECT_EQ(dic->GetItemCount(okrugs.GetItem(1), gdtHabitRoom), 0);  // no value reads as 0
  EXPECT_FALSE(dic->ItemHasChildren(okrugs.GetItem(2)));
  // The receiver is declared after the dictionary and so is destroyed first; detaching it keeps
  // the dictionary from holding a pointer to a dead object.
  dic->SetDatalayerEventReceiver(nullptr);
}

// Compares the lim left on the level's layer as well as the names. Ancestors given as -1 add no
// condition, and neither does area -2 in the case abroad, but area 0 is a real value and gives
// area_id eq 0. With area -1 and place 0 the places of a region are listed by region_id alone.
TEST(GeoDicOnDemand, EachListingSendsItsLevelTheAncestorConditionsItNeeds) {
  TGeoFixture fixture;
  const TComPtr<IGeoDic> dic = fixture.NewDic(true);
  // Two or more conditions each get two spaces in front, while a single one follows the opening
  // tag directly, as in the lim for regions of an okrug.
  const auto lim = [](const QStringList& conditions) {
    QString text;
    for (const QString& c : conditions) text += conditions.size() > 1 ? QStringLiteral("  ") + c : c;
    return QStringLiteral("<lim>") + text + QStringLiteral("</lim>");
  };
  struct TCase {
    const char* What;
    // In the order okrug, region, area, place, as List takes them.
    int Ids[4];
    bool OnlyWithData;
    TGeoDataType Kind;
    int AOrder;
    // A pointer to the getter, so that each case can name the layer whose lim it checks.
    TComPtr<IDataLayer> (IGeoDic::*Layer)();
    QString Lim;
    QStringList Names;
  };
  // These two filters follow the last ancestor condition without the two spaces, so their cases
  // build the lim by hand and not through the lambda. With min 1 just Одинцово is left in area 1,
  // as it has 2 cottages and its neighbours have no such count.
  const QString cottage =
      QStringLiteral("<limit class=\"DL.IntLimit\" field=\"count_cottage\" min=\"1\" not-null-meets=\"1\"/>");
  const QString centres =
      QStringLiteral("<limit class=\"DL.IntLimit\" field=\"aorder\" eq=\"1\" not-null-meets=\"1\"/>");
  const TCase cases[] = {
      {"regions of an okrug",
       {1, -1, -1, -1},
       false,
       gdtHabitApart,
       -1,
       &IGeoDic::GetRegionDL,
       lim({Cond("okrug_id", 1)}),
       {QStringLiteral("Белгородская область"), QStringLiteral("Московская область")}},
      {"areas of a region",
       {1, 1, -1, -1},
       false,
       gdtHabitApart,
       -1,
       &IGeoDic::GetAreaDL,
       lim({Cond("okrug_id", 1), Cond("region_id", 1)}),
       {QStringLiteral("Балашихинский район"), QStringLiteral("Одинцовский район")}},
      {"places of an area",
       {1, 1, 1, -1},
       false,
       gdtHabitApart,
       -1,
       &IGeoDic::GetPlaceDL,
       lim({Cond("okrug_id", 1), Cond("region_id", 1), Cond("area_id", 1)}),
       {QStringLiteral("Голицыно"), QStringLiteral("Жаворонки"), QStringLiteral("Кубинка"),
        QStringLiteral("Одинцово")}},
      {"places of a region whatever their area",
       {4, 4, -1, 0},
       false,
       gdtHabitApart,
       -1,
       &IGeoDic::GetPlaceDL,
       lim({Cond("region_id", 4)}),
       {QStringLiteral("Бургас"), QStringLiteral("Несебр")}},
      {"streets of a place abroad",
       {4, 4, -2, 6},
       false,
       gdtHabitApart,
       -1,
       &IGeoDic::GetStreetDL,
       lim({Cond("okrug_id", 4), Cond("region_id", 4), Cond("place_id", 6)}),
       {QStringLiteral("Александровская ул.")}},
      {"streets with area 0",
       {1, 1, 0, 1},
       false,
       gdtHabitApart,
       -1,
       &IGeoDic::GetStreetDL,
       lim({Cond("okrug_id", 1), Cond("region_id", 1), Cond("area_id", 0), Cond("place_id", 1)}),
       {}},
      {"only with cottages",
       {1, 1, 1, -1},
       true,
       gdtCottage,
       -1,
       &IGeoDic::GetPlaceDL,
       QStringLiteral("<lim>  %1  %2  %3%4</lim>")
           .arg(Cond("okrug_id", 1), Cond("region_id", 1), Cond("area_id", 1), cottage),
       {QStringLiteral("Одинцово")}},
      {"regional centres",
       {2, 3, 3, -1},
       false,
       gdtHabitApart,
       1,
       &IGeoDic::GetPlaceDL,
       QStringLiteral("<lim>  %1  %2  %3%4</lim>")
           .arg(Cond("okrug_id", 2), Cond("region_id", 3), Cond("area_id", 3), centres),
       {QStringLiteral("Калининград")}},
  };
  // One dictionary serves the whole table, so a later place listing must also replace the lim that
  // an earlier one left on the same layer.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const TListing listing =
        List(*dic.Get(), c.Ids[0], c.Ids[1], c.Ids[2], c.Ids[3], c.OnlyWithData, c.Kind, c.AOrder);
    // Holds for the case with area 0 too: on demand, a listing that yields no names still counts
    // as found.
    EXPECT_TRUE(listing.Found);
    // Must be read after List, because the listing is what puts the lim on the layer.
    EXPECT_EQ((dic.Get()->*c.Layer)()->GetLimXML(), c.Lim);
    EXPECT_EQ(NamesOf(listing.Items), c.Names);
  }
}

TEST(GeoDicOnDemand, NamesComeFromTheDeepestGivenLevelAndNothingIsPreloaded) {
  TGeoFixture fixture;
  const TComPtr<IGeoDic> dic = fixture.NewDic(true);
  EXPECT_EQ(dic->GetName(1, 1, 1, 1, -1), QStringLiteral("Одинцово"));
  EXPECT_EQ(dic->GetName(1, 1, 1, 1, 2), QStringLiteral("Маршала Жукова ул."));
  EXPECT_EQ(dic->GetName(1, -1, 7, 7, 7),
            QStringLiteral("Центральный федеральный округ"));  // below -1 unread
  // A missing region gives no name at all; the answer does not fall back to okrug 1, which does
  // exist.
  EXPECT_EQ(dic->GetName(1, 99, -1, -1, -1), std::nullopt);
  // Okrug 1 has 10 apartments in its record, yet the count is 0 and its name by level is empty:
  // these calls and the old codes are not answered on demand, unlike GetName.
  EXPECT_EQ(dic->GetCount(gdtHabitApart, 1, -1, -1, -1, -1), 0);
  EXPECT_EQ(dic->GetOkrugName(1), std::nullopt);
  EXPECT_FALSE(dic->FindPlaceByOldId(1, 1, 501));
}

TEST(GeoDicPreload, TreesAnswerNamesCountsChildrenAndOldCodes) {
  TGeoFixture fixture;
  const TComPtr<IGeoDic> dic = fixture.NewDic(false);
  EXPECT_EQ(dic->GetName(1, 1, 1, 1, -1), QStringLiteral("Одинцово"));
  EXPECT_EQ(dic->GetPlaceName(2, 3, 3, 5), QStringLiteral("Калининград"));
  EXPECT_EQ(dic->GetRegionName(2, 1), std::nullopt);  // region 1 is not in okrug 2
  // The ids end at area 1, so this is the area's own count_cottage of 2. The placement below goes
  // down to street 1, whose count_habit_apart is 3.
  EXPECT_EQ(dic->GetCount(gdtCottage, 1, 1, 1, -1, -1), 2);
  EXPECT_EQ(dic->GetPlacementCount(gdtHabitApart, TGeoPlacement(1, 1, 1, 1, 1)), 3);
  EXPECT_TRUE(dic->HasChildren(1, 1, 1, 1));
  EXPECT_FALSE(dic->HasChildren(1, 1, 1, 2));

  // Old place codes are kept per region, the first place with a code wins; 0 is no code.
  const auto old = dic->FindPlaceByOldId(1, 1, 501);
  // Stops the test here on an empty result, since the next lines dereference it. Places 1 and 8
  // both have code 501.
  ASSERT_TRUE(old);
  EXPECT_EQ(old->Area, 1);
  EXPECT_EQ(old->Place, 1);
  EXPECT_FALSE(dic->FindPlaceByOldId(1, 1, 0));
  // Code 501 belongs to region 1, so looking under region 3 finds nothing.
  EXPECT_FALSE(dic->FindPlaceByOldId(2, 3, 501));
  // A street's old code counts whatever its value, 0 too; a street without one has none.
  EXPECT_EQ(dic->FindStreetByOldId(1, 1, 1, 1, 7001), 1);
  // Street 2 has old_id 0 written in its record; street 4, asked for next, has no old_id
  // attribute.
  EXPECT_EQ(dic->FindStreetByOldId(1, 1, 1, 1, 0), 2);
  EXPECT_EQ(dic->FindStreetByOldId(2, 3, 3, 5, 0), std::nullopt);
}

TEST(GeoDicPreload, ListingsWalkTheTreesAndSayWhatIsMissing) {
  TGeoFixture fixture;
  const TComPtr<IGeoDic> dic = fixture.NewDic(false);
  // Sorting moves Одинцово from record 1 to index 3, which the item checks below rely on.
  TGeoItemSortedList places;
  EXPECT_TRUE(
      dic->FillGeoItemList(places, true, 1, 1, 1, -1, true, gdtCottage, 1, QString()));  // filters ignored
  // Had the filters applied, nothing would be left: the places of area 1 have aorder 0 and the
  // call asks for 1.
  EXPECT_EQ(NamesOf(places), (QStringList{QStringLiteral("Голицыно"), QStringLiteral("Жаворонки"),
                                          QStringLiteral("Кубинка"), QStringLiteral("Одинцово")}));
  EXPECT_EQ(dic->GetItemCount(places.GetItem(3), gdtHabitApart), 5);
  EXPECT_TRUE(dic->ItemHasChildren(places.GetItem(3)));

  TGeoItemList none;
  EXPECT_TRUE(
      dic->FillGeoItemList(none, true, 1, 1, 1, 2, false, gdtHabitApart, -1, QString()));  // no streets
  EXPECT_EQ(none.Count(), 0);
  // An existing place without streets succeeded above with an empty list, but a missing ancestor
  // is a failure. With the second argument false it is reported by the result, with true by an
  // exception whose text gives the path up to the missing key.
  EXPECT_FALSE(dic->FillGeoItemList(none, false, 1, 99, -1, -1, false, gdtHabitApart, -1, QString()));
  try {
    dic->FillGeoItemList(none, true, 1, 99, -1, -1, false, gdtHabitApart, -1, QString());
    ADD_FAILURE() << "a missing region raises";
  } catch (const EVymError& e) {
    EXPECT_EQ(e.text(), QStringLiteral("TGeoDic.FillGeoItemList: cannot find: okrug_id(1) => region_id(99)"));
  }
  // Places of a region whatever their area have no tree to walk.
  EXPECT_THROW(dic->FillGeoItemList(none, true, 4, 4, -1, 6, false, gdtHabitApart, -1, QString()),
               EAssertionFailed);
}

TEST(GeoDicPreload, AKeyAlreadyInATreeKeepsItsFirstRecordInWhateverOrderKeysCome) {
  TGeoTree tree(std::make_shared<TGeoLevelFields>());
  // Keys after, before and between those there, and repeats of the last, the first and one inside.
  const std::pair<int, bool> adds[] = {{7, true}, {3, true},  {9, true},  {9, false}, {3, false},
                                       {5, true}, {7, false}, {-2, true}, {8, true},  {5, false}};
  // Rises with refused keys too, so a record id tells which attempt made the node: 5 is the sixth
  // add and gets 105.
  int recId = 100;
  // Holds the nodes in the order they were made, 7, 3, 9, 5, -2, 8, so made[2] is the node of key
  // 9.
  std::vector<TGeoNode*> made;
  for (const auto& [key, isNew] : adds) {
    TGeoNode* node = tree.Add(key, recId++);
    EXPECT_EQ(node != nullptr, isNew) << key;
    if (node) made.push_back(node);
  }
  std::vector<int> keys;
  tree.ForEach([&](TGeoNode& node) { keys.push_back(node.Key()); });
  EXPECT_EQ(keys, (std::vector<int>{-2, 3, 5, 7, 8, 9}));
  EXPECT_EQ(tree.Find(7)->RecId(), 100);
  EXPECT_EQ(tree.Find(3)->RecId(), 101);
  EXPECT_EQ(tree.Find(5)->RecId(), 105);
  // One miss lies between two keys and the other past the last, the two ways a search in sorted
  // keys can end without a match.
  EXPECT_EQ(tree.Find(4), nullptr);
  EXPECT_EQ(tree.Find(10), nullptr);
  // Nodes stay where they were made: a list holds them while further ones are added.
  EXPECT_EQ(tree.Find(9), made[2]);

  // Old codes out of order: the first item with a code wins, before the level's read ends too.
  TGeoNode& place = *tree.Find(8);
  // In this run AddOldId returns true once, for 20 after 40, where the rising order first breaks.
  // The later 30 returns false although it is also below 40.
  EXPECT_FALSE(place.AddOldId(40, {1}));
  EXPECT_TRUE(place.AddOldId(20, {2}));  // out of order now
  EXPECT_FALSE(place.AddOldId(40, {3}));
  EXPECT_FALSE(place.AddOldId(30, {4}));
  // Unsorted must come first, as the sort cannot be undone. Both rounds expect the same answers,
  // so sorting has to keep item 1 ahead of item 3 under code 40.
  for (bool sorted : {false, true}) {
    if (sorted) place.SortOldIds();
    EXPECT_EQ(place.FindOldId(40)->Id, 1) << sorted;
    EXPECT_EQ(place.FindOldId(20)->Id, 2) << sorted;
    EXPECT_EQ(place.FindOldId(30)->Id, 4) << sorted;
    EXPECT_EQ(place.FindOldId(35), std::nullopt) << sorted;
  }
}

TEST(GeoDic, SharedDictionariesAreFoundByNameWhateverTheirMode) {
  TGeoFixture fixture;
  // The first call decides the mode: the second asks for on demand and still gets the preloaded
  // object. GeoDicEd is among the names the fixture clears from the registry when it ends.
  const TComPtr<IGeoDic> preloaded = GetOrCreateGeoDic(fixture.GeoDics, QStringLiteral("GeoDicEd"), false);
  EXPECT_EQ(GetOrCreateGeoDic(fixture.GeoDics, QStringLiteral("GeoDicEd"), true).Get(), preloaded.Get());
  EXPECT_EQ(FindGeoDic(QStringLiteral("GeoDicEd")).Get(), preloaded.Get());
  // Finding by name does not create a dictionary, so an unknown name raises instead of returning
  // null.
  try {
    FindGeoDic(QStringLiteral("Нет такого"));
    ADD_FAILURE() << "an unknown name is an assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("Не найден IGeoDic по имени \"Нет такого\""))) << e.what();
    EXPECT_EQ(e.unit(), QStringLiteral("common/UGeoUtils"));
  }
}

TEST(GeoDic, TheReceiverGoesOnAndOffEverySevenLayersOpenBeforeOrAfter) {
  TGeoFixture fixture;
  const TComPtr<IGeoDic> dic = fixture.NewDic(true);
  // These two layers are open before the receiver is set; the other five are first asked for
  // afterwards. Both groups must report to it.
  const std::vector<TComPtr<IDataLayer>> early = {dic->GetPlaceOrder1DL(), dic->GetOkrugDL()};
  TRecordingReceiver receiver;
  dic->SetDatalayerEventReceiver(&receiver);
  const std::vector<TComPtr<IDataLayer>> all = {
      dic->GetOkrugDL(),  dic->GetRegionDL(),      dic->GetAreaDL(),      dic->GetPlaceDL(),
      dic->GetStreetDL(), dic->GetPlaceOrder1DL(), dic->GetAreaOrder1DL()};
  for (const TComPtr<IDataLayer>& layer : all) {
    const int before = receiver.Count(dleBegin);
    // Sets the lim on the layer itself, past the dictionary, and expects exactly one begin event
    // from it.
    layer->SetLimXmlEx(QStringLiteral("<lim/>"), lfNotify);
    EXPECT_EQ(receiver.Count(dleBegin), before + 1);
  }
  dic->SetDatalayerEventReceiver(nullptr);
  // Counts events of whatever kind, so that an end event heard after detaching would fail the test
  // too.
  const std::size_t heard = receiver.Events.size();
  for (const TComPtr<IDataLayer>& layer : all) layer->SetLimXmlEx(QString(), lfNotify);
  EXPECT_EQ(receiver.Events.size(), heard);
}

TEST(GeoDic, ALevelWithoutItsFieldsNeverCountsAsOpen) {
  QString xml = GeoFixtureXml();
  // Removes the field from the declarations of all levels while the records keep their attribute.
  // The text must match the fixture's exactly, or nothing is replaced and the opening succeeds.
  xml.replace(QStringLiteral("<field name=\"count_commre\" type=\"int\"/>"), QString());
  TGeoFixture fixture(QString(), xml);
  const TComPtr<IGeoDic> dic = fixture.NewDic(true);
  TRecordingReceiver receiver;
  dic->SetDatalayerEventReceiver(&receiver);
  // The second round shows that a failed opening is not remembered as done: it must request again
  // and fail the same way.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      dic->GetOkrugDLDesc();
      ADD_FAILURE() << "a missing count field stops the opening";
    } catch (const EVymError& e) {
      EXPECT_TRUE(e.text().startsWith(QStringLiteral("TGeoDic.InitDLImpl: "))) << e.what();
      EXPECT_TRUE(e.text().contains(QStringLiteral("count_commre"))) << e.what();
    }
  }
  // Each attempt was a request that ended.
  EXPECT_EQ(receiver.Count(dleBegin), 2);
  EXPECT_EQ(receiver.Count(dleEnd), 2);
  dic->SetDatalayerEventReceiver(nullptr);
}

TEST(GeoDic, FillStringListEndsItsRequestEvenWhenItFails) {
  TGeoFixture fixture;
  const TComPtr<IGeoDic> dic = fixture.NewDic(false);
  TRecordingReceiver receiver;
  dic->SetDatalayerEventReceiver(&receiver);
  QComboBox combo;
  dic->FillStringList(combo.model(), true, 1, 1, -1, -1, QString());
  // The rows are in record order, so Балашихинский район, area 2, is at index 1.
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), QStringLiteral("Одинцовский район"));
  EXPECT_EQ(combo.itemData(1).value<TGeoItemHolder>().Item.Id, 2);
  // Drops the events of the good call, so that the comparison below sees just those of the failing
  // one.
  receiver.Events.clear();
  try {
    dic->FillStringList(combo.model(), true, 1, 99, -1, -1, QString());
    ADD_FAILURE() << "a missing region raises";
  } catch (const EVymError& e) {
    EXPECT_TRUE(
        e.text().startsWith(QStringLiteral("TGeoDic.FillStringList: TGeoDic.FillGeoItemList: cannot find")));
  }
  EXPECT_EQ(receiver.Events, (std::vector<std::uint8_t>{dleBegin, dleEnd}));
  // The failed listing leaves the two rows of the earlier one in the model.
  EXPECT_EQ(combo.count(), 2);
  dic->SetDatalayerEventReceiver(nullptr);
}

TEST(GeoDic, AListingThroughACopyOfADescriptorNeverLeavesTheCachedLimStale) {
  TGeoFixture fixture;
  const TComPtr<IGeoDic> dic = fixture.NewDic(true);
  // Leaves the lim for area 1 in the dictionary's own descriptor, which is the text that could go
  // stale.
  const QStringList odintsovo = NamesOf(List(*dic.Get(), 1, 1, 1, -1).Items);
  ASSERT_EQ(odintsovo.size(), 4);
  // The regional centres go through a copy, as the place picker lists them.
  TDLDesc copy = dic->GetPlaceDLDesc();
  TGeoItemList centres;
  dic->FillGeoItemListByDesc(copy, &centres, kRoot, false, gdtHabitApart, 1);
  EXPECT_EQ(NamesOf(centres), QStringList{QStringLiteral("Калининград")});
  // The listing updated the copy's lim and not that of the dictionary. If the dictionary trusted
  // an old text of its own, the next listing would skip its fetch and show Калининград among the
  // places of area 1.
  EXPECT_NE(dic->GetPlaceDLDesc().LimXml, copy.LimXml);
  // The same listing as before fetches again: the layer holds the centres now.
  EXPECT_EQ(NamesOf(List(*dic.Get(), 1, 1, 1, -1).Items), odintsovo);
  EXPECT_EQ(dic->GetPlaceDLDesc().LimXml, dic->GetPlaceDL()->GetLimXML());
}

}  // namespace
