#pragma once
// Sorts from "sort" XML: <sort><cmp class="DL.IntCmp" field="prc" order="desc"/>...</sort>.
// Classes: "DL.IntCmp" and "DL.FloatCmp" for numbers, "DL.StrCmp" for texts in Russian order
// ("case" = 1 tells letter case apart). A record without a value goes after all others in either
// order, unless "nil-to-null" = 1 sorts it as 0 or an empty text. Equal keys keep their order.

#include "ULimits.h"

#include <QString>

#include <vector>

struct TSortKey {
  int Field = 0;
  bool Desc = false;
  bool NilToNull = false;
  bool CaseSensitive = false;
};

// Empty text gives no keys. Unknown classes and fields raise EVymError.
std::vector<TSortKey> CompileSort(const QString& sortXml, const TFieldSource& fields);
void CollectSortFields(const std::vector<TSortKey>& keys, std::vector<int>& out);
// Reorders Rows (table rows) by the keys, stably.
void SortRows(const std::vector<TSortKey>& keys, const TEvalColumns& cols, std::vector<std::int32_t>& rows);
