// The result pages in the sample host as a person uses them, with keys and clicks: the sale mark and
// the counts follow what he does, Tab leaves the read-only boxes, the one-line advert text reads as
// the advert does, the help opens, and "-debug" writes the steps of the automatic search.
#include "HostTestSupport.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "UGeoSample.h"
#include "USampleData.h"

#include "common/UBaseHabitFrame.h"
#include "common/UParamUtils.h"
#include "common/USearchTabFrame.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "grid/UDataLayerGrid.h"
#include "log/ULog.h"
#include "utils/UIniFile.h"

#include <QComboBox>
#include <QDateTime>
#include <QEventLoop>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

namespace {

const QString kFlatsUrl = QStringLiteral("tolvar://vym5/iwant/msk/habit/");

// Results() needs what SetUp() prepares: a running host and sample tables with rows. Tests of one
// process share those tables, so a test that edits a record leaves its change for the next one
// unless it undoes it.
class ResultPageUse : public THostTest {
 protected:
  void SetUp() override {
    // "-debug" has to be on the command line here, because the last test looks for the step lines
    // it turns on.
    StartHost({QStringLiteral("test"), QStringLiteral("-debug")});
    if (const QString data = ExePath() + QStringLiteral("data/"); !SampleGeographyPresent(data))
      WriteSampleGeography(data);
    // These sizes count only when no tables are present yet. Tables written earlier stay as they
    // are, so a test must take the row count from the layer and not expect 300.
    if (!SampleDataPresent(ExePath())) {
      TSampleOptions options;
      options.Folder = ExePath();
      options.MoscowFlats = options.MoscowRentals = options.SpbFlats = 300;
      options.FornRe = options.MoscowCommre = options.SpbCommre = options.KlgdFlats = 200;
      options.KlgdFlatsNoPrc = options.Demands = options.MoscowCottages = options.SpbCottages = 200;
      options.IpotekaProgrammes = 50;
      options.MoscowNovaApartments = 300;
      GenerateSampleData(options);
      // The update window is written together with new tables, so the dates in Vym.ini belong to
      // the data just generated. It ends now and starts 50 * 86400 = 4320000 seconds, that is 50
      // days, earlier.
      const std::int32_t newest = DateTimeToZEBTime(QDateTime::currentDateTime());
      EditIniFile(ExePath() + QStringLiteral("Vym.ini"), [&](QSettings& ini) {
        ini.setValue(QStringLiteral("sample/max-updt"), newest);
        ini.setValue(QStringLiteral("sample/min-updt"), newest - 50 * 86400);
      });
    }
    // The window is the context object: the connection ends with it, and a message logged on a
    // worker thread is queued to the window's thread, so Log is filled on one thread.
    QObject::connect(&TLogger::Instance(), &TLogger::MessageLogged, &Window(),
                     [this](int, const QString& text) { Log << text; });
  }
  void TearDown() override {
    // The command line belongs to the process, so "-debug" is taken off again before the next test
    // runs.
    SetCmdLineForProcess({QStringLiteral("test")});
    MainWindow.reset();
  }

  // Opens the page of Url from the host, presses "Вся база" and waits for the rows on the result tab:
  // the tests of this process may have written fewer adverts than the first order finds.
  TBaseHabitFrame* Results(const QString& url) {
    // Returns null when the address gives no such page, so callers assert the result. The checks
    // inside are EXPECT, since ASSERT cannot be used in a function that returns a value; a failed
    // wait still hands back the page.
    Window().OpenUrl(url);
    auto* page = PageOf<TBaseHabitFrame>(Window(), url);
    if (!page) return nullptr;
    // The search that starts with the page must end first, or the clicks below would meet it half
    // done.
    EXPECT_TRUE(WaitFor([&] { return page->AutoSearchWorker()->IsIdle(); }));
    // The order matters: "AllBtn" widens the conditions, then "OkBtn" searches with them. A button
    // that is missing or not on show is passed over, and a page without a search tab goes straight
    // to the wait for rows.
    if (TSearchTabFrame* tab = page->SearchTabFrame())
      for (const char* name : {"AllBtn", "OkBtn"})
        if (auto* button = tab->findChild<QPushButton*>(QLatin1String(name)); button && button->isVisible()) {
          QTest::mouseClick(button, Qt::LeftButton);
          // Changed conditions can start an automatic search of their own, so the next button
          // waits for it.
          EXPECT_TRUE(WaitFor([&] { return page->AutoSearchWorker()->IsIdle(); }));
        }
    // Focus moves only in the active window, under a real X server too.
    Window().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Window()));
    // The layer is asked for its count only once it is active. On a timeout the message carries
    // the texts of the exception dialogs, which usually tell why no rows came.
    EXPECT_TRUE(WaitFor([&] {
      return page->MainLayer()->GetActive() && page->MainLayer()->RecordCount() > 0;
    })) << url.toStdString()
        << Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();
    return page;
  }
  static TDataLayerGrid* GridOf(QWidget* page) {
    return page->findChild<TDataLayerGrid*>(QStringLiteral("Grid"));
  }
  static QString Label(QWidget* page, const char* name) {
    return page->findChild<QLabel*>(QLatin1String(name))->text();
  }
  // The detail panel shows the record after the grid's cursor has rested.
  static void Rest() { QTest::qWait(400); }

  // Messages in the order they arrived, one string for each; the number that comes with a message
  // is dropped.
  QStringList Log;
};

