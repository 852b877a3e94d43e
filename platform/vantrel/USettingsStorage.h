#pragma once
// Settings written back at once. A node belongs to the file it was read from (a mounted document
// remembers its own); a change is made in memory and then in a fresh copy of that file, which is saved
// as the user's copy. Only the change reaches the file: other edits in memory (handles of live objects,
// expanded mounts) stay in memory.

#include "xml/UXmlDom.h"

#include <QString>

// Sets the value at Path under Node (creating a simple path when missing) and saves its storage file.
void UpdateValueInStorage(const TXmlNode& node, const QString& path, const QString& value);
// Replaces the children of Node by copies of NewContent's children, sets NewContent's attributes on it,
// and saves its storage file.
void MapNodeToStorage(const TXmlNode& node, const TXmlNode& newContent);
