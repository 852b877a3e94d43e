#pragma once
// Transformations as the pages call them. A stylesheet file is named as in definitions: a file alias,
// or a name relative to the folder of the node transformed. Compiled stylesheets are kept by file and
// compiled again when the file changes.

#include "xml/UXslt.h"

#include <QString>

TXslProcessorPtr XslProcessorForFile(const QString& fileName);

TXmlDocument TransformWithHelper(const TXmlNode& node, const QString& xslFile);
TXmlDocument TransformWithHelperXML(const TXmlNode& node, const QString& xslText);

// Compiles once for many transformations, from any thread. Source names the text in errors and is the
// base of its relative imports.
TXslProcessorPtr CreateXSLProcessorFromXMLStr(const QString& xslText, const QString& source = QString());
TXmlDocument TransformWithHelperImpl(const TXslProcessorPtr& processor, const TXmlNode& node);
// The serialised result, for stylesheets with text output (a caption).
QString TransformWithHelperToStreamImpl(const TXslProcessorPtr& processor, const TXmlNode& node);
