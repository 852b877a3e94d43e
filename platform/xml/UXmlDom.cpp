/*
 * Wraps libxml2 trees in document and node handles that share one DocHolder, so a handle keeps the
 * whole tree alive. Parse, ParseBytes and Load meet in ParseRaw, which turns a parse failure into
 * EVymError. A node outside the tree must be listed in Detached, and one inside must not be:
 * removal goes through Detach, while insertion goes through Adopt or SetDocumentElement, which
 * take it off the list again. Nodes never move between documents; they are copied, and the caller
 * continues with the returned handle.
 */
#include "UXmlDom.h"

#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QDir>
#include <QFileInfo>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <unordered_map>
#include <unordered_set>

namespace vymxml {

struct DocHolder {
  explicit DocHolder(xmlDocPtr d) : Doc(d) {}
  // Detached nodes go first, because their names may lie in the document's dictionary and
  // xmlFreeNode consults the document for that. A node both listed here and linked in the tree
  // would be freed twice.
  ~DocHolder() {
    for (xmlNodePtr n : Detached) xmlFreeNode(n);
    if (Doc) xmlFreeDoc(Doc);
  }
  DocHolder(const DocHolder&) = delete;
  DocHolder& operator=(const DocHolder&) = delete;

  // Out of the tree but still ours: freed with the document.
  void Detach(xmlNodePtr n) {
    xmlUnlinkNode(n);
    Detached.insert(n);
  }
  void Reattach(xmlNodePtr n) { Detached.erase(n); }

  xmlDocPtr Doc;
  std::unordered_set<xmlNodePtr> Detached;
  QString FileName;
  // Elements copied in from another file, with that file. Nodes live as long as the document.
  std::unordered_map<xmlNodePtr, QString> SourceFiles;
};

}  // namespace vymxml

using vymxml::DocHolder;

namespace {

// The pointer lasts only as long as the byte array. A temporary such as name.toUtf8() therefore
// works within one call expression, but the result must not be stored.
const xmlChar* X(const QByteArray& b) {
  return reinterpret_cast<const xmlChar*>(b.constData());
}
QString Q(const xmlChar* s) {
  return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

QString TakeString(xmlChar* s) {
  QString result = Q(s);
  xmlFree(s);
  return result;
}

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;

// decoded says that bytes come from a QString and are UTF-8 whatever the declaration claims: text
// declaring windows-1251 would otherwise be decoded a second time. For raw bytes the declaration
// or byte order mark decides.
std::shared_ptr<DocHolder> ParseRaw(const QByteArray& bytes, const QString& source, bool decoded) {
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) throw EVymError(QStringLiteral("XML: нет памяти"));
  const QByteArray url = source.toUtf8();
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()),
                                    source.isEmpty() ? nullptr : url.constData(), decoded ? "UTF-8" : nullptr,
                                    kParseOptions | (decoded ? XML_PARSE_IGNORE_ENC : 0));
  QString error;
  if (!doc || !ctxt->wellFormed) {
    // The error belongs to the context, so the message is built before the context is freed; the
    // throw waits until both are released.
    const xmlError* e = xmlCtxtGetLastError(ctxt);
    error = QStringLiteral("%1, строка %2: %3")
                .arg(source.isEmpty() ? QStringLiteral("XML") : QDir::toNativeSeparators(source))
                .arg(e ? e->line : 0)
                .arg(e && e->message ? QString::fromUtf8(e->message).trimmed()
                                     : QStringLiteral("ошибка разбора"));
    if (doc) xmlFreeDoc(doc);
    doc = nullptr;
  }
  xmlFreeParserCtxt(ctxt);
  if (!doc) throw EVymError(QStringLiteral("Ошибка в XML: ") + error);
  auto holder = std::make_shared<DocHolder>(doc);
  holder->FileName = source;
  return holder;
}

void CollectXPathError(void* data, xmlErrorPtr error) {
  if (error && error->message) *static_cast<QString*>(data) = QString::fromUtf8(error->message).trimmed();
}

}  // namespace

// ---- TXmlDocument

TXmlDocument::TXmlDocument() : D(std::make_shared<DocHolder>(xmlNewDoc(BAD_CAST "1.0"))) {}

TXmlDocument TXmlDocument::Parse(const QString& text, const QString& source) {
  return TXmlDocument(ParseRaw(text.toUtf8(), source, true));
}

TXmlDocument TXmlDocument::ParseBytes(const QByteArray& bytes, const QString& source) {
  return TXmlDocument(ParseRaw(bytes, source, false));
}

TXmlDocument TXmlDocument::Load(const QString& fileName) {
  const QString file = NormalizeFileName(fileName);
  return TXmlDocument(ParseRaw(FileToBytes(file), file, false));
}