TEST_F(ResultPageUse, TheSaleMarkBoxShowsTheMarkOfTheCurrentRecord) {
  TBaseHabitFrame* page = Results(kFlatsUrl);
  ASSERT_TRUE(page);
  TDataLayerGrid* grid = GridOf(page);
  auto* mark = page->findChild<QComboBox*>(QStringLiteral("cbSaleMark"));
  ASSERT_TRUE(grid && mark);
  // Index 1 gets the mark and Key_Down goes on to index 2, so three rows are the least that will
  // do.
  ASSERT_GT(page->MainLayer()->RecordCount(), 2);
  grid->SetRecordIndex(1);
  Rest();
  // "продана" chosen by keys, for the second record only.
  mark->setFocus();
  // End picks the last entry. Index 3 is expected, so the box has four entries, with index 0
  // standing for no mark.
  QTest::keyClick(mark, Qt::Key_End);
  ASSERT_EQ(mark->currentIndex(), 3);
  QTest::keyClick(mark, Qt::Key_Return);  // back to the grid
  ASSERT_TRUE(grid->hasFocus() || QApplication::focusWidget() == grid);
  QTest::keyClick(grid, Qt::Key_Down);
  Rest();
  EXPECT_EQ(mark->currentIndex(), 0) << "the next record has no mark";
  QTest::keyClick(grid, Qt::Key_Up);
  Rest();
  EXPECT_EQ(mark->currentIndex(), 3) << "the marked record shows its mark again";
  // Cleared again, so that the shared local-edit table stays as it was.
  mark->setFocus();
  // Home picks index 0, which takes the mark off the record that is current again after Key_Up.
  QTest::keyClick(mark, Qt::Key_Home);
  EXPECT_TRUE(Dialogs.Texts(TDialogKind::Exception).isEmpty());
}

TEST_F(ResultPageUse, TheCountsFollowEveryChangeOfTheMarks) {
  TBaseHabitFrame* page = Results(kFlatsUrl);
  ASSERT_TRUE(page);
  TDataLayerGrid* grid = GridOf(page);
  const int count = page->MainLayer()->RecordCount();
  ASSERT_GT(count, 2);
  Window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  grid->setFocus();
  EXPECT_EQ(Label(page, "lbRecCount"), QString::number(count));
  // The steps build on one another: everything marked, nothing marked, then everything again from
  // nothing. Reordering them changes the counts to expect.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int marked;
  } steps[] = {{Qt::Key_Insert, Qt::ShiftModifier, count},
               {Qt::Key_Delete, Qt::ShiftModifier, 0},
               {Qt::Key_Space, Qt::ShiftModifier | Qt::AltModifier, count}};
  for (const auto& step : steps) {
    QTest::keyClick(grid, step.key, step.modifiers);
    // Read straight after the key with no wait, so the label has to be updated while the key is
    // being handled.
    EXPECT_EQ(Label(page, "MarkedCountLabel"), QString::number(step.marked)) << step.key;
  }
  // A click on the current row's mark cell.
  const QRect cell = grid->visualRect(grid->model()->index(grid->GetRecordIndex(), 0));
  // The click goes to the viewport because visualRect() gives viewport coordinates. All rows are
  // marked by now, so it takes one mark off: with 300 rows the label reads 299.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(Label(page, "MarkedCountLabel"), QString::number(count - 1));
  QTest::keyClick(grid, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(Label(page, "MarkedCountLabel"), QStringLiteral("0"));
  EXPECT_EQ(Label(page, "lbRecCount"), QString::number(count));
}

