#pragma once
// Definitions spread over files. An element with a child <mount src="file"/> stands for the document
// element of that file (relative to the mounting document's folder; "\" and any letter case allowed).
// Mounted files are settings files: the user's copy is read when there is one.

#include "xml/UXmlDom.h"

#include <QString>

// The folder that relative file names in Node resolve against: the nearest "base-path" attribute on
// the way up, else the folder of the file the node came from, else the program folder. Ends in "/".
QString GetNodeBasePath(const TXmlNode& node);
// The file name at Path resolved against the folder of the node holding it; Def when missing or empty.
QString GetNodeAsFileName(const TXmlNode& node, const QString& path, const QString& def = QString());
// A copy of Node in a document of its own carrying "base-path": the base of BaseOf (default Node), so
// that its file names still resolve where it goes as text.
TXmlNode NodeWithBasePath(const TXmlNode& node, const TXmlNode& baseOf = TXmlNode());
// A file named in a definition: a declared file alias, else relative to the node's folder.
QString ResolveDefinitionFile(const TXmlNode& node, const QString& name);

// Node itself, or the element of the file it mounts (following mounts of mounts).
TXmlNode MountableNode(const TXmlNode& node);
// The node at Path, resolved as above; a missing node or file raises naming the path and the file.
TXmlNode MountableNodeOrDie(const TXmlNode& node, const QString& path);
// The document element of the file whose name (or alias) is the text at Path.
TXmlNode FileMountableNodeOrDie(const TXmlNode& node, const QString& path);
// Replaces every mounting element at or below Node by a copy of the mounted element, recursively, and
// answers Node or what replaced it. Each copy remembers its file for UpdateValueInStorage. A file that
// mounts itself through any chain raises, naming the chain.
TXmlNode ExpandMountableNodes(const TXmlNode& node);

// The host's definition root. Setting it registers its file aliases.
TXmlNode XMLDefRootNode();
void SetXMLDefRootNode(const TXmlNode& root);
