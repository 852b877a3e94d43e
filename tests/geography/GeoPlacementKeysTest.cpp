/*
 * Covers the picker's keys and search edits, its stored settings, removal from the chosen list,
 * the streets of regional centres and recovery from a failed fetch. The lambdas given to Pick act
 * on the open dialog, and settings and results are checked after it has closed, when they have
 * been written. The settings go to two stores, the fixture's XML for the filter and the active
 * page and an INI file for sizes. To prove that they are read again, a second fixture is built
 * from the text of the first one's file.
 */
#include "GeoPickerTestSupport.h"
#include "TestDialogs.h"

namespace {

using namespace geopicker;

TEST(GeoPlacementForm, OnlyWithDataHidesEmptyItemsAndTheSettingsAreWrittenBack) {
  TTestDialogs person;
  TGeoFixture fixture;
  TXmlNode list = ListOf();
  Pick(fixture, list, [](TForm& form) {
    auto* tree = Child<QTreeWidget>(form, "TV");
    // The filter works on every level looked at here: the top loses Южный федеральный округ, and
    // the district below loses Жаворонки and Кубинка, the places without a number.
    Child<QCheckBox>(form, "cbOnlyWithData")->setChecked(true);
    EXPECT_EQ(TopTexts(tree), (QStringList{kOkrug1 + QStringLiteral(" (10)"),
                                           QStringLiteral("Северо-Западный федеральный округ (4)")}));
    QTreeWidgetItem* area =
        Expand(tree, Expand(tree, Expand(tree, nullptr, kOkrug1), QStringLiteral("Московская")),
               QStringLiteral("Одинцовский"));
    EXPECT_EQ(ChildTexts(area),
              (QStringList{QStringLiteral("Голицыно (2)"), QStringLiteral("Одинцово >> (5)")}));
    // This is the last action before closing, so it is the page index expected in the stored
    // settings.
    Child<QTabWidget>(form, "PageControl")->setCurrentIndex(TForm::kRegionalCentresPage);
  });
  const TXmlDocument stored = fixture.Stored();
  EXPECT_EQ(NodeAsStr(stored.DocumentElement(), QStringLiteral("placement/show-only-with-data")),
            QStringLiteral("true"));
  EXPECT_EQ(NodeAsInt(stored.DocumentElement(), QStringLiteral("placement/active-page-index")),
            TForm::kRegionalCentresPage);
  // Window sizes are kept apart from the dictionary settings, in an INI file under ExePath. They
  // are compared with lower bounds and not with exact values.
  QSettings ini(ExePath() + QStringLiteral("VymGUI.ini"), QSettings::IniFormat);
  EXPECT_GE(ini.value(QStringLiteral("GeoPlacementQueryForm/Width")).toInt(), 587);
  EXPECT_GT(ini.value(QStringLiteral("GeoPlacementQueryForm/PanelSelected.Height")).toInt(), 0);

  // The next opening starts where this one ended.
  TGeoFixture again(QString(), FileToStr(fixture.File));
  Pick(again, list, [](TForm& form) {
    EXPECT_EQ(Child<QTabWidget>(form, "PageControl")->currentIndex(), TForm::kRegionalCentresPage);
    EXPECT_TRUE(Child<QCheckBox>(form, "cbOnlyWithData")->isChecked());
    // The page is restored together with its content: the centres are listed without any tab
    // switch by the user.
    EXPECT_EQ(Texts(Child<QListWidget>(form, "lbPlace")), QStringList{QStringLiteral("Калининград (4)")});
  });
}

TEST(GeoPlacementForm, SearchEditsFindAsYouTypeAndTakeTheirKeys) {
  TTestDialogs person;
  TGeoFixture fixture;
  TXmlNode list = ListOf();
  Pick(fixture, list, [](TForm& form) {
    // The checks of hasFocus below mean something only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* tree = Child<QTreeWidget>(form, "TV");
    auto* streets = Child<QListWidget>(form, "lbStreet");
    auto* edit = Child<QLineEdit>(form, "eSearchStreet");
    QTreeWidgetItem* area =
        Expand(tree, Expand(tree, Expand(tree, nullptr, kOkrug1), QStringLiteral("Московская")),
               QStringLiteral("Одинцовский"));
    tree->setCurrentItem(NodeNamed(tree, area, QStringLiteral("Одинцово")));
    Settle();
    ASSERT_EQ(streets->count(), 2);

    edit->setFocus();
    // Both streets begin with М, so the second letter decides: "мо" moves the selection to
    // Можайское ш. in spite of the different case.
    TypeText(edit, QStringLiteral("мо"));
    EXPECT_EQ(SelectedText(streets), QStringLiteral("Можайское ш. (3)"));
    EXPECT_FALSE(SearchNotFound(edit));
    // The edit now holds "моя", which matches neither street. The edit is marked by its colours,
    // and emptying it takes the mark away.
    TypeText(edit, QStringLiteral("я"));
    EXPECT_TRUE(SearchNotFound(edit));
    EXPECT_EQ(edit->palette().color(QPalette::Base), kSearchNotFoundColour);
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::white));
    edit->clear();
    EXPECT_FALSE(SearchNotFound(edit));

    streets->setCurrentRow(0);
    QTest::keyClick(edit, Qt::Key_Up);  // from the first to the last
    EXPECT_EQ(SelectedText(streets), QStringLiteral("Можайское ш. (3)"));
    // Down does not go round as Up does: on the last row it stays where it is.
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(SelectedText(streets), QStringLiteral("Можайское ш. (3)"));
    // "ма" selects the first row again, which shows that Return below keeps the found row and does
    // not reset the selection.
    TypeText(edit, QStringLiteral("ма"));
    QTest::keyClick(edit, Qt::Key_Return);  // to the list, the edit emptied, the choice kept
    EXPECT_TRUE(streets->hasFocus());
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(SelectedText(streets), QStringLiteral("Маршала Жукова ул. (2)"));
    // Return in the search edit only moves the focus. Choosing the street would take another
    // Return in the list itself.
    EXPECT_EQ(Child<QListWidget>(form, "lbSelected")->count(), 0);

    // A letter typed on the Latin layout in the list goes to its search edit as the Russian one.
    QTest::keyClick(streets, Qt::Key_V, Qt::NoModifier);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), QStringLiteral("м"));
    EXPECT_EQ(SelectedText(streets), QStringLiteral("Маршала Жукова ул. (2)"));
    // Letters in the tree do not move it away from the place whose streets are shown.
    QTreeWidgetItem* current = tree->currentItem();
    // Qt's item views search by typed letters on their own. If the tree did so here, the current
    // place would change and the street list with it.
    QTest::keyClick(tree, Qt::Key_G, Qt::NoModifier);
    EXPECT_EQ(tree->currentItem(), current);
    // The copied text is the full caption of the place, not the node's text with its mark and
    // count.
    QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kOdintsovo);
  });
}

