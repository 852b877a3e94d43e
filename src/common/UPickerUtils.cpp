#include "UPickerUtils.h"

#include "ui/UKeyboard.h"

#include <QApplication>
#include <QCollator>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

// $8080FF in the form's colours: a light red.
const QColor kSearchNotFoundColour(0xFF, 0x80, 0x80);

namespace {

const char* const kNotFoundProperty = "searchNotFound";

const QCollator& RussianCollator() {
  thread_local const QCollator collator = [] {
    QCollator c{QLocale(QLocale::Russian, QLocale::Russia)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return collator;
}

}  // namespace

int FindItemStartingWith(const QListWidget* list, const QString& prefix) {
  for (int row = 0; row < list->count(); ++row)
    if (list->item(row)->text().startsWith(prefix, Qt::CaseInsensitive)) return row;
  return -1;
}

void InsertSorted(QListWidget* list, QListWidgetItem* item) {
  const QCollator& collator = RussianCollator();
  int low = 0, high = list->count();
  while (low < high) {
    const int mid = (low + high) / 2;
    if (collator.compare(list->item(mid)->text(), item->text()) <= 0)
      low = mid + 1;
    else
      high = mid;
  }
  list->insertItem(low, item);
}

void SetSearchNotFound(QLineEdit* edit, bool notFound) {
  edit->setProperty(kNotFoundProperty, notFound);
  if (!notFound) {
    edit->setPalette(QPalette());
    return;
  }
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, kSearchNotFoundColour);
  palette.setColor(QPalette::Text, Qt::white);
  edit->setPalette(palette);
}

bool SearchNotFound(const QLineEdit* edit) {
  return edit->property(kNotFoundProperty).toBool();
}

void StepSelection(QListWidget* list, bool up) {
  const int count = list->count();
  if (count == 0) return;
  const QList<QListWidgetItem*> selected = list->selectedItems();
  const int row = selected.isEmpty() ? -1 : list->row(selected.front());
  int next = row;
  if (up)
    next = row <= 0 ? count - 1 : row - 1;
  else
    next = row < 0 ? 0 : std::min(row + 1, count - 1);
  list->setCurrentRow(next);
}

bool IsPrintableKey(const QKeyEvent* key) {
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  const QString text = key->text();
  return text.size() == 1 && text.front().unicode() >= 32 && text.front() != QChar(0x7F);
}

bool IsEnter(const QKeyEvent* key) {
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

bool IsCtrlEnter(const QKeyEvent* key) {
  return IsEnter(key) && (key->modifiers() & Qt::ControlModifier);
}

bool RedirectTyping(const QKeyEvent* key, QLineEdit* edit) {
  if (!IsPrintableKey(key) || edit->hasFocus() || !edit->isVisible() || !edit->isEnabled()) return false;
  edit->setFocus(Qt::OtherFocusReason);
  edit->setText(QString(ConvertEngToRusChar(key->text().front())));
  edit->setCursorPosition(int(edit->text().size()));
  return true;
}

QColor GreyTextColour(const QWidget* widget) {
  return widget->palette().color(QPalette::Disabled, QPalette::WindowText);
}

TUpdatesLocked::TUpdatesLocked(QWidget* widget) : Widget(widget), Was(widget->updatesEnabled()) {
  Widget->setUpdatesEnabled(false);
}

TUpdatesLocked::~TUpdatesLocked() {
  Widget->setUpdatesEnabled(Was);
}

TSelectedPanel MakeSelectedPanel(QWidget* parent, const QString& clearHint) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QStringLiteral("PanelSelected"));
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  auto* captionRow = new QHBoxLayout;
  auto* caption = new QLabel(QStringLiteral("Выбранное"), panel);
  caption->setObjectName(QStringLiteral("SelectedCaptionPanel"));
  captionRow->addWidget(caption, 1);
  auto* clear = new QToolButton(panel);
  clear->setObjectName(QStringLiteral("SelectedClearButton"));
  clear->setText(QStringLiteral("×"));
  clear->setToolTip(clearHint);
  captionRow->addWidget(clear);
  column->addLayout(captionRow);
  auto* list = new QListWidget(panel);
  list->setObjectName(QStringLiteral("lbSelected"));
  column->addWidget(list, 1);
  return {panel, clear, list};
}
