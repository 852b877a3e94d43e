/*
 * Turns a handful of record strings into a geo-dics definition, writes it to a file in a temporary
 * folder and loads it back for the dictionaries under test. Level wraps one set of records in its
 * field declarations, and GeoFixtureXml joins seven such levels under one root. The fixture also
 * ties its page to the root by a pointer attribute, which has to be withdrawn before the page
 * dies. The receiver and NamesOf at the end reduce events and lists to values that a test can
 * compare.
 */
#include "GeoFixture.h"

#include "utils/UFileUtils.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelPtr.h"

#include "common/UGeoDic.h"

namespace {

// Declared for each level, also where the records leave some of the attributes out; a missing
// attribute is then an absent value and not an unknown field.
const char* const kCounts =
    R"(<field name="count_habit_apart" type="int"/><field name="count_habit_room" type="int"/>
<field name="count_cottage" type="int"/><field name="count_commre" type="int"/>
<field name="count_forn_habit_apart" type="int"/><field name="count_forn_habit_room" type="int"/>)";

// Records carry no id: the position counted from 1 is the id that lower levels refer to. Inserting
// one in the middle would shift those after it and break their references, so new records belong
// at the end.
const char* const kOkrugs = R"(
<record name="Центральный федеральный округ" country_id="140" child_exists="1" count_habit_apart="10" count_habit_room="3" count_cottage="2" count_commre="0"/>
<record name="Северо-Западный федеральный округ" country_id="140" child_exists="1" count_habit_apart="4" count_cottage="0"/>
<record name="Южный федеральный округ" country_id="140" child_exists="0" count_habit_apart="0"/>
<record name="Болгария" country_id="31" child_exists="1" count_forn_habit_apart="5" count_forn_habit_room="1"/>)";

// The okrug_id values point at positions in the table above. Apartment counts add up here: 10 and
// 0 under okrug 1 give its 10. Records abroad use the count_forn fields instead.
const char* const kRegions = R"(
<record name="Московская область" country_id="140" okrug_id="1" child_exists="1" count_habit_apart="10" count_cottage="2"/>
<record name="Белгородская область" country_id="140" okrug_id="1" child_exists="0" count_habit_apart="0"/>
<record name="Калининградская область" country_id="140" okrug_id="2" child_exists="1" count_habit_apart="4"/>
<record name="Бургасская область" country_id="31" okrug_id="4" child_exists="1" count_forn_habit_apart="5"/>)";

// Areas 1 and 2 have 7 and 3 apartments, together the 10 of region 1. The third is the one area
// with aorder 1. Okrug 4 has no areas.
const char* const kAreas = R"(
<record name="Одинцовский район" country_id="140" okrug_id="1" region_id="1" aorder="0" child_exists="1" count_habit_apart="7" count_cottage="2"/>
<record name="Балашихинский район" country_id="140" okrug_id="1" region_id="1" aorder="0" child_exists="1" count_habit_apart="3"/>
<record name="г. Калининград" country_id="140" okrug_id="2" region_id="3" aorder="1" child_exists="1" count_habit_apart="4"/>)";

// Places abroad have area_id -2, which matches no area record. Жаворонки belongs to area 1 but
// stands last and so has id 8; it repeats code 501 after Одинцово, which lets a test see that the
// first place wins.
const char* const kPlaces = R"(
<record name="Одинцово" country_id="140" okrug_id="1" region_id="1" area_id="1" aorder="0" old_id="501" child_exists="1" count_habit_apart="5" count_cottage="2"/>
<record name="Голицыно" country_id="140" okrug_id="1" region_id="1" area_id="1" aorder="0" old_id="502" child_exists="0" count_habit_apart="2"/>
<record name="Кубинка" country_id="140" okrug_id="1" region_id="1" area_id="1" aorder="0" old_id="0" child_exists="0" count_habit_apart="0"/>
<record name="Балашиха" country_id="140" okrug_id="1" region_id="1" area_id="2" aorder="0" old_id="503" child_exists="1" count_habit_apart="3"/>
<record name="Калининград" country_id="140" okrug_id="2" region_id="3" area_id="3" aorder="1" old_id="0" child_exists="1" count_habit_apart="4"/>
<record name="Бургас" country_id="31" okrug_id="4" region_id="4" area_id="-2" aorder="0" old_id="0" child_exists="1" count_forn_habit_apart="3"/>
<record name="Несебр" country_id="31" okrug_id="4" region_id="4" area_id="-2" aorder="0" old_id="0" child_exists="0" count_forn_habit_apart="2"/>
<record name="Жаворонки" country_id="140" okrug_id="1" region_id="1" area_id="1" aorder="0" old_id="501" child_exists="0" count_habit_apart="0"/>)";

// An old_id of 0 and a missing old_id are different cases: street 2 has the first, streets 4 and 5
// the second. Filling in the missing ones would remove what the tests for old codes check.
const char* const kStreets = R"(
<record child_exists="0" name="Можайское ш." country_id="140" okrug_id="1" region_id="1" area_id="1" place_id="1" old_id="7001" count_habit_apart="3"/>
<record child_exists="0" name="Маршала Жукова ул." country_id="140" okrug_id="1" region_id="1" area_id="1" place_id="1" old_id="0" count_habit_apart="2"/>
<record child_exists="0" name="Советская ул." country_id="140" okrug_id="1" region_id="1" area_id="2" place_id="4" old_id="7003" count_habit_apart="0"/>
<record child_exists="0" name="Ленинский пр-т" country_id="140" okrug_id="2" region_id="3" area_id="3" place_id="5" count_habit_apart="4"/>
<record child_exists="0" name="Александровская ул." country_id="31" okrug_id="4" region_id="4" area_id="-2" place_id="6" count_forn_habit_apart="3"/>)";

