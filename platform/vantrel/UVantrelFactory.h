#pragma once
// The object factory of XML definitions and the process-wide registries: named objects and file
// aliases. A definition names a class by its programmatic identifier; the component model finds it.

#include "com/UComBase.h"
#include "xml/UXmlDom.h"

#include <QString>

#include <functional>
#include <optional>

// Hands a page, dialog or component its XML definition node (an IXMLDOMNode).
class IXMLDefinable : public IUnknown {
 public:
  VYM_INTERFACE_ID("{AF5DD4C6-82AB-4CE6-9499-737522848EC0}");
  virtual HRESULT Init(IUnknown* xmlDef) = 0;

 protected:
  ~IXMLDefinable() = default;
};

// Every operation raises EVymError on failure; the found-or-not answers are values.
class IVantrelFactory : public IUnknown {
 public:
  VYM_INTERFACE_ID("{0CF4A3B3-786C-4E90-BE18-A0CF07CC7A70}");

  // A new object of the class named by the node's "class" attribute. A node that mounts a file stands
  // for that file's element. An object that supports IXMLDefinable gets Init with the node.
  virtual TComPtr<IUnknown> CreateObjectFromXMLNode(const TXmlNode& node) = 0;
  virtual TComPtr<IUnknown> CreateObjectFromXMLText(const QString& text) = 0;
  virtual TComPtr<IUnknown> CreateObjectByClassName(const QString& progId) = 0;

  // The last registration under a name wins; a null object removes the name.
  virtual void RegisterObject(const QString& name, const TComPtr<IUnknown>& object) = 0;
  virtual TComPtr<IUnknown> FindObject(const QString& name) = 0;  // null when not registered
  // For the host before it closes: releases every registered object.
  virtual void ClearObjects() = 0;

  // Aliases are declared in definitions ("file-aliases"; docs/vantrel.md) and found without regard
  // to case. The answer is the full file name; whether the file exists is the caller's to check.
  virtual void RegisterFileAliases(const TXmlNode& definition) = 0;
  virtual std::optional<QString> FindFileSpecByAlias(const QString& alias) = 0;

  // Developer builds show extra commands and keep every field in record texts. The host sets it.
  virtual bool DeveloperMode() = 0;
  virtual void SetDeveloperMode(bool on) = 0;

 protected:
  ~IVantrelFactory() = default;
};

// The process-wide factory; never null.
IVantrelFactory* VantrelFactory();

// Classes that are built from their whole definition node rather than made empty and given Init
// (data layers): CreateObjectFromXMLNode asks these first. Registered by the packages that own them.
using TNodeCreator = std::function<TComPtr<IUnknown>(const TXmlNode& definition)>;
void RegisterNodeCreator(const QString& progId, TNodeCreator create);

std::optional<QString> FindFileSpecByAlias(const QString& alias);
// The same, raising when the alias is not declared.
QString FileSpecByAlias(const QString& alias);
