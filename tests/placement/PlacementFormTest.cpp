// The host's placement-query form, made as the search frames make it and driven through its widgets.
#include "PickerTestSupport.h"

#include "THostComponents.h"
#include "TPlacementQueryForm.h"
#include "TestSupport.h"
#include "USampleData.h"
#include "USampleLists.h"

#include "com/UDomObject.h"
#include "datalayer/UDataLayerFactory.h"
#include "ui/UCheckListBox.h"
#include "utils/UFileUtils.h"
#include "vantrel/UVantrelFactory.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

namespace {

// Wraps field and record markup in the data-layer element that RegisterDictionaries registers. The
// two-argument arg fills both places in one pass, so a percent sign inside the fields text is not
// taken for a place to fill.
QString Table(const QString& fields, const QString& records) {
  return QStringLiteral(
             "<data-layer><table class=\"DL.XMLTable\"><fields>%1</fields><records>%2</records>"
             "</table></data-layer>")
      .arg(fields, records);
}

// Two okrugs and two towns; ids follow the records' order.
void RegisterDictionaries() {
  // The registered name is what a form definition refers to: Place.metro here is the text of
  // metro-layer in kDef. Both must change together.
  const auto reg = [](const char* name, const QString& xml) {
    DataLayerFactory().RegisterDefinition(QString::fromLatin1(name),
                                          TXmlDocument::Parse(xml).DocumentElement(), false);
  };
  // The okrugs get ids 1 and 2 with area_id 1, Химки and Мытищи ids 3 and 4 with area_id 2. The
  // rgn_id and rgn_ids of the layers below point at these ids, so inserting a record anywhere but
  // at the end shifts the meaning of every later reference and of the ids expected in the tests.
  reg("Place.rgn",
      Table(QStringLiteral(
                "<field name=\"name\"/><field name=\"short_name\"/><field name=\"area_id\" type=\"int\"/>"),
            QStringLiteral("<record name=\"Центральный\" short_name=\"ЦАО\" area_id=\"1\"/>"
                           "<record name=\"Северный\" short_name=\"САО\" area_id=\"1\"/>"
                           "<record name=\"Химки\" short_name=\"Химки\" area_id=\"2\"/>"
                           "<record name=\"Мытищи\" short_name=\"Мытищи\" area_id=\"2\"/>")));
  reg("Place.metro", Table(QStringLiteral("<field name=\"name\"/><field name=\"rgn_id\" type=\"int\"/>"),
                           QStringLiteral("<record name=\"Тверская\" rgn_id=\"1\"/>"
                                          "<record name=\"Арбатская\" rgn_id=\"1\"/>"
                                          "<record name=\"Войковская\" rgn_id=\"2\"/>")));
  // The two streets called ул. Ленина lie in different towns, ids 3 and 4. The first test needs
  // this pair to see the town added to a name that would otherwise stand twice in the list.
  reg("Place.street", Table(QStringLiteral("<field name=\"name\"/><field name=\"rgn_id\" type=\"int\"/>"),
                            QStringLiteral("<record name=\"Тверская ул.\" rgn_id=\"1\"/>"
                                           "<record name=\"Арбат\" rgn_id=\"1\"/>"
                                           "<record name=\"ул. Смольная\" rgn_id=\"2\"/>"
                                           "<record name=\"ул. Ленина\" rgn_id=\"3\"/>"
                                           "<record name=\"ул. Ленина\" rgn_id=\"4\"/>")));
  // A highway names its towns in rgn_ids, not rgn_id as stations and streets do. Each has one town
  // here, so ticking or dropping a highway adds or removes exactly one row in the list of towns.
  reg("Place.road", Table(QStringLiteral("<field name=\"name\"/><field name=\"rgn_ids\"/>"),
                          QStringLiteral("<record name=\"Ленинградское ш.\" rgn_ids=\"3\"/>"
                                         "<record name=\"Ярославское ш.\" rgn_ids=\"4\"/>")));
}

// The place at the end takes the optional road-layer element. With an empty string the definition
// has no such element at all, which is how the form without a highways page is made.
const QString kDef = QStringLiteral(
    "<placement-query-form class=\"VymHost.PlacementQueryForm\"><metro-layer>Place.metro</metro-layer>"
    "<street-layer>Place.street</street-layer><rgn-layer>Place.rgn</rgn-layer>%1</placement-query-form>");

class PlacementForm : public testing::Test {
 protected:
  void SetUp() override {
    RegisterDictionaries();
    RegisterHostComponents();
  }