// Gives one layer element with its table and an optional lim after it. Ancestors is a list of int
// field names parted by spaces.
QString Level(const char* node, const char* ancestors, const char* records, const char* lim = "") {
  QString fields = QStringLiteral(
      "<field name=\"name\" type=\"text\"/><field name=\"country_id\" type=\"int\"/>"
      "<field name=\"child_exists\" type=\"int\"/>");
  // Skipping empty parts matters for okrugs, whose empty ancestor string would otherwise declare a
  // field with no name.
  for (const QString& field : QString::fromLatin1(ancestors).split(u' ', Qt::SkipEmptyParts))
    fields += QStringLiteral("<field name=\"%1\" type=\"int\"/>").arg(field);
  fields += QString::fromUtf8(kCounts);
  // The records hold Cyrillic text and must be read as UTF-8; Latin-1 would garble the names.
  // Passing the four strings in one arg call fills the markers in a single pass, so a percent sign
  // inside the records is not taken for a marker.
  return QStringLiteral(
             "<%1 class=\"DL.DataLayer\"><table class=\"DL.XMLTable\" name=\"%1\"><fields>%2</fields>"
             "<records>%3</records></table>%4</%1>")
      .arg(QString::fromLatin1(node), fields, QString::fromUtf8(records), QString::fromLatin1(lim));
}

}  // namespace

// Name and extra are inserted as they stand, so they must already be valid XML. With an empty name
// the attribute is left out altogether.
QString GeoFixtureXml(const QString& name, const QString& extra) {
  const char* const order1 =
      "<lim><limit class=\"DL.IntLimit\" field=\"aorder\" eq=\"1\" not-null-meets=\"1\"/></lim>";
  QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<geo-dics%1>")
                    .arg(name.isEmpty() ? QString() : QStringLiteral(" name=\"%1\"").arg(name));
  xml += Level("okrug-dl", "", kOkrugs);
  xml += Level("region-dl", "okrug_id", kRegions);
  xml += Level("area-dl", "okrug_id region_id aorder", kAreas);
  // The two order1 levels repeat the records of the full ones and differ by this starting lim,
  // which leaves just the entries with aorder 1, such as Калининград among the places.
  xml += Level("area-dl-order1", "okrug_id region_id aorder", kAreas, order1);
  xml += Level("place-dl", "okrug_id region_id area_id aorder old_id", kPlaces);
  xml += Level("place-dl-order1", "okrug_id region_id area_id aorder old_id", kPlaces, order1);
  xml += Level("street-dl", "okrug_id region_id area_id place_id old_id", kStreets);
  xml += QStringLiteral(
      "<placement><active-page-index>0</active-page-index>"
      "<show-only-with-data>false</show-only-with-data></placement>");
  xml += extra + QStringLiteral("</geo-dics>\n");
  return xml;
}

// When xml is given it is written unchanged and name is not used. The text goes through a file,
// not straight to the parser, so that Stored has something to read again.
TGeoFixture::TGeoFixture(const QString& name, const QString& xml) {
  File = Folder.Write(QStringLiteral("geo-dics.xml"), (xml.isEmpty() ? GeoFixtureXml(name) : xml).toUtf8());
  Doc = TXmlDocument::Load(File);
  GeoDics = Doc.DocumentElement();
  Page.Kind = 1;
  // The attribute holds the address of Page, a member, so the fixture must stay where it was
  // built; its copying is deleted.
  SavePtrToAttr(GeoDics, QStringLiteral("page-desc"), &Page);
}

// The body runs while the members still exist, so the page's pointer is withdrawn before Page
// itself is destroyed.
TGeoFixture::~TGeoFixture() {
  ForgetPtr(&Page);
  // The pickers share their dictionaries through the registry; the next test brings its own.
  for (const char* shared : {"GeoDic", "GeoDicEd", "GeoDicForn"})
    VantrelFactory()->RegisterObject(QString::fromLatin1(shared), TComPtr<IUnknown>());
}

// The new dictionary is not registered under a name here, so the destructor has nothing to clear
// for it.
TComPtr<IGeoDic> TGeoFixture::NewDic(bool onDemand) const {
  return TComPtr<IGeoDic>(new TGeoDic(GeoDics, onDemand));
}

// Reads the file anew on each call, so it shows what was saved and not changes that exist only in
// Doc.
TXmlDocument TGeoFixture::Stored() const {
  return TXmlDocument::Load(File);
}

// Hands out the pointer without counting a reference, as AddRef and Release do nothing: the test
// that declares the receiver owns it. For other interfaces out is set to null, as COM callers
// expect along with E_NOINTERFACE.
HRESULT TRecordingReceiver::QueryInterface(const TGUID& iid, void** out) {
  if (iid == IDataLayerEventReceiver::IID || iid == IUnknown::IID) {
    *out = static_cast<IDataLayerEventReceiver*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

// Covers what was heard since Events was last cleared, so tests compare it with an earlier count
// or clear first.
int TRecordingReceiver::Count(std::uint8_t event) const {
  return int(std::count(Events.begin(), Events.end(), event));
}

// Keeps the list's own order, which is alphabetical for a sorted list and the order of adding for
// a plain one.
QStringList NamesOf(const TGeoItemList& list) {
  QStringList names;
  for (const TGeoItem& item : list) names << item.Name;
  return names;
}
