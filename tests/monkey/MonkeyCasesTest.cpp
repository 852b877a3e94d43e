// The shortest input that showed each fault the random runs found, replayed on the real widgets.
#include "MonkeyHost.h"
#include "TestDialogs.h"

#include "AdvEd/common/UAdvEditForm.h"
#include "RegnHabit/SearchFrame/UGeoPlacementQueryForm.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

const QString kOneColumn = QStringLiteral(
    "<data-layer class=\"DL.DataLayer\"><table class=\"DL.XMLTable\"><fields><field name=\"order\"/>"
    "<field name=\"fieldname\"/><field name=\"caption\"/></fields><records><record order=\"0\" "
    "fieldname=\"street\" caption=\"Улица\" sortclass=\"DL.StrCmp\" width=\"120\"/></records></table>"
    "</data-layer>");

// Runs Then on the first window of class T that shows, from inside its show event.
template <class T>
class TOnShow : public QObject {
 public:
  // The filter sits on the application, so it needs no pointer to a window that does not exist
  // yet.
  explicit TOnShow(std::function<void(T&)> then) : Then(std::move(then)) { qApp->installEventFilter(this); }
  ~TOnShow() override { qApp->removeEventFilter(this); }
  // Lets a case check that the window did come up; without that it could pass with nothing opened.
  bool Seen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (auto* form = qobject_cast<T*>(watched); form && event->type() == QEvent::Show && !Seen) {
      // Set before the call, because Then may run events or show the form again and must not be
      // entered twice.
      Seen = true;
      Then(*form);
    }
    return false;
  }

 private:
  std::function<void(T&)> Then;
};

// The exception dialogs the person met; the host cases expect none.
QStringList Errors(const TRandomDialogs& person) {
  return person.Texts(TDialogKind::Exception);
}

TEST(MonkeyCase, ClicksAndMarksOnAGridWhoseLayerDidNotOpen) {
  TTestDialogs dialogs;
  // Declared before the grid, so it is destroyed after the grid that was given its address.
  TDataLayerWrap closed(nullptr, QStringLiteral("Closed"));
  TDataLayerGrid grid;
  grid.resize(400, 200);
  grid.SetViewXML(kOneColumn);
  grid.SetContent(&closed);
  grid.show();
  QHeaderView* header = grid.horizontalHeader();
  for (const int section : {1, 0}) {
    // Three pixels inside the section's left edge at half height. The click goes to the viewport,
    // which is the widget that takes a header's mouse input.
    const QPoint at(header->sectionViewportPosition(section) + 3, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&grid, Qt::Key_Space);
  EXPECT_TRUE(dialogs.Texts(TDialogKind::Exception).isEmpty())
      << dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();
}

class MonkeyHostCase : public TMonkeyHost {
 protected:
  // A fixed seed, so the person's random answers start from the same state in every case.
  void SetUp() override { StartHost(1); }
  QWidget* OpenPage(const char* url) {
    THostPageTab* tab = Window->OpenUrl(QString::fromLatin1(url));
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. Callers
    // assert on the null they get instead.
    EXPECT_TRUE(tab);
    return tab ? tab->PageWidget() : nullptr;
  }
};

TEST_F(MonkeyHostCase, PrintAndOnlyMarkedBeforeTheFirstSearch) {
  QWidget* page = OpenPage("tolvar://vym5/iwant/msk/habit/");
  ASSERT_TRUE(page);
  auto* onlyMarked = page->findChild<QCheckBox*>(QStringLiteral("FilteredCheckBox"));
  auto* printMenu = page->findChild<QMenu*>(QStringLiteral("pmPrint"));
  ASSERT_TRUE(onlyMarked && printMenu && !printMenu->actions().isEmpty());
  // The order is the case: the box is ticked with no search made, then print is chosen, and the
  // box has to end up unticked.
  onlyMarked->click();
  printMenu->actions().front()->trigger();
  EXPECT_FALSE(onlyMarked->isChecked());
  EXPECT_TRUE(Errors(*Person).isEmpty()) << Errors(*Person).join(u'\n').toStdString();
}

TEST_F(MonkeyHostCase, TheOnlyWithDataBoxClickedBeforeThePlacesLoad) {
  QWidget* page = OpenPage("tolvar://vym5/iwant/regn/habit/");
  ASSERT_TRUE(page);
  QPushButton* area = nullptr;
  // Several buttons may share this name; the last visible one is taken.
  for (QPushButton* button : page->findChildren<QPushButton*>(QStringLiteral("ButtonArea")))
    if (button->isVisible()) area = button;
  ASSERT_TRUE(area);
  // The box is clicked as the picker shows, before the places it loads afterwards.
  TOnShow<TGeoPlacementQueryForm> onShow([](TGeoPlacementQueryForm& form) {
    auto* box = form.findChild<QCheckBox*>(QStringLiteral("cbOnlyWithData"));
    ASSERT_TRUE(box);
    box->click();
    // The delay lets the picker's own loading run after the click on the box. With the form as
    // context, the timer goes if the form is deleted first.
    QTimer::singleShot(200, &form, &QDialog::reject);
  });
  QTest::mouseClick(area, Qt::LeftButton);
  // Read straight after the click, so the picker has to show before mouseClick returns.
  EXPECT_TRUE(onShow.Seen);
  EXPECT_TRUE(Errors(*Person).isEmpty()) << Errors(*Person).join(u'\n').toStdString();
}

TEST_F(MonkeyHostCase, TheMapDialogClosedWhileItLoads) {
  ASSERT_TRUE(OpenPage("tolvar://vym5/iwant/msk/habit-ed/"));
  // The close comes with the first events after the dialog shows: while its map loads.
  TOnShow<TGoogleMapForm> onShow(
      [](TGoogleMapForm& form) { QTimer::singleShot(0, &form, [&form] { form.reject(); }); });
  bool rescued = false;
  QTimer rescue;
  rescue.setSingleShot(true);
  // A fallback for a loop that outlives its dialog: without it the call below would hang the whole
  // test program instead of failing one case.
  QObject::connect(&rescue, &QTimer::timeout, [&rescued] {
    // A dialog whose loop missed the close: shown and closed again so that the test ends.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TGoogleMapForm*>(w)) {
        rescued = true;
        form->show();
        form->reject();
      }
  });
  // Later than the ten seconds allowed below, so a rescued dialog fails on time as well as on the
  // flag.
  rescue.start(15000);
  QElapsedTimer took;
  took.start();
  // Comes back when the dialog's loop ends. The show filter and the rescue timer must be in place
  // before it, as nothing after it runs until then.
  ShowGoogleMapForm(QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("Тверская ул., 7"));
  EXPECT_TRUE(onShow.Seen);
  EXPECT_FALSE(rescued) << "the dialog's loop went on after it was closed";
  EXPECT_LT(took.elapsed(), 10000);
}

