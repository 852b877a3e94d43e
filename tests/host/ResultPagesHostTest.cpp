// The result pages in the sample host as a person uses them: the source of an online page goes away
// and comes back, a memo is typed just before its tab closes or the host quits, the tabs change by
// keyboard, the depth menu of every market, automatic search switched off, a stored view that names
// no view.
#include "HostTestSupport.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "THostSettings.h"
#include "UGeoSample.h"
#include "USampleData.h"

#include "common/UBaseHabitFrame.h"
#include "common/UBaseSearchFrame.h"
#include "common/USearchTabFrame.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UComboEdit.h"
#include "utils/UIniFile.h"
#include "vantrel/UVantrelXml.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kFlatsUrl = QStringLiteral("tolvar://vym5/iwant/msk/habit/");
const QString kRentalsUrl = QStringLiteral("tolvar://vym5/iwant/msk/habit-rent/");
const QString kCommreUrl = QStringLiteral("tolvar://vym5/iwant/msk/commre/");

class ResultPagesHost : public THostTest {
 protected:
  void SetUp() override {
    StartHost();
    // The sample tables, small, and their update window as the host writes it on a first start.
    const QString data = ExePath() + QStringLiteral("data/");
    if (!SampleGeographyPresent(data)) WriteSampleGeography(data);
    if (!SampleDataPresent(ExePath())) {
      TSampleOptions options;
      options.Folder = ExePath();
      options.MoscowFlats = 400;
      options.MoscowRentals = 300;
      options.SpbFlats = options.FornRe = options.MoscowCommre = options.SpbCommre = 200;
      options.KlgdFlats = options.Demands = options.MoscowCottages = options.SpbCottages = 200;
      options.KlgdFlatsNoPrc = options.IpotekaProgrammes = 100;
      GenerateSampleData(options);
    }
    Newest = DateTimeToZEBTime(QDateTime::currentDateTime());
    EditIniFile(ExePath() + QStringLiteral("Vym.ini"), [&](QSettings& ini) {
      ini.setValue(QStringLiteral("sample/max-updt"), Newest);
      ini.setValue(QStringLiteral("sample/min-updt"), Newest - kSpanDays * 86400);
    });
    Window().resize(1280, 900);
  }

  // The host goes and comes again: its window and every page are destroyed.
  void Quit() {
    MainWindow.reset();
    QCoreApplication::processEvents();
  }

  TBaseHabitFrame* Open(const QString& url) {
    Window().OpenUrl(url);
    auto* page = PageOf<TBaseHabitFrame>(Window(), url);
    if (page) WaitFor([&] { return page->AutoSearchWorker()->IsIdle(); });
    return page;
  }
  static QTabWidget* Tabs(TBaseHabitFrame* page) {
    return page->findChild<QTabWidget*>(QStringLiteral("PageControl"));
  }
  static QString Shown(TBaseHabitFrame* page, const char* label) {
    return page->findChild<QLabel*>(QLatin1String(label))->text();
  }
  // A click on one of the page's own tabs.
  static void ClickTab(TBaseHabitFrame* page, int index) {
    QTabBar* bar = Tabs(page)->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QCoreApplication::processEvents();
  }
  static void Find(TBaseHabitFrame* page) {
    QTest::mouseClick(page->SearchTabFrame()->OkBtn, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Shows the result tab and types the memo of its current advert into the memo box.
  static int TypeMemo(TBaseHabitFrame* page, const QString& text) {
    if (Tabs(page)->currentIndex() != 1) Find(page);
    TDataLayerGrid* grid = GridOf(page);
    EXPECT_GT(grid->GetContent() ? grid->GetContent()->RecordCount() : 0, 3);
    grid->SetRecordIndex(3);
    QCoreApplication::processEvents();
    auto* memo = page->findChild<QPlainTextEdit*>(QStringLiteral("mmUserMemo"));
    memo->setFocus();
    QCoreApplication::processEvents();
    memo->selectAll();
    QTest::keyClick(memo, Qt::Key_Delete);
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString(c), {});
    return *grid->GetCurRecId();
  }
  static QString StoredMemo(TBaseHabitFrame* page, int recId) {
    const std::optional<QVariant> memo =
        GridOf(page)->GetContent()->GetFieldValue(recId, QStringLiteral("user_memo"), vkString);
    return memo ? memo->toString() : QString();
  }

  static constexpr int kSpanDays = 50;
  std::int32_t Newest = 0;
};

// The data server's source goes away under an open page: every press of "Найти" ends on the get-data
// panel, never in an error dialog, and the host lives on; with the source back the retry shows rows.
TEST_F(ResultPagesHost, AnOnlinePageWhoseSourceIsGoneShowsTheRetryPanelAndComesBack) {
  TBaseHabitFrame* page = Open(kRentalsUrl);
  ASSERT_TRUE(page && page->SearchTabFrame());
  ASSERT_EQ(Tabs(page)->currentIndex(), 0);
  const QString source = ExePath() + QStringLiteral("data/msk_habit_rent.zeb");
  ASSERT_TRUE(QFile::rename(source, source + QStringLiteral(".away")));
  auto* panel = page->findChild<QWidget*>(QStringLiteral("PanelGetDataError"));
  ASSERT_TRUE(panel);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    if (Tabs(page)->currentIndex() != 0) ClickTab(page, 0);
    Find(page);
    for (int j = 0; j < 10; ++j) QCoreApplication::processEvents();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(Dialogs.Texts(TDialogKind::Exception), QStringList());
    Dialogs.ClearRecords();
  }
  ASSERT_TRUE(QFile::rename(source + QStringLiteral(".away"), source));
  QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("ButtonReplyGetData")), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return !panel->isVisible() && Shown(page, "lbRecCount") != u"0"; }));
  EXPECT_EQ(Tabs(page)->currentIndex(), 1);
  EXPECT_GT(GridOf(page)->GetContent()->RecordCount(), 0);
  EXPECT_EQ(Shown(page, "lbRecCount"), QString::number(GridOf(page)->GetContent()->RecordCount()));
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Exception), QStringList());
}

