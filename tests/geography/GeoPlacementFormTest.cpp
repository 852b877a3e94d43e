#include "GeoFixture.h"
#include "PickerTestSupport.h"
#include "TestDialogs.h"

#include "RegnHabit/SearchFrame/UGeoPlacementQueryForm.h"
#include "common/UGeoPlacementList.h"
#include "common/UPickerUtils.h"
#include "datalayer/UTableFile.h"
#include "utils/UFileUtils.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>

namespace {

using TForm = TGeoPlacementQueryForm;

const QString kOkrug1 = QStringLiteral("Центральный федеральный округ");
const QString kMoscowRegion = kOkrug1 + QStringLiteral(" => Московская область");
const QString kOdintsovo = kMoscowRegion + QStringLiteral(" => Одинцовский район => Одинцово");

TXmlNode ListOf(const QString& placements = QString()) {
  return TXmlDocument::Parse(
             QStringLiteral("<adapters><placement-list><caption/>%1</placement-list></adapters>")
                 .arg(placements))
      .DocumentElement()
      .FirstChildElement();
}

QString Placement(const QString& caption, int okrug, int region, int area = -1, int place = -1) {
  const auto id = [](int v) { return v > 0 ? QString::number(v) : QString(); };
  return QStringLiteral(
             "<placement caption=\"%1\"><okrug>%2</okrug><region>%3</region><area>%4</area>"
             "<place>%5</place><street/></placement>")
      .arg(caption, id(okrug), id(region), id(area), id(place));
}

bool Pick(TGeoFixture& fixture, TXmlNode& list, const std::function<void(TForm&)>& script,
          bool streets = true) {
  WhileShown<TForm>(script, [](TForm& form) { return form.Loaded() && form.BusyDepth() == 0; });
  return TForm::Query(fixture.GeoDics, list, streets);
}

// Lets the posted messages run: the street list follows a selection that way.
void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

QTreeWidgetItem* Expand(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& prefix) {
  QTreeWidgetItem* node = NodeNamed(tree, parent, prefix);
  EXPECT_TRUE(node) << prefix.toStdString();
  if (node) node->setExpanded(true);
  return node;
}

void Choose(TForm& form, QTreeWidgetItem* node) {
  auto* tree = Child<QTreeWidget>(form, "TV");
  tree->setCurrentItem(node);
  Settle();
  QTest::keyClick(tree, Qt::Key_Return);
}

std::vector<TGeoPlacement> Read(const TXmlNode& list) {
  return ReadPlacementList(list);
}

TEST(GeoPlacementForm, TheTreeShowsCountsGreyItemsAndExpandsLevelByLevel) {
  TTestDialogs person;
  TGeoFixture fixture;
  TXmlNode list = ListOf();
  Pick(fixture, list, [](TForm& form) {
    auto* tree = Child<QTreeWidget>(form, "TV");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Выбор местоположения"));
    EXPECT_EQ(TopTexts(tree), (QStringList{kOkrug1 + QStringLiteral(" (10)"),
                                           QStringLiteral("Северо-Западный федеральный округ (4)"),
                                           QStringLiteral("Южный федеральный округ")}));
    const QTreeWidgetItem* south = tree->topLevelItem(2);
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
    tree->setCurrentItem(area);
    Settle();
    EXPECT_EQ(Child<QGroupBox>(form, "gbStreet")->title(),
              QStringLiteral(" Улицы по нас. пункту <не выбран нас. пункт> "));
  });
}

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
    Choose(form, region);
    EXPECT_EQ(Texts(chosen), QStringList{kMoscowRegion});
    Choose(form, place);
    Choose(form, place);  // twice keeps one
    EXPECT_EQ(Texts(chosen), QStringList{kOdintsovo});
    Choose(form, Expand(tree, nullptr, QStringLiteral("Северо-Западный")));
    // A street of the place is one more place, below Одинцово: it replaces it.
    auto* streets = Child<QListWidget>(form, "lbStreet");
    tree->setCurrentItem(place);
    Settle();
    streets->setCurrentRow(1);
    QTest::keyClick(streets, Qt::Key_Return);
    ASSERT_EQ(chosen->count(), 2);
    EXPECT_EQ(chosen->item(1)->text(), kOdintsovo + QStringLiteral(" => Можайское ш."));
    QTest::keyClick(tree, Qt::Key_Return, Qt::ControlModifier);
  });
  ASSERT_TRUE(confirmed);
  EXPECT_EQ(list.Name(), QStringLiteral("placement-list"));
  EXPECT_EQ(NodeAsStr(list, QStringLiteral("caption")),
            QStringLiteral("Северо-Западный федеральный округ\r\n") + kOdintsovo +
                QStringLiteral(" => Можайское ш.\r\n"));
  const std::vector<TGeoPlacement> read = Read(list);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_TRUE(read[0].Equals(TGeoPlacement(2, -1, -1, -1, -1)));
  EXPECT_TRUE(read[1].Equals(TGeoPlacement(1, 1, 1, 1, 1)));

  // The closed dialog hears nothing more from any of the shared dictionary's layers.
  const TComPtr<IGeoDic> dic = FindGeoDic(QStringLiteral("GeoDic"));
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* tree = Child<QTreeWidget>(form, "TV");
    tree->setFocus();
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
    Child<QToolButton>(form, "SelectedClearButton")->click();
    Child<QPushButton>(form, "ButtonOk")->click();
  }));
  EXPECT_TRUE(Read(cleared).empty());
  EXPECT_EQ(NodeAsStr(cleared, QStringLiteral("caption")), QString());
}

