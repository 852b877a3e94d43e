// A list page over a real table: definition, activation, grid, detail panel, menus and settings.
#include "TestSupport.h"

#include "PageTestSupport.h"

#include "VymFrameLib/VymMessages.h"

#include "browser/UWebBrowser.h"
#include "com/UDomObject.h"
#include "datalayer/UDataLayerFactory.h"
#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UApplication.h"
#include "vantrel/UMountable.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Writes a complete small page definition into a temporary folder, stores three adverts in its
// table and opens a TTestListFrame on it. Each test then drives that page through its calls and
// widgets, and reads the result from the grid, the child controls, the saved settings or the
// report counter of TTestMainForm. The definition is made the root and the records are stored
// before the page opens. The detail panel and the layout catch up through the event loop, so
// checks on them wait instead of reading at once.
class PageFrame : public testing::Test {
 protected:
  void SetUp() override {
    // No id field is declared, yet the tests read one: the table numbers its records itself, and
    // the second advert gets id 2.
    Folder.Write(
        QStringLiteral("adverts.xml"),
        "<data-layer class='DL.DataLayer'><table class='DL.ZEBFile' "
        "create='1'><file>adverts.db</file><fields>"
        "<field name='prc' type='int'/><field name='street_name' type='text'/>"
        "<field name='user_memo' type='text'/><field name='is_spec_tariff' type='int'/></fields></table>"
        "</data-layer>");
    // The transform copies street_name into the control named eAddr, which is how the tests see
    // that the detail panel has followed the grid.
    Folder.Write(
        QStringLiteral("detail.xsl"),
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:template match='/*'><adapters><adapter control='eAddr' text='{street_name}'/></adapters>"
        "</xsl:template></xsl:stylesheet>");
    Folder.Write(QStringLiteral("viewdef.xml"),
                 "<view-def><field name='id' caption='Id'/><field name='prc' caption='Цена' width-grid='80' "
                 "sortclass='DL.IntCmp'/>"
                 "<field name='street_name' caption='Улица'/></view-def>");
    // print-default-method is set here and not in the page's own section, so the settings test can
    // tell whether saving copies shared values into the page's part.
    Folder.Write(
        QStringLiteral("common.setup.xml"),
        "<common-setup><show-user-memo>true</show-user-memo><print-default-method>0</print-default-method>"
        "</common-setup>");
    // The name has to match what %PageName% becomes in the page definition. For the address ending
    // in test/flats/ that is test_flats.
    Folder.Write(QStringLiteral("test_flats.setup.xml"),
                 "<setup><common-setup><mount src='common.setup.xml'/></common-setup><page-setup/></setup>");
    // The first view lists no columns and so shows each field of the view definition; the second
    // names just prc. The relative mounts work because this document is loaded from a file in the
    // same folder.
    const QString page = Folder.Write(
        QStringLiteral("page.xml"),
        "<page><file-aliases><alias name='TestDetail' file='detail.xsl'/></file-aliases>"
        "<data-module><item name='self'><DLW><mount src='adverts.xml'/></DLW></item></data-module>"
        "<views-def><mount src='viewdef.xml'/></views-def>"
        "<views><view name='Полный' view-type='0'><options/></view>"
        "<view name='Цена' view-type='0'><options/><columns><group><column "
        "name='prc'/></group></columns></view>"
        "</views><setup><main><mount src='%PageName%.setup.xml'/></main></setup></page>");
    Def = TXmlDocument::Load(page);
    SetXMLDefRootNode(Def.DocumentElement());
    // A separate layer made from the same definition fills the table, so the page finds its
    // records when it opens.
    const TComPtr<IDataLayer> table =
        CreateDataLayer(TXmlDocument::Load(Folder.File(QStringLiteral("adverts.xml"))).DocumentElement());
    for (int i = 1; i <= 3; ++i) {
      // Each pass adds one record. The fields have to be set between EditRec and PostChanges,
      // which stores them.
      table->EditRec(-2);
      table->SetFieldValue(table->FieldIdByName(QStringLiteral("prc")), 1000 * i);
      table->SetFieldValue(table->FieldIdByName(QStringLiteral("street_name")),
                           QStringLiteral("Улица %1").arg(i));
      // Only the second advert is paid. It has neither the lowest nor the highest price, so
      // finding it first can't be the effect of a sort by price.
      table->SetFieldValue(table->FieldIdByName(QStringLiteral("is_spec_tariff")), i == 2 ? 1 : 0);
      table->PostChanges();
    }
    Desc.Url = QStringLiteral("tolvar://vym5/iwant/test/flats/");
    Desc.Section = QStringLiteral("Тест");
    Owner.resize(1000, 700);
    // Owner becomes the page's parent, while Frame is a plain pointer to it. Desc is passed by
    // address and is therefore a member that outlives the page.
    Frame = OpenTestPage<TTestListFrame>(Owner, Def.DocumentElement(), Desc);
  }
  // The page goes before the members it works with. A test that has already deleted it sets Frame
  // to null, which makes this delete do nothing.
  void TearDown() override { delete Frame; }

