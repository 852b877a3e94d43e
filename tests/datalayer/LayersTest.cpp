/*
 * Checks how named data layers are registered, opened and stacked on one another, and how records
 * move through them. Definitions go into one factory that lasts for the whole run, so the tests
 * use names and table files of their own. Most tests post records through one layer and look at
 * them through another, which usually needs a Refresh in between. Others turn records into XML and
 * back, or edit several tables through one union layer.
 */
#include "DataLayerFixtures.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/URecordXml.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

// Only dead has a default: a new record reads 0 there, while archive has no value until it is set.
// The archive limits below depend on that difference.
const QString kAdverts = QStringLiteral(
    "<field name=\"rooms\" type=\"int\"/><field name=\"dead\" type=\"int\" default=\"0\"/>"
    "<field name=\"archive\" type=\"int\"/><field name=\"bldaddr\" type=\"text\"/><field name=\"cm_fmt\" "
    "type=\"bin\"/>");

// Registers the definition without opening it; the table file appears with the first Find. The
// last argument is the remote flag, which IsRemote reports.
void RegisterAdverts(const QString& name, const QString& file) {
  const TXmlDocument doc = TXmlDocument::Parse(TableFileDef(file, kAdverts));
  DataLayerFactory().RegisterDefinition(name, doc.DocumentElement(), false);
}

// Find gives an empty result for an unknown name, while FindDataLayer raises. Once opened, a layer
// is shared: a second Find returns the same object.
TEST(Layers, RegistryOpensDefinitionsOnFirstRequestAndLaterOnesWin) {
  RegisterAdverts(QStringLiteral("Test.lazy"), QStringLiteral("lazy.zeb"));
  EXPECT_TRUE(DataLayerFactory().IsRegistered(QStringLiteral("Test.lazy")));
  EXPECT_FALSE(QFile::exists(ExePath() + QStringLiteral("/lazy.zeb")));  // not opened yet
  const auto first = DataLayerFactory().Find(QStringLiteral("Test.lazy"));
  ASSERT_TRUE(first);
  EXPECT_TRUE(QFile::exists(ExePath() + QStringLiteral("/lazy.zeb")));
  EXPECT_EQ(DataLayerFactory().Find(QStringLiteral("Test.lazy"))->Get(), first->Get());
  EXPECT_FALSE(DataLayerFactory().Find(QStringLiteral("Test.none")));
  EXPECT_THROW(FindDataLayer(QStringLiteral("Test.none")), EVymError);

  auto other = LayerFromXml(TableFileDef(QStringLiteral("other.zeb"), kAdverts));
  // Registering the name again replaces the layer already opened under it, and its remote flag
  // too.
  DataLayerFactory().RegisterLayer(QStringLiteral("Test.lazy"), other.Get(), true);
  EXPECT_EQ(FindDataLayer(QStringLiteral("Test.lazy")).Get(), other.Get());
  EXPECT_TRUE(DataLayerFactory().IsRemote(QStringLiteral("Test.lazy")));

  // A definition based on itself must raise on opening instead of recursing without end.
  const TXmlDocument self = TXmlDocument::Parse(QStringLiteral("<data-layer based-on=\"Test.self\"/>"));
  DataLayerFactory().RegisterDefinition(QStringLiteral("Test.self"), self.DocumentElement(), false);
  EXPECT_THROW(FindDataLayer(QStringLiteral("Test.self")), EVymError);
}

