#pragma once
// Driving a modal picker from inside its own event loop: the script runs once the dialog is up, and
// the dialog is cancelled afterwards unless the script closed it.

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

template <class TForm>
void WhileShown(std::function<void(TForm&)> script, std::function<bool(TForm&)> ready = {}) {
  QTimer::singleShot(0, [script = std::move(script), ready = std::move(ready)] {
    TForm* form = nullptr;
    const bool up = QTest::qWaitFor(
        [&] {
          form = qobject_cast<TForm*>(QApplication::activeModalWidget());
          return form && form->isVisible() && (!ready || ready(*form));
        },
        10000);
    if (!up) {
      ADD_FAILURE() << "the dialog did not come up";
      if (form) form->reject();
      return;
    }
    QApplication::setActiveWindow(form);
    script(*form);
    if (form->isVisible()) form->reject();
  });
}

template <class T>
T* Child(QWidget& form, const char* name) {
  T* child = form.findChild<T*>(QString::fromLatin1(name));
  EXPECT_TRUE(child) << name;
  return child;
}

// QTest::keyClicks aborts on Cyrillic: one key event for each character.
inline void TypeText(QWidget* widget, const QString& text) {
  for (QChar c : text)
    QTest::sendKeyEvent(QTest::KeyAction::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// QTest::mouseDClick brings no double click to item views on Qt 6.4: the press, the release and the
// double click as a person's mouse sends them.
inline void DoubleClickAt(QWidget* viewport, QPoint at) {
  QTest::mousePress(viewport, Qt::LeftButton, {}, at);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
  QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &event);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

inline void DoubleClick(QListWidget* list, QListWidgetItem* item) {
  list->scrollToItem(item);
  DoubleClickAt(list->viewport(), list->visualItemRect(item).center());
}

inline void DoubleClick(QTreeWidget* tree, QTreeWidgetItem* node) {
  tree->scrollToItem(node);
  QCoreApplication::processEvents();  // the tree lays out expanded nodes later
  DoubleClickAt(tree->viewport(), tree->visualItemRect(node).center());
}

inline QStringList Texts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

inline QStringList TopTexts(const QTreeWidget* tree) {
  QStringList texts;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) texts << tree->topLevelItem(i)->text(0);
  return texts;
}

inline QStringList ChildTexts(const QTreeWidgetItem* node) {
  QStringList texts;
  for (int i = 0; i < node->childCount(); ++i) texts << node->child(i)->text(0);
  return texts;
}

inline QString SelectedText(const QListWidget* list) {
  const auto items = list->selectedItems();
  return items.isEmpty() ? QString() : items.front()->text();
}

// A tree node found by its text below Parent (the top level when null).
inline QTreeWidgetItem* NodeNamed(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& prefix) {
  const int count = parent ? parent->childCount() : tree->topLevelItemCount();
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* node = parent ? parent->child(i) : tree->topLevelItem(i);
    if (node->text(0).startsWith(prefix)) return node;
  }
  return nullptr;
}
