/*
 * Builds layers from XML text and reads them back as plain ids, numbers and strings, so that a
 * test can compare whole lists at once.
 */
#include "DataLayerFixtures.h"

// All three parts go in with one arg() call, so a percent sign inside them is not taken for a
// placeholder.
QString TableFileDef(const QString& file, const QString& fieldsXml, const QString& inner) {
  return QStringLiteral(
             "<data-layer class=\"DL.DataLayer\"><table class=\"DL.ZEBFile\" create=\"1\"><file>%1</file>"
             "<fields>%2</fields></table>%3</data-layer>")
      .arg(file, fieldsXml, inner);
}

TComPtr<IDataLayer> LayerFromXml(const QString& xml) {
  const TXmlDocument doc = TXmlDocument::Parse(xml);
  return CreateDataLayer(doc.DocumentElement());
}

// Record id -2 opens a new record; the id of the stored one is returned. The lists must be equally
// long.
int AddRecord(IDataLayer* layer, const QStringList& names, const QVariantList& values) {
  layer->EditRec(-2);
  for (int i = 0; i < names.size(); ++i) layer->SetFieldValue(layer->FieldIdByName(names[i]), values[i]);
  return layer->PostChanges();
}

std::vector<int> RecIds(IDataLayer* layer) {
  std::vector<int> ids;
  for (int i = 0; i < layer->RecordCount(); ++i) ids.push_back(*layer->RecIdByIdx(i));
  return ids;
}

std::vector<int> FieldValues(IDataLayer* layer, const QString& field) {
  std::vector<int> values;
  const int f = layer->FieldIdByName(field);
  for (int id : RecIds(layer)) {
    const auto v = layer->GetFieldValue(id, f, vkInteger);
    values.push_back(v ? v->toInt() : -1);
  }
  return values;
}

QString Text(IDataLayer* layer, int recId, const QString& field) {
  const auto v = layer->GetFieldValue(recId, layer->FieldIdByName(field), vkString);
  return v ? v->toString() : QStringLiteral("<none>");
}