TEST_F(MonkeyHostCase, ThePublicationMenuPressedAgainAfterAChoice) {
  QWidget* page = OpenPage("tolvar://vym5/iwant/msk/habit-ed/");
  ASSERT_TRUE(page);
  auto* button = page->findChild<QToolButton*>(QStringLiteral("ButtonPublicate"));
  ASSERT_TRUE(button && button->menu() && !button->menu()->actions().isEmpty());
  QMenu* menu = button->menu();
  // A press that runs the menu's loop does not come back while the menu is open.
  bool blocked = false;
  // Not single-shot: each press below could block, and the timer frees it every three seconds.
  QTimer rescue;
  QObject::connect(&rescue, &QTimer::timeout, [&blocked, menu] {
    blocked = true;
    // Hiding a visible menu ends its loop. One already hidden is shown first, so that the hide
    // takes effect.
    if (!menu->isVisible()) menu->popup(QPoint());
    menu->hide();
  });
  rescue.start(3000);
  const QPoint at(5, 5);
  QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_TRUE(menu->isVisible());
  // Chooses the last action by a click at the middle of its rectangle, in the menu's own
  // coordinates, so the menu closes as it does for a person.
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                    menu->actionGeometry(menu->actions().back()).center());
  EXPECT_FALSE(menu->isVisible());
  // A second quick press reaches a widget as a double-click event, not as a press; the menu has to
  // open on that too.
  QTest::mouseDClick(button, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_TRUE(menu->isVisible());
  QTest::keyClick(menu, Qt::Key_Escape);
  EXPECT_FALSE(menu->isVisible());
  rescue.stop();
  // True if the rescue fired even once, so a press that was freed and then looked right still
  // fails the case.
  EXPECT_FALSE(blocked) << "the button's press ran the menu's own loop";
  EXPECT_TRUE(Errors(*Person).isEmpty()) << Errors(*Person).join(u'\n').toStdString();
}

}  // namespace
