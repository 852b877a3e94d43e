#pragma once
// The placement-list XML in which the regional search pages keep the places chosen in the place
// picker:
//
//   <placement-list>
//     <caption>caption 1\r\ncaption 2\r\n</caption>
//     <placement caption="caption 1"><okrug>1</okrug><region>50</region><area/><place/><street/></placement>
//     ...
//   </placement-list>
//
// An id is written when it is above 0, else left empty.

#include "UGeoUtils.h"
#include "xml/UXmlDom.h"

#include <vector>

// Every "placement-list/placement" at or below Node, in order, with its caption. An empty or
// unreadable id reads as -1, except an empty area beside a place: that place hangs directly under
// its region (-2). Elements that name no level at all are skipped.
std::vector<TGeoPlacement> ReadPlacementList(const TXmlNode& node);
// A new placement-list element; each placement's Caption is written as it is.
TXmlNode BuildPlacementList(const std::vector<TGeoPlacement>& placements);
