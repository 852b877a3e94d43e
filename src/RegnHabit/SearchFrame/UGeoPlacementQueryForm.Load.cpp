// Loading the dictionary into the tree, the regional centres and the street list.

#include "UGeoPlacementQueryForm.h"
#include "UGeoPlacementItems.h"

#include "common/UGeoPlacementList.h"
#include "common/UPickerUtils.h"
#include "vantrel/UVantrelXml.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// The count appears only when it is positive: "Name" with 12 gives "Name (12)", while 0 or a
// negative count leaves the bare name.
QString CountText(const QString& name, int count) {
  return count > 0 ? QStringLiteral("%1 (%2)").arg(name).arg(count) : name;
}

const QString kHomeCountry =
    QStringLiteral("<limit class=\"DL.IntLimit\" field=\"country_id\" eq=\"140\" not-null-meets=\"1\"/>");

// An absent value becomes kGeoNotSet, so the result can go straight into a placement as an unset
// level.
int IntOf(IDataLayer& dl, int recId, const QString& field) {
  const std::optional<QVariant> value = dl.GetFieldValue(recId, dl.FieldIdByName(field), vkInteger);
  return value ? value->toInt() : kGeoNotSet;
}

}  // namespace

// Runs once the form is on screen, when WndProc receives WM_DEFERREDLOAD. The order matters:
// GetDataType and RootFilter read Foreign, and the page loaders pass DataType and OnlyWithData to
// the dictionary, so all of these are settled before LoadActivePage.
void TGeoPlacementQueryForm::DeferredLoad() {
  const TFormRequest request(this);
  const TWaitCursor wait;
  const QString name = GeoDicsNode.Attr(QStringLiteral("name"));
  Foreign = !name.isEmpty();
  Dic = GetOrCreateGeoDic(GeoDicsNode, Foreign ? name : QStringLiteral("GeoDic"), true);
  // From here the dictionary's events drive the busy state and the information panel through
  // OnDataLayerEvent; the destructor takes the registration back.
  Dic->SetDatalayerEventReceiver(this);
  DataType = GetDataType();
  OnlyWithData = NodeAsBoolean(GeoDicsNode, QStringLiteral("placement/show-only-with-data"), false);
  {
    const QSignalBlocker blocker(cbOnlyWithData);
    cbOnlyWithData->setChecked(OnlyWithData);
  }
  {
    // Blocked so that restoring the saved tab does not run PageChange, which would load a page
    // ahead of the call below.
    const QSignalBlocker blocker(PageControl);
    // Any stored index other than the regional centres page falls back to the tree: 7 opens
    // kTreePage.
    const int page = NodeAsInt(GeoDicsNode, QStringLiteral("placement/active-page-index"), kTreePage);
    PageControl->setCurrentIndex(page == kRegionalCentresPage ? kRegionalCentresPage : kTreePage);
  }
  // Only the active page is loaded now; the other keeps its stale flag until the person switches
  // to it.
  TreeStale = RegionalCentresStale = true;
  LoadActivePage();
  for (const TGeoPlacement& placement : ReadPlacementList(InputList)) AddChosen(placement, placement.Caption);
  IsLoaded = true;
}

// Kind decides first, so CountField matters only when Kind is neither 1 nor 2. That comparison
// ignores case: "COUNT_COTTAGE" gives gdtCottage, at home and abroad alike.
TGeoDataType TGeoPlacementQueryForm::GetDataType() const {
  VYM_ASSERT(PageDesc);
  if (PageDesc->Kind == 1) return Foreign ? gdtFornHabitApart : gdtHabitApart;
  if (PageDesc->Kind == 2) return Foreign ? gdtFornHabitRoom : gdtHabitRoom;
  if (PageDesc->CountField.compare(u"count_cottage", Qt::CaseInsensitive) == 0) return gdtCottage;
  if (PageDesc->CountField.compare(u"count_commre", Qt::CaseInsensitive) == 0) return gdtCommre;
  GEO_ASSERT_TEXT(
      false,
      QStringLiteral("TGeoPlacementQueryForm.GetDataType: Неизвестный тип InitAptp %1").arg(PageDesc->Kind));
  return gdtHabitApart;
}

