// Adding and removing places, search as you type, and the keys the form sees first.

#include "UKlgdPlacementQueryForm.h"

#include "common/UPickerUtils.h"
#include "ui/UGuard.h"
#include "ui/UKeyboard.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace {

// These two roles repeat the values in UKlgdPlacementQueryForm.cpp, which fills them on the items
// read here; change them in both places together.
constexpr int kIdRole = Qt::UserRole;
constexpr int kIsStreetRole = Qt::UserRole + 1;

}  // namespace

// Takes the first selected item of a source list and adds its id and a copy of the item together,
// so lbSelected and the id lists stay in step. An id already in "ids" is ignored, yet district 5
// and street 5 can both be chosen because each kind has its own list.
void TKlgdPlacementQueryForm::AddPlace(QListWidget* list, QStringList& ids) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  if (selected.isEmpty()) return;
  const QListWidgetItem* item = selected.front();
  const QString id = QString::number(item->data(kIdRole).toInt());
  if (ids.contains(id)) return;
  ids << id;
  auto* chosen = new QListWidgetItem(item->text());
  chosen->setData(kIdRole, item->data(kIdRole));
  // The kind is told by the address of the list, so callers must pass the member ChosenRgns or
  // ChosenStreets itself and not a copy.
  chosen->setData(kIsStreetRole, &ids == &ChosenStreets);
  lbSelected->addItem(chosen);
}

void TKlgdPlacementQueryForm::RemoveSelected() {
  const QList<QListWidgetItem*> selected = lbSelected->selectedItems();
  if (selected.isEmpty()) return;
  // A district and a street may share an id: each item knows which of the two it is.
  const QString id = QString::number(selected.front()->data(kIdRole).toInt());
  (selected.front()->data(kIsStreetRole).toBool() ? ChosenStreets : ChosenRgns).removeAll(id);
  // takeItem hands the item over to the caller, so it has to be deleted here; its id and kind were
  // read before that.
  delete lbSelected->takeItem(lbSelected->row(selected.front()));
}

void TKlgdPlacementQueryForm::SelectedClearButtonClick() {
  ChosenRgns.clear();
  ChosenStreets.clear();
  lbSelected->clear();
}

// On the other tab nothing is refilled; pcStreetChange does it when the person switches over.
void TKlgdPlacementQueryForm::lbRgnClick() {
  if (pcStreet->currentWidget() == tsStreetByRgn) ShowRgnStreets();
}

void TKlgdPlacementQueryForm::lbRgnDblClick() {
  AddPlace(lbRgn, ChosenRgns);
}

void TKlgdPlacementQueryForm::lbStreetDblClick() {
  AddPlace(lbStreet, ChosenStreets);
}

void TKlgdPlacementQueryForm::lbStreetByRgnDblClick() {
  AddPlace(lbStreetByRgn, ChosenStreets);
}

void TKlgdPlacementQueryForm::lbSelectedDblClick() {
  RemoveSelected();
}

// Answering false lets FilterEvent go on to treat the key as typing for the search edit.
bool TKlgdPlacementQueryForm::lbRgnKeyDown(QKeyEvent* key) {
  if (!IsEnter(key)) return false;
  lbRgnDblClick();
  return true;
}

bool TKlgdPlacementQueryForm::lbStreetKeyDown(QKeyEvent* key) {
  if (!IsEnter(key)) return false;
  lbStreetDblClick();
  return true;
}

bool TKlgdPlacementQueryForm::lbStreetByRgnKeyDown(QKeyEvent* key) {
  if (!IsEnter(key)) return false;
  lbStreetByRgnDblClick();
  return true;
}

// Here Enter takes a place out, the reverse of what it does in the three source lists.
bool TKlgdPlacementQueryForm::lbSelectedKeyDown(QKeyEvent* key) {
  if (!IsEnter(key) && key->key() != Qt::Key_Delete) return false;
  RemoveSelected();
  return true;
}

void TKlgdPlacementQueryForm::eSearchStreetChange() {
  SearchChange(eSearchStreet, lbStreet);
}

void TKlgdPlacementQueryForm::eSearchStreetByRgnChange() {
  SearchChange(eSearchStreetByRgn, lbStreetByRgn);
}

void TKlgdPlacementQueryForm::eSearchStreetEnter() {
  SetRU();
}

