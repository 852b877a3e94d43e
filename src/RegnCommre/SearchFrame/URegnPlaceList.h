#pragma once
// The place list of the regional search frames: the binder's "placement-list" element, chosen in the
// place picker over the geography dictionary and shown on the frame's place button.

#include "VymFrameLib/TPageDesc.h"
#include "xml/UXmlDom.h"

class QPushButton;

// Bold while the list holds a place; the hint names the chosen places.
void ShowPlaceListOn(QPushButton* button, const TXmlNode& depotRoot);
// Runs the place picker over the binder's list, the definition's "//geo-dics" telling the dictionary.
// True when the person confirmed: the binder then holds the new list. Raises when the binder has no
// list or the definition no "//geo-dics".
bool QueryPlaceList(const TXmlNode& def, TPageDesc* pageDesc, const TXmlNode& depotRoot, bool showStreets);
