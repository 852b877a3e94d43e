#pragma once
// The tree of counts of the user's base: group / subgroup / category, each with "count" and
// "count-for-publication".

#include "xml/UXmlDom.h"

#include <QString>

// Node's Level1/Level2/Level3 element, made where missing.
TXmlNode GetOrCreateCountPath(const TXmlNode& node, const QString& level1, const QString& level2,
                              const QString& level3);
// Every element that XPath selects under Node gets the sums of its children's counts.
void RollUpCounts(const TXmlNode& node, const QString& xpath);