  // As a search frame does it: the object from the definition, its form class constructed without
  // owner, Init with the node, SetParams with the placement's text.
  std::unique_ptr<TPlacementQueryForm> Open(const QString& placement, bool roads = false) {
    // The definition goes into a member, so it lives on after Open returns. A second Open in the
    // same test replaces it while the first form is still in use.
    Def = TXmlDocument::Parse(
        kDef.arg(roads ? QStringLiteral("<road-layer>Place.road</road-layer>") : QString()));
    const TComPtr<IUnknown> object = VantrelFactory()->CreateObjectFromXMLNode(Def.DocumentElement());
    const auto formClass = object.As<IVCLClass>();
    // The checks here are EXPECT and not ASSERT because the method returns a value, and the fatal
    // kind compiles only in functions returning void. A failed check is therefore reported, but
    // the method runs on.
    EXPECT_TRUE(formClass);
    const QMetaObject* cls = nullptr;
    EXPECT_EQ(formClass->GetClass(&cls), S_OK);
    // The form gets no parent widget, so no Qt owner will delete it; the unique_ptr below becomes
    // its only owner. newInstance finds only constructors marked invokable and gives null if none
    // fits.
    QObject* made = cls->newInstance(Q_ARG(QWidget*, nullptr));
    EXPECT_TRUE(made);
    std::unique_ptr<TPlacementQueryForm> form(qobject_cast<TPlacementQueryForm*>(made));
    const auto definable = VCLSupports<IXMLDefinable>(form.get());
    const auto depot = VCLSupports<IParamDepot>(form.get());
    EXPECT_TRUE(definable && depot);
    // Init comes before SetParams because the definition names the dictionaries, and the ids in
    // the placement mean something only against those.
    OleCheck(definable->Init(MakeDomObject(Def.DocumentElement()).Get()));
    OleCheck(depot->SetParams(placement));
    return form;
  }

  // Asks the form for its placement as the calling code would and returns it as XML text. It can
  // be called repeatedly and without showing the form, as the restoring test does.
  static QString Result(TPlacementQueryForm& form) {
    TComPtr<IUnknown> params;
    OleCheck(form.GetParams(reinterpret_cast<IUnknown**>(params.PutVoid())));
    const TXmlNode node = DomNodeOf(params.Get());
    EXPECT_FALSE(node.IsNull());
    return node.Xml();
  }

  // Parses and writes the expected text again, so both sides of a comparison come from the same
  // XML writer and the literals in the tests need not copy its spelling, such as how an empty
  // element is closed.
  static QString Normal(const QString& xml) { return TXmlDocument::Parse(xml).DocumentElement().Xml(); }

  // Searching and narrowing hide rows and do not remove them, so the visible rows have to be
  // picked out by their hidden flag.
  static QStringList Shown(TCheckListBox* list) {
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
      if (!list->isRowHidden(i)) shown << list->item(i)->text();
    return shown;
  }

  // Counts hidden rows too: a tick outlives the search that found it. The order is that of the
  // list, not of ticking, so Тверская ticked before Арбатская still comes second.
  static QStringList Ticked(TCheckListBox* list) {
    QStringList ticked;
    for (int i = 0; i < list->count(); ++i)
      if (list->Checked(i)) ticked << list->item(i)->text();
    return ticked;
  }

