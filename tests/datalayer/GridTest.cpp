/*
 * Drives a real grid widget over a data layer with simulated clicks and keys, and checks cells,
 * sorting, marks, signals and painting. The fixture registers a three-record table by name,
 * activates a wrap based on that name and gives the wrap to the grid as its content. Sorting and
 * marking in the grid act on the wrap's layer, so the tests look at both sides. The last test
 * builds its own layer and grid, because it needs a column that cannot be read.
 */
#include "DataLayerFixtures.h"

#include "grid/UDataLayerGrid.h"
#include "log/ULog.h"

#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The order values 0, 2 and 3 only rank the columns: they become layout columns 1, 2 and 3, after
// the mark column at 0. One test replaces the text fieldname="street" in this string, so that
// spelling must stay.
const QString kView = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?><data-layer class=\"DL.DataLayer\"><table "
    "class=\"DL.XMLTable\">"
    "<fields><field name=\"order\"/><field name=\"fieldname\"/><field name=\"caption\"/></fields><records>"
    "<record order=\"0\" fieldname=\"street\" caption=\"Улица\" comment=\"\" sortclass=\"DL.StrCmp\" "
    "sortfield=\"\" "
    "sortcase=\"\" sort-nil-to-null=\"\" align=\"\" width=\"120\"/>"
    "<record order=\"2\" fieldname=\"prc\" caption=\"Цена\" comment=\"\" sortclass=\"DL.IntCmp\" "
    "sortfield=\"\" sortcase=\"\" "
    "sort-nil-to-null=\"\" align=\"right\" width=\"70\"/>"
    "<record order=\"3\" fieldname=\"phones\" caption=\"Тел\" comment=\"\" sortclass=\"\" sortfield=\"\" "
    "sortcase=\"\" "
    "sort-nil-to-null=\"\" align=\"\" width=\"\"/></records></table></data-layer>");

class Grid : public testing::Test {
 protected:
  // The table is filled and registered before the wrap goes active, because the wrap finds it by
  // name and its first listing must already hold the records. The second record gets no phones,
  // for the empty-cell check.
  void SetUp() override {
    auto table = LayerFromXml(TableFileDef(
        QStringLiteral("g.zeb"), QStringLiteral("<field name=\"street\"/><field name=\"prc\" type=\"int\"/>"
                                                "<field name=\"phones\"/>")));
    const QStringList streets = {QStringLiteral("Тверская"), QStringLiteral("Арбат"),
                                 QStringLiteral("Лесная")};
    for (int i = 0; i < 3; ++i)
      AddRecord(
          table.Get(), {QStringLiteral("street"), QStringLiteral("prc"), QStringLiteral("phones")},
          {streets[i], (i + 1) * 1000, i == 1 ? QVariant() : QVariant(QStringLiteral("123-45-6%1").arg(i))});
    DataLayerFactory().RegisterLayer(QStringLiteral("Test.grid"), table.Get(), false);
    Wrap.SetInitXml(QStringLiteral("<data-layer based-on=\"Test.grid\"/>"));
    Wrap.SetActive(true);
    View.resize(500, 200);
    View.SetViewXML(kView);
    View.SetContent(&Wrap);
    // A short rest lets the delayed signal arrive well within the 500 ms that the signal test
    // waits.
    View.RecordChangeDelay = 20;
    View.show();
    // Clicks and grabs need a window that is laid out and on screen. A fatal failure here keeps
    // the test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
  }
  // Members are destroyed in reverse order, so the grid goes before the wrap it shows; keep this
  // order.
  TDataLayerWrap Wrap{nullptr, QStringLiteral("Wrap")};
  TDataLayerGrid View;
};