TEST(GeoPlacementForm, AnOverlappingInputListKeepsTheLaterOfAPairAndTheFirstOfEquals) {
  TTestDialogs person;
  TGeoFixture fixture;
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
  EXPECT_TRUE(read[0].Equals(TGeoPlacement(4, 4, -2, 6, -1)));
  EXPECT_EQ(list.SelectSingleNode(QStringLiteral("placement/area")).Text(), QString());

  // Reopened, the two places stay two places.
  EXPECT_FALSE(Pick(fixture, list, [](TForm& form) {
    EXPECT_EQ(Texts(Child<QListWidget>(form, "lbSelected")),
              (QStringList{QStringLiteral("Болгария => Бургасская область => Бургас"),
                           QStringLiteral("Болгария => Бургасская область => Несебр")}));
  }));
}

TEST(GeoPlacementForm, OnlyWithDataHidesEmptyItemsAndTheSettingsAreWrittenBack) {
  TTestDialogs person;
  TGeoFixture fixture;
  TXmlNode list = ListOf();
  Pick(fixture, list, [](TForm& form) {
    auto* tree = Child<QTreeWidget>(form, "TV");
    Child<QCheckBox>(form, "cbOnlyWithData")->setChecked(true);
    EXPECT_EQ(TopTexts(tree), (QStringList{kOkrug1 + QStringLiteral(" (10)"),
                                           QStringLiteral("Северо-Западный федеральный округ (4)")}));
    QTreeWidgetItem* area =
        Expand(tree, Expand(tree, Expand(tree, nullptr, kOkrug1), QStringLiteral("Московская")),
               QStringLiteral("Одинцовский"));
    EXPECT_EQ(ChildTexts(area),
              (QStringList{QStringLiteral("Голицыно (2)"), QStringLiteral("Одинцово >> (5)")}));
    Child<QTabWidget>(form, "PageControl")->setCurrentIndex(TForm::kRegionalCentresPage);
  });
  const TXmlDocument stored = fixture.Stored();
  EXPECT_EQ(NodeAsStr(stored.DocumentElement(), QStringLiteral("placement/show-only-with-data")),
            QStringLiteral("true"));
  EXPECT_EQ(NodeAsInt(stored.DocumentElement(), QStringLiteral("placement/active-page-index")),
            TForm::kRegionalCentresPage);
  QSettings ini(ExePath() + QStringLiteral("VymGUI.ini"), QSettings::IniFormat);
  EXPECT_GE(ini.value(QStringLiteral("GeoPlacementQueryForm/Width")).toInt(), 587);
  EXPECT_GT(ini.value(QStringLiteral("GeoPlacementQueryForm/PanelSelected.Height")).toInt(), 0);

  // The next opening starts where this one ended.
  TGeoFixture again(QString(), FileToStr(fixture.File));
  Pick(again, list, [](TForm& form) {
    EXPECT_EQ(Child<QTabWidget>(form, "PageControl")->currentIndex(), TForm::kRegionalCentresPage);
    EXPECT_TRUE(Child<QCheckBox>(form, "cbOnlyWithData")->isChecked());
    EXPECT_EQ(Texts(Child<QListWidget>(form, "lbPlace")), QStringList{QStringLiteral("Калининград (4)")});
  });
}

TEST(GeoPlacementForm, SearchEditsFindAsYouTypeAndTakeTheirKeys) {
  TTestDialogs person;
  TGeoFixture fixture;
  TXmlNode list = ListOf();
  Pick(fixture, list, [](TForm& form) {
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
    TypeText(edit, QStringLiteral("мо"));
    EXPECT_EQ(SelectedText(streets), QStringLiteral("Можайское ш. (3)"));
    EXPECT_FALSE(SearchNotFound(edit));
    TypeText(edit, QStringLiteral("я"));
    EXPECT_TRUE(SearchNotFound(edit));
    EXPECT_EQ(edit->palette().color(QPalette::Base), kSearchNotFoundColour);
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::white));
    edit->clear();
    EXPECT_FALSE(SearchNotFound(edit));

    streets->setCurrentRow(0);
    QTest::keyClick(edit, Qt::Key_Up);  // from the first to the last
    EXPECT_EQ(SelectedText(streets), QStringLiteral("Можайское ш. (3)"));
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(SelectedText(streets), QStringLiteral("Можайское ш. (3)"));
    TypeText(edit, QStringLiteral("ма"));
    QTest::keyClick(edit, Qt::Key_Return);  // to the list, the edit emptied, the choice kept
    EXPECT_TRUE(streets->hasFocus());
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(SelectedText(streets), QStringLiteral("Маршала Жукова ул. (2)"));
    EXPECT_EQ(Child<QListWidget>(form, "lbSelected")->count(), 0);

    // A letter typed on the Latin layout in the list goes to its search edit as the Russian one.
    QTest::keyClick(streets, Qt::Key_V, Qt::NoModifier);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), QStringLiteral("м"));
    EXPECT_EQ(SelectedText(streets), QStringLiteral("Маршала Жукова ул. (2)"));
    // Letters in the tree do not move it away from the place whose streets are shown.
    QTreeWidgetItem* current = tree->currentItem();
    QTest::keyClick(tree, Qt::Key_G, Qt::NoModifier);
    EXPECT_EQ(tree->currentItem(), current);
    QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kOdintsovo);
  });
}

