#pragma once
// Records to XML and back. A record becomes an element with one child per field, named after the
// field; a missing value is an empty child. Binary fields (packed parameter texts) travel as base64
// with bin="base64", and ParamBin2Text turns them into plain text.

#include "IDataLayer.h"

#include <QStringList>

// The element is appended to Doc's root, or becomes the root of an empty Doc.
TXmlNode Record2DOMNode(IDataLayer* layer, TXmlDocument& doc, int recId);
// Only the listed fields (all when empty), under the given element name (the layer's when empty).
TXmlNode Record2DOMNodeImpl(IDataLayer* layer, TXmlDocument& doc, int recId, const QStringList& fields,
                            const QString& elementName = QString());
// Child elements into the same-named fields of the record being edited; an empty child clears the
// field. Children that name no field, or a field that cannot be written, are passed over.
void DOMNode2Record(IDataLayer* layer, const TXmlNode& node);
// A copy of the record element in a document of its own, the named binary fields (all when the
// list is empty) as text.
TXmlNode ParamBin2Text(const TXmlNode& record, const QStringList& fields = {});