TEST(Layers, WrapIsRegisteredAsOwnerPointNameAndLayersStandOnIt) {
  RegisterAdverts(QStringLiteral("Test.adverts"), QStringLiteral("a.zeb"));
  auto table = FindDataLayer(QStringLiteral("Test.adverts"));
  for (int rooms : {1, 2, 3, 2, 1}) AddRecord(table.Get(), {QStringLiteral("rooms")}, {rooms});
  // The table was opened before the records were added, so it lists them only after this.
  table->Refresh();

  // Declared before the wraps so that it outlives them as their owner. Its object name must be set
  // before a wrap goes active, since it becomes the first half of the registered name.
  QObject page;
  page.setObjectName(QStringLiteral("MskHabitFrame"));
  TDataLayerWrap dlw(&page, QStringLiteral("DLW"));
  dlw.SetInitXml(QStringLiteral("<data-layer class=\"DL.DataLayer\" based-on=\"Test.adverts\"/>"));
  dlw.SetActive(true);
  EXPECT_EQ(GetRegisteredName(dlw), QStringLiteral("MskHabitFrame.DLW"));
  EXPECT_EQ(FindDataLayer(QStringLiteral("MskHabitFrame.DLW")).Get(), dlw.DataLayer());
  // Of the rooms 1, 2, 3, 2, 1 three records pass, and these are what the next layer starts from.
  dlw.SetLimXML(QStringLiteral("<lim><limit class=\"DL.IntLimit\" field=\"rooms\" min=\"2\"/></lim>"));
  dlw.SetShowOnlyMarked(false);

  // A second layer over the wrap sees its filtered records and filters them further.
  TDataLayerWrap byRooms(&page, QStringLiteral("DLWByBld"));
  byRooms.SetInitXml(
      QStringLiteral("<data-layer class=\"DL.DataLayer\" based-on=\"MskHabitFrame.DLW\" "
                     "lim-and-sort-in-based-dl=\"1\" lim-with-marked=\"0\"/>"));
  byRooms.SetActive(true);
  EXPECT_EQ(byRooms.RecordCount(), 3);
  byRooms.SetLimXML(
      QStringLiteral("<lim><limit class=\"DL.IntSetLimit\" field=\"rooms\" values=\"3\"/></lim>"));
  EXPECT_EQ(byRooms.RecordCount(), 1);
  // Marks narrow the based-on layer only when it asks for them.
  dlw.SetMarked(*dlw.RecIdByIdx(0), true);
  dlw.SetShowOnlyMarked(true);
  byRooms.SetLimXML(QString());
  // The first wrap now shows one marked record, but the second was defined with
  // lim-with-marked="0" and still sees the three that pass the filter.
  EXPECT_EQ(byRooms.RecordCount(), 3);
  // Deactivating takes the name out of the factory again.
  dlw.SetActive(false);
  EXPECT_FALSE(DataLayerFactory().IsRegistered(QStringLiteral("MskHabitFrame.DLW")));
}

// Four layers share one table, but each keeps its own listing with its own filter and sort. A post
// changes the shared record at once, and the listings only when they are refreshed.
TEST(Layers, APostThroughOneLayerIsSeenByEveryLayerAfterItsRefresh) {
  RegisterAdverts(QStringLiteral("Test.shared"), QStringLiteral("s.zeb"));
  auto module = FindDataLayer(QStringLiteral("Test.shared"));
  const int id = AddRecord(module.Get(), {QStringLiteral("rooms")}, {1});
  auto live =
      LayerFromXml(QStringLiteral("<data-layer based-on=\"Test.shared\"><lim><limit class=\"DL.IntLimit\" "
                                  "field=\"archive\" eq=\"0\"/></lim></data-layer>"));
  auto sorted =
      LayerFromXml(QStringLiteral("<data-layer based-on=\"Test.shared\"><sort><cmp class=\"DL.IntCmp\" "
                                  "field=\"rooms\" order=\"desc\"/></sort></data-layer>"));
  // Another definition of the same file shares its records too.
  auto second = LayerFromXml(TableFileDef(QStringLiteral("s.zeb"), kAdverts));
  // The record has no archive value, and a limit without not-null-meets lets it pass.
  ASSERT_EQ(live->RecordCount(), 1);

  // Setting archive to 1 makes the record fail this layer's own filter, the case in which a
  // listing could drop it too early.
  live->EditRec(id);
  live->SetFieldValue(live->FieldIdByName(QStringLiteral("archive")), 1);
  live->PostChanges();
  const int added = AddRecord(sorted.Get(), {QStringLiteral("rooms")}, {4});
  EXPECT_EQ(live->RecordCount(), 1);  // a posted record stays listed until the refresh
  for (IDataLayer* layer : {live.Get(), sorted.Get(), second.Get()}) layer->Refresh();
  // The edited record is gone, and the one added through the other layer is in: its archive is
  // empty and so passes.
  EXPECT_EQ(RecIds(live.Get()), (std::vector<int>{added}));
  EXPECT_EQ(RecIds(sorted.Get()), (std::vector<int>{added, id}));
  EXPECT_EQ(Text(second.Get(), id, QStringLiteral("archive")), QStringLiteral("1"));
}

