// Printing in the sample host as a person does it: the print button of a page, the list dialog,
// the printer dialog with a PDF file; the limits set in the settings dialog hold on every kind of
// page, and the printed report, read back by a PDF reader, keeps every value whole.
#include "HostTestSupport.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "USampleData.h"
#include "USampleOwnAdverts.h"

#include "common/UBaseHabitFrame.h"
#include "common/UBasePageFrame.h"
#include "common/UBaseSetupForm.h"
#include "common/UPrePrintForm.h"
#include "common/USearchTabFrame.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UActions.h"
#include "utils/UFileUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

const QString kFlatsUrl = QStringLiteral("tolvar://vym5/iwant/msk/habit/");
const QString kOwnFlatsUrl = QStringLiteral("tolvar://vym5/iwant/msk/habit-ed/");
const QString kRecycleUrl = QStringLiteral("tolvar://vym5/iwant/my-base/recycle/");

// Plays the person at each modal window as it comes; Step answers true once it dealt with it.
class TModalDriver {
 public:
  explicit TModalDriver(std::function<bool(QWidget*)> step) : Step(std::move(step)) {
    Timer.setInterval(20);
    QObject::connect(&Timer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      // A real X server may not have made the new dialog the active one yet.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (!modal && w->isVisible() && w->isModal()) modal = w;
      if (!modal || Handled.contains(modal)) return;
      Handled << modal;
      // Out of the timer's own call: what the step opens (a nested dialog) must find it running.
      QTimer::singleShot(0, modal, [this, modal] {
        // A real X server takes clicks only on a window it shows.
        (void)QTest::qWaitForWindowExposed(modal);
        if (!Step(modal)) Handled.removeAll(modal);
      });
    });
    Timer.start();
  }

 private:
  std::function<bool(QWidget*)> Step;
  QTimer Timer;
  QList<QPointer<QWidget>> Handled;  // each window is dealt with once
};

// The list dialog's OK, then the printer dialog told to print into File (its file box, its button).
struct TPrintToPdf {
  explicit TPrintToPdf(const QString& file)
      : Driver([this, file](QWidget* modal) {
          if (auto* form = qobject_cast<TPrePrintForm*>(modal)) {
            ++ListDialogs;
            QTest::mouseClick(form->OKButton, Qt::LeftButton);
            return true;
          }
          if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            ++PrinterDialogs;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            if (!name) {
              ADD_FAILURE() << "the printer dialog has no file box";
              dialog->reject();
              return true;
            }
            name->setText(file);
            auto* box = dialog->findChild<QDialogButtonBox*>();
            QAbstractButton* print = box ? box->button(QDialogButtonBox::Ok) : nullptr;
            if (print)
              QTest::mouseClick(print, Qt::LeftButton);
            else
              dialog->accept();
            return true;
          }
          // Nothing else should ask: a stray question fails the test instead of hanging it.
          if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            ADD_FAILURE() << "unexpected window: " << dialog->windowTitle().toStdString();
            dialog->reject();
            return true;
          }
          return false;
        }) {}
  int ListDialogs = 0;
  int PrinterDialogs = 0;
  TModalDriver Driver;
};

class PrintHost : public THostTest {
 protected:
  void SetUp() override {
    StartHost();
    // The settings of the last test are not this one's.
    QFile::remove(ExePath() + QStringLiteral("setup/common.setup.xml"));
    const QString data = ExePath() + QStringLiteral("data/");
    if (!QFile::exists(data + QStringLiteral("my_msk_habit.zeb"))) {
      TSampleOptions options;
      options.Folder = ExePath();
      options.MoscowFlats = 300;
      options.MoscowRentals = options.SpbFlats = options.FornRe = options.MoscowCommre = options.SpbCommre =
          50;
      GenerateSampleData(options);
      GenerateOwnAdverts(data + QStringLiteral("my_msk_habit.zeb"), 20, 7);
    }
  }
  void TearDown() override { MainWindow.reset(); }

