/*
 * Runs the area tree picker as a real modal dialog over a seven-record layer and checks the path
 * lists it gives back. A path is the ids from the root down joined by dashes, such as 1-2-4, and
 * commas join several paths. TRegnFixture ties a page description to the definition node, which is
 * how the form learns its default list and count field; scripts queued by Pick then work the tree,
 * the chosen list and the buttons. A cancelled dialog gives nullopt, an emptied list gives an
 * empty string, and otherwise paths come back.
 */
#include "GeoFixture.h"
#include "PickerTestSupport.h"
#include "TestDialogs.h"

#include "RegnHabit/SearchFrame/URegnPlacementQueryForm.h"
#include "common/UPickerUtils.h"
#include "utils/UFileUtils.h"
#include "vantrel/UVantrelPtr.h"

#include <QPushButton>
#include <QSettings>
#include <QToolButton>

namespace {

using TForm = TRegnPlacementQueryForm;

// 1 the root; 2 Московская область, 3 Краснодарский край (no adverts) at the top; below them
// 4 Одинцовский район, 5 Балашихинский район, 6 Одинцово, 7 Краснодар.
const char* const kAreas = R"(<data-layer class="DL.DataLayer"><table class="DL.XMLTable" name="regn-area">
<fields><field name="name" type="text"/><field name="parent_id" type="int"/><field name="count" type="int"/></fields>
<records>
<record name="Регионы России" parent_id="0" count="12"/>
<record name="Московская область" parent_id="1" count="12"/>
<record name="Краснодарский край" parent_id="1" count="0"/>
<record name="Одинцовский район" parent_id="2" count="7"/>
<record name="Балашихинский район" parent_id="2" count="5"/>
<record name="Одинцово" parent_id="4" count="7"/>
<record name="Краснодар" parent_id="3" count="0"/>
</records></table></data-layer>)";

class TRegnFixture {
 public:
  TRegnFixture() : Def(TXmlDocument::Parse(QStringLiteral("<search-frame/>")).DocumentElement()) {
    Areas.SetInitXml(QString::fromUtf8(kAreas));
    Areas.SetActive(true);
    Page.DefaultAreaList = QStringLiteral("1-");
    // The form reaches Page itself through this node, not a copy, so a test can still change a
    // field after this point, as the last one does with CountField.
    SavePtrToAttr(Def, QStringLiteral("page-desc"), &Page);
  }
  // The destructor body runs before the members go, so the pointer is withdrawn while Page still
  // exists. Page is declared last and is destroyed first, ahead of the Def that refers to it.
  ~TRegnFixture() { ForgetPtr(&Page); }

  std::optional<QString> Pick(const QString& areaList, const std::function<void(TForm&)>& script) {
    WhileShown<TForm>(script);
    return TForm::Query(Def, Areas, areaList);
  }

  TXmlNode Def;
  TDataLayerWrap Areas{nullptr, QStringLiteral("dlwArea")};
  TPageDesc Page;
};

QTreeWidget* Tree(TForm& form) {
  return Child<QTreeWidget>(form, "TV");
}

// Walks down from the top level, matching each name as a prefix, so the advert count in brackets
// can be left out. Nodes on the way are expanded because an item under a collapsed parent has no
// rectangle to click. A name that is not found, or an empty path, gives null.
QTreeWidgetItem* Node(QTreeWidget* tree, const QStringList& path) {
  QTreeWidgetItem* node = nullptr;
  for (const QString& name : path) {
    node = NodeNamed(tree, node, name);
    if (!node) return nullptr;
    node->setExpanded(true);
  }
  return node;
}