  // Types into a page's search line and takes the place under the cursor with Enter.
  static void Take(TPlacementQueryForm& form, const char* page, const QString& typed) {
    // The search lines share the prefix eSearch, so page is the rest of the name: Metro, Street,
    // Rgn, Road or RoadRgn. Enter flips the tick, so taking a place already ticked drops it.
    QLineEdit* search = Child<QLineEdit>(form, (std::string("eSearch") + page).c_str());
    auto* tabs = Child<QTabWidget>(form, "pcPlaces");
    // Climbs from the search line to the ancestor that is a page of the tab widget; indexOf gives
    // -1 for any other widget. RoadRgn has no tab of its own, and the climb finds the page it sits
    // on.
    QWidget* tab = search;
    while (tab && tabs->indexOf(tab) < 0) tab = tab->parentWidget();
    EXPECT_TRUE(tab);
    // The page has to be current before the focus is set, since a widget on a hidden page cannot
    // take the keyboard.
    tabs->setCurrentWidget(tab);
    search->setFocus();
    TypeText(search, typed);
    QTest::keyClick(search, Qt::Key_Return);
  }

  TXmlDocument Def;
};

TEST_F(PlacementForm, ChosenStationsStreetsAndTownsGiveThePlacement) {
  auto form = Open(QStringLiteral("<placement/>"));
  EXPECT_EQ(Child<QTabWidget>(*form, "pcPlaces")->count(), 3);  // no highways without a road layer
  int result = -1;
  // The script is handed over before exec, which blocks until the dialog closes. The closing click
  // on ButtonOk is therefore part of the script.
  WhileShown<TPlacementQueryForm>([&](TPlacementQueryForm& f) {
    auto* metro = Child<TCheckListBox>(f, "lbMetro");
    // The list is sorted by name: Тверская is the first record but stands last here.
    EXPECT_EQ(Shown(metro), (QStringList{"Арбатская", "Войковская", "Тверская"}));
    // Typing narrows the list; Latin letters count as the Russian ones on the same keys.
    TypeText(Child<QLineEdit>(f, "eSearchMetro"), QStringLiteral("ndt"));
    // On the Russian layout the keys n, d and t give т, в and е, so the typed text searches for
    // тве and leaves one station.
    EXPECT_EQ(Shown(metro), QStringList{"Тверская"});
    QTest::keyClick(Child<QLineEdit>(f, "eSearchMetro"), Qt::Key_Return);
    EXPECT_TRUE(Child<QLineEdit>(f, "eSearchMetro")->text().isEmpty());
    Take(f, "Metro", QStringLiteral("арб"));
    EXPECT_EQ(Ticked(metro), (QStringList{"Арбатская", "Тверская"}));

    // Streets, here narrowed to the okrugs of the chosen stations; a name of two towns shows its town.
    auto* byMetro = Child<QCheckBox>(f, "cbStreetsByMetro");
    auto* streets = Child<TCheckListBox>(f, "lbStreet");
    EXPECT_EQ(Shown(streets).size(), 5);
    EXPECT_TRUE(Shown(streets).contains(QStringLiteral("ул. Ленина (Химки)")));
    byMetro->setChecked(true);
    // Both ticked stations have rgn_id 1, so only the two streets with rgn_id 1 remain; the other
    // three belong to 2, 3 and 4.
    EXPECT_EQ(Shown(streets), (QStringList{"Арбат", "Тверская ул."}));
    // Space ticks the current place of the list.
    streets->setFocus();
    // Row 0 is Арбат, first in the sorted list and visible under the present narrowing, so the
    // space key ticks it and not a hidden row.
    streets->setCurrentRow(0);
    QTest::keyClick(streets, Qt::Key_Space);
    Take(f, "Street", QStringLiteral("твер"));

    Take(f, "Rgn", QStringLiteral("хим"));
    // The okrug is found by its short name, which the summary and the caption use too. It is taken
    // after Химки yet listed before it, again because the list sets the order.
    Take(f, "Rgn", QStringLiteral("цао"));
    EXPECT_EQ(Child<QLabel>(f, "lblSummary")->text(),
              QStringLiteral(
                  "Метро: Арбатская, Тверская\nУлицы: Арбат, Тверская ул.\nРайоны и города: ЦАО, Химки"));
    QTest::mouseClick(Child<QPushButton>(f, "ButtonOk"), Qt::LeftButton);
  });
  result = form->exec();
  EXPECT_EQ(result, 1);
  // Ids follow the list like the captions do: Арбатская is record 2 and Тверская record 1, hence
  // 2,1 and not 1,2. Streets are nested inside metro, and area stays empty because neither area
  // box was ticked.
  EXPECT_EQ(Result(*form),
            Normal(QStringLiteral("<placement><area/><metro value=\"2,1\" caption=\"Арбатская, Тверская\">"
                                  "<street value=\"2,1\" caption=\"Арбат, Тверская ул.\"/></metro>"
                                  "<submoscow value=\"1,3\" caption=\"ЦАО, Химки\"/></placement>")));
}

TEST_F(PlacementForm, RestoresTheGivenChoiceAndKeepsWhatItDoesNotKnow) {
  // Mixes what the form edits with what it must carry through: a foreign attribute and element,
  // the near attribute, a house element, a stale caption, a street without one, and an id list
  // with a space and an id, 99, that no record has.
  const QString given = QStringLiteral(
      "<placement kind=\"x\"><extra a=\"1\"><b/></extra><area>1</area>"
      "<metro value=\"3\" caption=\"old\" near=\"5\"><street value=\"3\"/><house/></metro>"
      "<submoscow value=\"4, 99\"/><road value=\"7\"/></placement>");
  auto form = Open(given);
  EXPECT_TRUE(Child<QCheckBox>(*form, "cbMoscow")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(*form, "cbRegion")->isChecked());
  EXPECT_EQ(Ticked(Child<TCheckListBox>(*form, "lbMetro")), QStringList{"Войковская"});
  EXPECT_EQ(Ticked(Child<TCheckListBox>(*form, "lbStreet")), QStringList{"ул. Смольная"});
  EXPECT_EQ(Ticked(Child<TCheckListBox>(*form, "lbRgn")), QStringList{"Мытищи"});
  // An id that the dictionary lacks is gone; the rest, a road without a road layer too, stays.
  EXPECT_EQ(
      Result(*form),
      Normal(QStringLiteral("<placement kind=\"x\"><extra a=\"1\"><b/></extra><area>1</area>"
                            "<metro value=\"3\" caption=\"Войковская\" near=\"5\">"
                            "<street value=\"3\" caption=\"ул. Смольная\"/><house/></metro>"
                            "<submoscow value=\"4\" caption=\"Мытищи\"/><road value=\"7\"/></placement>")));

  // "Очистить" empties every part; an area text the boxes cannot show stays until they are changed.
  auto odd = Open(QStringLiteral("<placement><area>2-</area></placement>"));
  EXPECT_EQ(Result(*odd), Normal(QStringLiteral("<placement><area>2-</area><metro value=\"\" caption=\"\">"
                                                "<street value=\"\" caption=\"\"/></metro>"
                                                "<submoscow value=\"\" caption=\"\"/></placement>")));
  // The click ticks the region box, and from then on the area is written from the boxes: 2-
  // becomes 2.
  QTest::mouseClick(Child<QCheckBox>(*odd, "cbRegion"), Qt::LeftButton);
  EXPECT_EQ(
      TXmlDocument::Parse(Result(*odd)).DocumentElement().FirstChildElement(QStringLiteral("area")).Text(),
      QStringLiteral("2"));
  QTest::mouseClick(Child<QPushButton>(*form, "ClearButton"), Qt::LeftButton);
  // Clearing empties only the parts the form edits. The near attribute, house, extra and the road
  // element remain, the last because this form was opened without a road layer.
  EXPECT_EQ(Result(*form), Normal(QStringLiteral(
                               "<placement kind=\"x\"><extra a=\"1\"><b/></extra><area></area>"
                               "<metro value=\"\" caption=\"\" near=\"5\"><street value=\"\" caption=\"\"/>"
                               "<house/></metro><submoscow value=\"\" caption=\"\"/><road value=\"7\"/>"
                               "</placement>")));
  EXPECT_EQ(Child<QLabel>(*form, "lblSummary")->text(), QStringLiteral("Любое место"));
}

TEST_F(PlacementForm, CancelGivesNothingAndAWrongElementIsRefused) {
  auto form = Open(QStringLiteral("<placement/>"));
  WhileShown<TPlacementQueryForm>([&](TPlacementQueryForm& f) {
    Take(f, "Metro", QStringLiteral("арб"));
    QTest::keyClick(Child<QLineEdit>(f, "eSearchMetro"), Qt::Key_Escape);
  });
  // The script ticks a station before Escape, so the dialog is left with a changed choice and must
  // still not answer 1, the result that means accepted.
  EXPECT_NE(form->exec(), 1);

  // The code is compared directly and not passed to OleCheck, since failing is the expected
  // outcome. The first text is well-formed with the wrong root; the one below does not parse at
  // all.
  EXPECT_NE(form->SetParams(QStringLiteral("<params/>")), S_OK);
  EXPECT_TRUE(TakeComErrorInfo().contains(QStringLiteral("placement")));
  EXPECT_NE(form->SetParams(QStringLiteral("<placement")), S_OK);
  TakeComErrorInfo();
}

TEST_F(PlacementForm, HighwaysWithTheTownsAlongThem) {
  auto form =
      Open(QStringLiteral("<placement><road value=\"2\"><rgn value=\"4\"/></road></placement>"), true);
  auto* tabs = Child<QTabWidget>(*form, "pcPlaces");
  // Fatal on purpose: the next line reads the tab at index 3, which exists only with a road layer.
  ASSERT_EQ(tabs->count(), 4);
  EXPECT_EQ(tabs->tabText(3), QStringLiteral("&Шоссе"));
  auto* towns = Child<TCheckListBox>(*form, "lbRoadRgn");
  EXPECT_EQ(Ticked(Child<TCheckListBox>(*form, "lbRoad")), QStringList{"Ярославское ш."});
  // Only towns along ticked highways are offered. Highway 2 has rgn_ids 4, so Мытищи alone is
  // visible, and its tick comes from the nested rgn element.
  EXPECT_EQ(Shown(towns), QStringList{"Мытищи"});
  EXPECT_EQ(Ticked(towns), QStringList{"Мытищи"});

  WhileShown<TPlacementQueryForm>([&](TPlacementQueryForm& f) {
    Take(f, "Road", QStringLiteral("ленинг"));
    EXPECT_EQ(Shown(towns), (QStringList{"Мытищи", "Химки"}));
    Take(f, "RoadRgn", QStringLiteral("хим"));
    // Dropping a highway drops the towns along it.
    Take(f, "Road", QStringLiteral("яросл"));
    EXPECT_EQ(Shown(towns), QStringList{"Химки"});
    // Plain Enter in a search line takes a place, so the form is accepted from the keyboard with
    // Ctrl+Enter.
    QTest::keyClick(&f, Qt::Key_Return, Qt::ControlModifier);
  });
  EXPECT_EQ(form->exec(), 1);
  // Мытищи lost its tick along with its highway, so only town 3 is left. The road element comes
  // first because it already stood in the given placement; the parts that were absent are added
  // after it.
  EXPECT_EQ(Result(*form),
            Normal(QStringLiteral("<placement><road value=\"1\" caption=\"Ленинградское ш.\">"
                                  "<rgn value=\"3\" caption=\"Химки\"/></road><area/>"
                                  "<metro value=\"\" caption=\"\"><street value=\"\" caption=\"\"/></metro>"
                                  "<submoscow value=\"\" caption=\"\"/></placement>")));
}

// The shipped dictionaries over the sample data, registered as a page's data modules register them.
TEST_F(PlacementForm, ReadsTheShippedDictionariesOfTheSampleData) {
  TSampleOptions options;
  options.Folder = ExePath();
  options.MoscowFlats = 10;
  GenerateSampleData(options);
  // QFile::copy neither creates folders nor overwrites, so the folder is made first, and the check
  // below fails if a Dicts.xml is already there.
  QDir().mkpath(ExePath() + QStringLiteral("dicts"));
  const QString dicts = ExePath() + QStringLiteral("dicts/Dicts.xml");
  ASSERT_TRUE(QFile::copy(SourceDir() + QStringLiteral("host/definition/dicts/Dicts.xml"), dicts));
  const TXmlDocument doc = TXmlDocument::Load(dicts);
  // Each child of the root becomes a layer named after its element: metro is registered as
  // Dicts.metro, the name used in the definition below.
  for (const TXmlNode& layer : doc.DocumentElement().ChildElements())
    DataLayerFactory().RegisterDefinition(QStringLiteral("Dicts.") + layer.Name(), layer, false);

  Def = TXmlDocument::Parse(QStringLiteral(
      "<placement-query-form class=\"VymHost.PlacementQueryForm\"><metro-layer>Dicts.metro</metro-layer>"
      "<street-layer>Dicts.street</street-layer><rgn-layer>Dicts.rgn</rgn-layer>"
      "<road-layer>Dicts.road</road-layer></placement-query-form>"));
  TPlacementQueryForm form;
  OleCheck(form.Init(MakeDomObject(Def.DocumentElement()).Get()));
  OleCheck(form.SetParams(QStringLiteral("<placement/>")));
  const QStringList rgns = Texts(Child<TCheckListBox>(form, "lbRgn"));
  ASSERT_EQ(rgns.size(), int(MoscowOkrugs().size() + MoscowRegionTowns().size()));
  // The city's okrugs first, then the towns of the region.
  EXPECT_EQ(rgns.front(), QStringLiteral("Центральный (ЦАО)"));
  // Indexes start at 0, so the first town stands at the index equal to the number of okrugs.
  EXPECT_EQ(rgns.indexOf(QStringLiteral("Балашиха")), int(MoscowOkrugs().size()));
  EXPECT_FALSE(Texts(Child<TCheckListBox>(form, "lbMetro")).isEmpty());
  Take(form, "Road", QStringLiteral("Ленинградское"));
  EXPECT_EQ(Shown(Child<TCheckListBox>(form, "lbRoadRgn")), (QStringList{"Солнечногорск", "Химки"}));
  // This form is never shown, so isVisible would be false for every panel. isHidden tells whether
  // the panel itself was hidden.
  EXPECT_FALSE(Child<QWidget>(form, "AreaPanel")->isHidden());

  // St Petersburg's districts are all in the city: there is no city or region to choose.
  const TXmlDocument spb = TXmlDocument::Parse(QStringLiteral(
      "<placement-query-form class=\"VymHost.PlacementQueryForm\"><metro-layer>Dicts.spb_metro</metro-layer>"
      "<street-layer>Dicts.spb_street</street-layer><rgn-layer>Dicts.spb_rgn</rgn-layer>"
      "</placement-query-form>"));
  // A second form with its own local definition, so that Def stays as the first form received it.
  TPlacementQueryForm city;
  OleCheck(city.Init(MakeDomObject(spb.DocumentElement()).Get()));
  OleCheck(city.SetParams(QStringLiteral("<placement/>")));
  EXPECT_FALSE(Texts(Child<TCheckListBox>(city, "lbRgn")).isEmpty());
  EXPECT_TRUE(Child<QWidget>(city, "AreaPanel")->isHidden());
}

}  // namespace