  // The page of Url, opened from the tree as the person does, with its records shown.
  TBasePageFrame* Open(const QString& url) {
    Window().OpenUrl(url);
    Window().Tabs()->setCurrentIndex(TabOf(Window(), url));
    auto* page = PageOf<TBasePageFrame>(Window(), url);
    if (!page) return nullptr;
    if (auto* results = qobject_cast<TBaseHabitFrame*>(page); results && results->SearchTabFrame()) {
      QTest::mouseClick(results->SearchTabFrame()->OkBtn, Qt::LeftButton);
      WaitFor([&] { return GridOf(page)->GetContent() && GridOf(page)->GetContent()->GetActive(); });
    }
    QCoreApplication::processEvents();
    return page;
  }
  // Marks the first Count records of the page's list, each by its own mark key.
  static void Mark(TBasePageFrame* page, int count) {
    TDataLayerGrid* grid = GridOf(page);
    TDataLayerWrap* list = grid->GetContent();
    list->ClearAllMarks();
    for (int i = 0; i < count; ++i) {
      grid->SetCurRecId(*list->RecIdByIdx(i));
      grid->ToggleCurrentMark();
    }
    ASSERT_EQ(list->MarkedCount(), count);
  }
  static void PressPrint(TBasePageFrame* page) {
    auto* button = page->findChild<QAbstractButton*>(QStringLiteral("btnPrint"));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The settings dialog from the main menu's item of the page in front.
  void SetLimits(int fail, int warn) {
    // The page in front merges its settings command into the main menu.
    QAction* item = nullptr;
    for (QAction* top : Window().menuBar()->actions())
      if (top->text() == QStringLiteral("Настройки") && top->isVisible()) item = top;
    ASSERT_TRUE(item) << "no settings item in the main menu";
    bool shown = false;
    TModalDriver driver([&](QWidget* modal) {
      auto* form = qobject_cast<TBaseSetupForm*>(modal);
      if (!form) return false;
      shown = true;
      for (auto [box, value] :
           {std::pair{form->sePrintFailLimit, fail}, std::pair{form->sePrintWarnLimit, warn}}) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
      }
      QTest::mouseClick(form->OkButton, Qt::LeftButton);
      return true;
    });
    item->trigger();
    ASSERT_TRUE(shown);
  }
};

// What the PDF reader reads of File, or nothing with a message when it is not installed.
std::optional<QString> PdfText(const QString& file) {
  const QString reader = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (reader.isEmpty()) return std::nullopt;
  QProcess process;
  process.start(reader, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file,
                         QStringLiteral("-")});
  EXPECT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The cells of an HTML export of the same records, read by a reader the program did not write.
QJsonArray ExportedRows(const QString& file) {
  QProcess reader;
  reader.start(QStandardPaths::findExecutable(QStringLiteral("python3")),
               {SourceDir() + QStringLiteral("tests/print/read_export.py"), QStringLiteral("html"), file});
  EXPECT_TRUE(reader.waitForFinished(20000));
  EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
}

QString Collapsed(QString text) {
  text.replace(QChar(0x00A0), u' ').replace(QChar(0x2011), u'-');
  return text.simplified();
}

