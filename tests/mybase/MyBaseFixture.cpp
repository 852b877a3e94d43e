/*
 * Builds a small base in a temporary folder: the constructor writes the XML definitions, parses
 * them and makes them the process's current ones. It registers no table itself, so the code under
 * test has to process Def() before Layer can find anything, and with it Add, Value and SetMark,
 * which reach the records through layers looked up by name. The destructor takes the names out of
 * the factories again, since these outlive the fixture.
 */
#include "MyBaseFixture.h"

#include "GeoFixture.h"

#include "datalayer/UDataLayerFactory.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelFactory.h"

namespace {

// The same three fields go into each table, so Add can fill any of them.
const char* const kFields =
    "<fields><field name='aptp_id' type='int'/><field name='mark_for_publication' type='int'/>"
    "<field name='for_publication' type='int'/></fields>";

QString TableDef(const QString& file) {
  return QStringLiteral(
             "<data-layer class='DL.DataLayer'><table class='DL.ZEBFile' create='1'><file>%1</file>%2"
             "</table></data-layer>")
      .arg(file, QLatin1String(kFields));
}

// Refers to a table by its registered name, so several categories can share one file; an empty lim
// leaves the whole table in the category.
QString CategoryDef(const QString& table, const QString& lim) {
  return QStringLiteral("<data-layer class='DL.DataLayer' based-on='MyBaseDataModule.%1'>%2</data-layer>")
      .arg(table, lim);
}

QString AptpLim(int aptp) {
  return QStringLiteral("<lim><limit class='DL.IntLimit' field='aptp_id' eq='%1'/></lim>").arg(aptp);
}

}  // namespace

TMyBaseFixture::TMyBaseFixture() {
  SetExePathForProcess(Folder.Path());
  Folder.Write(QStringLiteral("geo.xml"), GeoFixtureXml().toUtf8());
  Folder.Write(QStringLiteral("nol-params.xml"), "<nol-params/>");
  Root = TXmlDocument::Load(Folder.Write(
      QStringLiteral("vym.xml"), "<vym><nol-params><mount src='nol-params.xml'/></nol-params></vym>"));
  SetXMLDefRootNode(Root.DocumentElement());
  // The first arg call has six values and fills %1 to %6, leaving %7 and %8 for the second call,
  // which gives them the table and the category of "online".
  const QString def =
      QStringLiteral(
          "<my-base-count><geo-dic><mount src='geo.xml'/></geo-dic><geo-dic-online><mount src='geo.xml'/>"
          "</geo-dic-online><data-module><item name='MyBaseDataModule'>"
          "<flats>%1</flats><streets is-dic='1'>%2</streets><kept zeb2-to-zeb3='0'>%3</kept>"
          "<online is-remote='1'>%7</online>"
          "</item></data-module><uploaded-ini-file>uploaded.ini</uploaded-ini-file>"
          "<counts><sale><msk><flats prev-name='apartments'>%4</flats><rooms>%5</rooms></msk></sale>"
          "<archive make-count-for-publication='0'><msk><kept>%6</kept></msk></archive>"
          "<web><msk><online>%8</online></msk></web></counts>"
          "</my-base-count>")
          .arg(TableDef(QStringLiteral("flats.zeb")), TableDef(QStringLiteral("streets.zeb")),
               TableDef(QStringLiteral("kept.zeb")), CategoryDef(QStringLiteral("flats"), AptpLim(1)),
               CategoryDef(QStringLiteral("flats"), AptpLim(2)),
               CategoryDef(QStringLiteral("kept"), QString()))
          .arg(TableDef(QStringLiteral("online.zeb")), CategoryDef(QStringLiteral("online"), QString()));
  DefDoc = TXmlDocument::Load(Folder.Write(QStringLiteral("mybase.xml"), def.toUtf8()));
}

TMyBaseFixture::~TMyBaseFixture() {
  // These names have to match the tables in the data-module item above; a new table there needs
  // its name here too.
  for (const char* table : {"flats", "streets", "kept", "online"})
    DataLayerFactory().Unregister(QStringLiteral("MyBaseDataModule.") + QLatin1String(table));
  for (const char* shared : {"MyBaseDataModule", "GeoDic", "GeoDicEd"})
    VantrelFactory()->RegisterObject(QString::fromLatin1(shared), TComPtr<IUnknown>());
}

TComPtr<IDataLayer> TMyBaseFixture::Layer(const QString& table) const {
  return FindDataLayer(QStringLiteral("MyBaseDataModule.") + table);
}

// Returns the id that PostChanges gives, which Value and SetMark take as recId. Without
// forPublication an invalid QVariant is set in that field.
int TMyBaseFixture::Add(const QString& table, int aptp, const QVariant& mark,
                        const QVariant& forPublication) {
  TComPtr<IDataLayer> layer = Layer(table);
  layer->EditRec(-2);
  layer->SetFieldValue(layer->FieldIdByName(QStringLiteral("aptp_id")), aptp);
  layer->SetFieldValue(layer->FieldIdByName(QStringLiteral("mark_for_publication")), mark);
  layer->SetFieldValue(layer->FieldIdByName(QStringLiteral("for_publication")), forPublication);
  const int id = layer->PostChanges();
  layer->Refresh();
  return id;
}

// Reads the field as an integer; a layer that gives no value yields an invalid QVariant, whose
// toInt is 0.
QVariant TMyBaseFixture::Value(const QString& table, int recId, const QString& field) const {
  TComPtr<IDataLayer> layer = Layer(table);
  const std::optional<QVariant> value = layer->GetFieldValue(recId, layer->FieldIdByName(field), vkInteger);
  return value ? *value : QVariant();
}

void TMyBaseFixture::SetMark(const QString& table, int recId, int mark) {
  TComPtr<IDataLayer> layer = Layer(table);
  layer->EditRec(recId);
  layer->SetFieldValue(layer->FieldIdByName(QStringLiteral("mark_for_publication")), mark);
  layer->PostChanges();
}

QString TMyBaseFixture::IniFile() const {
  return Folder.File(QStringLiteral("uploaded.ini"));
}