// Layout cells are given as column, then row. Row 0 holds the captions, so the record at index 1
// is on row 2.
TEST_F(Grid, ColumnsCellsAndFieldsText) {
  ASSERT_EQ(View.Columns().size(), 3u);
  EXPECT_EQ(View.horizontalHeader()->sectionSize(1), 120);
  EXPECT_EQ(View.LayoutColFieldName(2), QStringLiteral("prc"));
  EXPECT_EQ(View.LayoutCellData(1, 0), QStringLiteral("Улица"));
  EXPECT_EQ(View.LayoutCellData(1, 2), QStringLiteral("Арбат"));
  EXPECT_EQ(View.LayoutCellData(3, 2), QString());
  // The text is built from the current record, here the first. An entry "phones=Телефоны" replaces
  // that column's caption, and the last list leaves fields out by name whatever their letter case.
  EXPECT_EQ(View.GetAllFieldsStr(QStringLiteral("; "), {QStringLiteral("phones=Телефоны")}),
            QStringLiteral("Улица: Тверская; Цена: 1000; Телефоны: 123-45-60"));
  EXPECT_EQ(View.GetAllFieldsStr(QStringLiteral("; "), {}, {QStringLiteral("PHONES")}),
            QStringLiteral("Улица: Тверская; Цена: 1000"));
}

