/*
 * Checks the small controls one by one, mostly with real key presses and mouse clicks, and the
 * table that turns Latin keys into Russian letters. Widgets that get input are shown first and
 * waited for, signal spies count what they report, and the menu tests look at the menu while it is
 * open.
 */
#include "UiTestSupport.h"

#include "ui/UCheckListBox.h"
#include "ui/UComboEdit.h"
#include "ui/UKeyboard.h"
#include "ui/ULinkLabel.h"
#include "ui/USpeedButton.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Tags other than link are data, both outside a link and within one: the second link's text is the
// literal <i>2</i>. PlainText drops the link tags and keeps the line break as given.
TEST(LinkLabel, OnlyItsOwnLinkMarkupIsMarkup) {
  TLinkLabel label(QStringLiteral("<b>a & b</b>\r\nсм. <link>фото 1</link> и <link><i>2</i></link>"),
                   nullptr);
  EXPECT_EQ(label.Links(), (QStringList{QStringLiteral("фото 1"), QStringLiteral("<i>2</i>")}));
  EXPECT_EQ(label.PlainText(), QStringLiteral("<b>a & b</b>\r\nсм. фото 1 и <i>2</i>"));
  // What Qt is given: the data escaped, each link an anchor numbered in order, line breaks kept.
  EXPECT_EQ(label.text(), QStringLiteral("&lt;b&gt;a &amp; b&lt;/b&gt;<br>см. <a href=\"0\">фото 1</a> и "
                                         "<a href=\"1\">&lt;i&gt;2&lt;/i&gt;</a>"));
}

TEST(LinkLabel, AClickReportsWhichLinkAndItsText) {
  // A long run of wide letters from the top left corner, with no margins or wrapping, so that a
  // point 20 pixels in and half a line down falls on the link.
  TLinkLabel label(QStringLiteral("<link>WWWWWWWWWWWWWWWWWWWW</link>"), nullptr);
  label.setWordWrap(false);
  label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label.setContentsMargins(0, 0, 0, 0);
  label.resize(400, 40);
  label.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
  QSignalSpy clicks(&label, &TLinkLabel::LinkClicked);
  QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(20, label.fontMetrics().height() / 2));
  ASSERT_EQ(clicks.count(), 1);
  // The signal carries the number of the link, counted from 0, and then its text.
  EXPECT_EQ(clicks[0][0].toInt(), 0);
  EXPECT_EQ(clicks[0][1].toString(), QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
}

TEST(CheckListBox, ReportsChecksOfThePersonAndOfCodeButNotOtherItemChanges) {
  TCheckListBox list;
  list.AddItem(QStringLiteral("Газета"), QStringLiteral("g"));
  list.AddItem(QStringLiteral("Сайт"), QStringLiteral("s"), true);
  QSignalSpy changes(&list, &TCheckListBox::CheckChanged);
  list.show();
  list.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list));

  list.setCurrentRow(0);
  QTest::keyClick(&list, Qt::Key_Space);
  // Row 1 was added checked, so this is a real change.
  list.SetChecked(1, false);
  // A new caption changes the item as well but must not be reported: of the three steps only the
  // key on row 0 and the call on row 1 count.
  list.item(0)->setText(QStringLiteral("Газета!"));
  ASSERT_EQ(changes.count(), 2);
  EXPECT_EQ(changes[0][0].toInt(), 0);
  EXPECT_EQ(changes[1][0].toInt(), 1);
  EXPECT_EQ(list.CheckedIds(), QStringList{QStringLiteral("g")});
}

TEST(ComboEdit, TheButtonDropsItsMenuUnderTheEdit) {
  TComboEdit edit;
  QMenu menu;
  menu.addAction(QStringLiteral("Неделя"));
  edit.SetDropDownMenu(&menu);
  QSignalSpy clicks(&edit, &TComboEdit::ButtonClick);
  edit.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
  // Set before the click, so that the check runs from the event loop with the menu open, and the
  // menu is closed there. With the menu as context, the call is dropped if the menu is gone.
  QTimer::singleShot(0, &menu, [&] {
    EXPECT_TRUE(menu.isVisible());
    // The menu's top may overlap the edit's lower edge by one pixel: with that edge at 24, 23
    // still passes.
    EXPECT_GE(menu.pos().y(), edit.mapToGlobal(QPoint(0, edit.height())).y() - 1);
    menu.close();
  });
  QToolButton* arrow = nullptr;
  // The edit may hold other tool buttons, so the right one is known by its action.
  for (QToolButton* b : edit.findChildren<QToolButton*>())
    if (b->defaultAction() == edit.Button()) arrow = b;
  ASSERT_TRUE(arrow);
  QTest::mouseClick(arrow, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1);
}

TEST(SpeedButton, AMenuOnlyButtonOpensItsMenuWhenPressed) {
  TSpeedButton button;
  QMenu menu;
  bool ran = false;
  QObject::connect(menu.addAction(QStringLiteral("Экспорт в HTML формат")), &QAction::triggered,
                   [&] { ran = true; });
  button.SetDropDownMenu(&menu, true);
  EXPECT_EQ(button.popupMode(), QToolButton::InstantPopup);
  button.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
  // The press comes back with the menu open: it runs no loop of its own.
  QTest::mouseClick(&button, Qt::LeftButton);
  ASSERT_TRUE(menu.isVisible());
  // The rectangle of an item is in the menu's own coordinates, as the click expects.
  QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier,
                    menu.actionGeometry(menu.actions().constFirst()).center());
  EXPECT_TRUE(ran);
  EXPECT_FALSE(menu.isVisible());
}

TEST(Keyboard, LatinKeysGiveTheRussianLettersOnThem) {
  const QString latin = QStringLiteral("qwerty[]';,.`QWERTY{}\":<>~ 1?");
  const QString russian = QStringLiteral("йцукенхъэжбюёЙЦУКЕНХЪЭЖБЮЁ 1?");
  // The strings are paired by index, so unequal lengths would shift the pairs or read past the
  // end. For example, index 6 pairs [ with х. The space, 1 and ? at the end stand for themselves.
  ASSERT_EQ(latin.size(), russian.size());
  for (qsizetype i = 0; i < latin.size(); ++i)
    EXPECT_EQ(ConvertEngToRusChar(latin[i]), russian[i]) << latin.mid(i, 1).toStdString();
  // A letter that is already Russian comes back unchanged.
  EXPECT_EQ(ConvertEngToRusChar(QChar(u'ж')), QChar(u'ж'));
}

}  // namespace