  // Members are destroyed in reverse order, so the folder is removed last, after the documents and
  // widgets that were built from its files.
  TTempFolder Folder;
  TXmlDocument Def;
  // Registers itself as the application's main form in its constructor, hence before SetUp opens a
  // page that may report to it.
  TTestMainForm Main;
  QWidget Owner;
  TPageDesc Desc;
  TTestListFrame* Frame = nullptr;
};

TEST_F(PageFrame, ActivationChoosesTheViewAndTheGridShowsTheLayer) {
  EXPECT_EQ(Frame->GetViewIndex(), 0);
  // Without a banner no browser is made, so no browser process starts.
  for (TWebBrowser* browser : Frame->findChildren<TWebBrowser*>()) EXPECT_FALSE(browser->HasView());
  // Activate leaves its description as an attribute on the definition's root. It shows up in Def
  // because the page works on the same node and not on a copy.
  EXPECT_EQ(Def.DocumentElement().Attr(QStringLiteral("page-desc")).isEmpty(), false);
  Frame->SetGridActive(true, true);
  TDataLayerGrid* grid = Frame->TheGrid();
  ASSERT_TRUE(grid->GetContent());
  EXPECT_EQ(grid->GetContent()->RecordCount(), 3);
  // Paid adverts first: the default sort.
  EXPECT_EQ(
      grid->GetContent()->GetFieldValue(*grid->GetContent()->RecIdByIdx(0), QStringLiteral("id"))->toInt(),
      2);
  // The detail panel follows the grid's current record.
  const int current = *grid->GetCurRecId();
  const QString street =
      grid->GetContent()->GetFieldValue(current, QStringLiteral("street_name"))->toString();
  QLineEdit* addr = Frame->findChild<QLineEdit*>(QStringLiteral("eAddr"));
  // The panel is filled after the record becomes current, so the text is awaited rather than read
  // at once.
  ASSERT_TRUE(WaitFor([&] { return addr->text() == street; })) << addr->text().toStdString();
  EXPECT_EQ(Frame->findChild<QLabel*>(QStringLiteral("lbRecCount"))->text(), QStringLiteral("3"));

  QString text;
  // The section from the page description comes first, then the fields with their captions, joined
  // by the given separator. For record 2 the text begins "Раздел: Тест | Id: 2 | ".
  Frame->GetRecordText(true, true, QStringLiteral(" | "), text);
  EXPECT_TRUE(text.startsWith(QStringLiteral("Раздел: Тест | Id: %1 | ").arg(current))) << text.toStdString();
  EXPECT_TRUE(text.contains(street)) << text.toStdString();

  Frame->SetViewIndex(1);
  EXPECT_EQ(grid->Columns().size(), 1u);
  EXPECT_EQ(Main.StateReports, 0);  // set by the host: not reported back
}

// Global because a Qt message handler is a plain function and can't capture a test's variables.
QStringList QtWarnings;
void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtWarningMsg) QtWarnings << text;
}

TEST_F(PageFrame, OnlyTheUsersSortIsReportedToTheHost) {
  // Opened again with the warnings caught: the grid's sort is wired without a complaint.
  delete Frame;
  // The list outlives a single test, so it is emptied before the handler starts to fill it.
  QtWarnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(KeepWarning);
  Frame = OpenTestPage<TTestListFrame>(Owner, Def.DocumentElement(), Desc);
  Frame->SetGridActive(true, true);
  // The usual handler returns right after the page is open, since KeepWarning swallows every
  // message it gets while it is installed.
  qInstallMessageHandler(previous);
  // Qt announces a failed connection with a warning whose text contains "connect", so a signal or
  // slot that doesn't match would show up here.
  EXPECT_TRUE(QtWarnings.filter(QStringLiteral("connect")).isEmpty()) << QtWarnings.join('\n').toStdString();
  EXPECT_EQ(Main.StateReports, 0);  // the default order is the page's own

  TDataLayerGrid* grid = Frame->TheGrid();
  // The price is the second field of the view definition but section 2 counted from zero, so one
  // section stands before the defined columns. The five pixels put the click inside the header
  // cell, off its edge.
  const int x = grid->horizontalHeader()->sectionViewportPosition(2) + 5;  // Цена
  // The header is a scroll area and takes mouse events on its viewport, so the click is sent
  // there.
  QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
  EXPECT_EQ(Main.StateReports, 1);
  QString sort;
  Frame->GetSortXml(sort);
  EXPECT_TRUE(sort.contains(QStringLiteral("prc"))) << sort.toStdString();

  // The host restoring an order and a refresh keeping it are not the user's.
  Frame->SetSortXml(sort);
  // An empty text takes the order back. Like the restored order before it, this goes through the
  // host's call and must leave the counter at 1.
  Frame->SetSortXml(QString());
  EXPECT_EQ(Main.StateReports, 1);
  QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
  EXPECT_EQ(Main.StateReports, 2);
}