TXmlDocument TXmlDocument::WithRoot(const QString& rootName) {
  TXmlDocument doc;
  doc.SetDocumentElement(doc.CreateElement(rootName));
  return doc;
}

TXmlDocument TXmlDocument::Adopt(_xmlDoc* doc, const QString& fileName) {
  VYM_ASSERT(doc);
  auto holder = std::make_shared<DocHolder>(doc);
  holder->FileName = fileName;
  return TXmlDocument(holder);
}

bool TXmlDocument::IsNull() const {
  return !D || !D->Doc || !xmlDocGetRootElement(D->Doc);
}

TXmlNode TXmlDocument::DocumentElement() const {
  return TXmlNode(D, xmlDocGetRootElement(D->Doc));
}

TXmlNode TXmlDocument::AsNode() const {
  return TXmlNode(D, reinterpret_cast<xmlNodePtr>(D->Doc));
}

void TXmlDocument::SetDocumentElement(const TXmlNode& element) {
  VYM_ASSERT(!element.IsNull());
  xmlNodePtr n = element.N;
  // Within one document the element itself moves and existing handles follow it; from another a
  // deep copy is set and the source stays as it was.
  if (element.D == D) {
    xmlUnlinkNode(n);
    D->Reattach(n);
  } else {
    n = xmlDocCopyNode(n, D->Doc, 1);
  }
  xmlNodePtr old = xmlDocSetRootElement(D->Doc, n);
  if (old) D->Detach(old);
}

TXmlNode TXmlDocument::CreateElement(const QString& name) const {
  xmlNodePtr n = xmlNewDocNode(D->Doc, nullptr, X(name.toUtf8()), nullptr);
  D->Detached.insert(n);
  return TXmlNode(D, n);
}

QString TXmlDocument::FileName() const {
  return D->FileName;
}
void TXmlDocument::SetFileName(const QString& fileName) {
  D->FileName = fileName;
}

QByteArray TXmlDocument::Bytes() const {
  xmlChar* buffer = nullptr;
  int size = 0;
  const char* encoding = D->Doc->encoding ? reinterpret_cast<const char*>(D->Doc->encoding) : "UTF-8";
  xmlDocDumpFormatMemoryEnc(D->Doc, &buffer, &size, encoding, 1);
  QByteArray bytes(reinterpret_cast<const char*>(buffer), size);
  xmlFree(buffer);
  return bytes;
}

void TXmlDocument::Save(const QString& fileName) const {
  // The name changes only after the write has returned, so if that throws, Save() still goes to
  // the old file. Other handles to this document see the new name.
  BytesToFile(Bytes(), fileName);
  D->FileName = fileName;
}

void TXmlDocument::Save() const {
  VYM_ASSERT(!D->FileName.isEmpty());
  Save(D->FileName);
}

QString TXmlDocument::Xml() const {
  return IsNull() ? QString() : DocumentElement().Xml();
}

TXmlDocument TXmlDocument::Clone() const {
  auto holder = std::make_shared<DocHolder>(xmlCopyDoc(D->Doc, 1));
  holder->FileName = D->FileName;
  return TXmlDocument(holder);
}

_xmlDoc* TXmlDocument::Raw() const {
  return D->Doc;
}

// ---- TXmlNode

bool TXmlNode::IsElement() const {
  return N && N->type == XML_ELEMENT_NODE;
}
bool TXmlNode::IsAttribute() const {
  return N && N->type == XML_ATTRIBUTE_NODE;
}

QString TXmlNode::Name() const {
  if (!N) return {};
  // Tested before ns is read: a document struct shares only its leading fields with a node and has
  // no ns.
  if (N->type == XML_DOCUMENT_NODE) return QStringLiteral("#document");
  if (N->ns && N->ns->prefix) return Q(N->ns->prefix) + u':' + Q(N->name);
  return Q(N->name);
}

QString TXmlNode::Text() const {
  return N ? TakeString(xmlNodeGetContent(N)) : QString();
}

void TXmlNode::SetText(const QString& text) {
  VYM_ASSERT(N);
  const QByteArray value = text.toUtf8();
  if (N->type == XML_ATTRIBUTE_NODE) {
    xmlSetNsProp(N->parent, N->ns, N->name, X(value));
    return;
  }
  RemoveChildren();
  xmlNodeAddContent(N, X(value));  // raw text: "&" stays a character
}

QString TXmlNode::Attr(const QString& name, const QString& def) const {
  if (!IsElement()) return def;
  xmlChar* v = xmlGetProp(N, X(name.toUtf8()));
  // Null means absent; an attribute set to an empty string returns that empty string, not def.
  return v ? TakeString(v) : def;
}