TEST(GeoPlacementForm, DeleteRemovesTheChosenItemAndShowsTheNextOne) {
  TTestDialogs person;
  TGeoFixture fixture;
  // Голицыно (1,1,1,2) lies below the region (1,1) that precedes it and replaces it, so two of the
  // three entries are left, with Голицыно in row 0.
  TXmlNode list = ListOf(Placement(QStringLiteral("Подмосковье"), 1, 1) +
                         Placement(QStringLiteral("Голицыно"), 1, 1, 1, 2) +
                         Placement(QStringLiteral("Калининград"), 2, 3, 3, 5));
  ASSERT_TRUE(Pick(fixture, list, [](TForm& form) {
    auto* chosen = Child<QListWidget>(form, "lbSelected");
    ASSERT_EQ(chosen->count(), 2);  // the place replaced its region
    chosen->setCurrentRow(0);
    // After the removal the selection passes to the entry that follows, and the tree and the
    // street list follow the selection.
    QTest::keyClick(chosen, Qt::Key_Delete);
    EXPECT_EQ(Texts(chosen), QStringList{QStringLiteral("Калининград")});
    EXPECT_EQ(SelectedText(chosen), QStringLiteral("Калининград"));
    // Shown on the tree, with its streets.
    EXPECT_EQ(Child<QTreeWidget>(form, "TV")->currentItem()->text(0), QStringLiteral("Калининград >> (4)"));
    EXPECT_EQ(Texts(Child<QListWidget>(form, "lbStreet")), QStringList{QStringLiteral("Ленинский пр-т (4)")});
    // In the chosen list the copy takes the entry's text, here the caption that came with the
    // input.
    QTest::keyClick(chosen, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Калининград"));
    // Ctrl+Return confirms from this list as well as from the tree.
    QTest::keyClick(chosen, Qt::Key_Return, Qt::ControlModifier);
  }));
  ASSERT_EQ(Read(list).size(), 1u);
  EXPECT_EQ(Read(list)[0].Caption, QStringLiteral("Калининград"));
}

TEST(GeoPlacementForm, ARegionalCentresStreetsLoadWhateverTheTreeHasSelected) {
  TTestDialogs person;
  TGeoFixture fixture;
  TXmlNode list = ListOf();
  Pick(fixture, list, [](TForm& form) {
    auto* tree = Child<QTreeWidget>(form, "TV");
    // The tree is left on an okrug on purpose: the streets loaded below have to come from the
    // clicked centre's ids and not from this node.
    tree->setCurrentItem(Expand(tree, nullptr, kOkrug1));  // a node whose children are loaded
    Settle();
    Child<QTabWidget>(form, "PageControl")->setCurrentIndex(TForm::kRegionalCentresPage);
    auto* places = Child<QListWidget>(form, "lbPlace");
    ASSERT_EQ(Texts(places), QStringList{QStringLiteral("Калининград (4)")});
    const QPoint at = places->visualItemRect(places->item(0)).center();
    // No Settle follows the click, so the streets must be in the list by the time the release has
    // been handled.
    QTest::mousePress(places->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(places->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Texts(Child<QListWidget>(form, "lbStreet")), QStringList{QStringLiteral("Ленинский пр-т (4)")});
    EXPECT_EQ(Child<QGroupBox>(form, "gbStreet")->title(),
              QStringLiteral(" Улицы по нас. пункту \"Калининград\" "));
    // The dictionary's cached place lim is the one its layer holds.
    const TComPtr<IGeoDic> dic = FindGeoDic(QStringLiteral("GeoDic"));
    EXPECT_EQ(dic->GetPlaceDLDesc().LimXml, dic->GetPlaceDL()->GetLimXML());
    // Back on the tree, the centre chosen there is shown.
    Child<QTabWidget>(form, "PageControl")->setCurrentIndex(TForm::kTreePage);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Калининград >> (4)"));
  });
}

TEST(GeoPlacementForm, AFailedFetchShowsTheErrorPanelUntilTheRequestIsRepeated) {
  TTestDialogs person;
  QString xml = GeoFixtureXml();
  // The fixture is edited as text. Everything from the opening place-dl tag through its closing
  // tag is swapped for a remote table, so of the layers only that of the places depends on
  // places.zeb.
  const qsizetype from = xml.indexOf(QStringLiteral("<place-dl class"));
  const qsizetype to =
      xml.indexOf(QStringLiteral("</place-dl>"), from) + qsizetype(QStringLiteral("</place-dl>").size());
  xml.replace(from, to - from,
              QStringLiteral("<place-dl class=\"DL.DataLayer\"><table class=\"DL.RemoteTable\" "
                             "source=\"places.zeb\"/></place-dl>"));
  TGeoFixture fixture(QString(), xml);
  {
    // The online places: what the XML table of the fixture holds, in a table file.
    const TComPtr<IGeoDic> local = TGeoFixture().NewDic(true);
    const TComPtr<IDataLayer> source = local->GetPlaceDL();
    std::vector<TFieldDef> fields;
    // Fields are numbered from 1, the records below from 0. The id field is left out of the copied
    // definitions.
    for (int f = 1; f <= source->FieldCount(); ++f)
      if (source->FieldName(f) != u"id")
        fields.push_back({source->FieldName(f), source->FieldType(f), {}, false});
    // The table is held only to the end of this block, so this handle is gone before the file is
    // renamed below.
    const auto table = TTableFile::Open(fixture.Folder.File(QStringLiteral("places.zeb")), fields, true);
    for (int i = 0; i < source->RecordCount(); ++i) {
      TFieldChanges changes;
      // Fields are matched by name, because their position in the new table and their id in the
      // source need not agree. The values travel as strings.
      for (const TFieldDef& def : fields)
        changes.emplace_back(
            *table->FieldIndex(def.Name),
            source->GetFieldValue(*source->RecIdByIdx(i), source->FieldIdByName(def.Name), vkString));
      table->Post(-2, changes);
    }
  }
  // The shared dictionary is created under its name before the dialog opens, and its place layer
  // is opened while the file is still there. The rename then makes the later fetch fail and not
  // the opening.
  const TComPtr<IGeoDic> dic = GetOrCreateGeoDic(fixture.GeoDics, QStringLiteral("GeoDic"), true);
  dic->GetPlaceDL();  // opened while the source answers
  const QString online = fixture.Folder.File(QStringLiteral("places.zeb"));
  ASSERT_TRUE(QFile::rename(online, online + QStringLiteral(".away")));

  TXmlNode list = ListOf();
  Pick(fixture, list, [&](TForm& form) {
    auto* tree = Child<QTreeWidget>(form, "TV");
    QTreeWidgetItem* region = Expand(tree, Expand(tree, nullptr, kOkrug1), QStringLiteral("Московская"));
    QTreeWidgetItem* area = Expand(tree, region, QStringLiteral("Одинцовский"));
    // Okrugs and regions come from layers that still answer, so the tree opens down to the
    // district and only its places are lacking.
    EXPECT_EQ(area->childCount(), 0);
    EXPECT_TRUE(Child<QFrame>(form, "InfoPanel")->isVisible());
    EXPECT_TRUE(Child<QFrame>(form, "ErrorPanel")->isVisible());
    // The form has to be usable again after the error, or the retry button could not be pressed.
    EXPECT_TRUE(form.isEnabled());
    // One failure is reported once. The ASSERT also guards the access to element 0 below.
    ASSERT_EQ(person.Texts(TDialogKind::Exception).size(), 1);
    EXPECT_TRUE(person.Texts(TDialogKind::Exception)[0].contains(QStringLiteral("getdata.fpsp")));

    // The source is put back before the click, so the repeated request succeeds and the panel
    // goes.
    ASSERT_TRUE(QFile::rename(online + QStringLiteral(".away"), online));
    QTest::mouseClick(Child<QPushButton>(form, "RetryButton"), Qt::LeftButton);
    EXPECT_FALSE(Child<QFrame>(form, "InfoPanel")->isVisible());
    // The nodes are looked up again from the top; pointers taken before the reload are not reused.
    area = Expand(tree, Expand(tree, Expand(tree, nullptr, kOkrug1), QStringLiteral("Московская")),
                  QStringLiteral("Одинцовский"));
    EXPECT_EQ(area->childCount(), 4);
  });
}

}  // namespace