TEST_F(PageFrame, MenuMergesOverTheHostsItemsAndComesBack) {
  QMenuBar bar;
  for (const char* caption : {"Файл", "Вид", "Сервис", "Справка"}) bar.addMenu(QString::fromUtf8(caption));
  // Undoing a merge that was not made has to leave the four host menus as they are.
  Frame->UpdateMenu(&bar, false);  // never merged: nothing
  ASSERT_EQ(bar.actions().size(), 4);
  Frame->UpdateMenu(&bar, true);
  // Merging twice must give the same bar as merging once; a second settings item would make the
  // visible list one longer.
  Frame->UpdateMenu(&bar, true);
  QStringList visible;
  for (QAction* a : bar.actions())
    if (a->isVisible()) visible << a->text();
  // The settings item goes in right after "Файл", and the host's "Сервис" is hidden rather than
  // removed, which is why the list is filtered by isVisible().
  EXPECT_EQ(visible, QStringList({QStringLiteral("Файл"), QStringLiteral("Настройки"), QStringLiteral("Вид"),
                                  QStringLiteral("Справка")}));
  // The settings item runs the settings at once; it opens no list of its own.
  int setups = 0;
  // The handler is replaced, so triggering the item counts a call instead of opening the settings.
  Frame->ActionSetup->OnExecute = [&] { ++setups; };
  QAction* setup = bar.actions().at(1);
  EXPECT_EQ(setup->menu(), nullptr);
  setup->trigger();
  EXPECT_EQ(setups, 1);
  Frame->UpdateMenu(&bar, false);
  visible.clear();
  for (QAction* a : bar.actions())
    if (a->isVisible()) visible << a->text();
  // All four captions are back in their old order, and the settings item no longer shows.
  EXPECT_EQ(visible, QStringList({QStringLiteral("Файл"), QStringLiteral("Вид"), QStringLiteral("Сервис"),
                                  QStringLiteral("Справка")}));
}

TEST_F(PageFrame, SettingsAreWrittenBackToThePagesFileAndChangesElsewhereAreRead) {
  Frame->SetGridActive(true, true);
  // The destructor does the saving, so the page has to be gone before the file is loaded.
  delete Frame;  // saves on the way out
  Frame = nullptr;
  const TXmlDocument saved = TXmlDocument::Load(Folder.File(QStringLiteral("test_flats.setup.xml")));
  // The file began with an empty page-setup, so a grid-height in it can only have come from the
  // page.
  EXPECT_TRUE(saved.DocumentElement().SelectSingleNode(QStringLiteral("page-setup/grid-height")));
  // The value belongs to the mounted common settings. A copy in the page's section would stay
  // behind when the common one changes.
  EXPECT_FALSE(saved.DocumentElement().SelectSingleNode(QStringLiteral("page-setup/print-default-method")));
}

TEST_F(PageFrame, TypingInTheGridGoesIntoTheMemo) {
  Frame->SetGridActive(true, true);
  QPlainTextEdit* memo = Frame->findChild<QPlainTextEdit*>(QStringLiteral("mmUserMemo"));
  // The memo is enabled some time after the grid is activated, and the typed key is meant for the
  // record it then shows.
  ASSERT_TRUE(WaitFor([&] { return memo->isEnabled(); }));
  memo->setPlainText(QStringLiteral("звонить"));
  // The key goes to the grid, not to the memo. Latin A becomes the letter on the same key of the
  // Russian layout, and a memo that isn't empty gets "; " first, so "звонить" becomes "звонить;
  // ф".
  QTest::keyClick(Frame->TheGrid(), Qt::Key_A, Qt::NoModifier);
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("звонить; ф"));
}

TEST_F(PageFrame, TheFetchErrorPanelFollowsTheGridWhenThePageIsResized) {
  Frame->SetGridActive(true, true);
  QApplication::processEvents();
  Frame->OnDataLayerEvent(4);  // the layer could not fetch
  auto* info = Frame->findChild<QFrame*>(QStringLiteral("PanelGridInfo"));
  auto* error = Frame->findChild<QFrame*>(QStringLiteral("PanelFetchError"));
  ASSERT_TRUE(info && error);
  // isVisible() is true only if the parents are shown too, which OpenTestPage took care of by
  // showing Owner.
  ASSERT_TRUE(error->isVisible());
  QWidget* grid = Frame->TheGrid();
  // The info panel must be as wide as the grid, with the error panel centred in it by integer
  // division: widths 801 and 300 give x = 250. Events are pumped first because new sizes arrive
  // through them.
  const auto covers = [&] {
    QApplication::processEvents();
    return info->width() == grid->width() && error->x() == (info->width() - error->width()) / 2;
  };
  EXPECT_TRUE(WaitFor(covers, 3000));
  // The page is first enlarged and then made smaller than at the start, so a panel that can only
  // grow, or only shrink, would fail.
  Owner.resize(1400, 900);
  EXPECT_TRUE(WaitFor(covers, 3000)) << info->width() << " " << grid->width();
  Owner.resize(700, 500);
  EXPECT_TRUE(WaitFor(covers, 3000)) << info->width() << " " << grid->width();
}
}  // namespace
