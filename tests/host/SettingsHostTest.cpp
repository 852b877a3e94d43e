// The settings dialog's controls whose effect is the host's, and the complaint a page sends through
// the host, as a person meets them in the sample host's window.
#include "HostTestSupport.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "THostSettings.h"
#include "USampleData.h"

#include "common/UBaseHabitFrame.h"
#include "common/UBaseSetupForm.h"
#include "common/USearchTabFrame.h"
#include "common/UUserComplainForm.h"

#include "datalayer/UDataLayerWrap.h"
#include "ui/UComboEdit.h"
#include "ui/USpeedButton.h"
#include "utils/UFileUtils.h"
#include "vantrel/UVantrelXml.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kFlatsUrl = QStringLiteral("tolvar://vym5/iwant/msk/habit/");
const QString kRentUrl = QStringLiteral("tolvar://vym5/iwant/msk/habit-rent/");

// Runs Act on the first modal window of type T once it shows; counts how often it did.
template <class T>
class TOnModal {
 public:
  explicit TOnModal(std::function<void(T&)> act) : Act(std::move(act)) {
    Timer.setInterval(20);
    QObject::connect(&Timer, &QTimer::timeout, [this] {
      auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
      if (!modal || modal == Seen) return;
      Seen = modal;
      ++Count;
      QTimer::singleShot(0, modal, [this, modal] {
        // A real X server takes clicks only on a window it shows.
        (void)QTest::qWaitForWindowExposed(modal);
        Act(*modal);
      });
    });
    Timer.start();
  }
  int Count = 0;

 private:
  std::function<void(T&)> Act;
  QTimer Timer;
  QPointer<T> Seen;
};

class SettingsHost : public THostTest {
 protected:
  void SetUp() override {
    StartHost();
    QFile::remove(ExePath() + QStringLiteral("setup/common.setup.xml"));
    QFile::remove(HostSettingsFile());
    if (!QFile::exists(ExePath() + QStringLiteral("data/my_msk_habit.zeb"))) {
      TSampleOptions options;
      options.Folder = ExePath();
      options.MoscowFlats = options.MoscowRentals = 100;
      options.SpbFlats = options.FornRe = options.MoscowCommre = options.SpbCommre = 30;
      GenerateSampleData(options);
    }
  }
  void TearDown() override { MainWindow.reset(); }

  TBaseHabitFrame* OpenFlats() {
    Window().OpenUrl(kFlatsUrl);
    return PageOf<TBaseHabitFrame>(Window(), kFlatsUrl);
  }
  // The settings dialog from the main menu's item of the page in front; Change sets its controls.
  void ChangeSettings(std::function<void(TBaseSetupForm&)> change) {
    // The page in front merges its settings command into the main menu.
    QAction* item = nullptr;
    for (QAction* top : Window().menuBar()->actions())
      if (top->text() == QStringLiteral("Настройки") && top->isVisible()) item = top;
    ASSERT_TRUE(item) << "no settings item in the main menu";
    TOnModal<TBaseSetupForm> person([&](TBaseSetupForm& form) {
      change(form);
      QTest::mouseClick(form.OkButton, Qt::LeftButton);
    });
    item->trigger();
    ASSERT_EQ(person.Count, 1);
  }
  // The person closes the window; true when it closed.
  bool CloseWindow() {
    Window().close();
    QCoreApplication::processEvents();
    return Window().isHidden();
  }
  // The host goes and starts again, as main() starts it.
  void Restart() {
    MainWindow.reset();
    QCoreApplication::processEvents();
    Window().OfferToOpenLastTabs();
  }
  QStringList TabUrls() {
    QStringList urls;
    for (int i = 0; i < Window().Tabs()->count(); ++i) urls << Window().Tabs()->tabToolTip(i);
    return urls;
  }
};

TEST_F(SettingsHost, LeavingAsksFirstUnlessTheSettingsSayNot) {
  ASSERT_TRUE(OpenFlats());
  Dialogs.Answer(TDialogAnswer::No);
  EXPECT_FALSE(CloseWindow());
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Question), QStringList{QStringLiteral("Выйти из программы?")});

  ChangeSettings([](TBaseSetupForm& form) {
    EXPECT_TRUE(form.chkConfirmOnExit->isChecked());
    form.chkConfirmOnExit->click();
  });
  Dialogs.ClearRecords();
  EXPECT_TRUE(CloseWindow());
  EXPECT_TRUE(Dialogs.Texts(TDialogKind::Question).isEmpty());
}

