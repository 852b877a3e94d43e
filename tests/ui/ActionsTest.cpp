/*
 * Checks actions and the merging of menus. The action tests share a page whose handlers log the
 * update order and count the runs; they flip its Allowed flag and then reach the action through
 * idle time, a menu, a shortcut, a button or a direct call. The menu test compares captions and
 * visibility before, during and after a merge.
 */
#include "TestDialogs.h"

#include "ui/UActions.h"
#include "ui/UMenuMerge.h"
#include "utils/UVymError.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A widget with a list of one action. Widget is declared first because List and Print are built on
// it, in that order.
struct TPage {
  TPage()
      : List(new TActionList(&Widget)),
        Print(List->Add(QStringLiteral("ActionPrint"), QStringLiteral("Печать"))) {
    Print->SetShortCut(QStringLiteral("Ctrl+P"));
    Print->SetHint(QStringLiteral("Печать списка"));
    List->OnUpdate = [this] { Order << QStringLiteral("list"); };
    // The action takes over Allowed only when an update pass runs, so a test that sets the flag
    // sees nothing change until something causes a pass.
    Print->OnUpdate = [this](TAction& action) {
      Order << QStringLiteral("action");
      action.setEnabled(Allowed);
    };
    Print->OnExecute = [this] { ++Printed; };
    Widget.resize(200, 100);
  }
  void Show() {
    Widget.show();
    // With no window manager to do it, nothing activates a window that is shown.
    Widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Widget));
  }
  QWidget Widget;
  TActionList* List;
  TAction* Print;
  bool Allowed = true;
  int Printed = 0;
  QStringList Order;
};

TEST(Actions, TheUpdatePassRunsWhenIdleAfterAnEventListFirst) {
  TPage page;
  page.Allowed = false;
  // An empty queued call gives the event loop something to handle, after which it falls idle; the
  // wait lets both happen.
  QMetaObject::invokeMethod(
      &page.Widget, [] {}, Qt::QueuedConnection);
  QTest::qWait(20);
  EXPECT_FALSE(page.Print->isEnabled());
  ASSERT_GE(page.Order.size(), 2);
  // Further passes may follow within the wait, so only the first two entries are compared.
  EXPECT_EQ(page.Order.mid(0, 2), (QStringList{QStringLiteral("list"), QStringLiteral("action")}));

  page.Allowed = true;
  QMetaObject::invokeMethod(
      &page.Widget, [] {}, Qt::QueuedConnection);
  QTest::qWait(20);
  EXPECT_TRUE(page.Print->isEnabled());
  EXPECT_EQ(page.Print->Hint(), QStringLiteral("Печать списка"));
}