// A memo typed a moment before its tab is closed, and another one a moment before the host quits,
// are both there when the host starts again.
TEST_F(ResultPagesHost, AMemoTypedJustBeforeTheTabClosesOrTheHostQuitsIsKept) {
  TBaseHabitFrame* flats = Open(kFlatsUrl);
  ASSERT_TRUE(flats);
  const QString flatsMemo = QStringLiteral("Звонить после 19");
  const int flatId = TypeMemo(flats, flatsMemo);
  Window().CloseTab(TabOf(Window(), kFlatsUrl));
  TBaseHabitFrame* offices = Open(kCommreUrl);
  ASSERT_TRUE(offices);
  const QString officesMemo = QStringLiteral("Ключи у охраны");
  const int officeId = TypeMemo(offices, officesMemo);
  Quit();

  flats = Open(kFlatsUrl);
  ASSERT_TRUE(flats);
  Find(flats);
  EXPECT_EQ(StoredMemo(flats, flatId), flatsMemo);
  offices = Open(kCommreUrl);
  ASSERT_TRUE(offices);
  Find(offices);
  EXPECT_EQ(StoredMemo(offices, officeId), officesMemo);
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Exception), QStringList());
}

// Ctrl+Tab onto the result tab shows what the tab's caption counts, as a click does.
TEST_F(ResultPagesHost, CtrlTabOntoTheResultShowsWhatItsCaptionCounts) {
  TBaseHabitFrame* page = Open(kFlatsUrl);
  ASSERT_TRUE(page);
  ASSERT_EQ(Tabs(page)->currentIndex(), 0);
  page->SearchTabFrame()->OkBtn->setFocus();
  QTest::keyClick(page->SearchTabFrame()->OkBtn, Qt::Key_Tab, Qt::ControlModifier);
  QCoreApplication::processEvents();
  ASSERT_EQ(Tabs(page)->currentIndex(), 1);
  const int count = GridOf(page)->GetContent() ? GridOf(page)->GetContent()->RecordCount() : 0;
  EXPECT_GT(count, 0);
  EXPECT_EQ(Shown(page, "lbRecCount"), QString::number(count));
  EXPECT_TRUE(Tabs(page)->tabText(1).contains(QString::number(count)))
      << Tabs(page)->tabText(1).toStdString();
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Exception), QStringList());
}

