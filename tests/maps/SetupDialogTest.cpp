// The settings dialog through its widgets: what it shows comes from the files, a change reaches every
// open page and is read back by pages made afresh.
#include "MapsTestSupport.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "PageTestSupport.h"
#include "THostComponents.h"
#include "USampleData.h"

#include "common/UBaseSetupForm.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UActions.h"
#include "ui/UComboEdit.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelXml.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A list page whose settings action the test can call directly. The invokable constructor makes
// the class creatable through its meta-object, which is also why the moc output is included at the
// end.
class TSetupTestFrame : public TTestListFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TSetupTestFrame(QWidget* owner) : TTestListFrame(owner) {}
  using TBasePageFrame::ActionSetupExecute;
};

// Asks isHidden() rather than isVisible(), so the answer reflects the widget's own state even
// while a parent is not on screen. The name must belong to a child of the page.
bool Shown(QWidget* page, const char* name) {
  return !page->findChild<QWidget*>(QString::fromLatin1(name))->isHidden();
}

// Runs Act on the settings dialog as soon as it is shown.
void OnDialog(std::function<void(TBaseSetupForm&)> act) {
  QTimer::singleShot(0, [act] {
    WaitFor([] { return qobject_cast<TBaseSetupForm*>(QApplication::activeModalWidget()) != nullptr; }, 5000);
    if (auto* form = qobject_cast<TBaseSetupForm*>(QApplication::activeModalWidget())) act(*form);
  });
}

TEST(SetupDialog, AChangeReachesEveryOpenPageAndSurvivesARestart) {
  TMapsFolder folder;
  UpdateVendorFiles(SourceDir() + QStringLiteral("host/definition"), ExePath());
  RegisterHostComponents();
  TSampleOptions options;
  options.Folder = ExePath();
  options.MoscowFlats = 20;
  GenerateSampleData(options);
  const TXmlDocument root = TXmlDocument::Load(ExePath() + QStringLiteral("vym.xml"));
  SetXMLDefRootNode(root.DocumentElement());
  TXmlDocument def = TXmlDocument::Load(ExePath() + QStringLiteral("MskHabit/MskHabit.xml"));
  TTestMainForm main;
  // A static shared by all list pages of the process, so the test sets it back at its end.
  TTestListFrame::DetailAlias = QStringLiteral("MskHabitDetail");

  // Two pages under one window, as the host has them.
  QWidget window;
  window.resize(1200, 900);
  auto* layout = new QVBoxLayout(&window);
  QWidget* owners[2] = {new QWidget(&window), new QWidget(&window)};
  layout->addWidget(owners[0]);
  layout->addWidget(owners[1]);
  TPageDesc desc[2];
  TSetupTestFrame* pages[2];
  // Called twice. It captures def by reference, so the second call builds the pages from the
  // definition loaded again in between, and it refills the same array after the old pages are
  // deleted.
  const auto open = [&] {
    for (int i = 0; i < 2; ++i) {
      desc[i].Url = QStringLiteral("tolvar://vym5/iwant/msk/habit/");
      pages[i] = OpenTestPage<TSetupTestFrame>(*owners[i], def.DocumentElement(), desc[i]);
      pages[i]->SetGridActive(true, true);
    }
    window.show();
  };
  open();
  ASSERT_TRUE(Shown(pages[1], "StatusPanel"));
  ASSERT_TRUE(Shown(pages[1], "mmUserMemo"));

  QString caption;
  QStringList programs;
  QString sharedPath;
  OnDialog([&](TBaseSetupForm& form) {
    caption = form.windowTitle();
    sharedPath = form.eSharedPath->text();
    auto* list = form.PanelShortcuts->findChild<QTreeWidget*>(QStringLiteral("ShortcutList"));
    // Without the list the loop is skipped and programs stays empty; the comparison after the
    // dialog then fails instead of the test crashing here.
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) programs << list->topLevelItem(i)->text(0);
    EXPECT_EQ(form.sePrintFailLimit->value(), 300);
    EXPECT_TRUE(form.chkShowStatusBar->isChecked());
    EXPECT_TRUE(form.chkSingleton->isHidden());
    // A letter typed into a limit box does nothing; digits do.
    form.sePrintFailLimit->setFocus();
    // With the whole text selected, the 5 typed below replaces 300 instead of being added to its
    // digits. The refused letter must leave the selection as it is.
    form.sePrintFailLimit->selectAll();
    QTest::keyClick(form.sePrintFailLimit, Qt::Key_A);
    EXPECT_EQ(form.sePrintFailLimit->value(), 300);
    QTest::keyClicks(form.sePrintFailLimit, "5");
    // A click toggles: the box was checked just above, so this turns the status bar off.
    form.chkShowStatusBar->click();
    form.chkShowUserMemo->click();
    form.cbPrintDefaultMethod->setCurrentIndex(3);
    form.OkButton->click();
  });
  // Returns only after the code given to OnDialog has closed the dialog, so the captured strings
  // are filled from here on.
  pages[0]->ActionSetupExecute();
  EXPECT_EQ(caption, QStringLiteral("Настройки ") + QApplication::applicationDisplayName());
  EXPECT_EQ(programs, QStringList{QStringLiteral("Карта Москвы и Подмосковья")});
  EXPECT_EQ(sharedPath, ExePath() + QStringLiteral("shared"));
  QTest::qWait(50);
  // The dialog was opened from the first page alone; the second one shows that the change is
  // passed on.
  for (TSetupTestFrame* page : pages) {
    EXPECT_FALSE(Shown(page, "StatusPanel"));
    EXPECT_FALSE(Shown(page, "mmUserMemo"));
  }

  // Cancel writes nothing.
  OnDialog([](TBaseSetupForm& form) {
    // Would turn the status bar on again. The checks on the new pages and on the saved file below
    // prove that Cancel dropped it.
    form.chkShowStatusBar->click();
    form.CancelButton->click();
  });
  pages[1]->ActionSetupExecute();

  // The pages made again read the user's copy of the shared settings.
  delete pages[0];
  delete pages[1];
  // Loaded from disk again so that the new pages do not build on a document the old ones have
  // used.
  def = TXmlDocument::Load(ExePath() + QStringLiteral("MskHabit/MskHabit.xml"));
  open();
  for (TSetupTestFrame* page : pages) {
    EXPECT_FALSE(Shown(page, "StatusPanel"));
    EXPECT_FALSE(Shown(page, "mmUserMemo"));
  }
  const TXmlNode saved =
      TXmlDocument::Load(ExePath() + QStringLiteral("setup/common.setup.xml")).DocumentElement();
  EXPECT_EQ(NodeAsStr(saved, QStringLiteral("print-fail-limit")), QStringLiteral("5"));
  // Printing keeps to the limit the dialog set: six marked records are refused.
  {
    // Collects the message boxes raised in this block, so the refusal can be read as text.
    TTestDialogs person;
    TDataLayerWrap* list = pages[0]->TheGrid()->GetContent();
    // Six is one more than the limit of 5 set in the dialog, the smallest number that must be
    // refused.
    for (int i = 0; i < 6; ++i) list->SetMarked(*list->RecIdByIdx(i), true);
    pages[0]->findChild<QMenu*>(QStringLiteral("pmPrint"))->actions().at(0)->trigger();
    EXPECT_EQ(person.Texts(TDialogKind::Error).size(), 1);
    EXPECT_TRUE(person.Texts(TDialogKind::Error).value(0).contains(QStringLiteral("(больше 5)")));
  }
  // The list index 3 chosen in the dialog is stored as that same number.
  EXPECT_EQ(NodeAsStr(saved, QStringLiteral("print-default-method")), QStringLiteral("3"));
  EXPECT_EQ(NodeAsStr(saved, QStringLiteral("show-status-bar")), QStringLiteral("false"));
  delete pages[0];
  delete pages[1];
  TTestListFrame::DetailAlias = QStringLiteral("TestDetail");
}

