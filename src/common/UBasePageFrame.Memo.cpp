// The user's own memo of each record: shown with the record, typed in its box or straight into the
// grid, saved on a timer at most ten seconds after the first unsaved change.
#include "UBasePageFrame.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "log/ULog.h"
#include "ui/UKeyboard.h"
#include "utils/UVymError.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

// Keeps a pending memo as MemoRecId and MemoText, with the running save timer as the sign that
// something is unsaved. MemoChanged records each edit and starts the timer, and FlushUserMemo
// saves at once when the record is about to be left. Loading a text blocks the box's signals so
// that it does not count as an edit. The key handlers pass some keys between box and grid, using
// MemoSelStart and MemoTyped to tell moving from typing.
QString TBasePageFrame::MemoPlaceholder() {
  return QStringLiteral("Сюда можно ввести собственную информацию");
}

bool TBasePageFrame::MemoShowsPlaceholder() const {
  return mmUserMemo->toPlainText().trimmed() == MemoPlaceholder();
}

// With signals blocked no change is recorded, so the colour has to be refreshed here by hand.
void TBasePageFrame::SetUserMemoText(const QString& text) {
  WithErrorContext(ClassName() + QStringLiteral(".SetUserMemoText"), [&] {
    const QSignalBlocker block(mmUserMemo);
    mmUserMemo->setPlainText(text.left(UserMemoLimit));
    UpdateUserMemoFontColor();
  });
}

void TBasePageFrame::UpdateUserMemoFontColor() {
  WithErrorContext(ClassName() + QStringLiteral(".UpdateUserMemoFontColor"), [&] {
    QPalette palette = mmUserMemo->palette();
    palette.setColor(QPalette::Text, MemoShowsPlaceholder() ? this->palette().color(QPalette::Button)
                                                            : this->palette().color(QPalette::WindowText));
    mmUserMemo->setPalette(palette);
  });
}

void TBasePageFrame::FlushUserMemo() {
  if (!UserMemoSaveTimer->isActive()) return;
  // Stopped before saving, because a failed save starts the timer again and that restart must
  // last.
  UserMemoSaveTimer->stop();
  SavePendingUserMemo();
}

// Must let nothing out: an exception leaving a noexcept function ends the program.
void TBasePageFrame::FlushUserMemoOnDestroy() noexcept {
  try {
    FlushUserMemo();
  } catch (const std::exception& e) {
    LogException(e, ClassName() + QStringLiteral(".Destroy"));
  } catch (...) {
  }
}

void TBasePageFrame::SavePendingUserMemo() {
  if (!Grid->GetContent() || !Grid->GetContent()->GetActive()) return;
  try {
    SaveUserMemo();
  } catch (...) {
    // Not written (a full disk): the memo stays pending, and the timer or leaving the record tries
    // it again.
    UserMemoSaveTimer->start();
    // Passing the error on also stops the caller's next step: in MemoKeyDown the key then never
    // reaches the grid and the record stays current.
    throw;
  }
}

void TBasePageFrame::UpdateMemoEnabled() {
  const bool enabled =
      Grid->GetContent() && Grid->GetContent()->GetActive() && Grid->GetContent()->RecordCount() > 0;
  mmUserMemo->setEnabled(enabled);
  cbSaleMark->setEnabled(enabled);
  if (!enabled) SetUserMemoText(QString());
}

void TBasePageFrame::MemoChanged() {
  if (mmUserMemo->toPlainText().size() > UserMemoLimit) {
    const QSignalBlocker block(mmUserMemo);
    mmUserMemo->setPlainText(mmUserMemo->toPlainText().left(UserMemoLimit));
    mmUserMemo->moveCursor(QTextCursor::End);
  }
  UpdateUserMemoFontColor();
  // The placeholder is not the user's text, so it never becomes pending.
  if (MemoShowsPlaceholder()) return;
  // Text typed with no record current belongs to none and is not kept.
  const std::optional<int> recId = Grid->GetCurRecId();
  if (!recId) return;
  // Id and text are taken together at the edit, so the pair stays right even if another record
  // becomes current before the save.
  MemoRecId = *recId;
  MemoText = mmUserMemo->toPlainText();
  // The first unsaved change starts the timer; later ones do not put the save off.
  if (!UserMemoSaveTimer->isActive()) UserMemoSaveTimer->start();
}

