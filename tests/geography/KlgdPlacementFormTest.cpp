/*
 * Drives the district and street picker as a real modal dialog over two small in-memory layers.
 * Each test queues a script, opens the dialog with Query, lets the script press keys and click
 * inside the dialog's own event loop, then checks the ids that come back. TKlgdFixture passes the
 * same layers to Query on each Pick, so a test can also see whether the dialog changed them.
 * Expected ids are record positions in the XML, so the sample data and the expectations have to
 * change together.
 */
#include "GeoFixture.h"
#include "PickerTestSupport.h"
#include "TestDialogs.h"

#include "KlgdHabit/SearchFrame/UKlgdPlacementQueryForm.h"
#include "common/UPickerUtils.h"
#include "utils/UFileUtils.h"

#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>

namespace {

using TForm = TKlgdPlacementQueryForm;

// The records carry no id; the tests count them from 1 in this order, so Балтийский is 1 and
// Центральный is 4. A record added anywhere but at the end shifts the expected results.
const char* const kDistricts = R"(<data-layer class="DL.DataLayer"><table class="DL.XMLTable" name="klgd-rgn">
<fields><field name="name" type="text"/></fields><records>
<record name="Балтийский"/><record name="Ленинградский"/><record name="Московский"/><record name="Центральный"/>
</records></table></data-layer>)";

// rgn_id is a district's position in kDistricts. Киевская stands before Багратиона here, so a list
// that starts with Багратиона shows that the form sorts. Гагарина is street 3, Московский пр-т
// street 6.
const char* const kStreets =
    R"(<data-layer class="DL.DataLayer"><table class="DL.XMLTable" name="klgd-street">
<fields><field name="name" type="text"/><field name="rgn_id" type="int"/></fields><records>
<record name="Киевская ул." rgn_id="1"/><record name="Багратиона ул." rgn_id="1"/>
<record name="Гагарина ул." rgn_id="2"/><record name="Горького ул." rgn_id="2"/><record name="Ленинский пр-т" rgn_id="2"/>
<record name="Московский пр-т" rgn_id="3"/><record name="Советский пр-т" rgn_id="4"/>
</records></table></data-layer>)";

class TKlgdFixture {
 public:
  TKlgdFixture() {
    Districts.SetInitXml(QString::fromUtf8(kDistricts));
    Districts.SetActive(true);
    Streets.SetInitXml(QString::fromUtf8(kStreets));
    Streets.SetActive(true);
  }
  std::optional<TKlgdArea> Pick(const TKlgdArea& area, const std::function<void(TForm&)>& script) {
    // The script has to be queued before Query, because Query returns only after the dialog is
    // closed. A script that leaves the dialog open gets it cancelled, and the result is then
    // empty.
    WhileShown<TForm>(script);
    return TForm::Query(Def, Districts, Streets, area);
  }
  TXmlNode Def = TXmlDocument::Parse(QStringLiteral("<search-frame/>")).DocumentElement();
  TDataLayerWrap Districts{nullptr, QStringLiteral("DlwRgn")};
  TDataLayerWrap Streets{nullptr, QStringLiteral("DlwStreet")};
};

void Select(QListWidget* list, const QString& text) {
  const auto found = list->findItems(text, Qt::MatchStartsWith);
  // ASSERT returns from this helper alone: a missing item is reported, but the calling script runs
  // on.
  ASSERT_FALSE(found.isEmpty()) << text.toStdString();
  list->setCurrentItem(found.front());
}

void Click(QListWidget* list, const QString& text) {
  const auto found = list->findItems(text, Qt::MatchStartsWith);
  ASSERT_FALSE(found.isEmpty()) << text.toStdString();
  // An item view takes mouse events on its viewport, and visualItemRect is in viewport
  // coordinates. Nothing scrolls here, so the item must already be in view.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
}

