#pragma once
// The map settings of the host's definition ("//map-setup"): the web map's addresses, the outside map
// program's download address, the support line and the user's map type.

#include "xml/UXmlDom.h"

#include <QString>

TXmlNode MapSetupNode();
QString MapSetting(const QString& key);
// "1", "2" or "3"; anything else reads as "3".
QString UserMapType();
// Stores the type at once: "1" and "2" stay, anything else is "3".
void StoreUserMapType(const QString& type);