TEST(RegnPlacementForm, TheTreeShowsEveryAreaWithItsAdvertsAndCaptionsLeaveOutTheDefaultList) {
  TTestDialogs person;
  TRegnFixture fixture;
  fixture.Pick(QStringLiteral("1-"), [](TForm& form) {
    QTreeWidget* tree = Tree(form);
    // The root record is not shown: its children form the top level. An area with no adverts gets
    // no number and is grey.
    EXPECT_EQ(TopTexts(tree),
              (QStringList{QStringLiteral("Московская область (12)"), QStringLiteral("Краснодарский край")}));
    EXPECT_EQ(tree->topLevelItem(1)->foreground(0).color(), GreyTextColour(&form));
    // Одинцовский stays ahead of Балашихинский: siblings keep the layer's order and are not
    // sorted.
    EXPECT_EQ(ChildTexts(tree->topLevelItem(0)), (QStringList{QStringLiteral("Одинцовский район (7)"),
                                                              QStringLiteral("Балашихинский район (5)")}));
    EXPECT_EQ(ChildTexts(tree->topLevelItem(0)->child(0)), QStringList{QStringLiteral("Одинцово (7)")});
    EXPECT_TRUE(Child<QPushButton>(form, "ButtonOk")->isDefault());
  });
  EXPECT_EQ(RegnAreaPathCaption(fixture.Areas, QStringLiteral("1-2-4"), QStringLiteral("1-")),
            QStringLiteral("Московская область => Одинцовский район"));
  // The layer has no id 99. The caption keeps the separator and puts an empty name after it, and
  // nothing is thrown.
  EXPECT_EQ(RegnAreaPathCaption(fixture.Areas, QStringLiteral("1-2-99"), QStringLiteral("1-")),
            QStringLiteral("Московская область => "));
  // No default list is passed here, so the root's name stays, and the two paths go on separate
  // lines.
  EXPECT_EQ(GetRegnAreaListCaption(fixture.Areas, QStringLiteral("1-2-4,1-3")),
            QStringLiteral("Регионы России => Московская область => Одинцовский район\r\nРегионы России => "
                           "Краснодарский край"));
}

TEST(RegnPlacementForm, AnAreaReplacesItsAncestorAndTheAncestorReplacesItAgain) {
  TTestDialogs person;
  TRegnFixture fixture;
  const auto result = fixture.Pick(QStringLiteral("1-2"), [](TForm& form) {
    QTreeWidget* tree = Tree(form);
    auto* chosen = Child<QListWidget>(form, "lbSelected");
    EXPECT_EQ(Texts(chosen), QStringList{QStringLiteral("Московская область")});
    EXPECT_EQ(tree->currentItem()->text(0),
              QStringLiteral("Московская область (12)"));  // the last path is shown
    // 1-2-4 lies below the chosen 1-2 and takes its place. The double click on Московская further
    // down turns 1-2-4 back into 1-2.
    DoubleClick(tree, Node(tree, {QStringLiteral("Московская"), QStringLiteral("Одинцовский")}));
    EXPECT_EQ(Texts(chosen), QStringList{QStringLiteral("Московская область => Одинцовский район")});
    DoubleClick(tree,
                Node(tree, {QStringLiteral("Московская"), QStringLiteral("Одинцовский")}));  // once only
    EXPECT_EQ(chosen->count(), 1);
    DoubleClick(tree, Node(tree, {QStringLiteral("Московская")}));
    EXPECT_EQ(Texts(chosen), QStringList{QStringLiteral("Московская область")});
    // 1-3-7 is neither above nor below 1-2, so it becomes a second entry, even with no adverts. It
    // also moves the tree's current item away from Московская, so the list click that follows has
    // something to change.
    DoubleClick(tree, Node(tree, {QStringLiteral("Краснодарский"), QStringLiteral("Краснодар")}));
    // A click in the list shows the area in the tree.
    QTest::mouseClick(chosen->viewport(), Qt::LeftButton, {},
                      chosen->visualItemRect(chosen->item(0)).center());
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Московская область (12)"));
    Child<QPushButton>(form, "ButtonOk")->click();
  });
  EXPECT_EQ(result, QStringLiteral("1-2,1-3-7"));
}