TEST(KlgdPlacementForm, AStreetTakenFromBothPagesIsChosenOnce) {
  TTestDialogs person;
  TKlgdFixture fixture;
  const auto result = fixture.Pick({}, [](TForm& form) {
    auto* streets = Child<QListWidget>(form, "lbStreet");
    auto* byRgn = Child<QListWidget>(form, "lbStreetByRgn");
    auto* districts = Child<QListWidget>(form, "lbRgn");
    auto* pages = Child<QTabWidget>(form, "pcStreet");
    EXPECT_EQ(Texts(districts).front(), QStringLiteral("Балтийский"));    // the layer's order
    EXPECT_EQ(Texts(streets).front(), QStringLiteral("Багратиона ул."));  // sorted
    EXPECT_EQ(SelectedText(districts), QStringLiteral("Балтийский"));
    Select(streets, QStringLiteral("Гагарина"));
    // Enter takes street 3 from the full list. The double click on the district page below offers
    // the same street again, and lbSelected must still hold it once.
    QTest::keyClick(streets, Qt::Key_Return);

    // Until a district is shown the page says so.
    EXPECT_FALSE(Child<QLabel>(form, "PanelStreetByRgn")->isHidden());
    EXPECT_TRUE(byRgn->isHidden());
    pages->setCurrentIndex(1);
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Балтийский"));
    EXPECT_EQ(Texts(byRgn), (QStringList{QStringLiteral("Багратиона ул."), QStringLiteral("Киевская ул.")}));
    EXPECT_TRUE(Child<QLabel>(form, "PanelStreetByRgn")->isHidden());
    Click(districts, QStringLiteral("Ленинградский"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Ленинградский"));
    Select(byRgn, QStringLiteral("Гагарина"));
    DoubleClick(byRgn, byRgn->currentItem());
    Select(districts, QStringLiteral("Московский"));
    QTest::keyClick(districts, Qt::Key_Return);
    EXPECT_EQ(Texts(Child<QListWidget>(form, "lbSelected")),
              (QStringList{QStringLiteral("Гагарина ул."), QStringLiteral("Московский")}));
    pages->setCurrentIndex(0);
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Улицы по району"));
    // Ctrl+Enter accepts the dialog, where plain Enter on the same list added the district to
    // lbSelected.
    QTest::keyClick(districts, Qt::Key_Return, Qt::ControlModifier);
  });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->RgnIds, QStringLiteral("3"));
  EXPECT_EQ(result->StreetIds, QStringLiteral("3"));
  // The search frame's street layer is left as it was.
  EXPECT_EQ(fixture.Streets.GetLimXML(), QString());
  EXPECT_EQ(fixture.Streets.RecordCount(), 7);
}

TEST(KlgdPlacementForm, TypingAnywhereSearchesTheStreetsOfThePageShown) {
  TTestDialogs person;
  TKlgdFixture fixture;
  fixture.Pick({}, [](TForm& form) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* districts = Child<QListWidget>(form, "lbRgn");
    auto* streets = Child<QListWidget>(form, "lbStreet");
    auto* edit = Child<QLineEdit>(form, "eSearchStreet");
    districts->setFocus();
    QTest::keyClick(districts, Qt::Key_U, Qt::NoModifier);  // the key of "г"
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), QStringLiteral("г"));
    // Багратиона sorts first and has a "г" inside, so landing on Гагарина shows that the search
    // compares the start of the name and ignores case. With "гор" it moves on to Горького.
    EXPECT_EQ(SelectedText(streets), QStringLiteral("Гагарина ул."));
    TypeText(edit, QStringLiteral("ор"));
    EXPECT_EQ(SelectedText(streets), QStringLiteral("Горького ул."));

    // Nothing found: red, and Enter takes nothing.
    TypeText(edit, QStringLiteral("ъ"));
    EXPECT_EQ(edit->palette().color(QPalette::Base), kSearchNotFoundColour);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Child<QListWidget>(form, "lbSelected")->count(), 0);
    EXPECT_TRUE(streets->hasFocus());
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_FALSE(SearchNotFound(edit));

    streets->setCurrentRow(0);
    QTest::keyClick(edit, Qt::Key_Up);
    // Up in the edit moves the list's row, and from row 0 it wraps to the last one, row 6 of 7
    // streets.
    EXPECT_EQ(streets->currentRow(), streets->count() - 1);
    TypeText(edit, QStringLiteral("со"));
    QTest::keyClick(edit, Qt::Key_Return);  // a street found is taken
    EXPECT_EQ(Texts(Child<QListWidget>(form, "lbSelected")), QStringList{QStringLiteral("Советский пр-т")});
    TypeText(edit, QStringLiteral("к"));
    edit->clear();  // no text: no selection
    EXPECT_TRUE(streets->selectedItems().isEmpty());

    // On the district page its own search edit takes the letters.
    Child<QTabWidget>(form, "pcStreet")->setCurrentIndex(1);
    districts->setFocus();
    // Балтийский is still the current district, so this page holds Багратиона and Киевская, and
    // "к" finds the second.
    QTest::keyClick(districts, Qt::Key_R, Qt::NoModifier);
    EXPECT_TRUE(Child<QLineEdit>(form, "eSearchStreetByRgn")->hasFocus());
    EXPECT_EQ(SelectedText(Child<QListWidget>(form, "lbStreetByRgn")), QStringLiteral("Киевская ул."));
  });
}

