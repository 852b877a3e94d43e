#pragma once
// A small DOM over libxml2. A node keeps its document alive; nodes taken out of a tree stay valid
// until their document goes. Parsing never loads external entities or touches the network.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

class TXmlNode;
using TXmlNodeList = std::vector<TXmlNode>;

namespace vymxml {
struct DocHolder;
}

class TXmlDocument {
 public:
  TXmlDocument();  // empty document without a root
  // Raise EVymError naming Source and the line.
  static TXmlDocument Parse(const QString& text, const QString& source = QString());
  static TXmlDocument ParseBytes(const QByteArray& bytes, const QString& source = QString());
  static TXmlDocument Load(const QString& fileName);
  static TXmlDocument WithRoot(const QString& rootName);
  // Takes ownership of a document that libxml2 or libxslt made.
  static TXmlDocument Adopt(_xmlDoc* doc, const QString& fileName = QString());

  bool IsNull() const;
  TXmlNode DocumentElement() const;
  TXmlNode AsNode() const;                           // the document node itself, for XPath from the top
  void SetDocumentElement(const TXmlNode& element);  // imported when from another document
  TXmlNode CreateElement(const QString& name) const;

  QString FileName() const;  // where it was loaded from, or saved to last
  void SetFileName(const QString& fileName);
  // Atomic: written beside and renamed. Keeps the encoding the document declared.
  void Save(const QString& fileName) const;
  void Save() const;         // to FileName()
  QString Xml() const;       // without declaration
  QByteArray Bytes() const;  // with declaration, in the document's encoding

  TXmlDocument Clone() const;
  _xmlDoc* Raw() const;
  std::shared_ptr<vymxml::DocHolder> Holder() const { return D; }

 private:
  friend class TXmlNode;
  explicit TXmlDocument(std::shared_ptr<vymxml::DocHolder> d) : D(std::move(d)) {}
  std::shared_ptr<vymxml::DocHolder> D;
};

class TXmlNode {
 public:
  TXmlNode() = default;
  bool IsNull() const { return N == nullptr; }
  explicit operator bool() const { return N != nullptr; }
  bool operator==(const TXmlNode& other) const { return N == other.N; }

  bool IsElement() const;
  bool IsAttribute() const;
  QString Name() const;
  // Text content: of an element all its text, of an attribute its value.
  QString Text() const;
  void SetText(const QString& text);

  QString Attr(const QString& name, const QString& def = QString()) const;
  bool HasAttr(const QString& name) const;
  void SetAttr(const QString& name, const QString& value);
  void RemoveAttr(const QString& name);
  QStringList AttrNames() const;

  TXmlNode Parent() const;
  TXmlNode FirstChildElement(const QString& name = QString()) const;
  TXmlNodeList ChildElements(const QString& name = QString()) const;
  TXmlNode NextSiblingElement() const;

  // The child is moved when it is in this document, else copied in.
  TXmlNode AppendChild(const TXmlNode& child);
  TXmlNode AppendElement(const QString& name, const QString& text = QString());
  TXmlNode InsertBefore(const TXmlNode& child, const TXmlNode& ref);
  TXmlNode ReplaceChild(const TXmlNode& newChild, const TXmlNode& oldChild);
  void RemoveChild(const TXmlNode& child);
  void Remove();  // from its parent
  void RemoveChildren();
  TXmlNode Clone(bool deep = true) const;

  // XPath with this node as context. A bad expression raises EVymError.
  TXmlNode SelectSingleNode(const QString& xpath) const;
  TXmlNodeList SelectNodes(const QString& xpath) const;

  QString Xml() const;  // the node and its subtree as text
  TXmlDocument OwnerDocument() const;
  // The file this node was read from: the nearest element that was copied in from a file of its own
  // (a mounted document), else the document's file.
  QString SourceFile() const;
  void SetSourceFile(const QString& fileName);  // on an element
  // A document of its own with a copy of this element as root: "//x" then searches only the copy.
  TXmlDocument ToDocument() const;

  _xmlNode* Raw() const { return N; }

 private:
  friend class TXmlDocument;
  friend struct vymxml::DocHolder;
  TXmlNode(std::shared_ptr<vymxml::DocHolder> d, _xmlNode* n) : D(std::move(d)), N(n) {}
  std::shared_ptr<vymxml::DocHolder> D;
  _xmlNode* N = nullptr;

 public:
  // For the XSL and data-layer layers that wrap raw libxml2 results.
  static TXmlNode Wrap(const std::shared_ptr<vymxml::DocHolder>& d, _xmlNode* n) { return TXmlNode(d, n); }
};

// Escaping for places where text must go into markup by hand.
QString XmlEscape(const QString& text);
