/*
 * Checks fields that a layer computes from other layers: names looked up in dictionaries, prices
 * converted by a rates table, scaled and templated values, and a memo joined from a layer of local
 * edits. The fixture registers the source layers by name first and then builds the advert layer,
 * whose added fields refer to those names. The tests read the computed values, filter and sort by
 * them, then change a source and check that the results follow. Number patterns are tested
 * separately at the end, without any layer.
 */
#include "DataLayerFixtures.h"

#include "datalayer/UNumberFormat.h"
#include "utils/UVymError.h"

#include <gtest/gtest.h>

namespace {

// Dictionaries, rates and a local-edit layer registered as a host would, then a layer adding fields.
class DerivedFields : public testing::Test {
 protected:
  // The sources are registered before the advert layer is built, as its definition names them.
  // Each test gets a new set.
  void SetUp() override {
    // The pointer made here goes away at the end of the statement; the layer lives on because the
    // registry holds it.
    auto reg = [](const QString& name, const QString& xml) {
      const TXmlDocument doc = TXmlDocument::Parse(xml);
      DataLayerFactory().RegisterLayer(name, CreateDataLayer(doc.DocumentElement()).Get(), false);
    };
    // Record ids count from 1 in the order written: Арбат is 1 and Хамовники is 2. The adverts'
    // rgn_id refers to these.
    reg(QStringLiteral("Dic.rgn"),
        QStringLiteral(
            "<data-layer><table class=\"DL.XMLTable\"><fields><field name=\"name\"/></fields><records>"
            "<record name=\"Арбат\"/><record name=\"Хамовники\"/></records></table></data-layer>"));
    // Rates share one scale, with the rouble at 10000. A dollar at 900000 is thus 90 roubles and a
    // euro at 1000000 is 100. A conversion multiplies by one rate and divides by the other, so the
    // scale cancels out.
    reg(QStringLiteral("PrcUnitDataModule.dlwPrcUnit"),
        QStringLiteral("<data-layer><table class=\"DL.XMLTable\"><fields><field name=\"cbr_code\"/>"
                       "<field name=\"rate\" type=\"int\"/></fields><records>"
                       "<record cbr_code=\"RUR\" rate=\"10000\"/><record cbr_code=\"USD\" rate=\"900000\"/>"
                       "<record cbr_code=\"EUR\" rate=\"1000000\"/></records></table></data-layer>"));
    // Holds what the user adds to an advert; adv_id says which advert a row belongs to, and the
    // user_memo field of the advert layer joins on it.
    Local = LayerFromXml(
        TableFileDef(QStringLiteral("local.zeb"),
                     QStringLiteral("<field name=\"user_memo\"/><field name=\"sale_mark\" type=\"int\"/>"
                                    "<field name=\"adv_id\" type=\"int\"/>")));
    DataLayerFactory().RegisterLayer(QStringLiteral("Local.dlwLocalEdit"), Local.Get(), false);
    Adverts = LayerFromXml(TableFileDef(
        QStringLiteral("adv.zeb"),
        QStringLiteral("<field name=\"rgn_id\" type=\"int\"/><field name=\"prc\" type=\"int\"/>"
                       "<field name=\"prcunit_id\" type=\"int\"/><field name=\"sq\" type=\"float\"/>"),
        QStringLiteral("<fields>"
                       "<field name=\"rgn_name\" class=\"DL.LookupField\" key=\"rgn_id\" layer=\"Dic.rgn\"/>"
                       "<field name=\"prc_usd_calc\" class=\"DL.PriceField\" price=\"prc\" "
                       "unit=\"prcunit_id\" currency=\"USD\""
                       " rates=\"PrcUnitDataModule.dlwPrcUnit\"/>"
                       "<field name=\"prc_fmt_usd\" class=\"DL.PriceField\" price=\"prc\" "
                       "unit=\"prcunit_id\" currency=\"USD\""
                       " rates=\"PrcUnitDataModule.dlwPrcUnit\" format=\"$### ### ##0\"/>"
                       "<field name=\"prn_prc\" class=\"DL.PriceField\" price=\"prc\" unit=\"prcunit_id\" "
                       "currency=\"RUR\""
                       " rates=\"PrcUnitDataModule.dlwPrcUnit\" modify-type=\"percent\" add-value=\"10\"/>"
                       "<field name=\"prc_sq_usd\" class=\"DL.PriceField\" price=\"prc\" unit=\"prcunit_id\" "
                       "currency=\"USD\" rates=\"PrcUnitDataModule.dlwPrcUnit\" per=\"sq\"/>"
                       "<field name=\"prc_k\" class=\"DL.ScaledField\" field=\"prc\" divide=\"1000\"/>"
                       "<field name=\"brief\" class=\"DL.TemplateField\" template=\"[{sq} м, ]{prc}\"/>"
                       "<field name=\"user_memo\" class=\"DL.JoinField\" key=\"id\" "
                       "layer=\"Local.dlwLocalEdit\" layer-key=\"adv_id\""
                       " layer-value=\"user_memo\"/>"
                       "</fields>")));
    // prcunit_id is the record id in the rates table: 1 roubles, 2 dollars, 3 euro.
    A = AddRecord(
        Adverts.Get(),
        {QStringLiteral("rgn_id"), QStringLiteral("prc"), QStringLiteral("prcunit_id"), QStringLiteral("sq")},
        {1, 27000000, 1, 62.5});
    // A price in dollars without an area, so anything that needs sq has no value here.
    B = AddRecord(Adverts.Get(),
                  {QStringLiteral("rgn_id"), QStringLiteral("prc"), QStringLiteral("prcunit_id")},
                  {2, 150000, 2});
    // No price, and region 7 is not in the dictionary: this record shows what the added fields
    // give when their sources are missing.
    C = AddRecord(Adverts.Get(), {QStringLiteral("rgn_id"), QStringLiteral("prcunit_id")}, {7, 3});
    Adverts->Refresh();
  }
  TComPtr<IDataLayer> Local, Adverts;
  // Record ids of the three adverts: a rouble price with an area, a dollar price without one, and
  // no price at all.
  int A = 0, B = 0, C = 0;
};

TEST_F(DerivedFields, NamesPricesAndJoinedValues) {
  IDataLayer* l = Adverts.Get();
  EXPECT_EQ(Text(l, A, QStringLiteral("rgn_name")), QStringLiteral("Арбат"));
  // An id unknown to the dictionary gives no value, not an empty name.
  EXPECT_EQ(Text(l, C, QStringLiteral("rgn_name")), QStringLiteral("<none>"));
  // 27000000 roubles times 10000 / 900000 is 300000 dollars.
  EXPECT_EQ(Text(l, A, QStringLiteral("prc_usd_calc")), QStringLiteral("300000"));
  // The price is in dollars already and comes out unchanged.
  EXPECT_EQ(Text(l, B, QStringLiteral("prc_usd_calc")), QStringLiteral("150000"));
  // The unused leading group of the pattern leaves neither digits nor a space behind the dollar
  // sign.
  EXPECT_EQ(Text(l, B, QStringLiteral("prc_fmt_usd")), QStringLiteral("$150 000"));
  EXPECT_EQ(Text(l, C, QStringLiteral("prc_usd_calc")), QStringLiteral("<none>"));
  // 150000 dollars at 90 are 13500000 roubles, and the 10 percent on top make 14850000.
  EXPECT_EQ(Text(l, B, QStringLiteral("prn_prc")), QStringLiteral("14850000"));
  // Per square metre; none without an area.
  EXPECT_EQ(Text(l, A, QStringLiteral("prc_sq_usd")), QStringLiteral("4800"));
  // Without an area there is nothing to divide by. The advert above gives 300000 / 62.5 = 4800.
  EXPECT_EQ(Text(l, B, QStringLiteral("prc_sq_usd")), QStringLiteral("<none>"));
  // Another unit of a stored number; none without one.
  EXPECT_EQ(Text(l, B, QStringLiteral("prc_k")), QStringLiteral("150"));
  // Scaling works on the stored number and ignores the currency: 27000000 / 1000.
  EXPECT_EQ(Text(l, A, QStringLiteral("prc_k")), QStringLiteral("27000"));
  EXPECT_EQ(Text(l, C, QStringLiteral("prc_k")), QStringLiteral("<none>"));
  // A bracketed part shows only with a value of its own.
  EXPECT_EQ(Text(l, A, QStringLiteral("brief")), QStringLiteral("62.5 м, 27000000"));
  // Without sq the whole bracket goes, its unit and comma included. With neither sq nor prc, as in
  // the check below, the field has no value at all.
  EXPECT_EQ(Text(l, B, QStringLiteral("brief")), QStringLiteral("150000"));
  EXPECT_EQ(Text(l, C, QStringLiteral("brief")), QStringLiteral("<none>"));
  // A looked-up name is computed, so it cannot be edited through this layer.
  EXPECT_TRUE(l->FieldReadOnly(l->FieldIdByName(QStringLiteral("rgn_name"))));

  // The memo lives in the local-edit layer; the advert layer shows it at once after a post there.
  const int advId = Text(l, B, QStringLiteral("id")).toInt();
  // No local row exists yet, so the memo seen below can come only from the post that follows.
  const auto found = Local->RecIdByKey(Local->FieldIdByName(QStringLiteral("adv_id")), advId);
  EXPECT_FALSE(found);
  AddRecord(Local.Get(), {QStringLiteral("adv_id"), QStringLiteral("user_memo")},
            {advId, QStringLiteral("звонить вечером")});
  // Read without refreshing the advert layer.
  EXPECT_EQ(Text(l, B, QStringLiteral("user_memo")), QStringLiteral("звонить вечером"));
}

TEST_F(DerivedFields, FiltersAndSortsUseAddedFieldsAndFollowTheirSources) {
  IDataLayer* l = Adverts.Get();
  // At most 200000 dollars: 300000 is out and 150000 is in. The advert without a price is out as
  // well, because not-null-meets="1" asks for a value.
  l->SetLimXmlEx(QStringLiteral("<lim><limit class=\"DL.IntLimit\" field=\"prc_usd_calc\" max=\"200000\" "
                                "not-null-meets=\"1\"/></lim>"),
                 lfQuiet);
  EXPECT_EQ(RecIds(l), (std::vector<int>{B}));
  // An empty limit text removes the filter, so the sort below sees all three adverts again.
  l->SetLimXmlEx(QString(), lfQuiet);
  l->SetSortXML(QStringLiteral("<sort><cmp class=\"DL.StrCmp\" field=\"rgn_name\" order=\"desc\"/></sort>"));
  // Хамовники before Арбат in descending order; the advert without a name comes last.
  EXPECT_EQ(RecIds(l), (std::vector<int>{B, A, C}));
  // A new rate changes the converted price at the next filter.
  auto rates = FindDataLayer(QStringLiteral("PrcUnitDataModule.dlwPrcUnit"));
  // The dollar falls from 90 to 30 roubles, so 27000000 roubles become 900000 dollars.
  rates->EditRec(2);
  rates->SetFieldValue(rates->FieldIdByName(QStringLiteral("rate")), 300000);
  rates->PostChanges();
  l->SetLimXmlEx(
      QStringLiteral("<lim><limit class=\"DL.IntLimit\" field=\"prc_usd_calc\" max=\"200000\"/></lim>"),
      lfQuiet);
  // This limit has no not-null-meets, so the advert without a price now passes. The sort set
  // earlier still holds and puts it last.
  EXPECT_EQ(RecIds(l), (std::vector<int>{B, C}));
  EXPECT_EQ(Text(l, A, QStringLiteral("prc_usd_calc")), QStringLiteral("900000"));
}

// One id is a station for a city record and a town for a region one: the record's area chooses
// the dictionary, and a change in either dictionary reaches the names.
TEST_F(DerivedFields, ALookupChoosesItsDictionaryByAnotherField) {
  // The ids overlap with Dic.rgn on purpose: 2 is Мытищи here and Хамовники there.
  const TXmlDocument towns = TXmlDocument::Parse(QStringLiteral(
      "<data-layer><table class=\"DL.XMLTable\"><fields><field name=\"name\"/></fields><records>"
      "<record name=\"Химки\"/><record name=\"Мытищи\"/></records></table></data-layer>"));
  const TComPtr<IDataLayer> townLayer = CreateDataLayer(towns.DocumentElement());
  DataLayerFactory().RegisterLayer(QStringLiteral("Dic.towns"), townLayer.Get(), false);
  // For place, area_id 2 sends the lookup to Dic.towns, and other values or none leave it with
  // Dic.rgn. The second field has no such choice but falls back on the typed text.
  const TComPtr<IDataLayer> own = LayerFromXml(TableFileDef(
      QStringLiteral("own.zeb"),
      QStringLiteral("<field name=\"rgn_id\" type=\"int\"/><field name=\"area_id\" type=\"int\"/>"
                     "<field name=\"typed\"/>"),
      QStringLiteral(
          "<fields><field name=\"place\" class=\"DL.LookupField\" key=\"rgn_id\" layer=\"Dic.rgn\">"
          "<by field=\"area_id\" value=\"2\" layer=\"Dic.towns\"/></field>"
          "<field name=\"place_or_typed\" class=\"DL.LookupField\" key=\"rgn_id\" layer=\"Dic.rgn\" "
          "else-field=\"typed\"/></fields>")));
  const QStringList fields{QStringLiteral("rgn_id"), QStringLiteral("area_id")};
  // The first two records share rgn_id 2 and differ only in the area. The rest cover a missing
  // area, an id that no town has, and a record with typed text alone.
  const int city = AddRecord(own.Get(), fields, {2, 1});
  const int region = AddRecord(own.Get(), fields, {2, 2});
  const int noArea = AddRecord(own.Get(), {QStringLiteral("rgn_id")}, {1});
  const int unknownTown = AddRecord(own.Get(), fields, {5, 2});
  const int typed = AddRecord(own.Get(), {QStringLiteral("typed")}, {QStringLiteral("Заводская")});
  own->Refresh();
  // Without a name the typed text stands in; a name wins over it.
  EXPECT_EQ(Text(own.Get(), typed, QStringLiteral("place_or_typed")), QStringLiteral("Заводская"));
  EXPECT_EQ(Text(own.Get(), typed, QStringLiteral("place")), QStringLiteral("<none>"));
  EXPECT_EQ(Text(own.Get(), noArea, QStringLiteral("place_or_typed")), QStringLiteral("Арбат"));
  EXPECT_EQ(Text(own.Get(), city, QStringLiteral("place")), QStringLiteral("Хамовники"));
  EXPECT_EQ(Text(own.Get(), region, QStringLiteral("place")), QStringLiteral("Мытищи"));
  EXPECT_EQ(Text(own.Get(), noArea, QStringLiteral("place")), QStringLiteral("Арбат"));
  EXPECT_EQ(Text(own.Get(), unknownTown, QStringLiteral("place")), QStringLiteral("<none>"));
  own->SetSortXML(QStringLiteral("<sort><cmp class=\"DL.StrCmp\" field=\"place\"/></sort>"));
  // Арбат, Мытищи, Хамовники, then the two records without a name, in the order they were added.
  EXPECT_EQ(RecIds(own.Get()), (std::vector<int>{noArea, region, city, unknownTown, typed}));

  // Renames the town behind the region record, Мытищи to Балашиха, in the dictionary alone; own is
  // not edited.
  townLayer->EditRec(2);
  townLayer->SetFieldValue(townLayer->FieldIdByName(QStringLiteral("name")), QStringLiteral("Балашиха"));
  townLayer->PostChanges();
  own->SetSortXML(QStringLiteral("<sort><cmp class=\"DL.StrCmp\" field=\"place\" order=\"desc\"/></sort>"));
  // The direction is reversed for the names only; records without one stay at the end, as in the
  // ascending sort.
  EXPECT_EQ(RecIds(own.Get()), (std::vector<int>{city, region, noArea, unknownTown, typed}));
  EXPECT_EQ(Text(own.Get(), region, QStringLiteral("place")), QStringLiteral("Балашиха"));

  // The choice is made by one field only.
  EXPECT_THROW(
      LayerFromXml(TableFileDef(
          QStringLiteral("bad.zeb"),
          QStringLiteral("<field name=\"rgn_id\" type=\"int\"/><field name=\"area_id\" type=\"int\"/>"),
          QStringLiteral(
              "<fields><field name=\"place\" class=\"DL.LookupField\" key=\"rgn_id\" layer=\"Dic.rgn\">"
              "<by field=\"area_id\" value=\"2\" layer=\"Dic.towns\"/>"
              "<by field=\"rgn_id\" value=\"3\" layer=\"Dic.towns\"/></field></fields>"))),
      EVymError);
}

// In a pattern 0 stands for a digit that is printed in any case and # for one that is printed when
// needed; other characters are kept as text.
TEST(NumberFormat, Patterns) {
  // Seven digits fill nine places; the two unused # leave nothing behind, and the spaces come from
  // the pattern.
  EXPECT_EQ(FormatNumber(1234567, QStringLiteral("### ### ##0")), QStringLiteral("1 234 567"));
  EXPECT_EQ(FormatNumber(987, QStringLiteral("$###0")), QStringLiteral("$987"));
  // Rounded to the two decimals of the pattern, 92.3456 to 92.35, not cut off.
  EXPECT_EQ(FormatNumber(92.3456, QStringLiteral("0.00 руб.")), QStringLiteral("92.35 руб."));
  // The final 0 keeps a zero visible.
  EXPECT_EQ(FormatNumber(0, QStringLiteral("### ##0")), QStringLiteral("0"));
  // Optional decimals: trailing zeros drop, and the point with them.
  EXPECT_EQ(FormatNumber(9.9, QStringLiteral("##0.##")), QStringLiteral("9.9"));
  // Both decimals are optional, so a whole number loses the point too.
  EXPECT_EQ(FormatNumber(15, QStringLiteral("##0.##")), QStringLiteral("15"));
  EXPECT_EQ(FormatNumber(12.25, QStringLiteral("##0.##")), QStringLiteral("12.25"));
  // One decimal is required and a second is optional: 7.5 stays as it is, and 7 becomes 7.0.
  EXPECT_EQ(FormatNumber(7.5, QStringLiteral("0.0#")), QStringLiteral("7.5"));
  EXPECT_EQ(FormatNumber(7, QStringLiteral("0.0#")), QStringLiteral("7.0"));
}

}  // namespace