TEST(Layers, RecordsTravelAsXmlAndBack) {
  auto layer = LayerFromXml(TableFileDef(QStringLiteral("x.zeb"), kAdverts));
  // EditRec(-2) starts a new record, and PostChanges returns the id it was given.
  layer->EditRec(-2);
  layer->SetFieldValue(layer->FieldIdByName(QStringLiteral("rooms")), 2);
  // The value has a comma, angle brackets and an ampersand, so it shows whether anything is lost
  // on the way through XML. As a bin field it takes bytes and travels as base64.
  layer->SetFieldValue(layer->FieldIdByName(QStringLiteral("cm_fmt")),
                       QStringLiteral("балкон, <лифт> & парковка").toUtf8());
  const int id = layer->PostChanges();

  TXmlDocument doc;
  const TXmlNode record = Record2DOMNode(layer.Get(), doc, id);
  EXPECT_EQ(record.Name(), QStringLiteral("record"));
  EXPECT_EQ(record.SelectSingleNode(QStringLiteral("rooms")).Text(), QStringLiteral("2"));
  EXPECT_TRUE(record.SelectSingleNode(QStringLiteral("archive")));  // one child per field, empty ones too
  EXPECT_EQ(record.SelectSingleNode(QStringLiteral("cm_fmt")).Attr(QStringLiteral("bin")),
            QStringLiteral("base64"));
  // Turns the named bin fields back into readable text in the resulting node.
  const TXmlNode text = ParamBin2Text(record, {QStringLiteral("cm_fmt")});
  EXPECT_EQ(text.SelectSingleNode(QStringLiteral("cm_fmt")).Text(),
            QStringLiteral("балкон, <лифт> & парковка"));

  TXmlDocument some;
  // With a list of names, only those fields are written; a name the layer does not have is
  // skipped.
  const TXmlNode params = Record2DOMNodeImpl(
      layer.Get(), some, id, {QStringLiteral("rooms"), QStringLiteral("nothing")}, QStringLiteral("params"));
  EXPECT_EQ(params.ChildElements().size(), 1u);

  // Back: the same-named children go into the record being edited, empty ones clear it.
  const TXmlDocument in =
      TXmlDocument::Parse(QStringLiteral("<params><rooms>3</rooms><bldaddr>ул. Арбат, "
                                         "10</bldaddr><archive/><ruid>X</ruid><extra>1</extra></params>"));
  layer->EditRec(-2);
  // Children are matched to fields by name. The extra child has no field and is ignored, ruid is
  // not taken over, and dead, absent from the XML, keeps its default 0.
  DOMNode2Record(layer.Get(), in.DocumentElement());
  const int copy = layer->PostChanges();
  EXPECT_EQ(Text(layer.Get(), copy, QStringLiteral("rooms")), QStringLiteral("3"));
  EXPECT_EQ(Text(layer.Get(), copy, QStringLiteral("bldaddr")), QStringLiteral("ул. Арбат, 10"));
  EXPECT_NE(Text(layer.Get(), copy, QStringLiteral("ruid")), QStringLiteral("X"));
  EXPECT_EQ(Text(layer.Get(), copy, QStringLiteral("dead")), QStringLiteral("0"));

  layer->EditRec(-2);
  const TXmlDocument wrong = TXmlDocument::Parse(QStringLiteral("<params><rooms>три</rooms></params>"));
  EXPECT_THROW(DOMNode2Record(layer.Get(), wrong.DocumentElement()), EVymError);
  // The failed conversion leaves the edit open, so it has to be cancelled.
  layer->CancelChanges();
}