bool TXmlNode::HasAttr(const QString& name) const {
  return IsElement() && xmlHasProp(N, X(name.toUtf8())) != nullptr;
}

void TXmlNode::SetAttr(const QString& name, const QString& value) {
  VYM_ASSERT(IsElement());
  xmlSetProp(N, X(name.toUtf8()), X(value.toUtf8()));
}

void TXmlNode::RemoveAttr(const QString& name) {
  if (!IsElement()) return;
  if (xmlAttrPtr a = xmlHasProp(N, X(name.toUtf8()))) D->Detach(reinterpret_cast<xmlNodePtr>(a));
}

// Names come without prefix, so xlink:href is listed as href; namespace declarations are kept
// elsewhere by libxml2 and do not appear.
QStringList TXmlNode::AttrNames() const {
  QStringList names;
  if (IsElement())
    for (xmlAttrPtr a = N->properties; a; a = a->next) names << Q(a->name);
  return names;
}

TXmlNode TXmlNode::Parent() const {
  if (!N || !N->parent) return {};
  return TXmlNode(D, N->parent);
}

// Matches the local name: "template" finds xsl:template, although Name() returns the prefixed
// form. An empty name matches the first element of any name.
TXmlNode TXmlNode::FirstChildElement(const QString& name) const {
  if (!N) return {};
  const QByteArray n = name.toUtf8();
  for (xmlNodePtr c = N->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE && (name.isEmpty() || xmlStrEqual(c->name, X(n)))) return TXmlNode(D, c);
  return {};
}

// The list is a snapshot, so a caller can move or remove its elements while going through it.
TXmlNodeList TXmlNode::ChildElements(const QString& name) const {
  TXmlNodeList list;
  if (!N) return list;
  const QByteArray n = name.toUtf8();
  for (xmlNodePtr c = N->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE && (name.isEmpty() || xmlStrEqual(c->name, X(n))))
      list.push_back(TXmlNode(D, c));
  return list;
}

// A removed node has no siblings, so a loop that removes elements must take the next one first.
TXmlNode TXmlNode::NextSiblingElement() const {
  if (!N) return {};
  for (xmlNodePtr c = N->next; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) return TXmlNode(D, c);
  return {};
}

namespace {
// The node to insert: moved within one document, copied from another; a document stands for its root.
xmlNodePtr Adopt(const std::shared_ptr<DocHolder>& d, const TXmlNode& child) {
  VYM_ASSERT(!child.IsNull());
  xmlNodePtr n = child.Raw();
  if (n->type == XML_DOCUMENT_NODE) {
    n = xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(n));
    VYM_ASSERT(n);
    return xmlDocCopyNode(n, d->Doc, 1);
  }
  if (child.OwnerDocument().Holder() == d) {
    xmlUnlinkNode(n);
    d->Reattach(n);
    return n;
  }
  return xmlDocCopyNode(n, d->Doc, 1);
}
}  // namespace

// On a document node the child becomes the root and the former root is detached. An attribute is
// set by value, replacing one of the same name, and yields a null node.
TXmlNode TXmlNode::AppendChild(const TXmlNode& child) {
  VYM_ASSERT(N);
  if (N->type == XML_DOCUMENT_NODE) {
    TXmlDocument(D).SetDocumentElement(child);
    return TXmlDocument(D).DocumentElement();
  }
  xmlNodePtr n = Adopt(D, child);
  if (n->type == XML_ATTRIBUTE_NODE) {
    xmlChar* value = xmlNodeGetContent(n);
    xmlSetNsProp(N, n->ns, n->name, value);
    xmlFree(value);
    xmlFreeNode(n);
    return {};
  }
  // libxml2 merges a text node into a text node that already ends the children and frees the new
  // one, so only the returned pointer may be used.
  xmlNodePtr added = xmlAddChild(N, n);
  return TXmlNode(D, added);
}

TXmlNode TXmlNode::AppendElement(const QString& name, const QString& text) {
  VYM_ASSERT(N);
  xmlNodePtr n = xmlNewDocNode(D->Doc, nullptr, X(name.toUtf8()), nullptr);
  xmlAddChild(N, n);
  TXmlNode node(D, n);
  if (!text.isEmpty()) node.SetText(text);
  return node;
}

TXmlNode TXmlNode::InsertBefore(const TXmlNode& child, const TXmlNode& ref) {
  if (ref.IsNull()) return AppendChild(child);
  VYM_ASSERT(ref.N->parent == N);
  xmlNodePtr n = Adopt(D, child);
  return TXmlNode(D, xmlAddPrevSibling(ref.N, n));
}

