/*
 * Checks how frames receive messages and how a host creates them. TRecordingFrame keeps what its
 * WndProc gets, so the tests send, post or broadcast and then count arrivals in a small tree of
 * widgets. Further tests cover a handler that throws and a page made from its meta-object, whose
 * interfaces are looked up by GUID.
 */
#include "TestDialogs.h"
#include "UiTestSupport.h"

#include "ui/UApplication.h"
#include "utils/UVymError.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

class ITestRefresh : public IUnknown {
 public:
  VYM_INTERFACE_ID("{0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9}");
  virtual bool Refresh() = 0;

 protected:
  // Protected, so that nobody can delete a frame through this interface; the frame belongs to its
  // owner widget.
  ~ITestRefresh() = default;
};

class TRefreshingFrame : public TRecordingFrame, public ITestRefresh {
  Q_OBJECT
  VYM_FRAME_INTERFACES(TRecordingFrame, ITestRefresh)
 public:
  // Q_INVOKABLE matters: Qt can construct an object from a meta-object only through a constructor
  // marked this way.
  Q_INVOKABLE explicit TRefreshingFrame(QWidget* owner) : TRecordingFrame(owner) {}
  bool Refresh() override { return ++Refreshed > 0; }
  int Refreshed = 0;
};

class TFailingFrame : public TVantrelFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TFailingFrame(QWidget* owner) : TVantrelFrame(owner) {}
  void WndProc(TMessage&) override { throw EVymError(QStringLiteral("TFailingFrame.WndProc: сбой")); }
};

namespace {

constexpr std::uint32_t kMsg = 1040;

TEST(Messages, SentPostedAndBroadcastMessagesReachEveryControl) {
  // window > top frame > plain panel > inner frame > deepest frame, and a frame beside the panel
  TRecordingFrame top(nullptr);
  auto* panel = new QWidget(&top);
  auto* edit = new QLineEdit(panel);
  auto* inner = new TRecordingFrame(panel);
  auto* deepest = new TRecordingFrame(inner);
  auto* beside = new TRecordingFrame(&top);
  const std::vector<TRecordingFrame*> frames{&top, inner, deepest, beside};

  // The recorder answers with the message number plus one, so 1041 shows that the result travels
  // back from WndProc to the sender.
  EXPECT_EQ(SendMessage(inner, kMsg, 5, 6), kMsg + 1);
  ASSERT_EQ(inner->Received.size(), 1u);
  EXPECT_EQ(inner->Received[0].WParam, 5);
  EXPECT_EQ(inner->Received[0].LParam, 6);

  PostMessage(deepest, kMsg, 7);
  // A posted message waits for the event loop, so it has not arrived yet.
  EXPECT_EQ(deepest->Count(kMsg), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(deepest->Count(kMsg), 1);

  // Drops the earlier messages, so the counts below belong to this broadcast alone.
  for (TRecordingFrame* f : frames) f->Received.clear();
  // Starts at a plain widget, which is no frame, and goes down through nested frames. The parent
  // and the frame beside the panel get nothing.
  BroadcastMessageByControls(panel, kMsg, 1);
  EXPECT_EQ(inner->Count(kMsg), 1);
  EXPECT_EQ(deepest->Count(kMsg), 1);
  EXPECT_EQ(top.Count(kMsg), 0);
  EXPECT_EQ(beside->Count(kMsg), 0);

  for (TRecordingFrame* f : frames) f->Received.clear();
  // Climbs from the line edit to its top window and broadcasts from there, so the top frame and
  // the one beside the panel are reached too, once each.
  TopParentBroadcast(edit, kMsg, 2);
  for (TRecordingFrame* f : frames) EXPECT_EQ(f->Count(kMsg), 1);
}

TEST(Messages, AFailingHandlerShowsTheErrorAndTheSenderGoesOn) {
  TTestDialogs person;
  TFailingFrame frame(nullptr);
  // The exception ends in a dialog and the sender gets 0 as the result.
  EXPECT_EQ(SendMessage(&frame, kMsg), 0);
  EXPECT_EQ(person.Texts(TDialogKind::Exception), QStringList{QStringLiteral("TFailingFrame.WndProc: сбой")});
}

TEST(VantrelFrame, TheHostMakesAPageFromItsClassOverTheOwnersClientArea) {
  QWidget owner;
  owner.resize(640, 480);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  TVantrelFrame* page = TVantrelFrame::Create(TRefreshingFrame::staticMetaObject, &owner);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->parentWidget(), &owner);
  EXPECT_TRUE(page->isVisible());
  // The page was made at 640 by 480 and must follow its owner to the new size.
  owner.resize(700, 500);
  QCoreApplication::processEvents();
  EXPECT_EQ(page->geometry(), owner.rect());

  // Its interfaces are answered by GUID and count no references: the owner alone ends it.
  TComPtr<ITestRefresh> refresh = VCLSupports<ITestRefresh>(page);
  ASSERT_TRUE(refresh);
  EXPECT_TRUE(refresh->Refresh());
  refresh.Reset();
  // The page is still alive after the last interface pointer was released.
  EXPECT_EQ(static_cast<TRefreshingFrame*>(page)->Refreshed, 1);
  // IClassFactory is not among the interfaces the frame lists, so the lookup comes back empty.
  EXPECT_FALSE(VCLSupports<IClassFactory>(page));

  // A plain QWidget is no TVantrelFrame, so Create throws and returns no page.
  EXPECT_THROW(TVantrelFrame::Create(QWidget::staticMetaObject, &owner), EVymError);
}

}  // namespace

#include "MessagesTest.moc"
