#pragma once
// A frame's own top-level menu items go into the host's menu bar while the frame is shown, and the
// host's items that they stand for are hidden; Unmerge puts everything back where it was. A frame
// keeps its items in a QMenu that is never shown.

#include <QList>
#include <QPointer>

#include <vector>

class QAction;
class QMenuBar;
class QWidget;

class TMenuMerge {
 public:
  TMenuMerge() = default;
  TMenuMerge(const TMenuMerge&) = delete;
  TMenuMerge& operator=(const TMenuMerge&) = delete;
  ~TMenuMerge() { Unmerge(); }

  // The first items of frameMenu, one for each entry of insertAt, go into bar at those positions,
  // each position counted after the inserts before it. Then the bar's items at hideAt (counted
  // after all inserts) are hidden. Merging again while merged does nothing.
  void Merge(QWidget* frameMenu, QMenuBar* bar, const std::vector<int>& insertAt,
             const std::vector<int>& hideAt);
  // The moved items return to their places in the frame menu; the hidden items get back the
  // visibility they had. Items destroyed meanwhile are skipped.
  void Unmerge();
  bool Merged() const { return IsMerged; }

 private:
  struct TMoved {
    QPointer<QAction> Item;
    int FramePosition;
  };
  struct THidden {
    QPointer<QAction> Item;
    bool WasVisible;
  };
  QPointer<QWidget> FrameMenu;
  QPointer<QMenuBar> Bar;
  std::vector<TMoved> Moved;
  std::vector<THidden> Hidden;
  bool IsMerged = false;
};
