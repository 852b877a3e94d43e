#pragma once
// XSL transformations over libxslt with EXSLT. A stylesheet may read local files (imports, document())
// and nothing else: it never writes a file, makes a folder or touches the network.

#include "UXmlDom.h"

#include <QString>

#include <memory>

struct _xsltStylesheet;

// A compiled stylesheet. It is never changed after compiling, so several threads may transform with
// one processor at once; each transformation has a context of its own.
class TXslProcessor {
 public:
  // Errors raise EVymError naming the file (or Source) and the line.
  static std::shared_ptr<const TXslProcessor> FromFile(const QString& fileName);
  // Source is the file the text came from: relative imports resolve against it.
  static std::shared_ptr<const TXslProcessor> FromText(const QString& text,
                                                       const QString& source = QString());

  ~TXslProcessor();
  TXslProcessor(const TXslProcessor&) = delete;
  TXslProcessor& operator=(const TXslProcessor&) = delete;

  // The node is copied into a document of its own first, so "//x" searches only the copy.
  TXmlDocument Transform(const TXmlNode& node) const;
  // The serialised result, for stylesheets with text output.
  QString TransformToText(const TXmlNode& node) const;
  const QString& Source() const { return SourceName; }

 private:
  TXslProcessor(_xsltStylesheet* style, QString source) : Style(style), SourceName(std::move(source)) {}
  static std::shared_ptr<const TXslProcessor> Compile(_xmlDoc* doc, const QString& source);  // takes doc
  _xsltStylesheet* Style;
  QString SourceName;
};

using TXslProcessorPtr = std::shared_ptr<const TXslProcessor>;
