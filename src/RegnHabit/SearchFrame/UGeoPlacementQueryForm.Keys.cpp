// Keys, search as you type, and which chooser had the focus last. The form sees every key of its
// controls first.

#include "UGeoPlacementQueryForm.h"
#include "UGeoPlacementItems.h"

#include "common/UPickerUtils.h"
#include "ui/UGuard.h"
#include "ui/UKeyboard.h"
#include "utils/UFlagScope.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace {

void CopyText(const QString& text) {
  QGuiApplication::clipboard()->setText(text);
}

}  // namespace

// A call that ends before handled is assigned leaves it false, and the event goes on to the base
// form.
bool TGeoPlacementQueryForm::eventFilter(QObject* watched, QEvent* event) {
  bool handled = false;
  GuardedCall([&] { handled = FilterEvent(watched, event); });
  return handled || TBaseModalForm::eventFilter(watched, event);
}

bool TGeoPlacementQueryForm::FilterEvent(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
      // Only the three choosers are remembered. Moving on to a search edit or the chosen list
      // keeps the last one, which OkClick falls back on.
      if (watched == TV || watched == lbPlace || watched == lbStreet)
        LastChooser = static_cast<QWidget*>(watched);
      if (watched == eSearchPlace || watched == eSearchStreet) SetRU();
      return false;
    case QEvent::FocusOut:
      // The not-found mark goes when the person leaves the edit, though its text stays.
      if (watched == eSearchPlace || watched == eSearchStreet)
        SetSearchNotFound(static_cast<QLineEdit*>(watched), false);
      return false;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Tested before the handlers of the single controls, so it confirms the form from whichever
      // watched control has the focus.
      if (IsCtrlEnter(key)) {
        OkClick();
        return true;
      }
      if (watched == TV) return TreeKey(key);
      if (watched == lbPlace) return ListKey(lbPlace, eSearchPlace, key);
      if (watched == lbStreet) return ListKey(lbStreet, eSearchStreet, key);
      if (watched == lbSelected) return SelectedKey(key);
      if (watched == eSearchPlace) return SearchKey(eSearchPlace, lbPlace, key);
      if (watched == eSearchStreet) return SearchKey(eSearchStreet, lbStreet, key);
      return false;
    }
    case QEvent::KeyRelease: {
      // Any other key in the chosen list shows its selected item, after the list has moved.
      auto* key = static_cast<QKeyEvent*>(event);
      // Delete is left out because RemoveChosen already shows the next item. Auto-repeat releases
      // are skipped too, so holding an arrow key down shows one place, when it is let go.
      if (watched == lbSelected && key->key() != Qt::Key_Delete && !key->matches(QKeySequence::Copy) &&
          !(key->modifiers() & Qt::ControlModifier) && !key->isAutoRepeat())
        ShowChosen(SelectedItemOf(lbSelected));
      return false;
    }
    default:
      return false;
  }
}

bool TGeoPlacementQueryForm::TreeKey(QKeyEvent* key) {
  if (IsEnter(key)) {
    AddCurrentOf(TV);
    return true;
  }
  if (key->matches(QKeySequence::Copy)) {
    if (const TGeoPlacement* placement = PlacementOf(SelectedItemOf(TV)))
      CopyText(placement->GetCaption(*Dic.Get()));
    // Taken even with nothing selected, so the tree's own copying does not run.
    return true;
  }
  // The tree's own search by letters would move away from the place whose streets are shown.
  return IsPrintableKey(key) && lbStreet->count() > 0;
}

bool TGeoPlacementQueryForm::ListKey(QListWidget* list, QLineEdit* edit, QKeyEvent* key) {
  if (IsEnter(key)) {
    AddCurrentOf(list);
    return true;
  }
  if (key->matches(QKeySequence::Copy)) {
    if (const QListWidgetItem* item = SelectedItemOf(list)) CopyText(item->text());
    return true;
  }
  // Typing in the list continues in its search edit; an empty list has nothing to search, so the
  // key is left to it.
  return list->count() > 0 && RedirectTyping(key, edit);
}

bool TGeoPlacementQueryForm::SelectedKey(QKeyEvent* key) {
  if (key->key() == Qt::Key_Delete) {
    // The row is asked for at this moment, since earlier removals shift the rows.
    if (QListWidgetItem* item = SelectedItemOf(lbSelected)) RemoveChosen(lbSelected->row(item), true);
    return true;
  }
  if (key->matches(QKeySequence::Copy)) {
    if (const QListWidgetItem* item = SelectedItemOf(lbSelected)) CopyText(item->text());
    return true;
  }
  return false;
}

bool TGeoPlacementQueryForm::SearchKey(QLineEdit* edit, QListWidget* list, QKeyEvent* key) {
  if (IsEnter(key)) {
    // SearchChange returns at once while this flag is set, so emptying the edit does not search
    // again and the row found stays selected.
    const TFlagScope searching(Searching);
    // The focus event makes this list the LastChooser, so a second Enter, now handled by ListKey,
    // adds the found place.
    list->setFocus(Qt::OtherFocusReason);
    edit->clear();
    return true;
  }
  if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
    // The arrows move the selection in the list while the focus stays in the edit, and the typed
    // text is not searched anew.
    const TFlagScope searching(Searching);
    StepSelection(list, key->key() == Qt::Key_Up);
    return true;
  }
  return false;
}

// Selects the row found for the typed text. Without a match row is negative: the earlier selection
// stays and the edit is marked, unless it is empty.
void TGeoPlacementQueryForm::SearchChange(QLineEdit* edit, QListWidget* list) {
  if (Searching) return;
  const QString text = edit->text();
  const int row = FindItemStartingWith(list, text);
  if (row >= 0) {
    list->setCurrentRow(row);
    list->scrollToItem(list->item(row));
  }
  SetSearchNotFound(edit, row < 0 && !text.isEmpty());
  // Has an effect only on the tree page, as UpdateLocationLabel returns early elsewhere.
  UpdateLocationLabel();
}