TXmlNode TXmlNode::ReplaceChild(const TXmlNode& newChild, const TXmlNode& oldChild) {
  VYM_ASSERT(!oldChild.IsNull() && oldChild.N->parent == N);
  // Without this, Adopt would unlink the very node that marks the place.
  if (newChild.N == oldChild.N) return oldChild;
  xmlNodePtr n = Adopt(D, newChild);
  xmlAddPrevSibling(oldChild.N, n);
  D->Detach(oldChild.N);
  return TXmlNode(D, n);
}

void TXmlNode::RemoveChild(const TXmlNode& child) {
  VYM_ASSERT(!child.IsNull() && child.N->parent == N);
  D->Detach(child.N);
}

void TXmlNode::Remove() {
  if (N && N->parent) D->Detach(N);
}

void TXmlNode::RemoveChildren() {
  if (!N) return;
  while (N->children) D->Detach(N->children);
}

TXmlNode TXmlNode::Clone(bool deep) const {
  VYM_ASSERT(N);
  // For libxml2, 1 copies the whole subtree and 2 copies attributes and namespaces without
  // children. The copy has no parent, so the holder owns it until it is inserted.
  xmlNodePtr n = xmlDocCopyNode(N, D->Doc, deep ? 1 : 2);
  D->Detached.insert(n);
  return TXmlNode(D, n);
}

// Relative paths start at this node, but absolute ones search the whole document: "//item" on a
// child also finds items outside it. An expression whose value is not a node set, such as
// count(item), gives an empty list.
TXmlNodeList TXmlNode::SelectNodes(const QString& xpath) const {
  TXmlNodeList list;
  if (!N) return list;
  xmlXPathContextPtr ctx = xmlXPathNewContext(D->Doc);
  QString error;
  ctx->error = CollectXPathError;
  ctx->userData = &error;
  ctx->node = N;
  xmlXPathRegisterNs(ctx, BAD_CAST "xsl", BAD_CAST "http://www.w3.org/1999/XSL/Transform");
  const QByteArray expr = xpath.toUtf8();
  xmlXPathObjectPtr result = xmlXPathEvalExpression(X(expr), ctx);
  if (!result) {
    xmlXPathFreeContext(ctx);
    throw EVymError(QStringLiteral("Ошибка в выражении XPath \"%1\": %2")
                        .arg(xpath, error.isEmpty() ? QStringLiteral("не разобрано") : error));
  }
  if (result->type == XPATH_NODESET && result->nodesetval)
    for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
      xmlNodePtr n = result->nodesetval->nodeTab[i];
      // These entries are xmlNs structs owned by the result, not nodes, and would dangle once it
      // is freed.
      if (n->type == XML_NAMESPACE_DECL) continue;
      list.push_back(TXmlNode(D, n));
    }
  xmlXPathFreeObject(result);
  xmlXPathFreeContext(ctx);
  return list;
}

TXmlNode TXmlNode::SelectSingleNode(const QString& xpath) const {
  TXmlNodeList list = SelectNodes(xpath);
  return list.empty() ? TXmlNode() : list.front();
}

QString TXmlNode::Xml() const {
  if (!N) return {};
  if (N->type == XML_DOCUMENT_NODE) return TXmlDocument(D).Xml();
  if (N->type == XML_ATTRIBUTE_NODE) return Text();
  xmlBufferPtr buffer = xmlBufferCreate();
  xmlNodeDump(buffer, D->Doc, N, 0, 0);
  QString text = Q(xmlBufferContent(buffer));
  xmlBufferFree(buffer);
  return text;
}

TXmlDocument TXmlNode::OwnerDocument() const {
  return TXmlDocument(D);
}

// With main.xml as the document and an element marked part.xml, anything below that element
// answers part.xml and its siblings main.xml; a mark nested deeper wins for its own subtree.
QString TXmlNode::SourceFile() const {
  if (!D) return {};
  for (xmlNodePtr n = N; n; n = n->parent) {
    auto it = D->SourceFiles.find(n);
    if (it != D->SourceFiles.end()) return it->second;
  }
  return D->FileName;
}

void TXmlNode::SetSourceFile(const QString& fileName) {
  VYM_ASSERT(IsElement());
  D->SourceFiles[N] = fileName;
}

TXmlDocument TXmlNode::ToDocument() const {
  VYM_ASSERT(N);
  if (N->type == XML_DOCUMENT_NODE) return TXmlDocument(D).Clone();
  TXmlDocument doc;
  // The new document has another holder, so SetDocumentElement copies and this tree is untouched.
  // The name set next lets the copied root answer SourceFile as the original element did.
  doc.SetDocumentElement(*this);
  doc.SetFileName(SourceFile());
  return doc;
}

// Escapes angle brackets, ampersands and double quotes but not apostrophes, so an attribute built
// with it must be in double quotes.
QString XmlEscape(const QString& text) {
  return text.toHtmlEscaped();
}