void TBasePageFrame::MemoEntered() {
  WithErrorContext(ClassName() + QStringLiteral(".mmUserMemoEnter"), [&] {
    SetRU();
    MemoSelStart = mmUserMemo->textCursor().position();
    // The hint is removed on entry so that typing starts in an empty box.
    if (MemoShowsPlaceholder()) SetUserMemoText(QString());
  });
}

// The event is sent, not posted: the grid has handled the key by the time this returns.
void TBasePageFrame::PassKeyToGrid(int key) {
  Grid->setFocus();
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(Grid, &press);
}

// Ctrl with Up, Down or Space works on the grid from inside the memo; the pending text is saved
// first, while its record is still current.
bool TBasePageFrame::MemoKeyDown(QKeyEvent* event) {
  return WithErrorContext(ClassName() + QStringLiteral(".mmUserMemoKeyDown"), [&] {
    if (event->modifiers() == Qt::ControlModifier &&
        (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down || event->key() == Qt::Key_Space)) {
      FlushUserMemo();
      PassKeyToGrid(event->key());
      return true;
    }
    // Remembered until MemoKeyUp, which would otherwise take a caret moved by typing for one that
    // stood still.
    if (mmUserMemo->isEnabled() && !event->text().isEmpty()) MemoTyped = true;
    return false;
  });
}

// An arrow or page key goes to the grid only if it left the caret in place. With the caret at 5
// and MemoSelStart 5, Down on the last line moves nothing and is passed on; where it moves the
// caret to 20, MemoSelStart becomes 20.
bool TBasePageFrame::MemoKeyUp(QKeyEvent* event) {
  return WithErrorContext(ClassName() + QStringLiteral(".mmUserMemoKeyUp"), [&] {
    const int key = event->key();
    const bool plain = event->modifiers() == Qt::NoModifier;
    const int position = mmUserMemo->textCursor().position();
    bool passed = false;
    if (plain &&
        (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) &&
        position == MemoSelStart) {
      PassKeyToGrid(key);
      passed = true;
    }
    const bool moving = plain && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left ||
                                  key == Qt::Key_Right || key == Qt::Key_PageUp || key == Qt::Key_PageDown);
    if (MemoTyped || (moving && !passed)) MemoSelStart = position;
    MemoTyped = false;
    return passed;
  });
}

// Typing on the grid adds to the memo and moves the focus there, so the next letters go straight
// into the box. True means the key is used up; a space, or any key while the memo is hidden or
// disabled, is left to the grid.
bool TBasePageFrame::GridKeyPress(QKeyEvent* event) {
  return WithErrorContext(ClassName() + QStringLiteral(".GridKeyPress"), [&] {
    QString text = event->text();
    if (text.isEmpty() || text == QLatin1String(" ") || mmUserMemo->isHidden()) return false;
    if (!mmUserMemo->isEnabled() || UserMemoAndBannerPanel->isHidden() || BottomPanel->isHidden() ||
        !PanelGridInfo->isHidden())
      return false;
    SetRU();
    const QChar c = ConvertEngToRusChar(text.at(0));
    QString memo = MemoShowsPlaceholder() ? QString() : mmUserMemo->toPlainText();
    if (c == QChar(u'\b')) {
      if (!memo.isEmpty()) memo.chop(1);
    } else if (c == QChar(u'\n') || c == QChar(u'\r')) {
      // no change
    } else if (c < QChar(u' ')) {
      return true;  // the grid keeps the focus
    } else if (memo.isEmpty() || memo.endsWith(u'\t') || memo.endsWith(u'\r') || memo.endsWith(u'\n') ||
               memo.endsWith(u' ')) {
      memo += c;
    } else {
      // A new remark is set off from the old text: "abc" and the letter "d" give "abc; d". After a
      // space, tab or line end the letter is added alone.
      memo += QStringLiteral("; ") + c;
    }
    mmUserMemo->setPlainText(memo.left(UserMemoLimit));  // the change starts the save timer
    mmUserMemo->moveCursor(QTextCursor::End);
    mmUserMemo->setFocus();
    // Keeps the starting caret position in step with the text just set, for the comparison in
    // MemoKeyUp.
    MemoSelStart = mmUserMemo->textCursor().position();
    return true;
  });
}