TEST(RegnPlacementForm, TheDefaultListStartsEmptyAndOkGivesTheSelectedAreaOrTheDefault) {
  TTestDialogs person;
  TRegnFixture fixture;
  EXPECT_EQ(fixture.Pick(QStringLiteral("1-"),
                         [](TForm& form) {
                           EXPECT_EQ(Child<QListWidget>(form, "lbSelected")->count(), 0);
                           QTreeWidget* tree = Tree(form);
                           tree->setCurrentItem(
                               Node(tree, {QStringLiteral("Московская"), QStringLiteral("Одинцовский"),
                                           QStringLiteral("Одинцово")}));
                           // The chosen list is empty, so OK takes the tree's current item:
                           // Одинцово is record 6 below 4, 2 and 1, which gives 1-2-4-6.
                           QTest::keyClick(tree, Qt::Key_Return);  // the default button
                         }),
            QStringLiteral("1-2-4-6"));
  // With nothing chosen in the list or the tree, the default list itself comes back, trailing dash
  // included.
  EXPECT_EQ(
      fixture.Pick(QStringLiteral("1-"), [](TForm& form) { Child<QPushButton>(form, "ButtonOk")->click(); }),
      QStringLiteral("1-"));
}

TEST(RegnPlacementForm, AStoredPathLosesItsTrailingDashAndAnEmptiedListGivesNoArea) {
  TTestDialogs person;
  TRegnFixture fixture;
  EXPECT_EQ(fixture.Pick(QStringLiteral("1-2-4-"),
                         [](TForm& form) {
                           auto* chosen = Child<QListWidget>(form, "lbSelected");
                           EXPECT_EQ(Texts(chosen),
                                     QStringList{QStringLiteral("Московская область => Одинцовский район")});
                           EXPECT_EQ(Tree(form)->currentItem()->text(0),
                                     QStringLiteral("Одинцовский район (7)"));
                         }),
            std::nullopt);
  EXPECT_EQ(fixture.Pick(QStringLiteral("1-2-4-,1-3"),
                         [](TForm& form) {
                           auto* chosen = Child<QListWidget>(form, "lbSelected");
                           chosen->setCurrentRow(0);
                           // A double click in the chosen list removes the entry. 1-3 moves up to
                           // row 0, becomes current and is the one path returned.
                           DoubleClick(chosen, chosen->item(0));
                           EXPECT_EQ(Texts(chosen), QStringList{QStringLiteral("Краснодарский край")});
                           EXPECT_EQ(chosen->currentRow(), 0);
                           Child<QPushButton>(form, "ButtonOk")->click();
                         }),
            QStringLiteral("1-3"));
  EXPECT_EQ(fixture.Pick(QStringLiteral("1-2-4-"),
                         [](TForm& form) {
                           // Clearing a list that began with an area and pressing OK gives an
                           // accepted but empty string, which is neither nullopt nor the default
                           // 1-.
                           Child<QToolButton>(form, "SelectedClearButton")->click();
                           Child<QPushButton>(form, "ButtonOk")->click();
                         }),
            QString());
  QSettings ini(ExePath() + QStringLiteral("VymGUI.ini"), QSettings::IniFormat);
  EXPECT_GE(ini.value(QStringLiteral("RegnPlacementQueryForm/TV.Height")).toInt(), 200);
}

TEST(RegnPlacementForm, AMissingCountFieldStopsTheDialogBeforeItShows) {
  TTestDialogs person;
  TRegnFixture fixture;
  // The name has to change before Query, which checks the field before it shows the dialog. No
  // script is queued, because no dialog comes up for it to act on.
  fixture.Page.CountField = QStringLiteral("count_nova");
  try {
    TForm::Query(fixture.Def, fixture.Areas, QStringLiteral("1-"));
    ADD_FAILURE() << "the dialog needs its count field";
  } catch (const EAssertionFailed& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("Поле \"count_nova\" не найдено в regn-area"))) << e.what();
    EXPECT_EQ(e.unit(), QStringLiteral("RegnHabit/SearchFrame/URegnPlacementQueryForm"));
  }
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