TEST_F(SettingsHost, TheTabsOfTheLastExitAreOfferedAtStartUnlessTheSettingsSayNot) {
  ASSERT_TRUE(OpenFlats());
  Window().OpenUrl(kRentUrl);
  const QStringList open = TabUrls();
  ASSERT_EQ(open, (QStringList{kFlatsUrl, kRentUrl}));
  Dialogs.Answer(TDialogAnswer::Yes);  // leave
  ASSERT_TRUE(CloseWindow());

  Dialogs.Answer(TDialogAnswer::Yes);  // open them all
  Restart();
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Question).last(),
            QStringLiteral("Открыть все вкладки, открытые при прошлом выходе из программы?"));
  EXPECT_EQ(TabUrls(), open);

  // Declined: the window starts empty and asks again next time.
  Dialogs.Answer(TDialogAnswer::Yes);
  ASSERT_TRUE(CloseWindow());
  Dialogs.Answer(TDialogAnswer::No);
  Restart();
  EXPECT_TRUE(TabUrls().isEmpty());

  // "Не показывать сообщение": no question, and no tab opens by itself.
  ASSERT_TRUE(OpenFlats());
  ChangeSettings([](TBaseSetupForm& form) {
    EXPECT_FALSE(form.chkHideLoadTabs->isChecked());
    form.chkHideLoadTabs->click();
  });
  Dialogs.Answer(TDialogAnswer::Yes);
  ASSERT_TRUE(CloseWindow());
  Dialogs.ClearRecords();
  Restart();
  EXPECT_TRUE(Dialogs.Texts(TDialogKind::Question).isEmpty());
  EXPECT_TRUE(TabUrls().isEmpty());
}

// The shared folder holds orders everybody may open: the recent-order menu of every search tab
// offers them, from the folder the settings name.
TEST_F(SettingsHost, TheOrdersOfTheSharedFolderAreOffered) {
  const QByteArray order =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<params><xsl-file-name/><check-url/></params>";
  BytesToFile(order, ExePath() + QStringLiteral("shared/Офис.zk5"));
  TTempFolder other;
  const QString elsewhere = other.Write(QStringLiteral("Другой офис.zk5"), order);
  const auto offered = [&] {
    TBaseHabitFrame* page = PageOf<TBaseHabitFrame>(Window(), kFlatsUrl);
    QMenu* menu = page->SearchTabFrame()->DirFilesMenu;
    Q_EMIT menu->aboutToShow();
    QStringList files;
    for (QAction* a : menu->actions()) files << a->text().remove(u'&');
    return files;
  };
  TBaseHabitFrame* page = OpenFlats();
  ASSERT_TRUE(page && page->SearchTabFrame());
  EXPECT_TRUE(offered().contains(ExePath() + QStringLiteral("shared/Офис.zk5")))
      << offered().join(u'\n').toStdString();
  EXPECT_FALSE(page->SearchTabFrame()->DirFilesButton->isHidden());

  Dialogs.AnswerFile(other.Path());
  ChangeSettings([](TBaseSetupForm& form) { form.eSharedPath->Button()->trigger(); });
  EXPECT_TRUE(offered().contains(elsewhere)) << offered().join(u'\n').toStdString();
  EXPECT_FALSE(offered().contains(ExePath() + QStringLiteral("shared/Офис.zk5")));
  QFile::remove(ExePath() + QStringLiteral("shared/Офис.zk5"));
}

// F4 on a result page: the complaint the host sends names the description's first thirty
// characters whole, an emoji among them.
TEST_F(SettingsHost, AComplaintsSubjectKeepsWholeCharacters) {
  TBaseHabitFrame* page = OpenFlats();
  ASSERT_TRUE(page && page->SearchTabFrame());
  QTest::mouseClick(page->SearchTabFrame()->OkBtn, Qt::LeftButton);
  ASSERT_TRUE(
      WaitFor([&] { return page->MainLayer()->GetActive() && page->MainLayer()->RecordCount() > 0; }));
  Window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  // The command is there once the page shows records.
  auto* complain = page->findChild<QAction*>(QStringLiteral("ActionComplain"));
  ASSERT_TRUE(WaitFor([&] { return complain->isEnabled(); }));
  const QString description = QString(29, u'7') + QStringLiteral("\U0001F600");
  TOnModal<TUserComplainForm> person([&](TUserComplainForm& form) {
    QTest::sendKeyEvent(QTest::Click, form.MemoComplainText, Qt::Key_unknown, description, Qt::NoModifier);
    QTest::keyClick(&form, Qt::Key_Return, Qt::ControlModifier);
  });
  const int sent = int(Service.ReceivedLogs().size());
  QTest::keyClick(page->findChild<QWidget*>(QStringLiteral("Grid")), Qt::Key_F4);
  ASSERT_EQ(person.Count, 1);
  ASSERT_TRUE(WaitFor([&] { return Service.ReceivedLogs().size() > sent; }))
      << Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();
  const TXmlDocument sentDoc = TXmlDocument::ParseBytes(Service.ReceivedLogs().last());
  EXPECT_EQ(NodeAsStr(sentDoc.DocumentElement(), QStringLiteral("subj-text")),
            QApplication::applicationName() + QStringLiteral(": жалоба (") + description + u')');
}

}  // namespace
