/*
 * Checks against one small table which records a data layer lists, in what order, and how marks
 * and key lookups act on it. The fixture fills a layer with six records and refreshes it; the
 * tests then hand it filter or sort XML, or set marks, and read the listed numbers back, so one
 * vector shows both what passed and its order. Filter, sort and marks stay in the layer between
 * calls, so later steps of a test build on earlier ones. The last test stands apart from the
 * fixture and covers the integer-keyed tree.
 */
#include "DataLayerFixtures.h"

#include "utils/UVymError.h"

#include <gtest/gtest.h>

namespace {

// Six records; "n" is the record's number, empty cells have no value.
class FilterSort : public testing::Test {
 protected:
  // The gaps matter: record 2 has no rooms, record 3 no sq and record 4 no street. Records 1 and 5
  // agree on both rooms and sq, which gives the sorts their ties and puts 54.5 exactly on a
  // decimal bound. Changing a cell shifts the expected lists of several tests.
  void SetUp() override {
    Layer = LayerFromXml(TableFileDef(
        QStringLiteral("f.zeb"),
        QStringLiteral("<field name=\"n\" type=\"int\"/><field name=\"rooms\" type=\"int\"/>"
                       "<field name=\"sq\" type=\"float\"/><field name=\"street\" type=\"text\"/>")));
    const QVariant none;
    const QList<QVariantList> rows = {
        {1, 2, 54.5, QStringLiteral("Арбат")},    {2, none, 38.0, QStringLiteral("арбатский пер.")},
        {3, 1, none, QStringLiteral("Тверская")}, {4, 3, 80.0, none},
        {5, 2, 54.5, QStringLiteral("Ёлочная")},  {6, 1, 30.0, QStringLiteral("Есенина")}};
    for (const auto& r : rows)
      AddRecord(
          Layer.Get(),
          {QStringLiteral("n"), QStringLiteral("rooms"), QStringLiteral("sq"), QStringLiteral("street")}, r);
    Layer->Refresh();  // posted records join a layer at its next refresh
  }
  // The numbers come in listing order and are not sorted here, so a wrong order fails a comparison
  // just as a wrong set does.
  std::vector<int> Numbers() { return FieldValues(Layer.Get(), QStringLiteral("n")); }
  TComPtr<IDataLayer> Layer;
};

// A comparing limit lets a record without a value pass unless not-null-meets is 1: rooms eq 2
// lists 1, 2 and 5, and with the attribute 1 and 5. Bounds are inclusive. Text is compared without
// regard to letter case and as a whole, unless eq-subst-pos gives the place of the match: 0 is the
// start, 1 the second character, -1 anywhere.
TEST_F(FilterSort, EachLimitClassWithAndWithoutValues) {
  // The nested case turns on a missing value under a negation. Record 3 has rooms 1 and no sq, so
  // the inner sq limit with not-null-meets fails, the negation holds and the record is listed.
  // Record 6 has sq 30, meets the inner limit, and is left out.
  struct TCase {
    const char* lim;
    std::vector<int> numbers;
  } cases[] = {
      {"<limit class=\"DL.IntLimit\" field=\"rooms\" eq=\"2\"/>", {1, 2, 5}},
      {"<limit class=\"DL.IntLimit\" field=\"rooms\" eq=\"2\" not-null-meets=\"1\"/>", {1, 5}},
      {"<limit class=\"DL.IntLimit\" field=\"rooms\" min=\"2\" max=\"3\" not-null-meets=\"1\"/>", {1, 4, 5}},
      {"<limit class=\"DL.IntLimit\" field=\"sq\" min=\"50\"/>", {1, 3, 4, 5}},
      {"<limit class=\"DL.IntLimit\" field=\"rooms\" not-null-meets=\"1\"/>", {1, 3, 4, 5, 6}},
      {"<limit class=\"DL.IntSetLimit\" field=\"rooms\" values=\"1,3\"/>", {2, 3, 4, 6}},
      {"<limit class=\"DL.IntSetLimit\" field=\"n\" values=\"6, 2, 1000000000\" not-null-meets=\"1\"/>",
       {2, 6}},
      {"<limit class=\"DL.StrLimit\" field=\"street\" eq=\"арбат\"/>", {1, 4}},
      {"<limit class=\"DL.StrLimit\" field=\"street\" eq=\"АРБАТ\" eq-subst-pos=\"0\" not-null-meets=\"1\"/>",
       {1, 2}},
      {"<limit class=\"DL.StrLimit\" field=\"street\" eq=\"ер\" eq-subst-pos=\"-1\" not-null-meets=\"1\"/>",
       {2, 3}},
      {"<limit class=\"DL.StrLimit\" field=\"street\" eq=\"сен\" eq-subst-pos=\"1\" not-null-meets=\"1\"/>",
       {6}},
      {"<limit class=\"DL.HasValueLimit\" field=\"street\"/>", {1, 2, 3, 5, 6}},
      {"<limit class=\"DL.NotLimit\"><limit class=\"DL.HasValueLimit\" field=\"sq\"/></limit>", {3}},
      {"<limit class=\"DL.BooleanLimit\" op=\"or\"><limit class=\"DL.IntLimit\" field=\"n\" eq=\"1\"/>"
       "<limit class=\"DL.BooleanLimit\" op=\"and\"><limit class=\"DL.IntLimit\" field=\"rooms\" eq=\"1\" "
       "not-null-meets=\"1\"/>"
       "<limit class=\"DL.NotLimit\"><limit class=\"DL.IntLimit\" field=\"sq\" max=\"30\" "
       "not-null-meets=\"1\"/></limit>"
       "</limit></limit>",
       {1, 3}},
      {"<limit class=\"DL.BooleanLimit\" op=\"or\"/>", {1, 2, 3, 4, 5, 6}},
      // Decimal bounds on decimal and whole fields.
      {"<limit class=\"DL.FloatLimit\" field=\"sq\" min=\"38.5\" max=\"54.5\"/>", {1, 3, 5}},
      {"<limit class=\"DL.FloatLimit\" field=\"sq\" max=\"38\" not-null-meets=\"1\"/>", {2, 6}},
      {"<limit class=\"DL.FloatLimit\" field=\"rooms\" min=\"1.5\" max=\"2.9\" not-null-meets=\"1\"/>",
       {1, 5}},
      // One field against another of the same record.
      {"<limit class=\"DL.FieldCmpLimit\" field=\"rooms\" op=\"lt\" other=\"n\"/>", {2, 3, 4, 5, 6}},
      {"<limit class=\"DL.FieldCmpLimit\" field=\"n\" op=\"le\" other=\"rooms\" not-null-meets=\"1\"/>", {1}},
  };
  for (const TCase& c : cases) {
    // Each call replaces the filter of the case before, so nothing is cleared between cases. The
    // literals hold UTF-8 bytes, hence fromUtf8 for the Cyrillic values.
    Layer->SetLimXmlEx(QStringLiteral("<lim>%1</lim>").arg(QString::fromUtf8(c.lim)), lfQuiet);
    EXPECT_EQ(Numbers(), c.numbers) << c.lim;
  }
  // Two limits in one lim both hold.
  Layer->SetLimXmlEx(QStringLiteral("<lim><limit class=\"DL.IntLimit\" field=\"rooms\" eq=\"2\"/>"
                                    "<limit class=\"DL.IntLimit\" field=\"n\" min=\"2\"/></lim>"),
                     lfQuiet);
  // The first limit passes 1, 2 and 5, record 2 through its missing rooms; the second removes
  // record 1.
  EXPECT_EQ(Numbers(), (std::vector<int>{2, 5}));
  // A null string takes the filter off, and all six records are listed again.
  Layer->SetLimXmlEx(QString(), lfQuiet);
  EXPECT_EQ(Layer->RecordCount(), 6);
}

// The bad texts cover unknown classes, fields and operators, values that do not parse, limits on a
// field of the wrong type, a negation with nothing inside and XML that is not well formed. Each
// must raise before the layer gives up its current filter.
TEST_F(FilterSort, BadFiltersRaiseAndLeaveTheEarlierOne) {
  const QString good = QStringLiteral(
      "<lim><limit class=\"DL.IntLimit\" field=\"rooms\" eq=\"1\" not-null-meets=\"1\"/></lim>");
  Layer->SetLimXmlEx(good, lfQuiet);
  const char* bad[] = {
      "<lim><limit class=\"DL.FancyLimit\" field=\"rooms\"/></lim>",
      "<lim><limit class=\"DL.IntLimit\" field=\"floors\" eq=\"1\"/></lim>",
      "<lim><limit class=\"DL.IntLimit\" field=\"rooms\" eq=\"два\"/></lim>",
      "<lim><limit class=\"DL.IntLimit\" field=\"street\" eq=\"1\"/></lim>",
      "<lim><limit class=\"DL.IntSetLimit\" field=\"rooms\" values=\"1,x\"/></lim>",
      "<lim><limit class=\"DL.NotLimit\"/></lim>",
      "<lim><limit class=\"DL.FloatLimit\" field=\"sq\" min=\"1,5\"/></lim>",
      "<lim><limit class=\"DL.FieldCmpLimit\" field=\"n\" op=\"less\" other=\"rooms\"/></lim>",
      "<lim><limit class=\"DL.FieldCmpLimit\" field=\"n\" op=\"lt\" other=\"street\"/></lim>",
      "<lim><limit class=\"DL.BooleanLimit\" op=\"xor\"/></lim>",
      "<lim><limit class=\"DL.IntLimit\" field=\"rooms\" eq=\"1\"></lim>",
  };
  for (const char* lim : bad) {
    EXPECT_THROW(Layer->SetLimXmlEx(QString::fromUtf8(lim), lfQuiet), EVymError) << lim;
    // Both the stored text and the listing are compared, since a half-applied filter could keep
    // one and lose the other. Records 3 and 6 are the ones with rooms 1.
    EXPECT_EQ(Layer->GetLimXML(), good);
    EXPECT_EQ(Numbers(), (std::vector<int>{3, 6}));
  }
  // A bad sort raises too, here for an unknown field and for a text comparison on an int field,
  // and the listing stays as it was.
  EXPECT_THROW(Layer->SetSortXML(QStringLiteral("<sort><cmp class=\"DL.IntCmp\" field=\"floors\"/></sort>")),
               EVymError);
  EXPECT_THROW(Layer->SetSortXML(QStringLiteral("<sort><cmp class=\"DL.StrCmp\" field=\"rooms\"/></sort>")),
               EVymError);
  EXPECT_EQ(Numbers(), (std::vector<int>{3, 6}));
}

// Descending order reverses the values but not the ties or the gaps: rooms descending gives 4,
// then 1 and 5, then 3 and 6 in record order, with the valueless record 2 still last. With
// nil-to-null the missing value counts as 0, so record 2 comes first. A second cmp decides only
// where the first finds a tie, as for 5 and 1 at sq 54.5.
TEST_F(FilterSort, SortsAreStableWithMissingValuesLast) {
  struct TCase {
    const char* sort;
    std::vector<int> numbers;
  } cases[] = {
      {"<cmp class=\"DL.IntCmp\" field=\"rooms\"/>", {3, 6, 1, 5, 4, 2}},
      {"<cmp class=\"DL.IntCmp\" field=\"rooms\" order=\"desc\"/>", {4, 1, 5, 3, 6, 2}},
      {"<cmp class=\"DL.IntCmp\" field=\"rooms\" nil-to-null=\"1\"/>", {2, 3, 6, 1, 5, 4}},
      {"<cmp class=\"DL.FloatCmp\" field=\"sq\" order=\"desc\"/><cmp class=\"DL.IntCmp\" field=\"n\" "
       "order=\"desc\"/>",
       {4, 5, 1, 2, 6, 3}},
      // Russian order: Ё counts as Е, letter case only breaks no ties.
      {"<cmp class=\"DL.StrCmp\" field=\"street\"/>", {1, 2, 5, 6, 3, 4}},
      {"<cmp class=\"DL.StrCmp\" field=\"street\" order=\"desc\"/>", {3, 6, 5, 2, 1, 4}},
  };
  for (const TCase& c : cases) {
    Layer->SetSortXML(QStringLiteral("<sort>%1</sort>").arg(QString::fromUtf8(c.sort)));
    EXPECT_EQ(Numbers(), c.numbers) << c.sort;
  }
  // A filter keeps the sort; the sort survives a refresh.
  Layer->SetLimXmlEx(QStringLiteral("<lim><limit class=\"DL.HasValueLimit\" field=\"sq\"/></lim>"), lfQuiet);
  Layer->Refresh();
  // The street sort, descending, is left from the last case: 3, 6, 5, 2, 1, 4. The filter removes
  // record 3, which has no sq; record 4 has no street and stays last.
  EXPECT_EQ(Numbers(), (std::vector<int>{6, 5, 2, 1, 4}));
}

// Marks are kept apart from the listing: they can be saved as XML, cleared and set again.
TEST_F(FilterSort, MarksKeysAndShowOnlyMarked) {
  const std::vector<int> ids = RecIds(Layer.Get());
  // Index 4 is record 5 and index 1 is record 2; marking the later one first lets the saved order
  // be told from the listing order.
  Layer->SetMarked(ids[4], true);
  Layer->SetMarked(ids[1], true);
  const TXmlDocument marks = Layer->GetAllMarks();
  const TXmlNodeList ruids = marks.AsNode().SelectNodes(QStringLiteral("/marked/ruid"));
  ASSERT_EQ(ruids.size(), 2u);  // in the order they were marked
  EXPECT_EQ(ruids[0].Text(), Text(Layer.Get(), ids[4], QStringLiteral("ruid")));
  Layer->SetShowOnlyMarked(true);
  EXPECT_EQ(Numbers(), (std::vector<int>{2, 5}));
  Layer->ClearAllMarks();
  // Showing only marked records is still on, so clearing the marks empties the list.
  EXPECT_EQ(Layer->RecordCount(), 0);
  Layer->SetAllMarks(marks.Xml());
  EXPECT_EQ(Numbers(), (std::vector<int>{2, 5}));
  Layer->SetShowOnlyMarked(false);
  Layer->InverseMarks();
  // Two of six were marked, so inverting leaves four.
  EXPECT_EQ(Layer->MarkedCount(), 4);

  // Lookup by key ignores the filter the last listing left.
  Layer->SetLimXmlEx(QStringLiteral("<lim><limit class=\"DL.IntLimit\" field=\"n\" eq=\"1\"/></lim>"),
                     lfQuiet);
  EXPECT_EQ(Layer->RecIdByKey(Layer->FieldIdByName(QStringLiteral("street")), QStringLiteral("Тверская")),
            ids[2]);
  EXPECT_EQ(Layer->RecIdByKey(Layer->FieldIdByName(QStringLiteral("n")), 6), ids[5]);
  // A key that is not a number finds nothing in an int field instead of raising.
  EXPECT_FALSE(Layer->RecIdByKey(Layer->FieldIdByName(QStringLiteral("n")), QStringLiteral("шесть")));
  EXPECT_FALSE(
      Layer->RecIdByKey(Layer->FieldIdByName(QStringLiteral("street")), QStringLiteral("Нет такой")));
}

}  // namespace

#include "datalayer/UIntKeyTree.h"

namespace {

// Add reports whether the key was new. The second node for 7 is refused and 70 stays, and the walk
// gives 3 before 7 although 7 was added first.
TEST(IntKeyTree, FirstNodeOfAKeyStaysAndWalksGoInKeyOrder) {
  TIntKeyAVLtree<int> tree;
  EXPECT_TRUE(tree.Add(7, std::make_unique<int>(70)));
  EXPECT_TRUE(tree.Add(3, std::make_unique<int>(30)));
  EXPECT_FALSE(tree.Add(7, std::make_unique<int>(71)));
  EXPECT_EQ(*tree.Find(7), 70);
  EXPECT_FALSE(tree.Find(5));
  std::vector<int> keys;
  tree.ForEach([&](int key, int&) { keys.push_back(key); });
  EXPECT_EQ(keys, (std::vector<int>{3, 7}));
}

}  // namespace