TEST(Actions, AMenuShowsTheStateOfTheMomentAndAShortcutRunsOnlyWhatIsAllowed) {
  TPage page;
  page.Show();
  QMenu menu(&page.Widget);
  menu.addAction(page.Print);
  page.Allowed = false;
  // popup returns with the menu still open, so the next line reads the state the menu shows.
  // Allowed was switched off after the action had been added and no events were waited for in
  // between.
  menu.popup(page.Widget.mapToGlobal(QPoint(10, 10)));
  EXPECT_FALSE(page.Print->isEnabled());
  menu.close();

  QTest::keyClick(&page.Widget, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(page.Printed, 0);
  page.Allowed = true;
  QTest::keyClick(&page.Widget, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(page.Printed, 1);
}

TEST(Actions, TheListCanSwallowEveryAction) {
  TPage page;
  page.Show();
  QStringList swallowed;
  bool activated = false;
  // True means the list has dealt with the action and its own handler is skipped; false lets it
  // run.
  page.List->OnExecute = [&](TAction& action) {
    if (activated) return false;
    swallowed << action.objectName();
    return true;
  };
  QPushButton button(&page.Widget);
  LinkButtonToAction(&button, page.Print);
  EXPECT_EQ(button.text(), QStringLiteral("Печать"));

  QTest::keyClick(&page.Widget, Qt::Key_P, Qt::ControlModifier);
  button.click();
  // A swallowed action still counts as executed, so Execute returns true although Printed stays 0.
  EXPECT_TRUE(page.Print->Execute());
  EXPECT_EQ(page.Printed, 0);
  // One entry for each way in: the shortcut, the linked button and the direct call.
  EXPECT_EQ(swallowed, QStringList(3, QStringLiteral("ActionPrint")));

  activated = true;
  button.click();
  EXPECT_EQ(page.Printed, 1);

  page.Allowed = false;
  EXPECT_FALSE(page.Print->Execute());  // brought up to date first
  // The linked button follows the action, which the refused Execute has just disabled.
  EXPECT_FALSE(button.isEnabled());
  EXPECT_EQ(page.Printed, 1);
}

TEST(Actions, AFailingActionShowsTheErrorDialog) {
  TTestDialogs person;
  TPage page;
  page.Print->OnExecute = [] {
    throw EVymError(QStringLiteral("TBasePageFrame.ActionPrintExecute: нет принтера"));
  };
  // The exception does not leave Execute: it ends as the text of one dialog, and the call still
  // returns true.
  EXPECT_TRUE(page.Print->Execute());
  EXPECT_EQ(person.Texts(TDialogKind::Exception),
            QStringList{QStringLiteral("TBasePageFrame.ActionPrintExecute: нет принтера")});
}

// Reads the captions in menu order. Visibility here is the item's own flag, so the menu need not
// be on the screen.
QStringList Captions(const QWidget& menu, bool visibleOnly) {
  QStringList captions;
  for (const QAction* item : menu.actions())
    if (!visibleOnly || item->isVisible()) captions << item->text();
  return captions;
}

TEST(MenuMerge, FrameItemsTakeTheirPlacesAndEverythingGoesBackExactly) {
  QMenuBar bar;
  for (const char* caption : {"Файл", "Правка", "Вид", "Сервис", "Справка"})
    bar.addMenu(QString::fromUtf8(caption));
  bar.actions()[3]->setVisible(false);  // hidden by the host itself
  QMenu frameMenu;
  frameMenu.addMenu(QStringLiteral("Настройки"));
  frameMenu.addMenu(QStringLiteral("Вид страницы"));
  frameMenu.addAction(QStringLiteral("Своё"));

  TMenuMerge merge;
  // Both lists count positions in the merged bar. The first two frame items go to 1 and 3, which
  // puts Правка at 2 and Вид at 4, and those two are hidden. The third frame item has no place and
  // stays in its menu.
  merge.Merge(&frameMenu, &bar, {1, 3}, {2, 4});
  merge.Merge(&frameMenu, &bar, {1, 3}, {2, 4});  // once only
  EXPECT_TRUE(merge.Merged());
  EXPECT_EQ(Captions(bar, false),
            (QStringList{QStringLiteral("Файл"), QStringLiteral("Настройки"), QStringLiteral("Правка"),
                         QStringLiteral("Вид страницы"), QStringLiteral("Вид"), QStringLiteral("Сервис"),
                         QStringLiteral("Справка")}));
  EXPECT_EQ(Captions(bar, true), (QStringList{QStringLiteral("Файл"), QStringLiteral("Настройки"),
                                              QStringLiteral("Вид страницы"), QStringLiteral("Справка")}));
  EXPECT_EQ(Captions(frameMenu, false), QStringList{QStringLiteral("Своё")});

  merge.Unmerge();
  // Undoing twice must change nothing more, as with the second Merge above.
  merge.Unmerge();
  EXPECT_FALSE(merge.Merged());
  EXPECT_EQ(Captions(bar, false),
            (QStringList{QStringLiteral("Файл"), QStringLiteral("Правка"), QStringLiteral("Вид"),
                         QStringLiteral("Сервис"), QStringLiteral("Справка")}));
  // Сервис was hidden before the merge and must stay so, while Вид, hidden by the merge, must show
  // again. Making every item visible would fail here.
  EXPECT_FALSE(bar.actions()[3]->isVisible());
  EXPECT_TRUE(bar.actions()[2]->isVisible());
  EXPECT_EQ(
      Captions(frameMenu, false),
      (QStringList{QStringLiteral("Настройки"), QStringLiteral("Вид страницы"), QStringLiteral("Своё")}));
}

}  // namespace