TEST(GeoPlacementForm, DeleteRemovesTheChosenItemAndShowsTheNextOne) {
  TTestDialogs person;
  TGeoFixture fixture;
  TXmlNode list = ListOf(Placement(QStringLiteral("Подмосковье"), 1, 1) +
                         Placement(QStringLiteral("Голицыно"), 1, 1, 1, 2) +
                         Placement(QStringLiteral("Калининград"), 2, 3, 3, 5));
  ASSERT_TRUE(Pick(fixture, list, [](TForm& form) {
    auto* chosen = Child<QListWidget>(form, "lbSelected");
    ASSERT_EQ(chosen->count(), 2);  // the place replaced its region
    chosen->setCurrentRow(0);
    QTest::keyClick(chosen, Qt::Key_Delete);
    EXPECT_EQ(Texts(chosen), QStringList{QStringLiteral("Калининград")});
    EXPECT_EQ(SelectedText(chosen), QStringLiteral("Калининград"));
    // Shown on the tree, with its streets.
    EXPECT_EQ(Child<QTreeWidget>(form, "TV")->currentItem()->text(0), QStringLiteral("Калининград >> (4)"));
    EXPECT_EQ(Texts(Child<QListWidget>(form, "lbStreet")), QStringList{QStringLiteral("Ленинский пр-т (4)")});
    QTest::keyClick(chosen, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Калининград"));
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
    tree->setCurrentItem(Expand(tree, nullptr, kOkrug1));  // a node whose children are loaded
    Settle();
    Child<QTabWidget>(form, "PageControl")->setCurrentIndex(TForm::kRegionalCentresPage);
    auto* places = Child<QListWidget>(form, "lbPlace");
    ASSERT_EQ(Texts(places), QStringList{QStringLiteral("Калининград (4)")});
    const QPoint at = places->visualItemRect(places->item(0)).center();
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
    for (int f = 1; f <= source->FieldCount(); ++f)
      if (source->FieldName(f) != u"id")
        fields.push_back({source->FieldName(f), source->FieldType(f), {}, false});
    const auto table = TTableFile::Open(fixture.Folder.File(QStringLiteral("places.zeb")), fields, true);
    for (int i = 0; i < source->RecordCount(); ++i) {
      TFieldChanges changes;
      for (const TFieldDef& def : fields)
        changes.emplace_back(
            *table->FieldIndex(def.Name),
            source->GetFieldValue(*source->RecIdByIdx(i), source->FieldIdByName(def.Name), vkString));
      table->Post(-2, changes);
    }
  }
  const TComPtr<IGeoDic> dic = GetOrCreateGeoDic(fixture.GeoDics, QStringLiteral("GeoDic"), true);
  dic->GetPlaceDL();  // opened while the source answers
  const QString online = fixture.Folder.File(QStringLiteral("places.zeb"));
  ASSERT_TRUE(QFile::rename(online, online + QStringLiteral(".away")));

  TXmlNode list = ListOf();
  Pick(fixture, list, [&](TForm& form) {
    auto* tree = Child<QTreeWidget>(form, "TV");
    QTreeWidgetItem* region = Expand(tree, Expand(tree, nullptr, kOkrug1), QStringLiteral("Московская"));
    QTreeWidgetItem* area = Expand(tree, region, QStringLiteral("Одинцовский"));
    EXPECT_EQ(area->childCount(), 0);
    EXPECT_TRUE(Child<QFrame>(form, "InfoPanel")->isVisible());
    EXPECT_TRUE(Child<QFrame>(form, "ErrorPanel")->isVisible());
    EXPECT_TRUE(form.isEnabled());
    ASSERT_EQ(person.Texts(TDialogKind::Exception).size(), 1);
    EXPECT_TRUE(person.Texts(TDialogKind::Exception)[0].contains(QStringLiteral("getdata.fpsp")));

    ASSERT_TRUE(QFile::rename(online + QStringLiteral(".away"), online));
    QTest::mouseClick(Child<QPushButton>(form, "RetryButton"), Qt::LeftButton);
    EXPECT_FALSE(Child<QFrame>(form, "InfoPanel")->isVisible());
    area = Expand(tree, Expand(tree, Expand(tree, nullptr, kOkrug1), QStringLiteral("Московская")),
                  QStringLiteral("Одинцовский"));
    EXPECT_EQ(area->childCount(), 4);
  });
}

}  // namespace
