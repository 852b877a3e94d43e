#pragma once
// DOM nodes and documents as interfaces, for calls that pass XML across components.

#include "UComObject.h"
#include "xml/UXmlDom.h"

class IXMLDOMNode : public IUnknown {
 public:
  VYM_INTERFACE_ID("{6C1B7E52-3A0F-4F77-9E55-2B0C9C1D8A10}");
  virtual TXmlNode Node() = 0;

 protected:
  ~IXMLDOMNode() = default;
};

class IXMLDOMDocument : public IUnknown {
 public:
  VYM_INTERFACE_ID("{6C1B7E52-3A0F-4F77-9E55-2B0C9C1D8A11}");
  virtual TXmlDocument Document() = 0;

 protected:
  ~IXMLDOMDocument() = default;
};

// A node, or a document, as an object. A document answers both: as a node it gives its root element.
class TDomObject : public TComObject<IXMLDOMNode, IXMLDOMDocument> {
 public:
  explicit TDomObject(TXmlNode node) : N(std::move(node)) {}
  explicit TDomObject(TXmlDocument doc) : D(std::move(doc)), IsDocument(true) { N = D.DocumentElement(); }
  TXmlNode Node() override { return N; }
  TXmlDocument Document() override { return IsDocument ? D : N.OwnerDocument(); }

 protected:
  void* QueryExtra(const TGUID&) override { return nullptr; }

 private:
  TXmlNode N;
  TXmlDocument D;
  bool IsDocument = false;
};

inline TComPtr<IUnknown> MakeDomObject(const TXmlNode& node) {
  return TComPtr<IUnknown>(static_cast<IXMLDOMNode*>(new TDomObject(node)));
}
inline TComPtr<IUnknown> MakeDomObject(const TXmlDocument& doc) {
  return TComPtr<IUnknown>(static_cast<IXMLDOMNode*>(new TDomObject(doc)));
}
// The node that an object stands for, or null when it is no DOM object.
inline TXmlNode DomNodeOf(IUnknown* object) {
  auto node = ComQuery<IXMLDOMNode>(object);
  return node ? node->Node() : TXmlNode();
}
