#pragma once
// One line of text about an advert record, built from the record's XML: the object line of a page, the
// record note and the texts handed to other pages. Any layer whose fields carry these names will do.

#include "xml/UXmlDom.h"

#include <QString>

// A flat or room when the record has an "aptp_id" element, else a country house.
class IDataLayer;

// The one-line text of record RecId of Layer.
QString RecordHabitText(IDataLayer* layer, int recId);
QString NodeHabitText(const TXmlNode& record);
// A record whose aptp_id is neither 1 (flat) nor 2 (room) is an assertion.
QString FlatHabitText(const TXmlNode& record);
QString CountryHabitText(const TXmlNode& record);

// Appends Prefix, the trimmed Value, Suffix and ", " unless Value is empty, "?" or "???", the marks of
// an unknown value.
void AppendTextPart(const QString& value, QString& text, const QString& prefix = QString(),
                    const QString& suffix = QString());
// Total, living, kitchen and room areas, as much of them as is given and not 0.
QString AreasText(const QString& total, const QString& living, const QString& kitchen, const QString& rooms);