QString TGeoPlacementQueryForm::RootFilter() const {
  // The home country is 140; abroad is every other one.
  if (Foreign)
    return QStringLiteral("<limit class=\"DL.NotLimit\">") + kHomeCountry + QStringLiteral("</limit>");
  return kHomeCountry;
}

// The placement says whose children to fetch, null meaning the roots, and the node says where tree
// items hang, null meaning the top level. They are separate because PlaceListPressed loads a
// regional centre's streets with no tree node at all.
void TGeoPlacementQueryForm::LoadChildren(QTreeWidgetItem* node, const TGeoPlacement* placement) {
  // Done ahead of the early returns, so a street refresh still queued by TVChange finds nothing to
  // do and cannot clear the list filled here.
  PendingStreetNode = nullptr;
  const bool streets = placement && placement->Level() == 4;
  if (streets && !ShowStreets) return;  // nobody would see them
  // A place's children are its streets, which go to the street list whatever the tree holds.
  if (!streets && (node ? node->childCount() > 0 : TV->topLevelItemCount() > 0)) return;
  if (streets)
    gbStreet->setTitle(
        QStringLiteral(" Улицы по нас. пункту \"%1\" ").arg(placement->GetShortCaption(*Dic.Get())));

  const TWaitCursor wait;
  const TUpdatesLocked treeLocked(TV), streetsLocked(lbStreet);
  // Cleared for tree loads too, so streets of an earlier place do not stay beside a new branch.
  lbStreet->clear();
  // Set before the request starts, because ShowInfoPanel reads it to choose between covering the
  // street list and covering the active page.
  CurrentLoad = placement;
  // Resets CurrentLoad on every exit, exceptions included, so no pointer outlives the call. Being
  // declared before the request, it is destroyed after it, and CurrentLoad is still set while the
  // request ends.
  struct TLoadEnd {
    const TGeoPlacement*& Load;
    ~TLoadEnd() { Load = nullptr; }
  } loadEnd{CurrentLoad};
  const TFormRequest request(this);

  TGeoPlacement listing = placement ? TGeoPlacement::IdsOf(*placement) : TGeoPlacement();
  // Abroad a region lists its places directly; the region's own placement stays as it is.
  if (Foreign && listing.Level() == 2) listing.Place = kGeoNoArea;
  // Roots use the plain list and children the sorted one. AddLoadedItem appends tree items in the
  // order it receives them, so the list's order is the order on screen.
  TGeoItemList topItems;
  TGeoItemSortedList sortedItems;
  TGeoItemList& items = placement ? sortedItems : topItems;
  Dic->FillGeoItemList(items, true, listing.Okrug, listing.Region, listing.Area, listing.Place, OnlyWithData,
                       DataType, kGeoNotSet, RootFilter());
  for (const TGeoItem& item : items)
    AddLoadedItem(node, placement ? *placement : TGeoPlacement(), item, streets);
}