TEST_F(PrintHost, APrintedReportOfMoscowFlatsKeepsEveryValueWhole) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the printed report cannot be read back";
  TBasePageFrame* page = Open(kFlatsUrl);
  ASSERT_TRUE(page);
  Mark(page, 16);
  TTempFolder folder;

  // The same records exported as HTML give the values that the report must show.
  const QString html = folder.File(QStringLiteral("flats.html"));
  Dialogs.AnswerFile(html);
  {
    TModalDriver ok([](QWidget* modal) {
      auto* form = qobject_cast<TPrePrintForm*>(modal);
      if (form) QTest::mouseClick(form->OKButton, Qt::LeftButton);
      return form != nullptr;
    });
    page->findChild<QMenu*>(QStringLiteral("pmPrint"))->actions().at(3)->trigger();
  }
  const QJsonArray rows = ExportedRows(html);
  ASSERT_EQ(rows.size(), 17);

  const QString pdf = folder.File(QStringLiteral("flats.pdf"));
  {
    TPrintToPdf person(pdf);
    PressPrint(page);
    EXPECT_EQ(person.ListDialogs, 1);
    EXPECT_EQ(person.PrinterDialogs, 1);
  }
  ASSERT_TRUE(QFileInfo::exists(pdf));
  const std::optional<QString> text = PdfText(pdf);
  ASSERT_TRUE(text);
  QStringList lines;
  QSet<QString> words;
  for (const QString& line : text->split(u'\n')) {
    lines << Collapsed(line);
    for (const QString& word : Collapsed(line).split(u' ', Qt::SkipEmptyParts)) words.insert(word);
  }
  int values = 0;
  for (qsizetype r = 0; r < rows.size(); ++r)
    for (const QJsonValue& cell : rows[r].toArray()) {
      const QString value = Collapsed(cell.toString());
      if (value.isEmpty()) continue;
      ++values;
      // No word is split; a compound of long words ("Петровско-Разумовская") may go on after its
      // hyphen, an abbreviation ("пр-т") may not.
      for (const QString& word : value.split(u' ')) {
        const QStringList pieces = word.split(QRegularExpression(QStringLiteral("(*UCP)(?<=-)(?=\\w)")));
        const bool whole =
            words.contains(word) || std::all_of(pieces.begin(), pieces.end(), [&](const QString& p) {
              return words.contains(p) && QString(p).remove(u'-').size() > 3;
            });
        EXPECT_TRUE(whole) << "split: " << word.toStdString() << " of " << value.toStdString();
      }
      // A number with its parts (a price, a house, an area) stands on one line.
      const QStringList parts = value.split(u' ');
      if (parts.size() <= 3 && value.contains(QRegularExpression(QStringLiteral("\\d")))) {
        EXPECT_TRUE(
            std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(value); }))
            << "broken over lines: " << value.toStdString();
      }
    }
  EXPECT_GT(values, 16 * 8);
}

TEST_F(PrintHost, TheLimitsOfTheSettingsDialogHoldOnEveryKindOfPage) {
  ASSERT_TRUE(Open(kFlatsUrl));
  SetLimits(5, 2);
  TTempFolder folder;
  for (const QString& url : {kFlatsUrl, kOwnFlatsUrl, kRecycleUrl}) {
    SCOPED_TRACE(url.toStdString());
    TBasePageFrame* page = Open(url);
    ASSERT_TRUE(page);
    if (url == kRecycleUrl) {
      // The bin holds what the own-adverts page archived.
      ASSERT_GE(GridOf(page)->GetContent()->RecordCount(), 6);
    }
    if (url == kOwnFlatsUrl) {
      Mark(page, 6);
      ASSERT_TRUE(page->findChild<TAction*>(QStringLiteral("ActionDelete"))->Execute());
    }

    // With the warn limit 2 and the fail limit 5: two print at once; three and four are asked
    // about first, and print only on "yes"; six are refused, naming the limit.
    const struct {
      int Marked;
      std::optional<TDialogAnswer> Asked;
      bool Printed;
      bool Refused;
    } cases[] = {{2, std::nullopt, true, false},
                 {3, TDialogAnswer::Yes, true, false},
                 {4, TDialogAnswer::No, false, false},
                 {6, std::nullopt, false, true}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.Marked);
      Mark(page, c.Marked);
      Dialogs.ClearRecords();
      if (c.Asked) Dialogs.Answer(*c.Asked);
      const QString pdf = folder.File(QStringLiteral("%1-%2.pdf").arg(TabOf(Window(), url)).arg(c.Marked));
      {
        TPrintToPdf person(pdf);
        PressPrint(page);
        EXPECT_EQ(person.ListDialogs, c.Printed ? 1 : 0);
      }
      EXPECT_EQ(QFileInfo::exists(pdf) && FileToBytes(pdf).startsWith("%PDF"), c.Printed)
          << (Dialogs.Records().empty() ? std::string() : Dialogs.Records().front().Text.toStdString());
      const QStringList questions = Dialogs.Texts(TDialogKind::Question);
      EXPECT_EQ(questions.size(), c.Asked ? 1 : 0);
      if (c.Asked) {
        EXPECT_TRUE(
            questions.value(0).startsWith(QStringLiteral("Печать такого большого количества объявлений")));
      }
      const QStringList errors = Dialogs.Texts(TDialogKind::Error);
      EXPECT_EQ(errors.size(), c.Refused ? 1 : 0);
      if (c.Refused) {
        EXPECT_TRUE(errors.value(0).contains(QStringLiteral("(больше 5)")));
      }
    }
    GridOf(page)->GetContent()->ClearAllMarks();
  }
}

}  // namespace