TEST(KlgdPlacementForm, StoredIdsComeBackWithTheirNamesAndRemovalTakesTheIdFromBothLists) {
  TTestDialogs person;
  TKlgdFixture fixture;
  const auto result = fixture.Pick({QStringLiteral("2,4"), QStringLiteral("2,6")}, [](TForm& form) {
    auto* chosen = Child<QListWidget>(form, "lbSelected");
    EXPECT_EQ(Texts(chosen),
              (QStringList{QStringLiteral("Ленинградский"), QStringLiteral("Центральный"),
                           QStringLiteral("Багратиона ул."), QStringLiteral("Московский пр-т")}));
    // District 2 and street 2 share the id: removing the district keeps the street.
    chosen->setCurrentRow(0);
    QTest::keyClick(chosen, Qt::Key_Delete);
    // After the deletion three rows are left, and row 2 is Московский пр-т, street 6. Enter
    // removes an entry in this list, while in the district and street lists it adds one.
    chosen->setCurrentRow(2);
    QTest::keyClick(chosen, Qt::Key_Return);
    EXPECT_EQ(Texts(chosen), (QStringList{QStringLiteral("Центральный"), QStringLiteral("Багратиона ул.")}));
    QTest::keyClick(chosen, Qt::Key_Enter, Qt::ControlModifier);
  });
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, (TKlgdArea{QStringLiteral("4"), QStringLiteral("2")}));
  QSettings ini(ExePath() + QStringLiteral("VymGUI.ini"), QSettings::IniFormat);
  EXPECT_GT(ini.value(QStringLiteral("KlgdPlacementQueryForm/PanelRgn.Width")).toInt(), 0);
  EXPECT_GT(ini.value(QStringLiteral("KlgdPlacementQueryForm/PanelTop.Height")).toInt(), 0);

  // An id the layer does not have stops the dialog before it shows.
  EXPECT_THROW(
      TForm::Query(fixture.Def, fixture.Districts, fixture.Streets, {QStringLiteral("9"), QString()}),
      EAssertionFailed);
  // Query was called directly above, not through Pick: a script queued for a dialog that never
  // opens would stay in the timer queue and run on the next dialog, the one opened below.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The empty script closes nothing, so WhileShown rejects the dialog. Cancelling gives nullopt,
  // not the ids it started with.
  EXPECT_EQ(fixture.Pick({QStringLiteral("1"), QString()}, [](TForm&) {}), std::nullopt);
}

}  // namespace