// The child's ids are the parent's plus the item's id one level down. At home, okrug 3 and region
// 17 with item 52 give area 52; abroad the same item becomes place 52.
void TGeoPlacementQueryForm::AddLoadedItem(QTreeWidgetItem* node, const TGeoPlacement& parent,
                                           const TGeoItem& item, bool streets) {
  TGeoPlacement child = TGeoPlacement::IdsOf(parent);
  if (Foreign && child.Level() == 2) {
    // The marker fills the area level so that the item counts as a place although its tree parent
    // is a region. SelectPlacementInView skips level 3 on the same marker.
    child.Area = kGeoNoArea;
    child.Place = kGeoNotSet;
  }
  child.SetNextLevel(item.Id);
  child.Count = Dic->GetItemCount(item, DataType);
  // Only an exact zero is dropped; an item with a negative count stays, without a number and not
  // greyed.
  if (OnlyWithData && child.Count == 0) return;
  const QColor grey = GreyTextColour(this);
  if (streets) {
    auto* listItem = new QListWidgetItem(CountText(item.Name, child.Count));
    SetPlacement(listItem, NewPlacement(child));
    if (child.Count == 0) listItem->setForeground(grey);
    InsertSorted(lbStreet, listItem);
    return;
  }
  const int level = child.Level();
  child.HasChildren = level < 5 && Dic->ItemHasChildren(item);
  auto* treeItem = new QTreeWidgetItem;
  // A place with streets and 12 offers reads "Name >> (12)", with none "Name >>"; a place without
  // streets keeps the plain "Name (12)".
  QString text = CountText(item.Name, child.Count);
  bool expands = false;
  if (level < 4)
    expands = child.HasChildren && !(OnlyWithData && child.Count <= 0);
  else if (child.HasChildren)  // a place never expands: its streets go to the street list
    text = child.Count > 0 ? QStringLiteral("%1 >> (%2)").arg(item.Name).arg(child.Count)
                           : item.Name + QStringLiteral(" >>");
  treeItem->setText(0, text);
  // The indicator is forced because the node has no child items yet; expanding it reaches
  // TVExpanded, which loads them.
  treeItem->setChildIndicatorPolicy(expands ? QTreeWidgetItem::ShowIndicator
                                            : QTreeWidgetItem::DontShowIndicator);
  if (child.Count == 0) treeItem->setForeground(0, grey);
  // Every tree item must carry a placement, since SelectPlacementInView dereferences PlacementOf
  // for each one it visits.
  SetPlacement(treeItem, NewPlacement(child));
  if (node)
    node->addChild(treeItem);
  else
    TV->addTopLevelItem(treeItem);
}

void TGeoPlacementQueryForm::LoadRegionalCentres() {
  const TFormRequest request(this);
  const TWaitCursor wait;
  lbPlace->clear();
  TDLDesc desc = Dic->GetPlaceDLDesc();
  TGeoItemList items;
  Dic->FillGeoItemListByDesc(desc, &items, RootFilter(), OnlyWithData, DataType, Foreign ? kGeoNotSet : 1);
  // The dictionary's cached lim stays the one its place layer holds.
  Dic->SetPlaceDLDesc(desc);
  IDataLayer& dl = *desc.DL.Get();
  // The loop below pairs record and list item by index, so unequal lengths would put counts on the
  // wrong places.
  VYM_ASSERT(dl.RecordCount() == items.Count());
  const QColor grey = GreyTextColour(this);
  for (int index = 0; index < items.Count(); ++index) {
    const std::optional<int> recId = dl.RecIdByIdx(index);
    VYM_ASSERT(recId);
    const std::optional<QVariant> name =
        dl.GetFieldValue(*recId, dl.FieldIdByName(QStringLiteral("name")), vkString);
    // There is no parent node to inherit ids from, so they all come from the record. The street
    // stays unset, which leaves a place whose streets PlaceListPressed can load.
    TGeoPlacement placement(
        IntOf(dl, *recId, QStringLiteral("okrug_id")), IntOf(dl, *recId, QStringLiteral("region_id")),
        IntOf(dl, *recId, QStringLiteral("area_id")), IntOf(dl, *recId, QStringLiteral("id")), kGeoNotSet);
    placement.Caption = name ? name->toString() : QString();  // its short caption
    placement.Count = Dic->GetItemCount(items.GetItem(index), DataType);
    if (OnlyWithData && placement.Count == 0) continue;
    auto* item = new QListWidgetItem(CountText(placement.Caption, placement.Count));
    SetPlacement(item, NewPlacement(placement));
    if (placement.Count == 0) item->setForeground(grey);
    InsertSorted(lbPlace, item);
  }
}
