/*
 * Moves field values between a data layer and XML by field name, with the bin attribute telling
 * base64 from plain text. Record2DOMNodeImpl writes that mark, DOMNode2Record obeys it, and
 * ParamBin2Text removes it once a value is decoded.
 */
#include "URecordXml.h"

#include "utils/UVymError.h"

namespace {

const QString kBin = QStringLiteral("bin");
const QString kBase64 = QStringLiteral("base64");

TXmlNode AppendRecord(TXmlDocument& doc, const QString& name) {
  if (doc.IsNull() || doc.DocumentElement().IsNull()) {
    doc = TXmlDocument::WithRoot(name);
    return doc.DocumentElement();
  }
  return doc.DocumentElement().AppendElement(name);
}

}  // namespace

TXmlNode Record2DOMNode(IDataLayer* layer, TXmlDocument& doc, int recId) {
  return Record2DOMNodeImpl(layer, doc, recId, {});
}

TXmlNode Record2DOMNodeImpl(IDataLayer* layer, TXmlDocument& doc, int recId, const QStringList& fields,
                            const QString& elementName) {
  VYM_ASSERT(layer);
  std::vector<int> ids;
  if (fields.isEmpty()) {
    // Layer field ids run from 1 up to and including FieldCount.
    for (int id = 1; id <= layer->FieldCount(); ++id) ids.push_back(id);
  } else {
    for (const QString& name : fields)
      if (const auto id = layer->GetFieldIdByName(name)) ids.push_back(*id);
  }
  TXmlNode record = AppendRecord(doc, elementName.isEmpty() ? layer->RecordElementName() : elementName);
  for (int id : ids) {
    // The child is added before the value is read, so a missing value still leaves its empty
    // element, without the bin mark.
    TXmlNode child = record.AppendElement(layer->FieldName(id));
    if (layer->FieldType(id) == TFieldType::Bin) {
      const auto v = layer->GetFieldValue(recId, id, 0);
      if (v) {
        child.SetText(QString::fromLatin1(v->toByteArray().toBase64()));
        child.SetAttr(kBin, kBase64);
      }
      continue;
    }
    if (const auto v = layer->GetFieldValue(recId, id, vkString)) child.SetText(v->toString());
  }
  return record;
}

void DOMNode2Record(IDataLayer* layer, const TXmlNode& node) {
  VYM_ASSERT(layer && !node.IsNull());
  for (const TXmlNode& child : node.ChildElements()) {
    const auto id = layer->GetFieldIdByName(child.Name());
    if (!id || layer->FieldReadOnly(*id)) continue;
    const QString text = child.Text();
    // Tested before the bin mark, so an empty child clears a binary field too instead of storing
    // zero bytes.
    if (text.isEmpty()) {
      layer->SetFieldValue(*id, QVariant());
    } else if (child.Attr(kBin) == kBase64) {
      layer->SetFieldValue(*id, QByteArray::fromBase64(text.toLatin1()));
    } else {
      layer->SetFieldValue(*id, text);
    }
  }
}

TXmlNode ParamBin2Text(const TXmlNode& record, const QStringList& fields) {
  VYM_ASSERT(!record.IsNull());
  // Works on a copy, so the caller's record keeps its base64 text.
  const TXmlDocument copy = record.ToDocument();
  TXmlNode root = copy.DocumentElement();
  for (TXmlNode child : root.ChildElements()) {
    if (child.Attr(kBin) != kBase64) continue;
    // Elements not asked for keep both their base64 text and their mark, so they can still be
    // decoded later.
    if (!fields.isEmpty() && !fields.contains(child.Name(), Qt::CaseInsensitive)) continue;
    const QString text = QString::fromUtf8(QByteArray::fromBase64(child.Text().toLatin1()));
    // The mark must go together with the encoding, or DOMNode2Record would decode the plain text
    // as base64.
    child.RemoveAttr(kBin);
    child.SetText(text);
  }
  return root;
}
