/*
 * Parses the page with libxml2 and searches the tree depth first, so the first match in document
 * order wins.
 */
#include "UBanerUtils.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <memory>

namespace {

// Takes ownership of the libxml2 string and frees it; null gives an empty string.
QString Text(xmlChar* s) {
  const QString text = s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
  xmlFree(s);
  return text;
}

// A missing attribute reads as empty and would equal an empty name, which is why the caller turns
// empty names away first.
xmlNodePtr FindNamed(xmlNodePtr node, const QByteArray& name) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    for (const char* attr : {"id", "name"})
      if (Text(xmlGetProp(node, reinterpret_cast<const xmlChar*>(attr))).toUtf8() == name) return node;
    if (xmlNodePtr found = FindNamed(node->children, name)) return found;
  }
  return nullptr;
}

}  // namespace

std::optional<QString> GetBannerElementValue(const QString& name, const QByteArray& html) {
  if (name.isEmpty()) return std::nullopt;
  const std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
      htmlReadMemory(html.constData(), int(html.size()), nullptr, "UTF-8",
                     HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET),
      xmlFreeDoc);
  if (!doc) return std::nullopt;
  const xmlNodePtr e = FindNamed(xmlDocGetRootElement(doc.get()), name.toUtf8());
  if (!e) return std::nullopt;
  QString value = Text(xmlGetProp(e, reinterpret_cast<const xmlChar*>("value")));
  // An empty "value" counts as missing: value="" around " 5 " gives "5".
  if (value.isEmpty()) value = Text(xmlNodeGetContent(e));
  return value.trimmed();
}