// A save of the current record (as an editor posts it) shows in the detail panel at once.
TEST_F(ResultPageUse, TheDetailPanelShowsTheCurrentRecordAsSaved) {
  TBaseHabitFrame* page = Results(kFlatsUrl);
  ASSERT_TRUE(page);
  // The panel must have shown the record before its phones are compared below.
  Rest();
  auto* phones = page->findChild<QComboBox*>(QStringLiteral("cbPhones"));
  TDataLayerWrap* layer = page->MainLayer();
  const int id = *GridOf(page)->GetCurRecId();
  const QString saved = QStringLiteral("+7 (495) 765-43-21");
  // If the record already had this number, the wait below would succeed without the panel
  // refreshing at all.
  ASSERT_NE(phones->currentText(), saved);
  // SetFieldValue() takes no record id: it writes to the record opened by EditRec(), and
  // PostChanges() completes the save. The three calls must stay in this order.
  layer->EditRec(id);
  layer->SetFieldValue(QStringLiteral("phones"), saved);
  layer->PostChanges();
  EXPECT_TRUE(WaitFor([&] { return phones->currentText() == saved; })) << phones->currentText().toStdString();
  // Saving must not move the cursor, or the panel would be showing another advert.
  EXPECT_EQ(*GridOf(page)->GetCurRecId(), id);
}

TEST_F(ResultPageUse, TabAndShiftTabLeaveThePhonesAndTheHistory) {
  TBaseHabitFrame* page = Results(kFlatsUrl);
  ASSERT_TRUE(page);
  Rest();
  Window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  for (const char* name : {"cbPhones", "eHistory"}) {
    auto* box = page->findChild<QComboBox*>(QLatin1String(name));
    ASSERT_TRUE(box) << name;
    // Taken once, before any key, so both rounds compare with the untouched text.
    const QString shown = box->currentText();
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
      box->setFocus();
      ASSERT_TRUE(box->hasFocus()) << name;
      QTest::keyClick(box, Qt::Key_X);  // read-only: typing changes nothing
      // Qt reports Shift+Tab as Key_Backtab with Shift held, so the modifier is sent along with
      // it.
      QTest::keyClick(box, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
      EXPECT_FALSE(box->hasFocus()) << name << " " << key;
      EXPECT_EQ(box->currentText(), shown) << name;
    }
  }
}

// On every market, the line of the advert reads its comment as text and names its areas.
TEST_F(ResultPageUse, TheOneLineTextOfAnAdvertReadsAsTheAdvertDoes) {
  const struct {
    const char* url;
    const char* area;   // the field whose value the line names
    const char* shown;  // what goes before it
  } markets[] = {
      {"tolvar://vym5/iwant/msk/habit/", "sqtl", ""},
      {"tolvar://vym5/iwant/msk/habit-rent/", "sqtl", ""},
      {"tolvar://vym5/iwant/spb/habit/", "sqtl", ""},
      {"tolvar://vym5/iwant/klgd/habit/", "sqtl", ""},
      {"tolvar://vym5/iwant/klgd/habit-noprc/", "sqtl", ""},
      {"tolvar://vym5/iwant/forn/habit/", "sqtl", ""},
      {"tolvar://vym5/iwant/msk/cottage/", "pl", "пл.дома: "},
      {"tolvar://vym5/iwant/spb/cottage/", "pl", "пл.дома: "},
      {"tolvar://vym5/iwant/regn/cottage/", "pl", "пл.дома: "},
  };
  for (const auto& market : markets) {
    const QString url = QString::fromLatin1(market.url);
    std::cout << market.url << std::endl;
    TBaseHabitFrame* page = Results(url);
    ASSERT_TRUE(page) << market.url;
    TDataLayerWrap* layer = page->MainLayer();
    TDataLayerGrid* grid = GridOf(page);
    bool seenArea = false, seenComment = false;
    for (int i = 0; i < layer->RecordCount() && i < 60 && !(seenArea && seenComment); ++i) {
      // GetHabitText() takes no record id, so the cursor has to be moved to the row before the
      // line is read.
      grid->SetRecordIndex(i);
      const int id = *layer->RecIdByIdx(i);
      QString line;
      page->GetHabitText(line);
      if (const auto area = layer->GetFieldValue(id, QLatin1String(market.area), vkDouble);
          area && area->toDouble() > 0) {
        // The 'g' format drops trailing zeros: 60.0 gives "60" and 54.5 gives "54.5".
        const QString value = QString::number(area->toDouble(), 'g', 15);
        // An empty prefix means the bare number is looked for; for a country house of 150 the part
        // is "пл.дома: 150".
        const QString part = *market.shown ? QString::fromUtf8(market.shown) + value : value;
        EXPECT_TRUE(line.contains(part))
            << market.url << ": " << line.toStdString() << " / " << part.toStdString();
        seenArea = true;
      }
      if (const auto comment = layer->GetFieldValue(id, QStringLiteral("cm_fmt"));
          comment && !comment->toByteArray().trimmed().isEmpty()) {
        const QByteArray bytes = comment->toByteArray();
        // The comment field holds bytes, and their Base64 form in the line would mean they were
        // passed on without being decoded to text.
        EXPECT_FALSE(line.contains(QString::fromLatin1(bytes.toBase64())))
            << market.url << ": " << line.toStdString();
        // The first 20 characters, after trimming, are enough; a shorter comment is compared
        // whole.
        EXPECT_TRUE(line.contains(QString::fromUtf8(bytes).trimmed().left(20)))
            << market.url << ": " << line.toStdString();
        seenComment = true;
      }
    }
    // An area must turn up among the first 60 adverts, while a market with no comment there still
    // passes.
    EXPECT_TRUE(seenArea) << market.url;
    MainWindow->Tabs()->removeTab(TabOf(*MainWindow, url));
  }
  EXPECT_TRUE(Dialogs.Texts(TDialogKind::Exception).isEmpty())
      << Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();
}