// The union lists the records of both tables and adds iwant, a constant given per part, by which a
// record's origin can be told and sorted.
TEST(Layers, OneEditableLayerOverSeveralTables) {
  RegisterAdverts(QStringLiteral("MyBase.flats"), QStringLiteral("flats.zeb"));
  RegisterAdverts(QStringLiteral("MyBase.rooms"), QStringLiteral("rooms.zeb"));
  auto flats = FindDataLayer(QStringLiteral("MyBase.flats"));
  auto rooms = FindDataLayer(QStringLiteral("MyBase.rooms"));
  AddRecord(flats.Get(), {QStringLiteral("rooms"), QStringLiteral("archive")}, {2, 1});
  AddRecord(flats.Get(), {QStringLiteral("rooms"), QStringLiteral("archive")}, {3, 0});
  AddRecord(rooms.Get(), {QStringLiteral("rooms"), QStringLiteral("archive")}, {1, 1});
  auto bin = LayerFromXml(QStringLiteral(
      "<data-layer><table class=\"DL.UnionTable\">"
      "<part based-on=\"MyBase.flats\"><value name=\"iwant\">Квартиры</value></part>"
      "<part based-on=\"MyBase.rooms\"><value name=\"iwant\">Комнаты</value></part></table>"
      "<fields><field name=\"fields-text\" class=\"DL.TemplateField\" template=\"{rooms}-комн.\"/></fields>"
      "<lim><limit class=\"DL.IntLimit\" field=\"archive\" eq=\"1\"/><limit class=\"DL.IntLimit\" "
      "field=\"dead\" eq=\"0\"/></lim>"
      "<sort><cmp class=\"DL.StrCmp\" field=\"iwant\" order=\"desc\"/></sort></data-layer>"));
  // Three records were added, and the one with archive 0 is filtered out. In descending order
  // Комнаты comes before Квартиры, so the record from the rooms table is first.
  ASSERT_EQ(bin->RecordCount(), 2);
  const int first = *bin->RecIdByIdx(0);
  EXPECT_EQ(Text(bin.Get(), first, QStringLiteral("iwant")), QStringLiteral("Комнаты"));
  EXPECT_EQ(Text(bin.Get(), first, QStringLiteral("fields-text")), QStringLiteral("1-комн."));

  // Restore from the bin: the post lands in the part's own table.
  bin->EditRec(first);
  bin->SetFieldValue(bin->FieldIdByName(QStringLiteral("archive")), 0);
  bin->PostChanges();
  bin->EditRec(-2);  // a new advert belongs in its own table, not in the bin
  bin->SetFieldValue(bin->FieldIdByName(QStringLiteral("rooms")), 1);
  EXPECT_THROW(bin->PostChanges(), EVymError);
  // The refused post leaves the new record in editing; it is dropped before the bin is used again.
  bin->CancelChanges();
  // This layer was opened before its record was added, so index 0 exists only after a refresh.
  rooms->Refresh();
  EXPECT_EQ(Text(rooms.Get(), *rooms->RecIdByIdx(0), QStringLiteral("archive")), QStringLiteral("0"));
  // A change made straight in a part shows in the bin after its refresh.
  flats->Refresh();
  // Index 1 is the flat added with archive 0, which the bin has not listed so far.
  flats->EditRec(*flats->RecIdByIdx(1));
  flats->SetFieldValue(flats->FieldIdByName(QStringLiteral("archive")), 1);
  flats->PostChanges();
  bin->Refresh();
  // The restored room has left and the second flat has joined, so the count is again 2, but both
  // records now come from flats.
  EXPECT_EQ(bin->RecordCount(), 2);
  EXPECT_EQ(Text(bin.Get(), *bin->RecIdByIdx(0), QStringLiteral("iwant")), QStringLiteral("Квартиры"));
}

}  // namespace