bool TKlgdPlacementQueryForm::eSearchStreetKeyDown(QKeyEvent* key) {
  return SearchKey(eSearchStreet, lbStreet, key);
}

bool TKlgdPlacementQueryForm::eSearchStreetByRgnKeyDown(QKeyEvent* key) {
  return SearchKey(eSearchStreetByRgn, lbStreetByRgn, key);
}

bool TKlgdPlacementQueryForm::FormKeyDown(QKeyEvent* key) {
  if (!IsCtrlEnter(key)) return false;
  accept();
  return true;
}

bool TKlgdPlacementQueryForm::FormKeyPress(QKeyEvent* key) {
  // Typing anywhere searches the streets of the page shown.
  return RedirectTyping(key, ActiveSearchEdit());
}

// Moves the list to the first match as the text changes. When nothing matches, the earlier row
// stays current and only the not-found mark is set, which is what stops Enter from adding that
// row.
void TKlgdPlacementQueryForm::SearchChange(QLineEdit* edit, QListWidget* list) {
  // SearchKey clears the edit while the flag is up; without this check that change would drop the
  // selection of the list that has just taken the focus.
  if (KeyFlag) return;
  const QString text = edit->text();
  if (text.isEmpty()) {
    list->clearSelection();
    list->setCurrentRow(-1);
    SetSearchNotFound(edit, false);
    return;
  }
  const int row = FindItemStartingWith(list, text);
  if (row >= 0) {
    list->setCurrentRow(row);
    list->scrollToItem(list->item(row));
  }
  SetSearchNotFound(edit, row < 0);
}

QLineEdit* TKlgdPlacementQueryForm::ActiveSearchEdit() const {
  return pcStreet->currentWidget() == tsStreetByRgn ? eSearchStreetByRgn : eSearchStreet;
}

// "handled" starts as false, so unless FilterEvent completes with true the event goes on to the
// base form.
bool TKlgdPlacementQueryForm::eventFilter(QObject* watched, QEvent* event) {
  bool handled = false;
  GuardedCall([&] { handled = FilterEvent(watched, event); });
  return handled || TBaseModalForm::eventFilter(watched, event);
}

bool TKlgdPlacementQueryForm::FilterEvent(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && (watched == eSearchStreet || watched == eSearchStreetByRgn)) {
    // The event is only observed: false lets the edit receive its focus as usual.
    eSearchStreetEnter();
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  // The form sees every key first, then the control's own handler, then typing.
  auto* key = static_cast<QKeyEvent*>(event);
  if (FormKeyDown(key)) return true;
  // The answer of a search edit's handler is final: a letter typed there goes into the edit itself
  // and never reaches the redirection below.
  if (watched == eSearchStreet) return eSearchStreetKeyDown(key);
  if (watched == eSearchStreetByRgn) return eSearchStreetByRgnKeyDown(key);
  if (watched == lbRgn && lbRgnKeyDown(key)) return true;
  if (watched == lbStreet && lbStreetKeyDown(key)) return true;
  if (watched == lbStreetByRgn && lbStreetByRgnKeyDown(key)) return true;
  if (watched == lbSelected && lbSelectedKeyDown(key)) return true;
  return FormKeyPress(key);
}

// Takes Enter, Up and Down and leaves other keys to the edit. Both search edits look through
// streets, hence ChosenStreets whichever list is passed.
bool TKlgdPlacementQueryForm::SearchKey(QLineEdit* edit, QListWidget* list, QKeyEvent* key) {
  const bool enter = IsEnter(key);
  const bool up = key->key() == Qt::Key_Up;
  if (!enter && !up && key->key() != Qt::Key_Down) return false;
  KeyFlag = true;
  // The destructor lowers the flag on every way out, an exception included; a flag left up would
  // silence the search for good.
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{KeyFlag};
  if (enter) {
    // A street found by the text is taken; a text that matches nothing takes nothing.
    if (!SearchNotFound(edit) && !edit->text().isEmpty()) AddPlace(list, ChosenStreets);
    // The text is cleared only after the place was added, because the test above needs both the
    // text and its not-found mark.
    list->setFocus(Qt::OtherFocusReason);
    edit->clear();
    SetSearchNotFound(edit, false);
  } else {
    StepSelection(list, up);
  }
  return true;
}
