#pragma once
// What the place pickers share: lists kept in Russian order, search as you type with its colours,
// stepping through a list from its search edit, typing redirected to the search edit, grey items.

#include <QColor>
#include <QString>
#include "ui/UWaitCursor.h"

class QKeyEvent;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QWidget;

// The row of the first item whose text begins with Prefix, without regard to case; -1 for none.
int FindItemStartingWith(const QListWidget* list, const QString& prefix);
// Inserts the item where its text belongs in Russian order without case, after equal texts.
void InsertSorted(QListWidget* list, QListWidgetItem* item);

// A search text that matches nothing shows red with white text; otherwise the window's colours.
void SetSearchNotFound(QLineEdit* edit, bool notFound);
bool SearchNotFound(const QLineEdit* edit);
extern const QColor kSearchNotFoundColour;

// Up: the previous item, from the first or from none the last. Down: the next, from none the first.
void StepSelection(QListWidget* list, bool up);

// A printable character typed outside Edit goes to it: converted from the Latin to the Russian
// layout, as the edit's whole text, with the caret after it. True when the key was taken.
bool RedirectTyping(const QKeyEvent* key, QLineEdit* edit);
// A character key with text from a blank up, without Ctrl or Alt.
bool IsPrintableKey(const QKeyEvent* key);
// Ctrl+Enter or Ctrl+Return.
bool IsCtrlEnter(const QKeyEvent* key);
bool IsEnter(const QKeyEvent* key);

// Items without adverts are drawn grey.
QColor GreyTextColour(const QWidget* widget);

class QToolButton;
// The lower part of a picker: the caption "Выбранное" with its clear button, and the chosen items.
struct TSelectedPanel {
  QWidget* Panel;
  QToolButton* ClearButton;
  QListWidget* List;
};
TSelectedPanel MakeSelectedPanel(QWidget* parent, const QString& clearHint);

// A widget does not repaint while it lives.
class TUpdatesLocked {
 public:
  explicit TUpdatesLocked(QWidget* widget);
  ~TUpdatesLocked();
  TUpdatesLocked(const TUpdatesLocked&) = delete;
  TUpdatesLocked& operator=(const TUpdatesLocked&) = delete;

 private:
  QWidget* Widget;
  bool Was;
};