TEST_F(ResultPageUse, TheHelpOpensOnTheSampleHostsOwnService) {
  Window();
  const QUrl help(GetHelpUrl() + QStringLiteral("/ch05s02.html"));
  EXPECT_TRUE(help.toString().startsWith(Service.BaseUrl() + QStringLiteral("/help/tolvar5/stable/")))
      << help.toString().toStdString();
  QNetworkAccessManager net;
  // The caller owns the reply. Declared after the manager, it is destroyed before it.
  std::unique_ptr<QNetworkReply> reply(net.get(QNetworkRequest(help)));
  QEventLoop loop;
  // Connected before exec(), so the end of the request, failed or not, leaves the loop.
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
  EXPECT_TRUE(QString::fromUtf8(reply->readAll()).contains(QStringLiteral("Моя база")));
}

// "-debug" writes each step-logged operation as "Class.Method: start", numbered steps and ": finish".
TEST_F(ResultPageUse, DebugStepLinesNameTheClassAndFollowOneForm) {
  TBaseHabitFrame* page = Results(kFlatsUrl);
  ASSERT_TRUE(page);
  auto* rooms = page->SearchTabFrame()->findChild<QComboBox*>(QStringLiteral("tlrmqt_min"));
  ASSERT_TRUE(rooms);
  page->findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentIndex(0);
  // The new condition alone sets off the automatic search; no button is pressed.
  rooms->setEditText(QStringLiteral("2"));
  const QString auto_ = QStringLiteral("TMskHabitFrame.AutoSearchThreadExecute: ");
  // contains() compares whole strings, so the line must be exactly this text with nothing after
  // "finish".
  ASSERT_TRUE(WaitFor([&] { return Log.contains(auto_ + QStringLiteral("finish")); }))
      << Log.join(u'\n').toStdString();
  for (const char* step : {"start", "1", "2", "3"})
    EXPECT_TRUE(Log.contains(auto_ + QLatin1String(step))) << step;
  EXPECT_TRUE(Log.contains(QStringLiteral("TMskHabitFrame.ActivateTabGridImpl: start")));
  static const QRegularExpression stepLine(QStringLiteral("^T[A-Za-z]+\\.[A-Za-z]+: (start|finish|\\d+)"));
  // Looser than stepLine: the class name may be empty or lack its T. A line such as ".AutoSearch:
  // 2" is therefore caught here and then fails the strict form, while ordinary messages are left
  // alone.
  static const QRegularExpression looksLikeStep(
      QStringLiteral("^[A-Za-z]*\\.[A-Za-z]+: (start|finish|\\d+)"));
  for (const QString& line : Log)
    if (looksLikeStep.match(line).hasMatch()) {
      EXPECT_TRUE(stepLine.match(line).hasMatch()) << line.toStdString();
    }
}

}  // namespace