TEST(SetupDialog, APastedTextThatIsNoNumberBecomesZero) {
  // A lone sign or an empty box can still grow into a number while someone types, so these stay,
  // as does "120". Text that cannot become a whole number turns into "0": "12a" does not keep its
  // 12, nor "1.5" its 1.
  const struct {
    const char* text;
    const char* becomes;  // null: stays
  } cases[] = {{"120", nullptr}, {"-", nullptr}, {"+", nullptr}, {"", nullptr},
               {"abc", "0"},     {"12a", "0"},   {"1.5", "0"}};
  for (const auto& c : cases) {
    const std::optional<QString> got = TSpinEdit::CorrectedText(QString::fromLatin1(c.text));
    EXPECT_EQ(got.has_value(), c.becomes != nullptr) << c.text;
    // Both are checked because a mismatch, already reported above, does not stop the loop, and
    // neither side may be read when it is absent.
    if (got && c.becomes) {
      EXPECT_EQ(*got, QString::fromLatin1(c.becomes)) << c.text;
    }
  }
  TSpinEdit box;
  box.setRange(0, 999999);
  box.setValue(40);
  QString pasted = QStringLiteral("x7");
  int pos = 2;
  // Called through the base class, where validate is public; QSpinBox makes it protected. It takes
  // the text by reference, so "x7" is rewritten to "0" in place. The answer must not be Invalid,
  // because the edit field would then refuse the paste and the correction would be lost.
  EXPECT_NE(static_cast<const QAbstractSpinBox&>(box).validate(pasted, pos), QValidator::Invalid);
  EXPECT_EQ(pasted, QStringLiteral("0"));
}
}  // namespace

#include "SetupDialogTest.moc"