TEST_F(Grid, HeaderClickSortsAndTheCurrentRecordStays) {
  View.SetRecordIndex(2);  // Лесная
  const int lesnaya = *View.GetCurRecId();
  // The spies start after the first move, so they count only what the clicks cause.
  QSignalSpy sorted(&View, &TDataLayerGrid::SortChanged);
  QSignalSpy moved(&View, &TDataLayerGrid::RecordChangedImmediate);
  const int x = View.horizontalHeader()->sectionViewportPosition(1) + 5;
  QTest::mouseClick(View.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
  EXPECT_EQ(View.LayoutCellData(1, 1), QStringLiteral("Арбат"));
  EXPECT_EQ(*View.GetCurRecId(), lesnaya);
  // Ascending streets run Арбат, Лесная, Тверская, so the current record goes from index 2 to 1.
  // Descending keeps it in the middle.
  EXPECT_EQ(View.GetRecordIndex(), 1);
  EXPECT_EQ(moved.count(), 1);  // the same record at another row: a page shows its new index
  QTest::mouseClick(View.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
  EXPECT_EQ(View.LayoutCellData(1, 1), QStringLiteral("Тверская"));
  EXPECT_TRUE(View.GetSortXml().contains(QStringLiteral("desc")));
  EXPECT_EQ(sorted.count(), 2);
  // A refresh that keeps the record keeps it current; one that drops it moves to the first.
  Wrap.Refresh();
  EXPECT_EQ(*View.GetCurRecId(), lesnaya);
  // The current record has prc 3000 and falls out; the two with 1000 and 2000 remain.
  Wrap.SetLimXML(QStringLiteral("<lim><limit class=\"DL.IntLimit\" field=\"prc\" max=\"2000\"/></lim>"));
  EXPECT_EQ(View.GetRecordIndex(), 0);
  EXPECT_EQ(View.model()->rowCount(), 2);
}

TEST_F(Grid, MarksByKeyClickAndCorner) {
  QSignalSpy toggled(&View, &TDataLayerGrid::ToggleMark);
  View.setFocus();
  QTest::keyClick(&View, Qt::Key_Space);  // marks and moves on
  EXPECT_TRUE(View.IsRowMarked(1));
  EXPECT_EQ(View.GetRecordIndex(), 1);
  // Model rows count records from 0 and have no caption row, so model row 2 is layout row 3.
  // Column 0 is where a click toggles the mark.
  const QRect cell = View.visualRect(View.model()->index(2, 0));
  QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_TRUE(View.IsRowMarked(3));
  EXPECT_EQ(toggled.count(), 2);
  EXPECT_EQ(Wrap.MarkedCount(), 2);
  View.SetShowOnlyMarked(true);
  EXPECT_EQ(View.model()->rowCount(), 2);
  View.SetShowOnlyMarked(false);
  View.ToggleAllMarks();  // some marked: clears
  EXPECT_EQ(Wrap.MarkedCount(), 0);
  // With nothing marked, the same call marks all three.
  View.ToggleAllMarks();
  EXPECT_EQ(Wrap.MarkedCount(), 3);
}

TEST_F(Grid, RecordChangeAtOnceAndAfterRestAndThePaintHook) {
  QSignalSpy now(&View, &TDataLayerGrid::RecordChangedImmediate);
  QSignalSpy later(&View, &TDataLayerGrid::RecordChanged);
  View.SetRecordIndex(1);
  View.SetRecordIndex(2);
  EXPECT_EQ(now.count(), 2);
  // No event loop has run since the moves, so the delayed signal cannot have come yet.
  EXPECT_EQ(later.count(), 0);
  EXPECT_TRUE(later.wait(500));
  // wait() returns at the first signal; this further pause, longer than the delay, would let a
  // second one show up.
  QTest::qWait(50);
  EXPECT_EQ(later.count(), 1);  // both moves folded into one

  std::vector<std::pair<int, int>> painted;
  View.OnDrawCellText = [&](int col, int row, TCellPaint& p) {
    painted.emplace_back(col, row);
    if (col == 2) p.Background = QColor(0, 200, 0);
  };
  // The hint gets layout numbers, so model row 1, column 2 must give "2:2".
  View.OnGetCellHint = [](int col, int row) { return QStringLiteral("%1:%2").arg(col).arg(row); };
  const QImage image = View.grab().toImage();
  EXPECT_FALSE(painted.empty());
  const QRect price = View.visualRect(View.model()->index(0, 2));
  // The grab covers the whole widget, headers included, while visualRect is relative to the
  // viewport, so the point has to be mapped. Two pixels in from the left corner keeps clear of the
  // right-aligned price.
  const QPoint at = View.viewport()->mapTo(&View, price.topLeft() + QPoint(2, 2));
  EXPECT_EQ(image.pixelColor(at), QColor(0, 200, 0));
  EXPECT_EQ(View.model()->data(View.model()->index(1, 2), Qt::ToolTipRole).toString(), QStringLiteral("2:2"));
}

// A cell that cannot be read while the grid paints stays empty and is logged once: an exception must
// not pass through Qt's painting.
TEST(GridCells, AnUnreadableCellPaintsEmptyAndIsLoggedOnce) {
  // The lookup names a layer that is not registered, so reading rgn_name fails for each of the
  // three records.
  auto table = LayerFromXml(
      TableFileDef(QStringLiteral("gl.zeb"), QStringLiteral("<field name=\"rgn_id\" type=\"int\"/>"),
                   QStringLiteral("<fields><field name=\"rgn_name\" class=\"DL.LookupField\" key=\"rgn_id\" "
                                  "layer=\"Dic.absent\"/></fields>")));
  for (int i = 1; i <= 3; ++i) AddRecord(table.Get(), {QStringLiteral("rgn_id")}, {i});
  DataLayerFactory().RegisterLayer(QStringLiteral("Test.lookupgrid"), table.Get(), false);
  TDataLayerWrap wrap{nullptr, QStringLiteral("Wrap")};
  wrap.SetInitXml(QStringLiteral("<data-layer based-on=\"Test.lookupgrid\"/>"));
  wrap.SetActive(true);
  TDataLayerGrid view;
  view.resize(400, 200);
  view.SetViewXML(QString(kView).replace(QStringLiteral("fieldname=\"street\""),
                                         QStringLiteral("fieldname=\"rgn_name\"")));
  view.SetContent(&wrap);
  QStringList errors;
  // Connected before the grid is shown, so that errors from the very first paint are counted.
  const auto connection =
      QObject::connect(&TLogger::Instance(), &TLogger::MessageLogged, [&](int type, const QString& text) {
        if (type == lmtError) errors << text;
      });
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.grab();
  view.viewport()->repaint();
  // The logger outlives this test, while the lambda refers to the local list, so the connection
  // must end here.
  QObject::disconnect(connection);
  // Three failing cells painted several times still give a single error.
  EXPECT_EQ(errors.size(), 1) << errors.join(u'\n').toStdString();
  // Asked directly, the cell still names its failure.
  EXPECT_THROW(view.LayoutCellData(1, 1), std::exception);
}

}  // namespace

#if defined(__SANITIZE_THREAD__)
// Qt's own libraries are not built for the thread sanitizer: what their pooled threads do with
// fonts and images is theirs to answer for, not ours.
extern "C" const char* __tsan_default_suppressions() {
  // The sanitizer's runtime calls this function by its fixed name and reads one suppression per
  // line; "race:" drops race reports whose stacks match the library named.
  return "race:libQt6Gui.so\nrace:libQt6Core.so\nrace:libQt6Widgets.so\n";
}
#endif
