/*
 * Moves the leading items of a frame's menu into the main bar and hides some bar items, recording
 * each step so that Unmerge can reverse it. A repeated Merge or Unmerge does nothing.
 */
#include "UMenuMerge.h"

#include "utils/UVymError.h"

#include <QAction>
#include <QMenuBar>
#include <QWidget>

void TMenuMerge::Merge(QWidget* frameMenu, QMenuBar* bar, const std::vector<int>& insertAt,
                       const std::vector<int>& hideAt) {
  if (IsMerged) return;
  VYM_ASSERT(frameMenu && bar);
  const QList<QAction*> items = frameMenu->actions();
  VYM_ASSERT(items.size() >= qsizetype(insertAt.size()));
  FrameMenu = frameMenu;
  Bar = bar;
  for (size_t i = 0; i < insertAt.size(); ++i) {
    QAction* item = items[qsizetype(i)];
    // Read anew each round, so positions count the items already inserted: with bar A, B and
    // positions 1, 2, items x, y give A, x, y, B. A position equal to the count appends.
    const QList<QAction*> barItems = bar->actions();
    const int position = insertAt[i];
    VYM_ASSERT(position >= 0 && position <= barItems.size());
    frameMenu->removeAction(item);
    bar->insertAction(barItems.value(position, nullptr), item);
    Moved.push_back({item, int(i)});
  }
  // These positions count in the bar after the insertions.
  const QList<QAction*> barItems = bar->actions();
  for (int position : hideAt) {
    VYM_ASSERT(position >= 0 && position < barItems.size());
    QAction* item = barItems[position];
    // An item that was already hidden must stay so after Unmerge.
    Hidden.push_back({item, item->isVisible()});
    item->setVisible(false);
  }
  IsMerged = true;
}

void TMenuMerge::Unmerge() {
  if (!IsMerged) return;
  IsMerged = false;
  // Back in the order they came from, so that each lands in front of the item now at its place.
  for (const TMoved& moved : Moved) {
    if (!moved.Item) continue;
    if (Bar) Bar->removeAction(moved.Item);
    if (FrameMenu)
      FrameMenu->insertAction(FrameMenu->actions().value(moved.FramePosition, nullptr), moved.Item);
  }
  for (const THidden& hidden : Hidden)
    if (hidden.Item) hidden.Item->setVisible(hidden.WasVisible);
  Moved.clear();
  Hidden.clear();
}
