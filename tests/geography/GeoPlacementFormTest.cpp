/*
 * Drives the placement picker through its widgets and checks both what it shows and what it writes
 * to the caller's list. A test builds a fixture, passes a list node to Pick together with a
 * lambda, and the lambda plays the user while the dialog is open. Pick's result says whether the
 * dialog was confirmed, and the list is read back only after it has returned. Inside the lambda
 * widgets are found by object name, tree nodes are reached level by level through Expand, and a
 * selection in the tree is followed by Settle before the street list is read.
 */
#include "GeoPickerTestSupport.h"
#include "TestDialogs.h"

namespace {

using namespace geopicker;

TEST(GeoPlacementForm, TheTreeShowsCountsGreyItemsAndExpandsLevelByLevel) {
  TTestDialogs person;
  TGeoFixture fixture;
  TXmlNode list = ListOf();
  // Pick's result is ignored, because this test looks only at the open dialog and not at the list.
  Pick(fixture, list, [](TForm& form) {
    auto* tree = Child<QTreeWidget>(form, "TV");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Выбор местоположения"));
    // The number in brackets is a total from below: the 10 here comes wholly from Московская
    // область, since Белгородская область has no number. An item with nothing below it is still
    // listed, but without brackets.
    EXPECT_EQ(TopTexts(tree), (QStringList{kOkrug1 + QStringLiteral(" (10)"),
                                           QStringLiteral("Северо-Западный федеральный округ (4)"),
                                           QStringLiteral("Южный федеральный округ")}));
    const QTreeWidgetItem* south = tree->topLevelItem(2);
    // An item without data is greyed and also loses its expand indicator, so the user is not
    // offered children that are not there.
    EXPECT_EQ(south->foreground(0).color(), GreyTextColour(&form));
    EXPECT_EQ(south->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    EXPECT_EQ(tree->topLevelItem(0)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    QTreeWidgetItem* okrug = Expand(tree, nullptr, kOkrug1);
    EXPECT_EQ(ChildTexts(okrug), (QStringList{QStringLiteral("Белгородская область"),
                                              QStringLiteral("Московская область (10)")}));
    QTreeWidgetItem* region = Expand(tree, okrug, QStringLiteral("Московская"));
    QTreeWidgetItem* area = Expand(tree, region, QStringLiteral("Одинцовский"));
    // A place with streets says so, and never expands: its streets go to the street list.
    EXPECT_EQ(ChildTexts(area), (QStringList{QStringLiteral("Голицыно (2)"), QStringLiteral("Жаворонки"),
                                             QStringLiteral("Кубинка"), QStringLiteral("Одинцово >> (5)")}));
    EXPECT_EQ(area->child(3)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);

    // Index 3 is Одинцово by the order asserted above. Its 5 is the sum of its two streets, 2 + 3.
    tree->setCurrentItem(area->child(3));
    Settle();
    EXPECT_EQ(Texts(Child<QListWidget>(form, "lbStreet")),
              (QStringList{QStringLiteral("Маршала Жукова ул. (2)"), QStringLiteral("Можайское ш. (3)")}));
    EXPECT_EQ(Child<QGroupBox>(form, "gbStreet")->title(),
              QStringLiteral(" Улицы по нас. пункту \"Одинцово\" "));
    EXPECT_EQ(Child<QLabel>(form, "LocationLabel")->text(), kOdintsovo);
    tree->setCurrentItem(area->child(0));  // a place without streets
    Settle();
    EXPECT_EQ(Child<QListWidget>(form, "lbStreet")->count(), 0);
    EXPECT_EQ(Child<QGroupBox>(form, "gbStreet")->title(),
              QStringLiteral(" Улицы по нас. пункту \"Голицыно\" "));
    // A district is not a place, so the title falls back to its "nothing selected" wording instead
    // of naming the district.
    tree->setCurrentItem(area);
    Settle();
    EXPECT_EQ(Child<QGroupBox>(form, "gbStreet")->title(),
              QStringLiteral(" Улицы по нас. пункту <не выбран нас. пункт> "));
  });
}

// The chosen list never holds two entries of which one includes the other. Whichever is chosen
// later stays, whether it is the wider or the narrower one.
TEST(GeoPlacementForm, AChoiceReplacesItsAncestorsAndDescendantsAndOkWritesTheList) {
  TTestDialogs person;
  TGeoFixture fixture;
  TXmlNode list = ListOf();
  const bool confirmed = Pick(fixture, list, [](TForm& form) {
    auto* tree = Child<QTreeWidget>(form, "TV");
    auto* chosen = Child<QListWidget>(form, "lbSelected");
    QTreeWidgetItem* okrug = Expand(tree, nullptr, kOkrug1);
    QTreeWidgetItem* region = Expand(tree, okrug, QStringLiteral("Московская"));
    QTreeWidgetItem* place =
        NodeNamed(tree, Expand(tree, region, QStringLiteral("Одинцовский")), QStringLiteral("Одинцово"));
    Choose(form, place);
    EXPECT_EQ(Texts(chosen), QStringList{kOdintsovo});
    // The region includes the place chosen just before, so the place goes. The next choice runs
    // the other way and the narrower place pushes the region out.
    Choose(form, region);
    EXPECT_EQ(Texts(chosen), QStringList{kMoscowRegion});
    Choose(form, place);
    Choose(form, place);  // twice keeps one
    EXPECT_EQ(Texts(chosen), QStringList{kOdintsovo});
    // This okrug is unrelated to Одинцово, so it is added beside it. When the street then replaces
    // Одинцово it goes to the end, which is why the okrug is entry 0 and the street entry 1 from
    // here on.
    Choose(form, Expand(tree, nullptr, QStringLiteral("Северо-Западный")));
    // A street of the place is one more place, below Одинцово: it replaces it.
    auto* streets = Child<QListWidget>(form, "lbStreet");
    tree->setCurrentItem(place);
    Settle();
    streets->setCurrentRow(1);
    QTest::keyClick(streets, Qt::Key_Return);
    // A failed ASSERT leaves only the lambda, not the test, so the result of Pick is asserted
    // separately below. Here it guards the access to item 1.
    ASSERT_EQ(chosen->count(), 2);
    EXPECT_EQ(chosen->item(1)->text(), kOdintsovo + QStringLiteral(" => Можайское ш."));
    // Ctrl+Return in the tree confirms the dialog like the OK button, while plain Return in the
    // street list only adds a street.
    QTest::keyClick(tree, Qt::Key_Return, Qt::ControlModifier);
  });
  ASSERT_TRUE(confirmed);
  EXPECT_EQ(list.Name(), QStringLiteral("placement-list"));
  // The list's caption joins the captions of all entries and ends each with CR LF, the last one
  // included.
  EXPECT_EQ(NodeAsStr(list, QStringLiteral("caption")),
            QStringLiteral("Северо-Западный федеральный округ\r\n") + kOdintsovo +
                QStringLiteral(" => Можайское ш.\r\n"));
  const std::vector<TGeoPlacement> read = Read(list);
  ASSERT_EQ(read.size(), 2u);
  // -1 stands for a level that is not set: the first entry stops at the okrug, the second has all
  // five ids down to the street.
  EXPECT_TRUE(read[0].Equals(TGeoPlacement(2, -1, -1, -1, -1)));
  EXPECT_TRUE(read[1].Equals(TGeoPlacement(1, 1, 1, 1, 1)));

  // The closed dialog hears nothing more from any of the shared dictionary's layers.
  const TComPtr<IGeoDic> dic = FindGeoDic(QStringLiteral("GeoDic"));
  // There is no expectation in the loop. It passes when each call returns, because a listener left
  // behind by the closed form would be called here.
  for (const TComPtr<IDataLayer>& layer :
       {dic->GetOkrugDL(), dic->GetRegionDL(), dic->GetAreaDL(), dic->GetPlaceDL(), dic->GetStreetDL(),
        dic->GetAreaOrder1DL(), dic->GetPlaceOrder1DL()})
    layer->SetLimXmlEx(QString(), lfNotify);
}

TEST(GeoPlacementForm, OkWithNothingChosenTakesTheSelectedNodeUnlessTheListWasCleared) {
  TTestDialogs person;
  TGeoFixture fixture;
  TXmlNode list = ListOf();
  ASSERT_TRUE(Pick(fixture, list, [](TForm& form) {
    // Qt gives a widget the focus only in an active window, so setFocus below has to wait for
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* tree = Child<QTreeWidget>(form, "TV");
    tree->setFocus();
    // Nothing is put into the chosen list, so OK has to fall back on the tree's current node.
    tree->setCurrentItem(Expand(tree, nullptr, QStringLiteral("Северо-Западный")));
    Child<QPushButton>(form, "ButtonOk")->click();
  }));
  ASSERT_EQ(Read(list).size(), 1u);
  EXPECT_TRUE(Read(list)[0].Equals(TGeoPlacement(2, -1, -1, -1, -1)));

  TXmlNode cleared = ListOf(Placement(QStringLiteral("Московская область"), 1, 1));
  ASSERT_TRUE(Pick(fixture, cleared, [](TForm& form) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* tree = Child<QTreeWidget>(form, "TV");
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(0));
    // Apart from the list it starts with, this is the step that differs from the first half: after
    // an explicit clear, OK writes an empty list and ignores the node selected in the tree.
    Child<QToolButton>(form, "SelectedClearButton")->click();
    Child<QPushButton>(form, "ButtonOk")->click();
  }));
  EXPECT_TRUE(Read(cleared).empty());
  EXPECT_EQ(NodeAsStr(cleared, QStringLiteral("caption")), QString());
}

TEST(GeoPlacementForm, AnOverlappingInputListKeepsTheLaterOfAPairAndTheFirstOfEquals) {
  TTestDialogs person;
  TGeoFixture fixture;
  // Five placements go in and two remain. Одинцово (1,1,1,1) gives way to its region (1,1) that
  // follows it, the second (2,3) is dropped as equal to the first, and (2,3,3,5) replaces (2,3).
  // The last has no caption of its own, so its text is built from the dictionary.
  TXmlNode list = ListOf(Placement(QStringLiteral("Одинцово"), 1, 1, 1, 1) +
                         Placement(QStringLiteral("Подмосковье"), 1, 1) +
                         Placement(QStringLiteral("Калининградская"), 2, 3) +
                         Placement(QStringLiteral("Ещё раз"), 2, 3) + Placement(QString(), 2, 3, 3, 5));
  const TXmlNode before = list;
  EXPECT_FALSE(Pick(fixture, list, [](TForm& form) {
    EXPECT_EQ(Texts(Child<QListWidget>(form, "lbSelected")),
              (QStringList{QStringLiteral("Подмосковье"),
                           QStringLiteral("Северо-Западный федеральный округ => Калининградская область => "
                                          "г. Калининград => Калининград")}));
    QTest::keyClick(Child<QListWidget>(form, "lbSelected"), Qt::Key_Escape);
  }));
  EXPECT_EQ(list, before);  // cancel leaves the caller's list alone
}

// Abroad the okrug level holds countries, and places hang directly below a region with no area
// between them.
TEST(GeoPlacementForm, AbroadRegionsListTheirPlacesAndPlacesReopenAsPlaces) {
  TTestDialogs person;
  TGeoFixture fixture(QStringLiteral("GeoDicForn"));
  TXmlNode list = ListOf();
  ASSERT_TRUE(Pick(fixture, list, [](TForm& form) {
    auto* tree = Child<QTreeWidget>(form, "TV");
    EXPECT_EQ(TopTexts(tree), QStringList{QStringLiteral("Болгария (5)")});
    QTreeWidgetItem* region =
        Expand(tree, Expand(tree, nullptr, QStringLiteral("Болгария")), QStringLiteral("Бургасская"));
    EXPECT_EQ(ChildTexts(region),
              (QStringList{QStringLiteral("Бургас >> (3)"), QStringLiteral("Несебр (2)")}));
    tree->setCurrentItem(region->child(0));
    Settle();
    EXPECT_EQ(Texts(Child<QListWidget>(form, "lbStreet")),
              QStringList{QStringLiteral("Александровская ул. (3)")});
    Choose(form, region->child(0));
    Choose(form, region->child(1));
    // Expanding did not turn the region into the list of its places.
    Choose(form, region);
    EXPECT_EQ(Texts(Child<QListWidget>(form, "lbSelected")),
              QStringList{QStringLiteral("Болгария => Бургасская область")});
    Child<QToolButton>(form, "SelectedClearButton")->click();
    Choose(form, region->child(0));
    DoubleClick(tree, region->child(1));
    auto* chosen = Child<QListWidget>(form, "lbSelected");
    // The country includes both places just chosen, so they collapse into a single entry.
    DoubleClick(tree, Expand(tree, nullptr, QStringLiteral("Болгария")));
    EXPECT_EQ(Texts(chosen), QStringList{QStringLiteral("Болгария")});
    DoubleClick(chosen, chosen->item(0));  // a double click in the list takes it out again
    EXPECT_EQ(chosen->count(), 0);
    Choose(form, region->child(0));
    Choose(form, region->child(1));

    auto* pages = Child<QTabWidget>(form, "PageControl");
    pages->setCurrentIndex(TForm::kRegionalCentresPage);
    EXPECT_EQ(Texts(Child<QListWidget>(form, "lbPlace")),
              (QStringList{QStringLiteral("Бургас (3)"), QStringLiteral("Несебр (2)")}));
    pages->setCurrentIndex(TForm::kTreePage);
    Child<QPushButton>(form, "ButtonOk")->click();
  }));
  const std::vector<TGeoPlacement> read = Read(list);
  ASSERT_EQ(read.size(), 2u);
  // -2 in the area position means there is no area at this point, unlike -1 for "not set". It is
  // what lets the place id 6 behind it still count.
  EXPECT_TRUE(read[0].Equals(TGeoPlacement(4, 4, -2, 6, -1)));
  EXPECT_EQ(list.SelectSingleNode(QStringLiteral("placement/area")).Text(), QString());

  // Expanding a region leaves the region what it was: the one of the list is found on the tree.
  TXmlNode regionList = ListOf(Placement(QStringLiteral("Бургасская область"), 4, 4));
  Pick(fixture, regionList, [](TForm& form) {
    auto* tree = Child<QTreeWidget>(form, "TV");
    auto* chosen = Child<QListWidget>(form, "lbSelected");
    QTreeWidgetItem* region =
        Expand(tree, Expand(tree, nullptr, QStringLiteral("Болгария")), QStringLiteral("Бургасская"));
    // The current node is moved off the region first, so that the click on the chosen entry has to
    // bring it back.
    tree->setCurrentItem(region->child(1));
    // Item views take mouse events on their viewport, and visualItemRect is in the viewport's
    // coordinates.
    QTest::mouseClick(chosen->viewport(), Qt::LeftButton, {},
                      chosen->visualItemRect(chosen->item(0)).center());
    EXPECT_EQ(tree->currentItem(), region);
  });

  // Reopened, the two places stay two places.
  EXPECT_FALSE(Pick(fixture, list, [](TForm& form) {
    EXPECT_EQ(Texts(Child<QListWidget>(form, "lbSelected")),
              (QStringList{QStringLiteral("Болгария => Бургасская область => Бургас"),
                           QStringLiteral("Болгария => Бургасская область => Несебр")}));
  }));
}

}  // namespace
