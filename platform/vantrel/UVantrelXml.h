#pragma once
// Reading and writing definition values by XPath. A value written "${Vym.ini:Section/Key}" stands for
// that key of that ini file (relative to the program folder); a missing key reads as a missing value.

#include "xml/UXmlDom.h"

#include <QString>

#include <optional>

// A value that this process holds for itself (its own service's address, say): while File's Key
// holds FileValue or nothing, references to it read Value; any other value in the file is read as it
// stands. File is resolved against the program folder, as references are.
void SetProcessIniValue(const QString& file, const QString& key, const QString& fileValue,
                        const QString& value);

// The value at Path: the text of the first node found, with ini references read. Empty when missing.
std::optional<QString> NodeValue(const TXmlNode& node, const QString& path);

// With a default: for a missing value; for numbers and flags also for empty or malformed text.
QString NodeAsStr(const TXmlNode& node, const QString& path, const QString& def = QString());
int NodeAsInt(const TXmlNode& node, const QString& path, int def = 0);
double NodeAsFloat(const TXmlNode& node, const QString& path, double def = 0);
// "true", "1" and "yes" in any case are true; any other text is false.
bool NodeAsBoolean(const TXmlNode& node, const QString& path, bool def = false);

// These raise EVymError naming the path, the context node and its file.
TXmlNode NodeOrDie(const TXmlNode& node, const QString& path);
QString NodeAsStrOrDie(const TXmlNode& node, const QString& path);
int NodeAsIntOrDie(const TXmlNode& node, const QString& path);
TXmlNodeList NodeListOrDie(const TXmlNode& node, const QString& path);

bool XPathExists(const TXmlNode& node, const QString& path);
// The nodes at Path, or nothing when there are none.
std::optional<TXmlNodeList> GetNodeList(const TXmlNode& node, const QString& path);

// Sets the text of the node at Path and answers that node. A missing simple path ("a/b", "a/@c",
// "//a/b") is created below the deepest part that exists; other missing paths raise.
TXmlNode SetNodeValue(const TXmlNode& node, const QString& path, const QString& value);
// On a document node the attribute goes to its element.
void SetAttr(const TXmlNode& node, const QString& name, const QString& value);
// The document element of a new document parsed from Text; Source names the text in errors.
TXmlNode CreateNode(const QString& text, const QString& source);
// Appends copies of the nodes that Path selects below Source; answers how many.
int AppendNodes(const TXmlNode& dest, const TXmlNode& source, const QString& path);

// "/vym/page[2]/setup" and the file, for error texts.
QString DescribeNode(const TXmlNode& node);

// Text that an attribute can carry as it is written in a definition: no markup characters ("<",
// "&", a double quote) and no control characters.
bool IsValidAttributeValue(const QString& text);