// On every market page the depth menu offers the periods that the update span of its data allows,
// its hint names the newest date, and "Новый" keeps the page's default depth.
TEST_F(ResultPagesHost, EveryMarketsDepthMenuFollowsTheUpdateSpanOfItsData) {
  int markets = 0;
  for (const THostPage* def : Window().Definition().Pages()) {
    if (!def->Url.startsWith(QStringLiteral("tolvar://vym5/iwant/")) ||
        def->Url.contains(QStringLiteral("-ed")) || def->Url.contains(QStringLiteral("my-base")))
      continue;
    SCOPED_TRACE(def->Url.toStdString());
    TBaseHabitFrame* page = Open(def->Url);
    ASSERT_TRUE(page);
    if (!page->SearchTabFrame()) {
      Window().CloseTab(TabOf(Window(), def->Url));
      continue;
    }
    // The span the page found for its data; the mortgage programmes have none.
    const TXmlNode params = page->CurrentParams();
    if (NodeAsInt(params, QStringLiteral("max-updt"), 0) == 0) {
      Window().CloseTab(TabOf(Window(), def->Url));
      continue;
    }
    ++markets;
    const QDateTime oldest = ZEBTimeToDateTime(NodeAsInt(params, QStringLiteral("min-updt"), 0));
    const QDateTime newest = ZEBTimeToDateTime(NodeAsInt(params, QStringLiteral("max-updt"), 0));
    const int span = int(oldest.secsTo(newest) / 86400);
    ASSERT_GT(span, 2);
    QStringList allowed;
    for (const int days : {0, 1, 2, 7, 14, 30, 61})
      if (newest.date().addDays(-days) >= oldest.date()) allowed << QString::number(days);
    if (!allowed.contains(QString::number(span))) allowed << QString::number(span);

    auto* frame = page->SearchTabFrame()->findChild<TBaseSearchFrame*>();
    ASSERT_TRUE(frame);
    auto* menu = frame->findChild<QMenu*>(QStringLiteral("SearchDeepPopupMenu"));
    auto* button = frame->findChild<TComboEdit*>(QStringLiteral("SearchDeepComboEdit"));
    ASSERT_TRUE(menu && button);
    EXPECT_EQ(button->toolTip(),
              QStringLiteral("Опорная дата: ") + QLocale().toString(newest.date(), QLocale::ShortFormat));
    // The menu as it opens under the person's click on its button.
    button->Button()->trigger();
    ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }, 5000));
    QStringList offered;
    for (QAction* item : menu->actions())
      if (item->isVisible()) offered << QString::number(item->data().toInt());
    menu->hide();
    EXPECT_EQ(offered, allowed);
    // "Новый" gives the page's default order: its depth stays as the page set it.
    auto* deep = frame->findChild<QDateEdit*>(QStringLiteral("deep"));
    const QDate depth = deep->date();
    QTest::mouseClick(page->SearchTabFrame()->NewBtn, Qt::LeftButton);
    EXPECT_EQ(deep->date(), depth);
    EXPECT_GT(depth, oldest.date());
    Window().CloseTab(TabOf(Window(), def->Url));
  }
  EXPECT_GE(markets, 15);
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Exception), QStringList());
}

// With "Автопоиск" off, reopening the page searches nothing until "Найти" is pressed.
TEST_F(ResultPagesHost, WithAutomaticSearchOffTheReopenedPageSearchesNothing) {
  TBaseHabitFrame* page = Open(kFlatsUrl);
  ASSERT_TRUE(page);
  QCheckBox* box = page->SearchTabFrame()->chkAutoUpdate;
  ASSERT_TRUE(box->isEnabled() && box->isChecked());
  QTest::mouseClick(box, Qt::LeftButton);
  ASSERT_FALSE(box->isChecked());
  Quit();

  page = Open(kFlatsUrl);
  ASSERT_TRUE(page);
  ASSERT_FALSE(page->SearchTabFrame()->chkAutoUpdate->isChecked());
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(page->AutoSearchWorker()->IsIdle());
  EXPECT_EQ(Tabs(page)->tabText(1), QStringLiteral("Вся база"));
  // A change of the conditions starts nothing either.
  QTest::mouseClick(page->SearchTabFrame()->AllBtn, Qt::LeftButton);
  QTest::qWait(1200);
  EXPECT_EQ(Tabs(page)->tabText(1), QStringLiteral("Вся база"));
  Find(page);
  EXPECT_EQ(Tabs(page)->currentIndex(), 1);
  EXPECT_TRUE(Tabs(page)->tabText(1).contains(u'(')) << Tabs(page)->tabText(1).toStdString();
}

// A view index in the host's state that names no view: the page shows its own view and its rows.
TEST_F(ResultPagesHost, AStoredViewIndexThatNamesNoViewFallsBackToThePagesOwn) {
  QString key = kFlatsUrl;
  key.replace(u'/', u'_').replace(u':', u'_');
  EditIniFile(HostSettingsFile(), [&](QSettings& settings) {
    settings.setValue(QStringLiteral("pages/") + key + QStringLiteral("/view"), 99);
  });
  TBaseHabitFrame* page = Open(kFlatsUrl);
  ASSERT_TRUE(page);
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Exception), QStringList());
  const int view = page->GetViewIndex();
  EXPECT_GE(view, 0);
  EXPECT_LT(view, 99);
  Find(page);
  EXPECT_NE(Shown(page, "lbRecCount"), QStringLiteral("0"));
  EXPECT_FALSE(GridOf(page)->GetViewXML().isEmpty());
  // What the host keeps for the page next time is what it shows.
  QSettings settings(HostSettingsFile(), QSettings::IniFormat);
  EXPECT_EQ(settings.value(QStringLiteral("pages/") + key + QStringLiteral("/view")).toInt(), view);
}

}  // namespace
