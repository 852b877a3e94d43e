/*
 * Mirrors the binder's placement list on a button and lets the picker replace it. Both functions
 * work on the same element, so a confirmed choice shows only once ShowPlaceListOn runs again.
 */
#include "URegnPlaceList.h"

#include "RegnHabit/SearchFrame/UGeoPlacementQueryForm.h"

#include "utils/UVymError.h"
#include "vantrel/UVantrelPtr.h"
#include "vantrel/UVantrelXml.h"

#include <QPushButton>

void ShowPlaceListOn(QPushButton* button, const TXmlNode& depotRoot) {
  bool chosen = false;
  QString hint;
  if (!depotRoot.IsNull()) {
    // A placement element without children does not count, so an empty entry leaves the button
    // plain.
    chosen = !depotRoot.SelectSingleNode(QStringLiteral("//placement-list/placement/*")).IsNull();
    hint = NodeAsStr(depotRoot, QStringLiteral("//placement-list/caption"));
  }
  QFont font = button->font();
  font.setBold(chosen);
  button->setFont(font);
  button->setToolTip(hint);
}

bool QueryPlaceList(const TXmlNode& def, TPageDesc* pageDesc, const TXmlNode& depotRoot, bool showStreets) {
  if (depotRoot.IsNull()) throw EVymError(QStringLiteral("Нет документа условий"));
  // The root must itself be the adapters element, since the list is replaced as its direct child.
  TXmlNode adapters = NodeOrDie(depotRoot, QStringLiteral("self::adapters"));
  const TXmlNode old = NodeOrDie(adapters, QStringLiteral("placement-list"));
  const TXmlNode geoDics = NodeOrDie(def, QStringLiteral("//geo-dics"));
  SavePtrToAttr(geoDics, QStringLiteral("page-desc"), pageDesc);
  TXmlNode list = old;
  if (!TGeoPlacementQueryForm::Query(geoDics, list, showStreets)) return false;
  // Reached only on confirmation; old still names the child to be replaced.
  adapters.ReplaceChild(list.Clone(), old);
  return true;
}
