#pragma once
// Small tables and layers for the data-layer tests.

#include "TestSupport.h"

#include "datalayer/IDataLayer.h"
#include "datalayer/UDataLayerFactory.h"
#include "xml/UXmlDom.h"

#include <QString>
#include <QStringList>

#include <vector>

// "<table class=\"DL.ZEBFile\" create=\"1\"><file>NAME</file><fields>FIELDS</fields></table>"
QString TableFileDef(const QString& file, const QString& fieldsXml, const QString& inner = QString());
TComPtr<IDataLayer> LayerFromXml(const QString& xml);
// Adds one record: names and values side by side; an invalid QVariant leaves the field empty.
int AddRecord(IDataLayer* layer, const QStringList& names, const QVariantList& values);
std::vector<int> RecIds(IDataLayer* layer);
std::vector<int> FieldValues(IDataLayer* layer, const QString& field);  // -1 for none
QString Text(IDataLayer* layer, int recId, const QString& field);
