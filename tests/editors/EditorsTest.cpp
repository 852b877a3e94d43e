/*
 * Drives the advert editors through their real dialog: a test fills controls as a person would,
 * presses the dialog's buttons and compares the stored record, the controls and the recorded
 * message boxes. The fixture works in a fixed order: Open builds the agents' table, the advert
 * table and the grid for one row of kRows, Edit makes the frame and the dialog for a record,
 * FillAll types a valid advert, and Save clicks the button. kRows feeds the tests that hold for
 * every editor, and kChecks feeds the refusals at their bounds. Settings, photo page and
 * dictionaries are loaded once per process by a global environment, and the fixture restores the
 * dictionaries before each test.
 */
#include "GeoFixture.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "AdvEd/MskCommreEd/UCommreEditFrame.h"
#include "AdvEd/MskCottageEd/UMskCottageEditFrame.h"
#include "AdvEd/MskHabitEd/UBrokerEditForm.h"
#include "AdvEd/MskHabitEd/UBrokerSelectForm.h"
#include "AdvEd/MskHabitEd/UBrokersFrame.h"
#include "AdvEd/MskHabitEd/UMskHabitEditFrame.h"
#include "AdvEd/MskHabitEd/UMskHabitRentEditFrame.h"
#include "AdvEd/MskHabitEd/USpbHabitEditFrame.h"
#include "AdvEd/MskHabitEdGeo/UMskHabitEditGeoFrame.h"
#include "AdvEd/MskNovaEd/UMskNovaEditFrame.h"
#include "AdvEd/Photo/UPhotoSelectionFrame.h"
#include "AdvEd/RegnHabitEd/URegnHabitEditFrame.h"
#include "AdvEd/common/UAdvEditForm.h"
#include "AdvEd/common/UAdvUtils.h"
#include "UGeoSample.h"
#include "common/GoogleMap/UGoogleMapFrame.h"
#include "common/photo/UPhotoUtils.h"

#include "datalayer/UDataLayerFactory.h"
#include "datalayer/UDataLayerWrap.h"
#include "datalayer/USqlite.h"
#include "grid/UDataLayerGrid.h"
#include "log/ULog.h"
#include "ui/ULinkLabel.h"
#include "ui/USpeedButton.h"
#include "ui/UXMLDepot.h"
#include "utils/UFileUtils.h"
#include "vantrel/UVantrelFactory.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>

namespace {

// The agents' table is registered under this name in Open and taken back in TearDown, so both have
// to use the same string.
const QString kAgentsLayer = QStringLiteral("MyBaseDataModule.brokers");

// The shipped stylesheets by their aliases, the advert settings and the photo page of the process.
class TEditorsEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    VantrelFactory()->RegisterFileAliases(
        TXmlDocument::Load(BuiltDefinitionDir() + QStringLiteral("vym.xml")).DocumentElement());
    // The page definition below mounts this file by its bare name, so both are written to the same
    // folder, and this one first.
    Folder.Write(QStringLiteral("setup.xml"), "<setup/>");
    GetAdvSetup(
        TXmlDocument::Load(
            Folder.Write(QStringLiteral("page.xml"),
                         "<page><setup><mount src='setup.xml'/></setup><brokers-frame><mount src='" +
                             (BuiltDefinitionDir() + QStringLiteral("brokers/brokers-frame.xml")).toUtf8() +
                             "'/></brokers-frame></page>"))
            .DocumentElement());
    // The photo definition is reached in the same way, through a small root document that mounts
    // it. Only the path of the selection page is filled in from the shipped definitions; the store
    // path stays relative.
    Folder.Write(QStringLiteral("photo.xml"),
                 QStringLiteral("<photo><store-path>Store</store-path>"
                                "<selection-html>%1photo/PhotoSelection.html</selection-html></photo>")
                     .arg(BuiltDefinitionDir())
                     .toUtf8());
    Photo = TXmlDocument::Load(
        Folder.Write(QStringLiteral("vym.xml"), "<vym><photo><mount src='photo.xml'/></photo></vym>"));
    PhotoSetup(Photo.DocumentElement());
    // The dictionary the address editors share, read whole, over the sample geography.
    WriteSampleGeography(Folder.File(QStringLiteral("data")));
    // The shipped dictionary definitions are copied into the folder that also holds the sample
    // geography, and geo-dic.xml is then loaded from there. The shipped folder itself is only
    // read.
    for (const QString& file :
         QDir(BuiltDefinitionDir() + QStringLiteral("geo")).entryList({QStringLiteral("*.xml")}))
      Folder.Write(QStringLiteral("geo/") + file,
                   FileToBytes(BuiltDefinitionDir() + QStringLiteral("geo/") + file));
    // Kept as a member because EnsureGeoDics reads it again before each test.
    GeoDef = TXmlDocument::Load(Folder.File(QStringLiteral("geo/geo-dic.xml")));
    GetOrCreateGeoDic(GeoDef.DocumentElement(), QStringLiteral("GeoDicEd"), false);
    // RegisterGeoDic reads Geo->GeoDics, so the fixture has to exist before that call.
    Geo = std::make_unique<TGeoFixture>();
    RegisterGeoDic();
  }
  // gtest destroys the environment object only when the process ends; dropping the fixture here
  // lets it go at the end of the test run.
  void TearDown() override { Geo.reset(); }
  // A test's own geography goes with its dictionaries: the shared ones come back for the next.
  void EnsureGeoDics() {
    // Called from the SetUp of the fixture, so a test may replace or drop a dictionary without the
    // next test noticing.
    GetOrCreateGeoDic(GeoDef.DocumentElement(), QStringLiteral("GeoDicEd"), false);
    RegisterGeoDic();
  }
  // The online dictionary of the address editors, shared as the user's base shares it.
  void RegisterGeoDic() {
    // The empty pointer clears the name first. Otherwise a dictionary that a test registered from
    // its own geography could be found under it again, and the shared one would not come back.
    VantrelFactory()->RegisterObject(QStringLiteral("GeoDic"), TComPtr<IUnknown>());
    GetOrCreateGeoDic(Geo->GeoDics, QStringLiteral("GeoDic"), true);
  }
  TXmlDocument GeoDef;
  TTempFolder Folder;
  TXmlDocument Photo;
  std::unique_ptr<TGeoFixture> Geo;
};
// Registered while the program's static objects are built, which is before gtest runs anything.
// gtest owns the object and deletes it, so this pointer must not be deleted; it is kept for the
// calls the fixture makes.
auto* const kEnvironment =
    static_cast<TEditorsEnvironment*>(testing::AddGlobalTestEnvironment(new TEditorsEnvironment));

// The fields the shipped table declares (the Moscow flats by default); the rental table adds its own.
QString AdvertFields(bool rent, const char* table = "msk_habit") {
  // The field list is cut out of the shipped definition as XML text, so a field added there
  // reaches these tests by itself.
  const TXmlDocument def = TXmlDocument::Load(BuiltDefinitionDir() + QStringLiteral("MyBase/MyBaseDef.xml"));
  QString fields =
      def.AsNode().SelectSingleNode(QStringLiteral("//%1//fields").arg(QString::fromLatin1(table))).Xml();
  // The rental fields are put in before the closing tag by replacing it with themselves plus that
  // tag. This relies on the text holding a single closing fields tag.
  if (rent)
    fields.replace(
        QStringLiteral("</fields>"),
        QStringLiteral("<field name='fltfnt_id' type='int'/><field name='commission_agency' type='int'/>"
                       "<field name='commission_client' type='int'/></fields>"));
  return fields;
}

// The fields another table of the shipped base declares.
QString TableFields(const char* table) {
  // Stricter than the path in AdvertFields: the fields must lie directly under a table element, at
  // any depth below the named one. Other field lists in the same section are not picked up.
  const TXmlDocument def = TXmlDocument::Load(BuiltDefinitionDir() + QStringLiteral("MyBase/MyBaseDef.xml"));
  return def.AsNode().SelectSingleNode(QStringLiteral("//%1//table/fields").arg(QLatin1String(table))).Xml();
}

using TCreate = TMskHabitEditFrame* (*)(IDataLayer*, int&, TPageDesc*, TDataLayerGrid*);

// One row of the editors: how the page makes it, for which kind, and what class comes out. A further
// editor is a row here.
struct TEditorRow {
  // Also the name of the row's test and the key for RowIndex, so it has to be unique in kRows and
  // may hold only ASCII letters, digits and underscores.
  const char* Name;
  // A row sets either this or CreateOther. Edit looks at CreateOther first and calls this one only
  // when that is null.
  TCreate Create;
  // A row that leaves it out, as the commercial ones do, gets the zero value, which Open then
  // passes on as the page's kind.
  TAdvKind Kind;
  // Compared with the class name in the frame's meta object, so it must be the final class and not
  // a base: a room frame is told from a flat frame by this.
  const char* Class;
  bool Rent;
  // Other families: how the page makes them, over which table, with the page's operation and area
  // kind (the commercial editors: operation 1 sale, 2 let; area kind 0 city, 1 region); the price
  // as stored and as shown again.
  TBaseEditFrame* (*CreateOther)(IDataLayer*, int&, TPageDesc*, TDataLayerGrid*) = nullptr;
  // When null, the fields come from AdvertFields and depend on Rent; otherwise TableFields reads
  // the named section and Rent has no say in the fields.
  const char* Table = nullptr;
  int Operation = 0;
  int AreaKind = 0;
  // Text the table must hold after "1234.567" was typed as the price. A sale moves the point by
  // three digits and stores 1234567; a let keeps the whole part and stores 1234.
  const char* Price = nullptr;
  // Text the price edit must show when the record is opened again: "1234.567" for the sale, but
  // "1234" for the let, whose fraction was dropped on saving.
  const char* PriceShown = nullptr;
  // An address from the geography dictionary.
  bool Geo = false;
};
// gtest finds this by the argument's type and uses it in failure messages in place of a dump of
// the struct's bytes.
void PrintTo(const TEditorRow& row, std::ostream* out) {
  *out << row.Name;
}

// Each family's CreateInstance returns its own frame class, and function pointers that differ in
// their return type do not convert into each other. The wrapper gives them all one signature,
// while the returned pointer converts to the base class as usual.
template <auto Create>
TBaseEditFrame* Other(IDataLayer* agents, int& recId, TPageDesc* pageDesc, TDataLayerGrid* grid) {
  return Create(agents, recId, pageDesc, grid);
}

// Several cases in kChecks and several tests below name a row by its position (0, 1, 2, 4 and 6 to
// 9). A new row therefore belongs at the end; one put in between would silently move those cases
// to another editor.
const TEditorRow kRows[] = {
    {"MskCityFlat", &TMskHabitEditFrame::CreateInstance, TAdvKind::CityFlat, "TMskHabitEditFrame", false},
    {"MskRegionRoom", &TMskHabitEditFrame::CreateInstance, TAdvKind::RegionRoom, "TMskHabitEditRoomFrame",
     false},
    {"SpbCityRoom", &TSpbHabitEditFrame::CreateInstance, TAdvKind::CityRoom, "TSpbHabitEditRoomFrame", false},
    {"SpbRegionFlat", &TSpbHabitEditFrame::CreateInstance, TAdvKind::RegionFlat, "TSpbHabitEditFrame", false},
    {"RentCityFlat", &TMskHabitRentEditFrame::CreateInstance, TAdvKind::CityFlat, "TMskHabitRentEditFrame",
     true},
    {"RentRegionRoom", &TMskHabitRentEditFrame::CreateInstance, TAdvKind::RegionRoom,
     "TMskHabitRentEditRoomFrame", true},
    // Country houses: the page's operation 1 is a sale, typed in thousands and kept in units.
    {"MskCottageSale", nullptr, TAdvKind::None, "TMskCottageEditFrame", false,
     &Other<&TMskCottageEditFrame::CreateInstance>, "msk_cottage", 1, 0, "1234567", "1234.567"},
    {"MskCottageLet", nullptr, TAdvKind::None, "TMskCottageEditFrame", false,
     &Other<&TMskCottageEditFrame::CreateInstance>, "msk_cottage", 0, 0, "1234", "1234"},
    {"SpbCottageSaleRegion", nullptr, TAdvKind::None, "TSpbCottageEditFrame", false,
     &Other<&TSpbCottageEditFrame::CreateInstance>, "spb_cottage", 1, 2, "1234567", "1234.567"},
    {"SpbCottageLetCity", nullptr, TAdvKind::None, "TSpbCottageEditFrame", false,
     &Other<&TSpbCottageEditFrame::CreateInstance>, "spb_cottage", 0, 1, "1234", "1234"},
    // New buildings and the editors over the geography dictionary.
    {.Name = "NovaCity",
     .Create = &TMskNovaEditFrame::CreateInstance,
     .Kind = TAdvKind::CityFlat,
     .Class = "TMskNovaEditFrame",
     .Rent = false,
     .Table = "msk_nova",
     .AreaKind = 1},
    {.Name = "NovaRegion",
     .Create = &TMskNovaEditFrame::CreateInstance,
     .Kind = TAdvKind::CityFlat,
     .Class = "TMskNovaEditFrame",
     .Rent = false,
     .Table = "msk_nova",
     .AreaKind = 2},
    {.Name = "GeoCityFlat",
     .Create = &TMskHabitEditGeoFrame::CreateInstance,
     .Kind = TAdvKind::CityFlat,
     .Class = "TMskHabitEditGeoFrame",
     .Rent = false,
     .Table = "msk_habit",
     .Geo = true},
    {.Name = "GeoRegionRoom",
     .Create = &TMskHabitEditGeoFrame::CreateInstance,
     .Kind = TAdvKind::RegionRoom,
     .Class = "TMskHabitEditGeoRoomFrame",
     .Rent = false,
     .Table = "msk_habit",
     .Geo = true},
    {.Name = "NovaGeoCity",
     .Create = &TMskNovaEditGeoFrame::CreateInstance,
     .Kind = TAdvKind::CityFlat,
     .Class = "TMskNovaEditGeoFrame",
     .Rent = false,
     .Table = "msk_nova",
     .AreaKind = 1,
     .Geo = true},
    {.Name = "NovaGeoRegion",
     .Create = &TMskNovaEditGeoFrame::CreateInstance,
     .Kind = TAdvKind::CityFlat,
     .Class = "TMskNovaEditGeoFrame",
     .Rent = false,
     .Table = "msk_nova",
     .AreaKind = 2,
     .Geo = true},
    // Commercial property: sale and let, city and region, both cities.
    {.Name = "MskCommreCitySale",
     .Class = "TCommreEditFrame",
     .CreateOther = &Other<&TCommreEditFrame::CreateInstance>,
     .Table = "msk-commre-ed",
     .Operation = 1,
     .AreaKind = 0,
     .Price = "1234567",
     .PriceShown = "1234.567"},
    {.Name = "MskCommreRegionLet",
     .Class = "TCommreEditFrame",
     .CreateOther = &Other<&TCommreEditFrame::CreateInstance>,
     .Table = "msk-commre-ed",
     .Operation = 2,
     .AreaKind = 1,
     .Price = "1234",
     .PriceShown = "1234"},
    {.Name = "SpbCommreCityLet",
     .Class = "TSpbCommreEditFrame",
     .CreateOther = &Other<&TSpbCommreEditFrame::CreateInstance>,
     .Table = "spb-commre-ed",
     .Operation = 2,
     .AreaKind = 0,
     .Price = "1234",
     .PriceShown = "1234"},
    {.Name = "SpbCommreRegionSale",
     .Class = "TSpbCommreEditFrame",
     .CreateOther = &Other<&TSpbCommreEditFrame::CreateInstance>,
     .Table = "spb-commre-ed",
     .Operation = 1,
     .AreaKind = 1,
     .Price = "1234567",
     .PriceShown = "1234.567"},
    // The regional editor over the online address: the page's kind is 1 for a flat and 2 for a room.
    {.Name = "RegnFlat",
     .Kind = TAdvKind(TRegnHabitEditFrame::kFlat),
     .Class = "TRegnHabitEditFrame",
     .CreateOther = &Other<&TRegnHabitEditFrame::CreateInstance>,
     .Table = "regn_habit"},
    {.Name = "RegnRoom",
     .Kind = TAdvKind(TRegnHabitEditFrame::kRoom),
     .Class = "TRegnHabitEditFrame",
     .CreateOther = &Other<&TRegnHabitEditFrame::CreateInstance>,
     .Table = "regn_habit"},
};

// What a person types into each kind of field; combo boxes take an item.
const std::map<QString, QString> kTyped = {
    {QStringLiteral("tlrmqtEdit"), QStringLiteral("3")},
    {QStringLiteral("slrmqtEdit"), QStringLiteral("1")},
    {QStringLiteral("bldflrEdit"), QStringLiteral("5")},
    {QStringLiteral("bldhtEdit"), QStringLiteral("9")},
    {QStringLiteral("sqtlEdit"), QStringLiteral("54.5")},
    {QStringLiteral("sqlfEdit"), QStringLiteral("32")},
    {QStringLiteral("sqktEdit"), QStringLiteral("8.5")},
    {QStringLiteral("prcEdit"), QStringLiteral("12000")},
    {QStringLiteral("bldaddrEdit"), QStringLiteral("12к1")},
    {QStringLiteral("sqdlEdit"), QStringLiteral("20+12")},
    {QStringLiteral("cmEdit"), QStringLiteral("тихий двор")},
    {QStringLiteral("strComboBox"), QStringLiteral("ул. Лесная")},
    {QStringLiteral("commission_agencyEdit"), QStringLiteral("50")},
    {QStringLiteral("commission_clientEdit"), QStringLiteral("3")},
    {QStringLiteral("ePhones"), QStringLiteral("8-495-123-4567")},
    {QStringLiteral("FromMkadEdit"), QStringLiteral("25")},
    {QStringLiteral("SqEdit"), QStringLiteral("180")},
    {QStringLiteral("SqsEdit"), QStringLiteral("12.5")},
    {QStringLiteral("CmEdit"), QStringLiteral("у леса")},
    {QStringLiteral("PrcEdit"), QStringLiteral("1234.567")},
    {QStringLiteral("prc_sqEdit"), QStringLiteral("3500")},
    {QStringLiteral("BldAddrEdit"), QStringLiteral("12к1")},
    {QStringLiteral("StrEdit"), QStringLiteral("ул. Лесная")},
    {QStringLiteral("MinSqEdit"), QStringLiteral("100")},
    {QStringLiteral("MaxSqEdit"), QStringLiteral("250.5")},
};

// The row of the given name.
int RowIndex(const char* name) {
  // kChecks calls this while static objects are built. That works because kRows stands above it in
  // the same source, and objects of one source are built in the order they are written.
  for (std::size_t i = 0; i < std::size(kRows); ++i)
    if (QLatin1String(kRows[i].Name) == QLatin1String(name)) return int(i);
  // The callers use the result as an index without looking at it, so the name passed in must be
  // that of an existing row.
  return -1;
}

// Typing, key by key, Russian letters too: the test library sends Latin keys only.
void Type(QWidget* w, const QString& text) {
  // Characters go in one at a time and are handled before the next is sent, so input filters and
  // list completion act after each of them as they do at the keyboard.
  for (const QChar c : text) {
    // For Latin letters and digits Qt's key code equals the upper-case character: "a" goes out as
    // the code of "A" with the text "a". Other characters get key code 0 and reach the control
    // through the event's text alone.
    QKeyEvent press(QEvent::KeyPress, c.unicode() < 128 ? QChar(c).toUpper().unicode() : 0, Qt::NoModifier,
                    QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

// Sends a press without text and without a release. It serves keys that give a command, such as
// Escape, Enter and Down; text goes through Type.
void PressKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(w, &press);
}

class TTestPage : public IAdvEditPage {
 public:
  QWidget* PageWidget() override { return &Widget; }
  // Counts the dialog's reports that the base has changed, so a test can tell that a save reached
  // the page.
  void NotifyBaseChanged() override { ++Changes; }
  QWidget Widget;
  int Changes = 0;
};

// Holds one advert table with its editor. Call Open once, then Edit for each record to be opened;
// Edit replaces the frame and the dialog but leaves the table, so what one dialog saved can be
// read through the next. Pointers taken from Frame, such as a combo box or a cast of the frame,
// die with the next Edit and have to be fetched again.
class Editors : public testing::Test {
 protected:
  // Without: a field the table lacks.
  void Open(const TEditorRow& row, const QString& records = QString(), const QString& without = QString()) {
    // Only the address is kept, so the row has to outlive the test; the elements of kRows and
    // gtest's parameters do.
    Row = &row;
    // The agents' definition is copied too, so that it is loaded from the test's own folder and
    // not from the shipped one.
    const QString table =
        Folder.Write(QStringLiteral("brokers/brokers-table.xml"),
                     FileToBytes(BuiltDefinitionDir() + QStringLiteral("brokers/brokers-table.xml")));
    Agents = CreateDataLayer(
        TXmlDocument::Load(table).DocumentElement().FirstChildElement(QStringLiteral("data-layer")));
    // Agents keeps the table itself; the registration makes it reachable by name as well and is
    // undone in TearDown.
    DataLayerFactory().RegisterLayer(kAgentsLayer, Agents.Get(), false);
    Wrap = std::make_unique<TDataLayerWrap>();
    // The records go into the table's XML as they are given. Without removes one declaration from
    // the field list, which is how a test makes a load or a save fail. Its pattern expects double
    // quotes around the name; when Without is empty, it looks for a field with an empty name and
    // so leaves the list alone.
    Wrap->SetInitXml(
        QStringLiteral("<data-layer class='DL.DataLayer'><table class='DL.XMLTable'>%1<records>%2</records>"
                       "</table></data-layer>")
            .arg((row.Table ? TableFields(row.Table) : AdvertFields(row.Rent))
                     .remove(QRegularExpression(QStringLiteral("<field name=\"%1\"[^>]*/>").arg(without))),
                 records));
    Wrap->SetActive(true);
    // The grid lists the same data as Wrap. The dialog gets it as well and moves its current
    // record when the person goes to the next or previous advert.
    Grid = std::make_unique<TDataLayerGrid>();
    Grid->SetContent(Wrap.get());
    Grid->SetViewXML(QStringLiteral(
        "<data-layer class='DL.DataLayer'><table class='DL.XMLTable'><fields><field name='order'/>"
        "<field name='fieldname'/><field name='caption'/></fields><records>"
        "<record order='0' fieldname='cm' caption='Примечание'/></records></table></data-layer>"));
    // Edit passes Desc by address, so a test may still change it between Open and Edit; one does
    // so to take the area kind away.
    Desc.Kind = int(row.Kind);
    Desc.Operation = row.Operation;
    Desc.AreaKind = row.AreaKind;
    Desc.Title = QStringLiteral("Квартиры");
  }
  IDataLayer* Layer() const { return Wrap->DataLayer(); }
  // The page refreshes its list after the dialog; so does the test before it counts.
  int Count() const {
    Layer()->Refresh();
    return Layer()->RecordCount();
  }

  // The page's way: the frame for the record, the dialog around it, shown.
  void Edit(int recId) {
    // The old dialog was built around the old frame, so it has to go first. TearDown keeps the
    // same order.
    Form.reset();
    Frame.reset();
    // The create functions take the id by a non-const reference, so they get a local copy. An id
    // of -2 stands for a new record here, as it does for the table's EditRec.
    int id = recId;
    Frame.reset(Row->CreateOther ? Row->CreateOther(Agents.Get(), id, &Desc, Grid.get())
                                 : Row->Create(Agents.Get(), id, &Desc, Grid.get()));
    // Refreshed with each frame, since the old pointer would lead to a deleted one. It is null for
    // the editors that do not have the online address.
    Online = qobject_cast<TBaseEditOnlineFrame*>(Frame.get());
    Form = std::make_unique<TAdvEditForm>(&Page, Frame.get(), &Desc, Grid.get());
    // The dialog is shown and pending events are handled at once, so work that was put off until
    // then is done before the test looks at the controls.
    Form->show();
    QApplication::processEvents();
  }
  // The dialog opened on its record without an error.
  void ExpectLoaded() {
    EXPECT_FALSE(Form->PanelError->isVisibleTo(Form.get())) << Log.join(u'\n').toStdString();
  }
  // The flat editors' own controls.
  TMskHabitEditFrame* Habit() const { return qobject_cast<TMskHabitEditFrame*>(Frame.get()); }
  // The St Petersburg commercial frame passes this cast too. Both casts give null for the other
  // families, and the tests use that to choose what to compare.
  TCommreEditFrame* Commre() const { return qobject_cast<TCommreEditFrame*>(Frame.get()); }
  template <class T = QWidget>
  T* Control(const QString& name) {
    // Null when there is no control of that name or when it has another type than the one asked
    // for.
    return Frame->findChild<T*>(name);
  }
  // Opens a list of the online address as a person does (Down; the street's by its button), lets
  // it fetch, and takes Text with Enter.
  void Choose(QComboBox* combo, const QString& text) {
    // A failed ASSERT leaves this helper and not the test that called it, so the test goes on
    // after the failure has been recorded. The same holds for the other helpers that use ASSERT.
    ASSERT_TRUE(combo->isEnabled()) << combo->objectName().toStdString();
    combo->setFocus();
    // The street opens through showPopup; the other levels open through the Down key sent to their
    // line edit.
    if (combo == Online->streetComboBox)
      combo->showPopup();
    else
      PressKey(combo->lineEdit(), Qt::Key_Down);
    // The fetch runs from the event loop. Until then the list holds a single placeholder, and the
    // search for the text below would find nothing.
    QApplication::processEvents();
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString() << " in " << combo->objectName().toStdString();
    combo->setCurrentIndex(index);
    PressKey(combo->lineEdit(), Qt::Key_Return);
  }
  // Every visible bound control, filled as a person would.
  void FillAll() {
    // The address first: the street and the house number wait for a settlement.
    if (auto* geo = qobject_cast<TMskHabitEditGeoFrame*>(Frame.get())) ChooseAddress(geo);
    // The five levels are chosen from the top down because a lower one stays disabled until the
    // level it depends on is known, and Choose fails on a disabled list.
    if (Online) {
      const std::pair<QComboBox*, const char*> address[] = {
          {Online->okrugComboBox, "Центральный федеральный округ"},
          {Online->regionComboBox, "Московская область"},
          {Online->areaComboBox, "Одинцовский район"},
          {Online->placeComboBox, "Одинцово"},
          {Online->streetComboBox, "Маршала Жукова ул."}};
      for (const auto& [combo, text] : address) {
        Choose(combo, QString::fromUtf8(text));
        Expected[combo->objectName()] = QString::fromUtf8(text);
      }
    }
    // The depot names the controls bound to a field. The phones are not among them, so they are
    // added by hand.
    QStringList names = Frame->Depot->BoundControls();
    names << QStringLiteral("ePhones");
    for (const QString& name : names) {
      QWidget* w = Control(name);
      ASSERT_TRUE(w) << name.toStdString();
      // Hidden and disabled controls are passed over, since a person could not fill them either.
      // isVisibleTo asks whether the control would show if the frame were shown, so the answer
      // does not depend on the dialog's window.
      if (!w->isVisibleTo(Frame.get()) || !w->isEnabled()) continue;
      if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // An edit that a person can fill needs an entry in kTyped. A new one without it fails here
        // by name, so it cannot stay untested unnoticed. Names count with their case: prcEdit and
        // PrcEdit are entries of different editors.
        ASSERT_TRUE(kTyped.count(name)) << name.toStdString();
        edit->clear();
        edit->setFocus();
        Type(edit, kTyped.at(name));
        Expected[name] = kTyped.at(name);
      } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A list takes its last item, except the price unit, which takes its first. The last item
        // also shows that the list was really filled.
        ASSERT_GT(combo->count(), 0) << name.toStdString();
        // Roubles keep the price of every editor inside its bounds.
        const int index = name.compare(u"prcunitComboBox", Qt::CaseInsensitive) == 0 ? 0 : combo->count() - 1;
        // An editable list is typed into letter by letter, so completion is put to work as well; a
        // fixed list has no line edit and is set by index.
        if (combo->isEditable()) {
          combo->lineEdit()->clear();
          Type(combo->lineEdit(), combo->itemText(index));
        } else {
          combo->setCurrentIndex(index);
        }
        // The item's text is what Shown has to return when the saved record is opened again.
        Expected[name] = combo->itemText(index);
      }
    }
    // The person's own memo is set directly. It gets no entry in Expected, so the tests compare it
    // on its own.
    Frame->memoUserMemo->setPlainText(QStringLiteral("своя заметка"));
  }
  // An area, a settlement of it and a street completed from what is typed.
  void ChooseAddress(TMskHabitEditGeoFrame* geo) {
    // The area has to come first: the settlements offered in the next list are those of the chosen
    // area.
    geo->areaComboBox->setCurrentIndex(geo->areaComboBox->findText(QStringLiteral("Одинцовский район")));
    geo->placeComboBox->setCurrentIndex(geo->placeComboBox->findText(QStringLiteral("Одинцово")));
    geo->streetBox->lineEdit()->clear();
    geo->streetBox->lineEdit()->setFocus();
    // Three letters are enough: completion turns them into the street's whole name, and that name,
    // not the typed text, is what Expected gets below.
    Type(geo->streetBox->lineEdit(), QStringLiteral("Мож"));
    Expected[QStringLiteral("areaComboBox")] = QStringLiteral("Одинцовский район");
    Expected[QStringLiteral("placeComboBox")] = QStringLiteral("Одинцово");
    Expected[QStringLiteral("strComboBox")] = QStringLiteral("Можайское ш.");
  }
  QString Shown(const QString& name) {
    QWidget* w = Control(name);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    // Also the answer for a missing control, because both casts of null give null. A comparison
    // then fails with a readable value and does not crash.
    return QStringLiteral("?");
  }
  // A field without a value reads as an empty string here, so this cannot tell null from empty
  // text; Snapshot can.
  QString Field(int recId, const char* field) {
    return Layer()
        ->GetFieldValue(recId, Layer()->FieldIdByName(QString::fromLatin1(field)))
        .value_or(QVariant())
        .toString();
  }
  std::map<QString, QString> Snapshot(int recId) {
    std::map<QString, QString> values;
    // Field numbers of a table start at 1 and include FieldCount itself.
    for (int f = 1; f <= Layer()->FieldCount(); ++f)
      values[Layer()->FieldName(f)] =
          Layer()->GetFieldValue(recId, f).value_or(QVariant(QStringLiteral("<null>"))).toString();
    // Null fields are written as "<null>", so a save that turns null into an empty string or a
    // zero shows up as a difference.
    return values;
  }
  // Clicking a disabled button does nothing in Qt, so calling this on a dialog that does not allow
  // a save is harmless.
  void Save() { Form->OKButton->click(); }
  // A second agent with a phone of his own; his record id.
  int AddPetr() {
    // The same steps an editor needs: start a new record, set fields by their numbers, post. The
    // id comes from the post, and the refresh makes the record show in the table's list.
    Agents->EditRec(-2);
    Agents->SetFieldValue(Agents->FieldIdByName(QStringLiteral("name")), QStringLiteral("Пётр"));
    Agents->SetFieldValue(Agents->FieldIdByName(QStringLiteral("phones")), QStringLiteral("765-4321"));
    const int petr = Agents->PostChanges();
    Agents->Refresh();
    return petr;
  }

  void TearDown() override {
    Form.reset();
    Frame.reset();
    // A test that fails before Open has no agents' table, and then there is nothing to take back.
    if (Agents) DataLayerFactory().Unregister(kAgentsLayer);
  }
  void SetUp() override {
    kEnvironment->EnsureGeoDics();
    // The page's widget is the context of the connection, so the link to the process-wide logger
    // ends with the fixture. Log is declared before Page and therefore outlives it, which keeps
    // the lambda's target valid for as long as it can be called.
    QObject::connect(&TLogger::Instance(), &TLogger::MessageLogged, &Page.Widget,
                     [this](int, const QString& text) { Log << text; });
  }

  QStringList Log;
  TTempFolder Folder;
  TTestDialogs Dialogs;
  // The row given to the last Open; Edit reads the create function from it.
  const TEditorRow* Row = nullptr;
  TComPtr<IDataLayer> Agents;
  std::unique_ptr<TDataLayerWrap> Wrap;
  std::unique_ptr<TDataLayerGrid> Grid;
  TPageDesc Desc;
  TTestPage Page;
  std::unique_ptr<TBaseEditFrame> Frame;
  // The same frame as an editor of the online address; null when it is not one.
  TBaseEditOnlineFrame* Online = nullptr;
  std::unique_ptr<TAdvEditForm> Form;
  // Control name to the text it must show after reopening. FillAll overwrites entries but does not
  // clear the map, and a test corrects the price by hand where the stored value reads back
  // differently.
  std::map<QString, QString> Expected;
};

class EditorRows : public Editors, public testing::WithParamInterface<TEditorRow> {};

// Makes three passes over one record: fill a new advert and save it, open it again and compare
// each control with what was entered, then save without touching anything and compare the whole
// record before and after.
TEST_P(EditorRows, WhatIsTypedIsSavedAndShownAgainAndAnUntouchedSaveChangesNothing) {
  const TEditorRow& row = GetParam();
  Open(row);
  Edit(-2);
  ExpectLoaded();
  // Taken from the meta object, so this tells which class the page's create function really chose
  // for the kind.
  EXPECT_STREQ(Frame->metaObject()->className(), row.Class);
  EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral("добавление")));
  if (TMskHabitEditFrame* habit = Habit()) {
    // The kind decides the layout: a region advert asks for a settlement and has no distance from
    // the metro, a city advert has both the station and the distance.
    const bool region = habit->IsRegionKind();
    if (!row.Geo) {
      EXPECT_EQ(habit->LabelRgn->text(),
                region ? QStringLiteral("Населенный пункт") : QStringLiteral("М&етро"));
      EXPECT_EQ(habit->farComboBox->isVisibleTo(Frame.get()), !region);
      // The region types its street: an edit stands in the list's place under the list's name.
      EXPECT_EQ(bool(qobject_cast<QLineEdit*>(habit->strComboBox)), region);
    } else {
      // The dictionary's address replaces the metro and distance lists.
      EXPECT_FALSE(habit->rgnComboBox->isVisibleTo(Frame.get()));
      EXPECT_FALSE(habit->farComboBox->isVisibleTo(Frame.get()));
    }
  }
  TCommreEditFrame* commre = Commre();
  if (commre) {
    // For the commercial editors area kind 0 is the city with a street list, and any other value
    // is the region, where the street is typed into an edit.
    const bool region = row.AreaKind != 0;
    EXPECT_EQ(commre->RgnLabel->text(),
              region ? QStringLiteral("Населенный пункт") : QStringLiteral("Метро"));
    EXPECT_EQ(commre->StrEdit->isVisibleTo(Frame.get()), region);
    EXPECT_EQ(commre->StrComboBox->isVisibleTo(Frame.get()), !region);
    // A sale is typed in thousands; a let is monthly, and says so once in each unit.
    EXPECT_EQ(commre->PriceLabel->text(),
              row.Operation == 1 ? QStringLiteral("Цена (в тыс)") : QStringLiteral("Цена"));
    EXPECT_EQ(commre->PrcunitComboBox->itemText(0),
              row.Operation == 1 ? QStringLiteral("руб.") : QStringLiteral("руб. в мес."));
    // The operation belongs to the page and not to the person, so the list is locked and must
    // already show the page's value.
    EXPECT_FALSE(commre->OptpComboBox->isEnabled());
    EXPECT_EQ(commre->OptpComboBox->currentData().toInt(), row.Operation);
  }
  FillAll();
  // FillAll skips what is hidden, so a frame that shows too little would pass unnoticed without
  // this lower bound. The order of the choices matters: the commercial and online rows set
  // CreateOther too and must be caught before the general case of 16, which is left for the
  // country houses.
  EXPECT_GE(Expected.size(), commre ? 12u : Online ? 24u : row.CreateOther ? 16u : row.Rent ? 17u : 22u);
  ASSERT_TRUE(Frame->Changed());
  Save();
  EXPECT_EQ(Form->result(), QDialog::Accepted)
      << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
  ASSERT_EQ(Count(), 1);
  // After a save the frame holds the id the table gave the new record, in place of -2.
  const int id = Frame->RecId;
  ASSERT_GE(id, 0);
  if (Habit()) {
    // Areas are kept in tenths; the kind decides the pair.
    EXPECT_EQ(Field(id, "sqtl"), QStringLiteral("545"));
    // Table is null in the plain flat rows, so it is checked before it is compared. This table has
    // no aptp_id field at all, and reading it as in the other branch would fail.
    if (row.Table && QLatin1String(row.Table) == QLatin1String("msk_nova")) {
      // New buildings have no flat kind; the area kind is the page's.
      EXPECT_EQ(Layer()->GetFieldIdByName(QStringLiteral("aptp_id")), std::nullopt);
      EXPECT_EQ(Field(id, "area_id").toInt(), row.AreaKind);
    } else {
      // One kind stands for a pair of stored numbers, flat or room and city or region, so both
      // halves are checked.
      const TAptpArea pair = AdvKindToAptpArea(row.Kind);
      EXPECT_EQ(Field(id, "aptp_id").toInt(), pair.Aptp);
      EXPECT_EQ(Field(id, "area_id").toInt(), pair.Area);
    }
    if (row.Geo) {
      EXPECT_EQ(Field(id, "geo_okrug_id"), QStringLiteral("1"));
      EXPECT_EQ(Field(id, "geo_region_id"), QStringLiteral("50"));
      // The okrug and the region have known ids, but those of the lower levels are not fixed here,
      // so they need only be real ids. The free street text has to stay empty because the street
      // was found in the dictionary.
      EXPECT_GT(Field(id, "geo_area_id").toInt(), 0);
      EXPECT_GT(Field(id, "geo_place_id").toInt(), 0);
      EXPECT_GT(Field(id, "geo_street_id").toInt(), 0);
      EXPECT_EQ(Field(id, "geo_street_text"), QString());
    }
  } else if (commre) {
    // The page's operation and area are written; a sale price goes into units exactly, a let keeps
    // whole units.
    EXPECT_EQ(Field(id, "optp_id").toInt(), row.Operation);
    // The stored area comes from the frame, because it is not the page's area kind: kind 0 is
    // stored as 1 in Moscow, and kind 1 is stored as 6 in St Petersburg.
    EXPECT_EQ(Field(id, "area_id").toInt(), commre->GetAreaId());
    EXPECT_EQ(Field(id, "prc"), QString::fromLatin1(row.Price));
    // Areas are stored in tenths here as well: the typed 250.5 becomes 2505.
    EXPECT_EQ(Field(id, "max_sq"), QStringLiteral("2505"));
    // FillAll noted "1234.567" as the typed price. A let has lost the fraction by now and will
    // show "1234", so the expectation follows the row.
    Expected[QStringLiteral("PrcEdit")] = QString::fromUtf8(row.PriceShown);
  } else if (Online) {
    // The regional kind is the advert's kind; the address goes by ids and names.
    EXPECT_EQ(Field(id, "sqtl"), QStringLiteral("545"));
    EXPECT_EQ(Field(id, "aptp_id").toInt(), int(row.Kind));
    EXPECT_EQ(Field(id, "geo_place_id"), QStringLiteral("1"));
    EXPECT_EQ(Field(id, "geo_area_name"), QStringLiteral("Одинцовский район"));
    EXPECT_EQ(Field(id, "geo_street_id"), QStringLiteral("2"));
  } else {
    // The price in exact units; the page's operation and (St Petersburg) area kind are the advert's.
    EXPECT_EQ(Field(id, "prc"), QString::fromLatin1(row.Price));
    // Country houses number the operation differently in the table than on the page: the page's
    // sale, 1, is stored as 2, and its let, 0, is stored as 1. The commercial editors store the
    // page's number unchanged.
    EXPECT_EQ(Field(id, "optp_id"), row.Operation == 1 ? QStringLiteral("2") : QStringLiteral("1"));
    // The field is optional in these tables, so it is compared only where the table declares it.
    if (Layer()->GetFieldIdByName(QStringLiteral("area_id"))) {
      EXPECT_EQ(Field(id, "area_id").toInt(), row.AreaKind);
    }
    EXPECT_EQ(Field(id, "rgn_name"), Expected[QStringLiteral("RgnComboBox")]);
    Expected[QStringLiteral("PrcEdit")] = QString::fromUtf8(row.PriceShown);
  }
  EXPECT_EQ(Field(id, "user_memo"), QStringLiteral("своя заметка"));
  EXPECT_FALSE(Field(id, "broker_ruid").isEmpty());

  Edit(id);
  ExpectLoaded();
  EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral("редактирование")));
  // The controls are read from a new frame, so the texts have gone through the table and back and
  // are not left over from typing.
  for (const auto& [name, value] : Expected) EXPECT_EQ(Shown(name), value) << name.toStdString();
  EXPECT_EQ(Frame->memoUserMemo->toPlainText(), QStringLiteral("своя заметка"));
  // Filling the controls from the record must not count as a change; otherwise closing an
  // untouched advert would ask whether to drop the changes.
  EXPECT_FALSE(Frame->Changed());
  if (auto* cottage = qobject_cast<TMskCottageEditFrame*>(Frame.get())) {
    // A let's units read " в мес." once, however often the record is loaded; a sale's never.
    cottage->LoadRecord();
    for (int i = 0; i < cottage->PrcunitComboBox->count(); ++i)
      EXPECT_EQ(cottage->PrcunitComboBox->itemText(i).count(QStringLiteral(" в мес.")),
                row.Operation == 1 ? 0 : 1);
    EXPECT_EQ(cottage->PriceLabel->text(),
              row.Operation == 1 ? QStringLiteral("Цена (в тыс)") : QStringLiteral("Цена"));
    EXPECT_EQ(cottage->PrcEdit->text(), QString::fromUtf8(row.PriceShown));
    EXPECT_FALSE(Frame->Changed());
  }

  // Taken after the reopening, so the comparison covers just the untouched save.
  const auto before = Snapshot(id);
  Save();
  EXPECT_EQ(Form->result(), QDialog::Accepted);
  EXPECT_EQ(Snapshot(id), before);
  // The text after the check is evaluated only when the check fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(Dialogs.Records().empty()) << Dialogs.Records().front().Text.toStdString();
}

// The red star stands by exactly the fields whose emptiness the save refuses, for the kind at hand.
TEST_P(EditorRows, TheRedStarMarksExactlyTheFieldsASaveRefusesEmpty) {
  // Empties one field at a time in an otherwise valid advert, notes whether the save demands it,
  // and compares that with whether a star is visible by its label. The names are collected first
  // from a filled frame, because each round replaces the frame and pointers to its controls would
  // not survive.
  const TEditorRow& row = GetParam();
  Open(row);
  Edit(-2);
  FillAll();
  QStringList bound = Frame->Depot->BoundControls();
  bound << QStringLiteral("ePhones");
  QStringList names;
  for (const QString& name : bound) {
    QWidget* w = Control(name);
    // Asked after FillAll, since some controls become enabled only once the address above them has
    // been chosen.
    if (w && w->isVisibleTo(Frame.get()) && w->isEnabled()) names << name;
  }
  ASSERT_GT(names.size(), 5);
  QStringList wrong;
  for (const QString& name : names) {
    // Each round starts from a new, fully valid advert, so a refusal can come from the emptied
    // field alone.
    Edit(-2);
    FillAll();
    Dialogs.ClearRecords();
    QWidget* w = Control(name);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      edit->clear();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      // An editable list has to lose both its index and its text. A text left behind could still
      // name an item.
      combo->setCurrentIndex(-1);
      if (combo->isEditable()) combo->setEditText(QString());
    }
    Save();
    // Only the wording for a missing value counts as a refusal. If the save goes through with the
    // field empty, a record is added, which does not disturb the next round because that opens a
    // new advert again.
    const bool refused =
        Dialogs.Texts(TDialogKind::Warning).join(u'\n').contains(u"обязательно должно быть указано");
    // An edit without a label of its own shares the label of the edits in its box.
    QList<QWidget*> owners{w};
    for (QBoxLayout* box : Frame->layout()->findChildren<QBoxLayout*>())
      if (box->indexOf(w) >= 0)
        for (int i = 0; i < box->count(); ++i)
          if (QWidget* other = box->itemAt(i)->widget()) owners << other;
    QLabel* label = nullptr;
    // The control itself comes first in owners and the first match is kept, so its own label wins
    // over that of a neighbour in the same box.
    for (QWidget* owner : owners)
      for (QLabel* l : Frame->findChildren<QLabel*>())
        if (!label && l->buddy() == owner) label = l;
    // The label carries a pointer to its star in a dynamic property. A label without one gives
    // null, which counts as not starred, and so does a star that exists but is hidden for this
    // kind.
    auto* star = label ? label->property("vymStar").value<QLabel*>() : nullptr;
    const bool starred = star && star->isVisibleTo(Frame.get());
    if (refused != starred)
      wrong << name + (refused ? QStringLiteral(": refused empty, no star")
                               : QStringLiteral(": starred, not refused"));
  }
  // Mismatches are gathered and reported together, so one run names all the fields that are wrong.
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// The dialog makes room for the longest item of every list once they are filled, within the screen
// (a screen of 1280 points is wide enough for every editor); where the screen is too narrow, the
// drop-down list shows the item whole.
TEST_P(EditorRows, TheListsShowTheirLongestItemWhole) {
  Open(GetParam());
  Edit(-2);
  ExpectLoaded();
  // The usable part of the screen, without panels and task bars.
  const QRect room = Form->screen()->availableGeometry();
  // No wider than the screen, unless the fields themselves need more.
  EXPECT_LE(Form->width(), std::max(room.width(), Form->minimumSizeHint().width()));
  // Decides which of the two promises is checked below: with room to spare the closed list itself
  // must show the longest item, otherwise its drop-down must.
  const bool wideEnough = Form->frameGeometry().width() < room.width();
  // On a real X server the window manager applies the grown width a moment after it was asked for.
  if (wideEnough) WaitFor([&] { return Frame->width() >= Frame->sizeHint().width(); }, 3000);
  int lists = 0;
  // Hidden and empty lists are passed over, and so is the list of agents.
  for (QComboBox* combo : Frame->findChildren<QComboBox*>()) {
    if (!combo->isVisibleTo(Frame.get()) || combo->count() == 0 || combo->objectName() == u"brokerComboBox")
      continue;
    ++lists;
    int longest = 0;
    QString text;
    // The longest item is found by its drawn width in the list's own font, not by its number of
    // characters; the text is kept for the failure message.
    for (int i = 0; i < combo->count(); ++i)
      if (const int w = combo->fontMetrics().horizontalAdvance(combo->itemText(i)); w > longest)
        longest = w, text = combo->itemText(i);
    if (wideEnough) {
      // The style is asked for the part of the box that shows text. The whole width of the control
      // would be too generous, because it includes the frame and the arrow.
      QStyleOptionComboBox option;
      option.initFrom(combo);
      option.editable = combo->isEditable();
      const QRect field =
          combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
      EXPECT_GE(field.width(), longest) << combo->objectName().toStdString() << ": " << text.toStdString();
    } else {
      // The drop-down is opened before it is measured, since its view gets its real width only
      // when shown; it is closed again so that it does not cover the next list.
      combo->showPopup();
      EXPECT_GE(combo->view()->viewport()->width(), longest)
          << combo->objectName().toStdString() << ": " << text.toStdString();
      combo->hidePopup();
    }
  }
  // Without this the test would pass for a frame in which the loop skipped every list.
  EXPECT_GT(lists, 0);
}

// The row's name becomes the end of the test's name, so a single editor can be run through gtest's
// filter.
INSTANTIATE_TEST_SUITE_P(Rows, EditorRows, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<TEditorRow>& info) { return info.param.Name; });

// One refused (or passing) entry at its bound: the controls set, the message and the focused control.
struct TCheckCase {
  // Position in kRows, written as a number or found by name through RowIndex.
  int Row;
  // Set in this order over the valid values from FillAll; an empty value clears the control. A
  // control that is not named keeps its typed value, which can matter to checks that compare
  // several fields.
  std::vector<std::pair<const char*, const char*>> Set;
  // Compared in full with the text of the one message box, line breaks included.
  const char* Message;  // empty: saved
  // Name of the control that must have the focus after the refusal; empty when the case makes no
  // claim about it.
  const char* Focus;
};

// Each case changes a filled advert, so the typed defaults count. FillAll gives a living area of
// 32 and a kitchen of 8.5, together 40.5. A total of 11 is therefore tried with the living area
// cleared: 8.5 fits into 11, and only the lower bound is tested. With 50, 40 and 15 the parts make
// 55 and are refused, while 50 with a kitchen of 45 alone passes. Price bounds belong to a unit,
// so 900000 passes for a country house once its unit is emptied. The leading numbers are positions
// in kRows.
const TCheckCase kChecks[] = {
    {0, {{"sqtlEdit", "10.99"}}, "Значение поля \"Общая\" должно быть в пределах от 11 до 1000", "sqtlEdit"},
    {0, {{"sqtlEdit", "11"}, {"sqlfEdit", ""}}, "", ""},
    {0, {{"sqtlEdit", "1000.0"}}, "", ""},
    {0, {{"sqtlEdit", ""}}, "Значение поля \"Общая\" обязательно должно быть указано.", "sqtlEdit"},
    {0, {{"tlrmqtEdit", ""}}, "Значение поля \"Комнат\" обязательно должно быть указано.", "tlrmqtEdit"},
    {0, {{"tlrmqtEdit", "21"}}, "Значение поля \"Комнат\" должно быть в пределах от 1 до 20", "tlrmqtEdit"},
    {0,
     {{"bldhtEdit", "5"}, {"bldflrEdit", "6"}},
     "Этаж дома должен быть не меньше 1 и не больше этажности 5",
     "bldflrEdit"},
    {0,
     {{"bldhtEdit", "101"}},
     "Значение поля \"Этажность\" должно быть в пределах от 1 до 100",
     "bldhtEdit"},
    {0,
     {{"sqtlEdit", "50"}, {"sqlfEdit", "40"}, {"sqktEdit", "15"}},
     "Жилая площадь и площадь кухни не могут быть больше общей площади",
     ""},
    {0, {{"sqtlEdit", "50"}, {"sqlfEdit", ""}, {"sqktEdit", "45"}}, "", ""},
    {0,
     {{"prcEdit", "309.99"}},
     "Значение поля \"Цена\" должно быть в пределах от 310 тыс руб. до 450 млн руб.",
     "prcEdit"},
    {0, {{"prcEdit", "310"}}, "", ""},
    {0,
     {{"prcunitComboBox", ""}},
     "Значение поля \"Ед.цены\" обязательно должно быть указано.",
     "prcunitComboBox"},
    {0,
     {{"strComboBox", "раз два три четыре пять шесть семь"}},
     "Улица не может состоять более чем из 6 слов",
     "strComboBox"},
    {0, {{"strComboBox", "раз два три четыре пять шесть"}}, "", ""},
    {0,
     {{"ePhones", "звоните"}},
     "Непонятное значение поля \"Телефоны для связи\". Введите значение заново.",
     "ePhones"},
    {1, {{"tlrmqtEdit", ""}}, "Значение поля \"в кв-ре\" обязательно должно быть указано.", "tlrmqtEdit"},
    {1,
     {{"tlrmqtEdit", "3"}, {"slrmqtEdit", "4"}},
     "Значение поля \"Комнат\" должно быть в пределах от 1 до 3",
     "slrmqtEdit"},
    {1,
     {{"sqtlEdit", ""}, {"sqlfEdit", "5"}},
     "Значение поля \"Жилая\" должно быть в пределах от 6 до 150",
     "sqlfEdit"},
    {1,
     {{"sqtlEdit", ""}, {"sqlfEdit", ""}},
     "Значение поля \"Жилая\" обязательно должно быть указано.",
     "sqlfEdit"},
    {2,
     {{"ePhones", "123-4567"}},
     "Непонятное значение поля \"Телефоны для связи\". Введите значение заново.\r\nПример: 8-812-ХХХ-ХХХХ, "
     "+7-812-ХХХ-ХХХХ",
     "ePhones"},
    {4,
     {{"commission_agencyEdit", "101"}},
     "размер комиссии дожен быть в пределах от 0 до 100%",
     "commission_agencyEdit"},
    {4, {{"prcunitComboBox", ""}}, "", ""},
    {4,
     {{"prcEdit", "199"}},
     "Значение поля \"Цена\" должно быть в пределах от 200 руб. до 5 млн руб.",
     "prcEdit"},
    // Country houses (rows 6 to 9: Moscow sale and let, St Petersburg sale and let).
    {6,
     {{"ObtpComboBox", ""}},
     "Значение поля \"Тип объекта\" обязательно должно быть указано.",
     "ObtpComboBox"},
    {6, {{"RoadComboBox", ""}}, "Значение поля \"Шоссе\" обязательно должно быть указано.", "RoadComboBox"},
    {6,
     {{"FromMkadEdit", "171"}},
     "Значение поля \"От МКАД\" должно быть в пределах от 1 до 170",
     "FromMkadEdit"},
    {6, {{"FromMkadEdit", ""}}, "", ""},
    {8, {{"RoadComboBox", ""}}, "", ""},
    {6,
     {{"RgnComboBox", ""}},
     "Значение поля \"Название поселка\" обязательно должно быть указано.",
     "RgnComboBox"},
    {6,
     {{"SqEdit", "20001"}},
     "Значение поля \"Площадь дома\" должно быть в пределах от 1 до 20000",
     "SqEdit"},
    {6,
     {{"SqsEdit", "0.5"}},
     "Значение поля \"Площадь участка\" должно быть в пределах от 1 до 5000000",
     "SqsEdit"},
    {6, {{"PrcEdit", ""}}, "Значение поля \"Цена\" обязательно должно быть указано.", "PrcEdit"},
    {6, {{"PrcEdit", "750000"}}, "", ""},
    {6,
     {{"PrcEdit", "750000.5"}},
     "Значение поля \"Цена\" должно быть в пределах от 1 тыс руб. до 750000 тыс руб.",
     "PrcEdit"},
    {6, {{"PrcunitComboBox", ""}, {"PrcEdit", "900000"}}, "", ""},
    {7, {{"PrcEdit", "75000000"}}, "", ""},
    {7,
     {{"PrcEdit", "75000001"}},
     "Значение поля \"Цена\" должно быть в пределах от 1 руб. до 75000000 руб. в мес.",
     "PrcEdit"},
    {7,
     {{"ePhones", "звоните"}},
     "Непонятное значение поля \"Телефоны для связи\". Введите значение заново.",
     "ePhones"},
    {9,
     {{"ePhones", "123-4567"}},
     "Непонятное значение поля \"Телефоны для связи\". Введите значение заново.\r\nПример: 8-812-ХХХ-ХХХХ, "
     "+7-812-ХХХ-ХХХХ",
     "ePhones"},
    // New buildings: the house number and the total area are required, the price is the flat's.
    {RowIndex("NovaCity"),
     {{"bldaddrEdit", ""}},
     "Значение поля \"№ дома\" обязательно должно быть указано.",
     "bldaddrEdit"},
    {RowIndex("NovaCity"),
     {{"sqtlEdit", ""}, {"sqlfEdit", "30"}},
     "Значение поля \"Общая\" обязательно должно быть указано.",
     "sqtlEdit"},
    {RowIndex("NovaCity"),
     {{"rgnComboBox", ""}},
     "Значение поля \"Метро\" обязательно должно быть указано.",
     "rgnComboBox"},
    {RowIndex("NovaCity"),
     {{"prcEdit", "309.99"}},
     "Значение поля \"Цена\" должно быть в пределах от 310 тыс руб. до 450 млн руб.",
     "prcEdit"},
    {RowIndex("NovaCity"), {{"prc_sqEdit", ""}, {"sqlfEdit", ""}}, "", ""},
    {RowIndex("NovaCity"),
     {{"sqktEdit", "0.5"}},
     "Значение поля \"Кухня\" должно быть в пределах от 1 до 800",
     "sqktEdit"},
    // The address editors: a rouble minimum of 250 thousand, the area, the settlement and the street.
    {RowIndex("GeoCityFlat"),
     {{"prcEdit", "249.99"}},
     "Значение поля \"Цена\" должно быть в пределах от 250 тыс руб. до 450 млн руб.",
     "prcEdit"},
    {RowIndex("GeoCityFlat"), {{"prcEdit", "260"}}, "", ""},
    {RowIndex("GeoCityFlat"),
     {{"areaComboBox", ""}},
     "Значение поля \"Район \" обязательно должно быть указано.",
     "areaComboBox"},
    {RowIndex("GeoCityFlat"),
     {{"placeComboBox", ""}},
     "Значение поля \"Нас. пункт\" обязательно должно быть указано.",
     "placeComboBox"},
    {RowIndex("GeoCityFlat"),
     {{"strComboBox", ""}},
     "Значение поля \"Улица\" обязательно должно быть указано.",
     "strComboBox"},
    {RowIndex("GeoCityFlat"),
     {{"sqtlEdit", ""}},
     "Значение поля \"Общая\" обязательно должно быть указано.",
     "sqtlEdit"},
    {RowIndex("GeoRegionRoom"),
     {{"tlrmqtEdit", "25"}, {"slrmqtEdit", "3"}},
     "Значение поля \"в кв-ре\" должно быть в пределах от 1 до 20",
     "tlrmqtEdit"},
    {RowIndex("GeoRegionRoom"),
     {{"sqtlEdit", ""}, {"sqlfEdit", "151"}},
     "Значение поля \"Жилая\" должно быть в пределах от 6 до 150",
     "sqlfEdit"},
    {RowIndex("NovaGeoCity"),
     {{"tlrmqtEdit", ""}},
     "Значение поля \"Комнат\" обязательно должно быть указано.",
     "tlrmqtEdit"},
    {RowIndex("NovaGeoCity"),
     {{"prcEdit", "249"}},
     "Значение поля \"Цена\" должно быть в пределах от 250 тыс руб. до 450 млн руб.",
     "prcEdit"},
    // Commercial property: the area pair, the address and the price bounds of each unit, sale and let.
    {RowIndex("MskCommreCitySale"),
     {{"MinSqEdit", "100"}, {"MaxSqEdit", "50"}},
     "\"Площадь max\" не может быть меньше \"Площадь min\"",
     "MaxSqEdit"},
    {RowIndex("MskCommreCitySale"),
     {{"MinSqEdit", ""}, {"MaxSqEdit", ""}},
     "Значение одного из полей \"Площадь min (кв.м)\" или \"Площадь max (кв.м)\" обязательно должно быть "
     "указано.",
     "MinSqEdit"},
    {RowIndex("MskCommreCitySale"), {{"MinSqEdit", ""}, {"MaxSqEdit", "40"}}, "", ""},
    {RowIndex("MskCommreCitySale"),
     {{"MinSqEdit", "0.5"}},
     "Значение поля \"Площадь min (кв.м)\" должно быть в пределах от 1 до 100000",
     "MinSqEdit"},
    {RowIndex("MskCommreCitySale"),
     {{"MaxSqEdit", "100000.1"}},
     "Значение поля \"Площадь max (кв.м)\" должно быть в пределах от 1 до 100000",
     "MaxSqEdit"},
    {RowIndex("MskCommreCitySale"),
     {{"StrComboBox", ""}},
     "Значение поля \"Улица\" обязательно должно быть указано.",
     "StrComboBox"},
    {RowIndex("MskCommreCitySale"),
     {{"RgnComboBox", ""}},
     "Значение поля \"Метро\" обязательно должно быть указано.",
     "RgnComboBox"},
    {RowIndex("MskCommreCitySale"),
     {{"ObtpComboBox", ""}},
     "Значение поля \"Тип объекта\" обязательно должно быть указано.",
     "ObtpComboBox"},
    {RowIndex("MskCommreCitySale"),
     {{"PrcEdit", ""}},
     "Значение поля \"Цена\" обязательно должно быть указано.",
     "PrcEdit"},
    {RowIndex("MskCommreCitySale"), {{"PrcEdit", "1750000"}}, "", ""},
    {RowIndex("MskCommreCitySale"),
     {{"PrcEdit", "1750001"}},
     "Значение поля \"Цена\" должно быть в пределах от 1 тыс руб. до 1750000 тыс руб.",
     "PrcEdit"},
    {RowIndex("MskCommreCitySale"),
     {{"PrcEdit", "70001"}, {"PrcunitComboBox", "$"}},
     "Значение поля \"Цена\" должно быть в пределах от $1 тыс до $70000 тыс",
     "PrcEdit"},
    {RowIndex("MskCommreCitySale"),
     {{"PrcEdit", "0.5"}, {"PrcunitComboBox", "евро"}},
     "Значение поля \"Цена\" должно быть в пределах от 1 тыс евро до 50000 тыс евро",
     "PrcEdit"},
    {RowIndex("MskCommreCitySale"), {{"PrcEdit", "9999999"}, {"PrcunitComboBox", ""}}, "", ""},
    {RowIndex("MskCommreRegionLet"),
     {{"PrcEdit", "17500001"}},
     "Значение поля \"Цена\" должно быть в пределах от 1 руб. до 17 500 000 руб. в мес.",
     "PrcEdit"},
    {RowIndex("MskCommreRegionLet"),
     {{"PrcEdit", "7000001"}, {"PrcunitComboBox", "$ в мес."}},
     "Значение поля \"Цена\" должно быть в пределах от $1 до $7 000 000 в мес.",
     "PrcEdit"},
    {RowIndex("MskCommreRegionLet"),
     {{"PrcEdit", "5000001"}, {"PrcunitComboBox", "евро в мес."}},
     "Значение поля \"Цена\" должно быть в пределах от 1 евро до 5 000 000 евро в мес.",
     "PrcEdit"},
    {RowIndex("MskCommreRegionLet"), {{"StrEdit", ""}}, "", ""},
    {RowIndex("MskCommreRegionLet"),
     {{"StrEdit", "раз два три четыре пять шесть семь"}},
     "Улица не может состоять более чем из 6 слов",
     "StrEdit"},
    {RowIndex("MskCommreRegionLet"),
     {{"RgnComboBox", ""}},
     "Значение поля \"Населенный пункт\" обязательно должно быть указано.",
     "RgnComboBox"},
    {RowIndex("SpbCommreCityLet"),
     {{"ePhones", "123-4567"}},
     "Непонятное значение поля \"Телефоны для связи\". Введите значение заново.\r\nПример: 8-812-ХХХ-ХХХХ, "
     "+7-812-ХХХ-ХХХХ",
     "ePhones"},
    {RowIndex("SpbCommreRegionSale"), {{"StrEdit", "раз два три четыре пять шесть"}}, "", ""},
    // The regional editor: its own rouble minimum, a room's counts and areas.
    {RowIndex("RegnFlat"),
     {{"prcEdit", "249.99"}},
     "Значение поля \"Цена\" должно быть в пределах от 250 тыс руб. до 450 млн руб.",
     "prcEdit"},
    {RowIndex("RegnFlat"), {{"prcEdit", "250"}}, "", ""},
    {RowIndex("RegnFlat"),
     {{"prcunitComboBox", ""}},
     "Значение поля \"Ед.цены\" обязательно должно быть указано.",
     "prcunitComboBox"},
    {RowIndex("RegnFlat"),
     {{"sqtlEdit", "50"}, {"sqlfEdit", "30"}, {"sqktEdit", "25"}},
     "Жилая площадь и площадь кухни не могут быть больше общей площади",
     ""},
    {RowIndex("RegnFlat"), {{"sqtlEdit", "50"}, {"sqlfEdit", "30"}, {"sqktEdit", ""}}, "", ""},
    {RowIndex("RegnFlat"),
     {{"sqtlEdit", ""}},
     "Значение поля \"Общая\" обязательно должно быть указано.",
     "sqtlEdit"},
    {RowIndex("RegnFlat"),
     {{"sqlfEdit", "801"}},
     "Значение поля \"Жилая\" должно быть в пределах от 1 до 800",
     "sqlfEdit"},
    {RowIndex("RegnFlat"),
     {{"tlrmqtEdit", "21"}},
     "Значение поля \"Комнат\" должно быть в пределах от 1 до 20",
     "tlrmqtEdit"},
    {RowIndex("RegnFlat"),
     {{"bldhtEdit", "5"}, {"bldflrEdit", "6"}},
     "Этаж дома должен быть не меньше 1 и не больше этажности 5",
     "bldflrEdit"},
    {RowIndex("RegnRoom"),
     {{"tlrmqtEdit", "3"}, {"slrmqtEdit", "4"}},
     "Значение поля \"Комнат\" должно быть в пределах от 1 до 3",
     "slrmqtEdit"},
    {RowIndex("RegnRoom"),
     {{"tlrmqtEdit", ""}},
     "Значение поля \"Комнат в кв-ре\" обязательно должно быть указано.",
     "tlrmqtEdit"},
    {RowIndex("RegnRoom"),
     {{"sqtlEdit", ""}, {"sqlfEdit", ""}},
     "Значение поля \"Жилая\" обязательно должно быть указано.",
     "sqlfEdit"},
    {RowIndex("RegnRoom"), {{"sqtlEdit", ""}}, "", ""},
};

// Uses the same fixture as the rows, but its parameter is a case, which names its row.
class Checks : public Editors, public testing::WithParamInterface<TCheckCase> {};

// A refused case must give one message, leave the table empty, keep the dialog open with its
// entries and put the focus on the field at fault. A case with an empty message must save one
// record without any box.
TEST_P(Checks, ARefusedFieldNamesItselfKeepsWhatWasTypedAndWritesNothing) {
  const TCheckCase& c = GetParam();
  Open(kRows[c.Row]);
  Edit(-2);
  FillAll();
  for (const auto& [name, value] : c.Set) {
    QWidget* w = Control(QString::fromUtf8(name));
    ASSERT_TRUE(w) << name;
    // The text is set whole and not typed, as if pasted. Values that keys might not produce, such
    // as words in the phones, reach the check this way.
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(QString::fromUtf8(value));
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      // A list takes the item of that text.
      combo->setCurrentIndex(combo->isEditable() || !*value ? -1 : combo->findText(QString::fromUtf8(value)));
      // The index is cleared before the text is set. The other way round, the change of index
      // would replace the text just written.
      if (combo->isEditable()) combo->setEditText(QString::fromUtf8(value));
    }
  }
  Save();
  const QStringList boxes = Dialogs.Texts(TDialogKind::Warning);
  if (!*c.Message) {
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_EQ(Count(), 1);
    return;
  }
  // Comparing the whole list also shows that the checks stop at the first refusal and do not open
  // a box for each field.
  ASSERT_EQ(boxes, QStringList{QString::fromUtf8(c.Message)});
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(Form->isVisible());
  EXPECT_TRUE(Frame->Changed());
  if (*c.Focus) {
    // Asks the dialog for its own focus child, which is known even when the window system has not
    // made the window active.
    QWidget* focused = Form->focusWidget();
    ASSERT_TRUE(focused);
    // An editable combo box gives the focus to its line edit.
    if (auto* combo = qobject_cast<QComboBox*>(focused->parentWidget());
        combo && combo->lineEdit() == focused)
      focused = combo;
    EXPECT_EQ(focused->objectName(), QString::fromUtf8(c.Focus));
  }
  // A refusal must not correct or clear what was entered, even where it is out of bounds.
  for (const auto& [name, value] : c.Set)
    EXPECT_EQ(Shown(QString::fromUtf8(name)), QString::fromUtf8(value)) << name;
}

// A case by its row, the controls it sets and whether the save is refused: plain ASCII, unlike the
// texts typed.
std::string CaseName(const TCheckCase& c) {
  // The first case gives "MskCityFlat_sqtlEdit_Refused". Control names are ASCII, as gtest needs
  // for test names; the values and messages are not and stay out.
  std::string name = kRows[c.Row].Name;
  for (const auto& [control, value] : c.Set) name += std::string("_") + control;
  return name + (*c.Message ? "_Refused" : "_Saved");
}
void PrintTo(const TCheckCase& c, std::ostream* out) {
  *out << CaseName(c);
}

// The index keeps cases of the same controls apart.
INSTANTIATE_TEST_SUITE_P(Bounds, Checks, testing::ValuesIn(kChecks),
                         [](const testing::TestParamInfo<TCheckCase>& info) {
                           // Two cases may set the same controls of one row with the same outcome,
                           // and gtest demands unique names, so the position in kChecks is
                           // appended.
                           return CaseName(info.param) + '_' + std::to_string(info.index);
                         });

// A stored advert every check lets pass.
QString Advert(const QString& extra = QString()) {
  // Values are as stored: sqtl 500 means 50.0 square metres. Extra must not repeat an attribute
  // that is already here, since XML forbids duplicates; a test that needs another kind replaces
  // the text instead.
  return QStringLiteral(
             "<record aptp_id='1' area_id='1' tlrmqt='2' rgn_id='1' street_id='1' bldflr='2' bldht='5' "
             "sqtl='500' prc='5000' prcunit_id='1' phones='8-495-123-4567' %1/>")
      .arg(extra);
}

// Follows the button that saves and goes on with another advert: the first is stored and reported
// to the page, then the same dialog stands empty on a new record with nothing to lose. The
// ordinary save then stores the second and ends the dialog.
TEST_F(Editors, ANewAdvertOffersAnotherAndThePageListsTheSavedOne) {
  Open(kRows[0]);
  Edit(-2);
  EXPECT_TRUE(Form->addButton->isVisibleTo(Form.get()));
  EXPECT_FALSE(Form->prevButton->isVisibleTo(Form.get()));
  EXPECT_FALSE(Form->nextButton->isVisibleTo(Form.get()));
  FillAll();
  Form->addButton->click();
  EXPECT_EQ(Page.Changes, 1);
  EXPECT_EQ(Count(), 1);
  // The frame is back at the id of a new record. Had it kept the saved one, the second advert
  // would overwrite the first.
  EXPECT_EQ(Frame->RecId, -2);
  EXPECT_TRUE(Form->isVisible());
  EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral("добавление")));
  EXPECT_TRUE(Habit()->tlrmqtEdit->text().isEmpty());
  EXPECT_FALSE(Frame->Changed());
  // The second one is saved and closes the dialog.
  FillAll();
  Save();
  EXPECT_EQ(Form->result(), QDialog::Accepted);
  EXPECT_EQ(Count(), 2);
  EXPECT_TRUE(Form->SavedAny());
}

// Uses three adverts told apart by their notes, so the frame can be seen to move. Going on is a
// save followed by a move; when the save is refused, neither the frame nor the grid may leave the
// record.
TEST_F(Editors, MovingSavesFirstAndAFailedCheckStaysOnTheRecord) {
  Open(kRows[0], Advert(QStringLiteral("cm='первая'")) + Advert(QStringLiteral("cm='вторая'")) +
                     Advert(QStringLiteral("cm='третья'")));
  const int first = *Layer()->RecIdByIdx(0), second = *Layer()->RecIdByIdx(1),
            third = *Layer()->RecIdByIdx(2);
  // Puts the grid on the record that is opened, as the page does; the comparisons below check that
  // grid and frame move together.
  Grid->SetCurRecId(first);
  Edit(first);
  ExpectLoaded();
  EXPECT_FALSE(Form->addButton->isVisibleTo(Form.get()));
  EXPECT_FALSE(Form->prevButton->isEnabled());
  EXPECT_TRUE(Form->nextButton->isEnabled());

  // 5 lies below the lower bound of 11, so the move has to stop at the check.
  Habit()->sqtlEdit->setText(QStringLiteral("5"));
  Form->nextButton->click();
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Warning),
            QStringList{QStringLiteral("Значение поля \"Общая\" должно быть в пределах от 11 до 1000")});
  EXPECT_EQ(Frame->RecId, first);
  EXPECT_EQ(Grid->GetCurRecId(), first);
  EXPECT_EQ(Habit()->cmEdit->text(), QStringLiteral("первая"));

  Habit()->sqtlEdit->setText(QStringLiteral("50.5"));
  Form->nextButton->click();
  // The move saved the corrected area, 50.5, as 505 tenths before it loaded the next record.
  EXPECT_EQ(Field(first, "sqtl"), QStringLiteral("505"));
  EXPECT_EQ(Frame->RecId, second);
  EXPECT_EQ(Grid->GetCurRecId(), second);
  EXPECT_EQ(Habit()->cmEdit->text(), QStringLiteral("вторая"));
  EXPECT_TRUE(Form->prevButton->isEnabled());
  Form->nextButton->click();
  EXPECT_EQ(Frame->RecId, third);
  // At either end of the list the button that would lead out of it is disabled.
  EXPECT_FALSE(Form->nextButton->isEnabled());
  Form->prevButton->click();
  EXPECT_EQ(Habit()->cmEdit->text(), QStringLiteral("вторая"));
  EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral("редактирование")));
}

TEST_F(Editors, ARecordKeepsItsOwnKindAndOneOfNoKindTakesThePages) {
  // A flat frame that moves on to a room and to a record of no known kind.
  Open(kRows[0], Advert() +
                     Advert(QStringLiteral("slrmqt='1'"))
                         .replace(QStringLiteral("aptp_id='1' area_id='1'"),
                                  QStringLiteral("aptp_id='2' area_id='1'")) +
                     Advert().remove(QStringLiteral("aptp_id='1' area_id='1'")));
  // The table holds a flat, a room (aptp_id 2) and a record from which both kind fields were
  // removed, in this order.
  const int room = *Layer()->RecIdByIdx(1), none = *Layer()->RecIdByIdx(2);
  Edit(*Layer()->RecIdByIdx(0));
  // The frame was made for a flat and now shows a room. The save that follows must write the
  // record's kind, 2 and 1, and not the one the frame was opened with.
  Form->nextButton->click();
  ASSERT_EQ(Frame->RecId, room);
  Habit()->cmEdit->setText(QStringLiteral("комната"));
  Form->nextButton->click();
  EXPECT_EQ(Field(room, "cm"), QStringLiteral("комната"))
      << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
  EXPECT_EQ(Field(room, "aptp_id"), QStringLiteral("2"));
  EXPECT_EQ(Field(room, "area_id"), QStringLiteral("1"));
  ASSERT_EQ(Frame->RecId, none);
  Save();
  // The record had no kind, so it takes the page's, a city flat, stored as 1 and 1.
  EXPECT_EQ(Field(none, "aptp_id"), QStringLiteral("1"));
  EXPECT_EQ(Field(none, "area_id"), QStringLiteral("1"));
}

// Escape on an untouched advert closes at once. After a change both Escape and the dialog's button
// ask first: No keeps the dialog and the entry, Yes closes it and the table stays as it was.
TEST_F(Editors, ClosingAChangedAdvertAsksAndNoKeepsEveryEntry) {
  Open(kRows[0], Advert());
  const int id = *Layer()->RecIdByIdx(0);
  Edit(id);
  // Unchanged: nothing is asked.
  PressKey(Form.get(), Qt::Key_Escape);
  EXPECT_FALSE(Form->isVisible());
  EXPECT_TRUE(Dialogs.Records().empty());

  Edit(id);
  Habit()->cmEdit->setText(QStringLiteral("передумал"));
  EXPECT_TRUE(Frame->Changed());
  // The answer is lined up before the key is sent, because the question appears and is answered
  // while the key is still being handled.
  Dialogs.Answer(TDialogAnswer::No);
  PressKey(Form.get(), Qt::Key_Escape);
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(Habit()->cmEdit->text(), QStringLiteral("передумал"));
  EXPECT_EQ(Dialogs.Records().back().Text, QStringLiteral("Отменить изменения?"));
  Dialogs.Answer(TDialogAnswer::Yes);
  Form->Button1->click();
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Field(id, "cm"), QString());
}

TEST_F(Editors, CtrlEnterSavesAsTheButtonDoes) {
  Open(kRows[0], Advert());
  const int id = *Layer()->RecIdByIdx(0);
  Edit(id);
  // The stored floor is 2, so a house of one storey is refused: the shortcut runs the same checks
  // as the button. With 17 storeys it saves.
  Habit()->bldhtEdit->setText(QStringLiteral("1"));
  PressKey(Form.get(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Warning).size(), 1);
  Habit()->bldhtEdit->setText(QStringLiteral("17"));
  PressKey(Form.get(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(Form->result(), QDialog::Accepted);
  EXPECT_EQ(Field(id, "bldht"), QStringLiteral("17"));
}

TEST_F(Editors, EnterInAFieldPressesNoButton) {
  Open(kRows[0], Advert());
  Edit(*Layer()->RecIdByIdx(0));
  const QString phones = Frame->ePhones->text();
  // Were any button the dialog's default, Enter would press it: the phones' button opens the agents.
  for (QPushButton* button : Form->findChildren<QPushButton*>()) {
    // In a QDialog Enter presses the default button, and an auto-default button can become that by
    // itself, so both flags have to be off on each button of the form.
    EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
  }
  Habit()->bldhtEdit->setFocus();
  PressKey(Habit()->bldhtEdit, Qt::Key_Return);
  EXPECT_TRUE(Form->isVisible());
  // The agents' dialog would be a window of its own, so it is looked for among the top-level
  // widgets.
  for (QWidget* window : QApplication::topLevelWidgets())
    EXPECT_FALSE(qobject_cast<TBrokerSelectForm*>(window) && window->isVisible());
  EXPECT_EQ(Frame->ePhones->text(), phones);
}

// Commercial property and country houses: a sale is typed in thousands and kept in units.
TEST(SalePrice, MovesBetweenUnitsAndThousandsExactly) {
  // The point moves three digits to the left: 1234567 becomes 1234.567, and 5 is padded to 0.005.
  // Zeros at the end are dropped, so 5000000 gives 5000 and 500 gives 0.5. Ten digits go beyond 32
  // bits and must still come out exactly.
  EXPECT_EQ(UnitsToThousandsText(QStringLiteral("1234567")), QStringLiteral("1234.567"));
  EXPECT_EQ(UnitsToThousandsText(QStringLiteral("5")), QStringLiteral("0.005"));
  EXPECT_EQ(UnitsToThousandsText(QStringLiteral("9999999999")), QStringLiteral("9999999.999"));
  EXPECT_EQ(UnitsToThousandsText(QStringLiteral("5000000")), QStringLiteral("5000"));
  EXPECT_EQ(UnitsToThousandsText(QStringLiteral("500")), QStringLiteral("0.5"));
  // Stored units have to be whole. A fraction such as 12.5 has no exact meaning here and gives no
  // text, while a fraction of zero, as in the next check, is accepted.
  EXPECT_EQ(UnitsToThousandsText(QStringLiteral("12.5")), std::nullopt);
  // A stored price of a floating field reads "120000.0"; a typed "+" is no part of the number.
  EXPECT_EQ(UnitsToThousandsText(QStringLiteral("120000.0")), QStringLiteral("120"));
  // The second argument is the number of digits the point moves to the right: 12,5 by 3 is 12500.
  // A comma and a leading plus are both read.
  EXPECT_EQ(ScaledWholeText(QStringLiteral("+12,5"), 3), QStringLiteral("12500"));
  EXPECT_EQ(ScaledWholeText(QStringLiteral("1234.567"), 3), QStringLiteral("1234567"));
  // What remains behind the point is cut off and not rounded: 0,0019 by 3 is 1.9 and gives 1, and
  // 12.9 by 0 gives 12.
  EXPECT_EQ(ScaledWholeText(QStringLiteral("0,0019"), 3), QStringLiteral("1"));
  EXPECT_EQ(ScaledWholeText(QStringLiteral("12.9"), 0), QStringLiteral("12"));
  EXPECT_EQ(ScaledWholeText(QStringLiteral("двенадцать"), 0), std::nullopt);
  // Exponents are not read as numbers, although a general text-to-number conversion would take 1e3
  // as 1000.
  EXPECT_EQ(ScaledWholeText(QStringLiteral("1e3"), 3), std::nullopt);
}

// With one declared field missing, loading stops with the error panel. From then on the save and
// the move to the next advert must do nothing: the frame holds no complete record, and writing it
// could empty fields that were not loaded.
TEST_F(Editors, AfterAFailedLoadNothingIsSavedOrMovedUntilALoadSucceeds) {
  // A table without "broker_ruid": the agent block cannot load.
  Open(kRows[0], Advert() + Advert(), QStringLiteral("broker_ruid"));
  const int first = *Layer()->RecIdByIdx(0);
  const auto before = Snapshot(first);
  Edit(first);
  // Just opened: nothing to repeat.
  EXPECT_TRUE(Form->PanelError->isVisibleTo(Form.get()));
  EXPECT_TRUE(Form->ErrorLabel->text().startsWith(QStringLiteral("Ошибка с кодом ")));
  EXPECT_FALSE(Form->RestartButton->isVisibleTo(Form.get()));
  Save();
  Form->nextButton->click();
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(Count(), 2);
  // The whole record is compared, so even one field written by the save or by the move would show.
  EXPECT_EQ(Snapshot(first), before);
  EXPECT_TRUE(Dialogs.Records().empty());
}

// Here the load succeeds and the save fails, after the person has typed everything. Nothing may
// reach the table, and the entries have to count as unsaved.
TEST_F(Editors, AFailedSaveWritesNothingAndLeavesTheAdvertChanged) {
  // A table without "area_id": the save stops at its fixed fields.
  Open(kRows[0], QString(), QStringLiteral("area_id"));
  Edit(-2);
  FillAll();
  Save();
  ASSERT_EQ(Dialogs.Records().size(), 1u);
  EXPECT_EQ(Dialogs.Records()[0].Caption, QStringLiteral("Неверные данные"));
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(Frame->Changed());
  // The table must have left its editing state. A half-filled new record left open there would get
  // in the way of the next save.
  EXPECT_FALSE(Layer()->Editing());
  EXPECT_EQ(Habit()->tlrmqtEdit->text(), QStringLiteral("3"));
  // So closing still asks.
  Dialogs.Answer(TDialogAnswer::No);
  Form->Button1->click();
  EXPECT_TRUE(Form->isVisible());
}

// The rental editor reports the same failure differently from the flat editor: no message box, but
// the dialog's error panel with a button that tries the save again. The field is still missing, so
// the retry ends in the same panel.
TEST_F(Editors, TheRentalEditorHandsAFailedSaveToTheErrorPanelWithARetry) {
  Open(kRows[4], QString(), QStringLiteral("area_id"));
  Edit(-2);
  FillAll();
  Save();
  EXPECT_TRUE(Dialogs.Records().empty());
  EXPECT_TRUE(Form->PanelError->isVisibleTo(Form.get()));
  EXPECT_TRUE(Form->RestartButton->isVisibleTo(Form.get()));
  EXPECT_TRUE(Frame->Changed());
  Form->RestartButton->click();
  EXPECT_TRUE(Form->PanelError->isVisibleTo(Form.get()));
  EXPECT_EQ(Count(), 0);
}

TEST_F(Editors, TheRentalEditorWritesPhonesNormalised) {
  Open(kRows[4]);
  Edit(-2);
  FillAll();
  // Two numbers without the usual hyphens, separated by a comma. Saving groups the digits of each
  // and keeps their order.
  Frame->ePhones->setText(QStringLiteral("1234567, 8 495 1234567"));
  Save();
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Field(Frame->RecId, "phones"), QStringLiteral("123-4567, 8-495-123-4567"));
}

// A note that speaks of a new building while the status is another one makes the save ask. The
// answer No stops the save, and the status is then set to the matching item with the focus on it,
// so the next save passes.
TEST_F(Editors, ANoteOfANewBuildingAsksForItsStatus) {
  Open(kRows[0]);
  Edit(-2);
  FillAll();
  Habit()->fltstComboBox->setCurrentIndex(0);
  Habit()->cmEdit->setText(QStringLiteral("Новостройка у парка"));
  Dialogs.Answer(TDialogAnswer::No);
  Save();
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Habit()->fltstComboBox->currentText(), QStringLiteral("НОВОСТРОЙКА"));
  EXPECT_EQ(Form->focusWidget(), Habit()->fltstComboBox);
  EXPECT_TRUE(Frame->Changed());
  // With the status chosen the note passes.
  Save();
  EXPECT_EQ(Count(), 1);
}

TEST_F(Editors, NumericEditsTakeOnlyNumbersAndListsCompleteWhatIsTyped) {
  Open(kRows[0]);
  Edit(-2);
  // The letter, the space and the minus are dropped as they are typed, which leaves 25.
  Type(Habit()->tlrmqtEdit, QStringLiteral("2a -5"));
  EXPECT_EQ(Habit()->tlrmqtEdit->text(), QStringLiteral("25"));
  // The first comma becomes a point and the second is dropped, so "54,5,7" ends as 54.57.
  Type(Habit()->sqtlEdit, QStringLiteral("54,5,7"));
  EXPECT_EQ(Habit()->sqtlEdit->text(), QStringLiteral("54.57"));
  // Pasted text that is no number does not stay.
  Habit()->bldhtEdit->setText(QStringLiteral("девять"));
  EXPECT_TRUE(Habit()->bldhtEdit->text().isEmpty());

  auto* far = Habit()->farComboBox;
  Type(far->lineEdit(), QStringLiteral("1"));
  // One digit is enough to find the item. The completed tail is selected, so the next key typed
  // would replace it.
  EXPECT_EQ(far->currentText(), QStringLiteral("10 мин пешком"));
  EXPECT_EQ(far->lineEdit()->selectedText(), QStringLiteral("0 мин пешком"));
  far->lineEdit()->clear();
  // No item begins with this letter, and this list takes nothing but its items, so the letter does
  // not stay. The street list below behaves differently and keeps unknown text.
  Type(far->lineEdit(), QStringLiteral("ф"));
  EXPECT_TRUE(far->currentText().isEmpty());
  // A street that the list lacks stays as typed.
  auto* street = qobject_cast<QComboBox*>(Habit()->strComboBox);
  ASSERT_TRUE(street);
  Type(street->lineEdit(), QStringLiteral("ул. Чк"));
  EXPECT_EQ(street->currentText(), QStringLiteral("ул. Чкалова"));
  street->lineEdit()->clear();
  Type(street->lineEdit(), QStringLiteral("Безымянная"));
  EXPECT_EQ(street->currentText(), QStringLiteral("Безымянная"));
}

// These fields are not typed here but loaded with the record, so the test shows that a save
// carries them through and does not drop them.
TEST_F(Editors, PhotosMemoAndAgencyOfAnAdvertStayAsTheyWere) {
  Open(kRows[0], Advert(QStringLiteral("photos='3,17' user_memo='звонить вечером' agency='Дом'")));
  const int id = *Layer()->RecIdByIdx(0);
  Edit(id);
  EXPECT_EQ(Frame->PhotoSelectionFrame->GetPhotoIds(), QStringLiteral("3,17"));
  EXPECT_EQ(Frame->memoUserMemo->toPlainText(), QStringLiteral("звонить вечером"));
  Save();
  EXPECT_EQ(Field(id, "photos"), QStringLiteral("3,17"));
  EXPECT_EQ(Field(id, "user_memo"), QStringLiteral("звонить вечером"));
  EXPECT_EQ(Field(id, "agency"), QStringLiteral("Дом"));
  // The agency is remembered for adverts that have none.
  EXPECT_EQ(GetAdvSetup().AgencyName(), QStringLiteral("Дом"));
  Edit(-2);
  FillAll();
  Save();
  EXPECT_EQ(Field(Frame->RecId, "agency"), QStringLiteral("Дом"));
}

// Replaces the table from Open with one in a database file, so that a second connection can lock
// it. The save must fail with a message, keep the dialog and its entries, and succeed once the
// lock is gone.
TEST_F(Editors, ALockedTableRefusesTheSaveWithItsErrorAndKeepsWhatWasTyped) {
  Open(kRows[0]);
  const QString def =
      Folder.Write(QStringLiteral("adverts.xml"),
                   QStringLiteral("<data-layer class='DL.DataLayer'><table class='DL.ZEBFile' create='1'>"
                                  "<local-path>.</local-path><file>adverts.zeb</file>%1</table></data-layer>")
                       .arg(AdvertFields(false))
                       .toUtf8());
  // The agents and the page settings from Open stay in use; only the adverts move to the file. The
  // grid gets its content again because the table behind Wrap is a new one.
  Wrap->SetInitNode(TXmlDocument::Load(def).DocumentElement());
  Wrap->SetActive(true);
  Grid->SetContent(Wrap.get());
  Edit(-2);
  ExpectLoaded();
  FillAll();
  // Another program holds the file for writing.
  TSqlConnection other(Folder.File(QStringLiteral("adverts.zeb")), TSqlConnection::TMode::ReadWrite);
  // An exclusive transaction shuts other connections to the file out, those of the same process
  // included.
  TSqlStatement(other, QStringLiteral("BEGIN EXCLUSIVE")).Run();
  Save();
  // The lock is released before anything is checked, because Count has to read the same file.
  TSqlStatement(other, QStringLiteral("ROLLBACK")).Run();
  ASSERT_EQ(Dialogs.Records().size(), 1u);
  EXPECT_EQ(Dialogs.Records()[0].Caption, QStringLiteral("Неверные данные"));
  EXPECT_FALSE(Dialogs.Records()[0].Text.isEmpty());
  EXPECT_TRUE(Form->isVisible());
  EXPECT_TRUE(Frame->Changed());
  EXPECT_EQ(Count(), 0);
  for (const auto& [name, value] : Expected) EXPECT_EQ(Shown(name), value) << name.toStdString();
  // Once the file is free the same entries are saved.
  Save();
  EXPECT_EQ(Count(), 1);
}

// A flat of the Moscow region whose address the dictionary gives; Extra adds or replaces fields.
QString GeoAdvert(const QString& extra) {
  // Has no address of its own: the test adds either the old codes or the ids of the dictionary.
  return QStringLiteral(
             "<record aptp_id='1' area_id='1' tlrmqt='2' bldaddr='7' bldflr='2' bldht='5' sqtl='500' "
             "prc='5000' "
             "prcunit_id='1' phones='8-495-123-4567' %1/>")
      .arg(extra);
}

// Three older adverts share the same old codes. The first has nothing else, the second also has a
// street typed in this editor, and the third has a street text from another field. Only the second
// keeps its text; the other two get the dictionary's street.
TEST_F(Editors, AnOlderAdvertFindsItsAddressByItsOldCodesUnlessItsStreetWasTypedHere) {
  Open(kRows[RowIndex("GeoCityFlat")],
       GeoAdvert(QStringLiteral("rgn_id='5007' street_id='70071'")) +
           GeoAdvert(QStringLiteral("rgn_id='5007' street_id='70071' geo_street_text='Садовая ул.'")) +
           GeoAdvert(QStringLiteral("rgn_id='5007' street_id='70071' street='Можайское шоссе'")));
  const int byCodes = *Layer()->RecIdByIdx(0), typed = *Layer()->RecIdByIdx(1),
            olderText = *Layer()->RecIdByIdx(2);
  Edit(byCodes);
  ExpectLoaded();
  auto* geo = qobject_cast<TMskHabitEditGeoFrame*>(Frame.get());
  ASSERT_TRUE(geo);
  EXPECT_EQ(geo->areaComboBox->currentText(), QStringLiteral("Одинцовский район"));
  EXPECT_EQ(geo->placeComboBox->currentText(), QStringLiteral("Одинцово"));
  EXPECT_EQ(geo->streetBox->currentText(), QStringLiteral("Можайское ш."));
  // Finding the address by old codes fills controls but is not the person's change, so the advert
  // still counts as unchanged.
  EXPECT_FALSE(Frame->Changed());
  Save();
  EXPECT_EQ(Form->result(), QDialog::Accepted)
      << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
  // The save writes the ids found for the old codes, so the next opening no longer depends on
  // them. The frame is still alive after the dialog has closed and can be asked for its ids.
  EXPECT_EQ(Field(byCodes, "geo_area_id").toInt(), geo->AreaId);
  EXPECT_GT(Field(byCodes, "geo_street_id").toInt(), 0);
  // The old codes stay as they were.
  EXPECT_EQ(Field(byCodes, "rgn_id"), QStringLiteral("5007"));

  Edit(typed);
  // Edit made a new frame, so the pointer has to be taken again.
  geo = qobject_cast<TMskHabitEditGeoFrame*>(Frame.get());
  EXPECT_EQ(geo->placeComboBox->currentText(), QStringLiteral("Одинцово"));
  EXPECT_EQ(geo->streetBox->currentText(), QStringLiteral("Садовая ул."));
  Save();
  // An id of 0 together with a text marks a street that was typed and is not in the dictionary.
  EXPECT_EQ(Field(typed, "geo_street_id"), QStringLiteral("0"));
  EXPECT_EQ(Field(typed, "geo_street_text"), QStringLiteral("Садовая ул."));
  // A street text that an older editor left beside the old code does not hide the code.
  Edit(olderText);
  geo = qobject_cast<TMskHabitEditGeoFrame*>(Frame.get());
  EXPECT_EQ(geo->streetBox->currentText(), QStringLiteral("Можайское ш."));
  Save();
  EXPECT_GT(Field(olderText, "geo_street_id").toInt(), 0);
  EXPECT_EQ(Field(olderText, "geo_street_text"), QString());
}

// Walks the dictionary address downwards and back: locked levels, completion, a settlement that
// has no streets, and what a change higher up does to the levels below it.
TEST_F(Editors, TheAddressIsChosenLevelByLevelAndASettlementWithoutStreetsTakesATypedOne) {
  Open(kRows[RowIndex("GeoCityFlat")]);
  Edit(-2);
  auto* geo = qobject_cast<TMskHabitEditGeoFrame*>(Frame.get());
  ASSERT_TRUE(geo);
  // Nothing chosen: the lower levels wait, and say what for.
  EXPECT_FALSE(geo->placeComboBox->isEnabled());
  // A locked level shows the reason in its own text, so a save must not take that text for an
  // address.
  EXPECT_EQ(geo->placeComboBox->currentText(), QStringLiteral("не выбран район"));
  EXPECT_FALSE(geo->bldaddrEdit->isEnabled());
  EXPECT_EQ(geo->strEdit->text(), QStringLiteral("не выбран нас. пункт"));
  FillAll();
  // Completion selects the completed tail, so typing on replaces it.
  geo->streetBox->lineEdit()->clear();
  geo->streetBox->lineEdit()->setFocus();
  Type(geo->streetBox->lineEdit(), QStringLiteral("Мож"));
  EXPECT_EQ(geo->streetBox->currentText(), QStringLiteral("Можайское ш."));
  EXPECT_EQ(geo->streetBox->lineEdit()->selectedText(), QStringLiteral("айское ш."));

  // Another settlement drops the chosen street; one without streets takes a typed street.
  geo->placeComboBox->setCurrentIndex(geo->placeComboBox->findText(QStringLiteral("Кубинка")));
  // The street belonged to the old settlement, so its id is cleared. The list gives way to a plain
  // edit because the new settlement has no streets to offer.
  EXPECT_EQ(geo->StreetId, 0);
  EXPECT_TRUE(geo->strEdit->isVisibleTo(Frame.get()));
  EXPECT_FALSE(geo->streetBox->isVisibleTo(Frame.get()));
  geo->strEdit->clear();
  Type(geo->strEdit, QStringLiteral("Лесная ул."));
  Save();
  ASSERT_EQ(Count(), 1) << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
  const int id = Frame->RecId;
  EXPECT_EQ(Field(id, "geo_street_id"), QStringLiteral("0"));
  EXPECT_EQ(Field(id, "geo_street_text"), QStringLiteral("Лесная ул."));

  Edit(id);
  geo = qobject_cast<TMskHabitEditGeoFrame*>(Frame.get());
  EXPECT_EQ(geo->placeComboBox->currentText(), QStringLiteral("Кубинка"));
  EXPECT_EQ(geo->strEdit->text(), QStringLiteral("Лесная ул."));
  // Another settlement keeps the typed street; another area clears the settlement and the street.
  geo->placeComboBox->setCurrentIndex(geo->placeComboBox->findText(QStringLiteral("Звенигород")));
  // Typed text is tied to no settlement in the dictionary, so it stays; a chosen street would have
  // been dropped.
  EXPECT_EQ(geo->strEdit->text(), QStringLiteral("Лесная ул."));
  EXPECT_TRUE(Frame->Changed());
  geo->areaComboBox->setCurrentIndex(geo->areaComboBox->findText(QStringLiteral("Мытищинский район")));
  // The settlement belonged to the old area, so its id and its item go, and the street below is
  // locked again.
  EXPECT_EQ(geo->PlaceId, 0);
  EXPECT_EQ(geo->placeComboBox->currentIndex(), -1);
  EXPECT_FALSE(geo->streetBox->isEnabled());
  Save();
  // value(0) gives an empty string when there was no box, so a missing message fails the
  // comparison and does not crash.
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Warning).value(0),
            QStringLiteral("Значение поля \"Нас. пункт\" обязательно должно быть указано."));

  // The mortgage link leads to the information page of the maker's site.
  Q_EMIT geo->IpotekaUrlLabel->LinkClicked(0, QString());
  ASSERT_EQ(Dialogs.Texts(TDialogKind::Link).size(), 1);
  EXPECT_TRUE(Dialogs.Texts(TDialogKind::Link)[0].endsWith(QStringLiteral("/tolvar/vym4/ipoteka/")));
}

TEST_F(Editors, AnAreaOfASingleSettlementChoosesItAndListsItsStreets) {
  // The advert already has its okrug and region, so the area list holds the areas of that region.
  Open(kRows[RowIndex("GeoCityFlat")], GeoAdvert(QStringLiteral("geo_okrug_id='1' geo_region_id='36'")));
  Edit(*Layer()->RecIdByIdx(0));
  auto* geo = qobject_cast<TMskHabitEditGeoFrame*>(Frame.get());
  ASSERT_TRUE(geo);
  geo->areaComboBox->setCurrentIndex(geo->areaComboBox->findText(QStringLiteral("г. Воронеж")));
  // The settlement was not chosen by the test: as the only one of its area it is taken at once,
  // and that opens the street list and the house number.
  EXPECT_EQ(geo->placeComboBox->currentText(), QStringLiteral("Воронеж"));
  EXPECT_GT(geo->PlaceId, 0);
  EXPECT_TRUE(geo->streetBox->isVisibleTo(Frame.get()));
  EXPECT_EQ(geo->streetBox->count(), 2);
  EXPECT_TRUE(geo->bldaddrEdit->isEnabled());
}

TEST_F(Editors, ANewBuildingOverTheDictionaryNeedsThePagesAreaKindAndWritesNoFlatKind) {
  Open(kRows[RowIndex("NovaGeoCity")]);
  // Open copied the row's area kind into Desc; it is taken away before the frame is made. The load
  // has to fail, because no area could be written for the advert.
  Desc.AreaKind = 0;
  Edit(-2);
  EXPECT_TRUE(Form->PanelError->isVisibleTo(Form.get()));
  Save();
  EXPECT_EQ(Count(), 0);
}

// A commercial advert as stored: a sale price in units.
QString CommreAdvert(const QString& extra) {
  // Values are as stored: min_sq 1000 means 100.0 square metres. Operation, area and price come
  // from the test.
  return QStringLiteral(
             "<record obtp_id='1' str_id='1' min_sq='1000' prcunit_id='1' act_id='1' "
             "phones='8-495-123-4567' %1/>")
      .arg(extra);
}

// The first record disagrees with the page in operation and area and has its price changed; the
// second is only opened and saved. Between them they show the conversion to thousands and back,
// and that it does not wear the price down.
TEST_F(Editors, ACommercialSaleIsShownInThousandsAndStoredInUnitsUnrounded) {
  Open(kRows[RowIndex("MskCommreCitySale")],
       CommreAdvert(QStringLiteral("prc='1500000' optp_id='2' area_id='2' rgn_id='1'")) +
           CommreAdvert(QStringLiteral("prc='1234567' optp_id='1' area_id='1' rgn_id='1'")));
  const int first = *Layer()->RecIdByIdx(0);
  const int second = *Layer()->RecIdByIdx(1);
  Edit(first);
  ExpectLoaded();
  auto* frame = qobject_cast<TCommreEditFrame*>(Frame.get());
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->PrcEdit->text(), QStringLiteral("1500"));
  frame->PrcEdit->setText(QStringLiteral("1500.5"));
  Save();
  ASSERT_EQ(Form->result(), QDialog::Accepted)
      << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
  // The typed 1500.5 thousand is 1500500 units.
  EXPECT_EQ(Field(first, "prc"), QStringLiteral("1500500"));
  // The page's operation and area are written, whatever the record held.
  EXPECT_EQ(Field(first, "optp_id"), QStringLiteral("1"));
  EXPECT_EQ(Field(first, "area_id"), QStringLiteral("1"));
  // The edit still shows thousands: a second save keeps the price.
  EXPECT_EQ(frame->PrcEdit->text(), QStringLiteral("1500.5"));
  EXPECT_FALSE(frame->Changed());

  Edit(second);
  frame = qobject_cast<TCommreEditFrame*>(Frame.get());
  EXPECT_EQ(frame->PrcEdit->text(), QStringLiteral("1234.567"));
  Save();
  // 1234567 is shown as 1234.567 and goes back unchanged; rounding to whole thousands would have
  // lost 567 units.
  EXPECT_EQ(Field(second, "prc"), QStringLiteral("1234567"));
}

// The monthly suffix is added to the unit names when a record is loaded. Three openings and one
// further load of the same frame must still leave it there once per item.
TEST_F(Editors, ACommercialLetIsMonthlyInWholeUnitsAndSaysSoOnce) {
  Open(kRows[RowIndex("MskCommreRegionLet")],
       CommreAdvert(QStringLiteral("prc='300' optp_id='2' area_id='2' rgn_id='10' str_text='Центральная'")));
  const int id = *Layer()->RecIdByIdx(0);
  for (int load = 0; load < 3; ++load) {
    Edit(id);
    ExpectLoaded();
  }
  auto* frame = qobject_cast<TCommreEditFrame*>(Frame.get());
  // Loading the same frame again adds nothing either.
  frame->LoadRecord();
  for (int i = 0; i < frame->PrcunitComboBox->count(); ++i)
    EXPECT_EQ(frame->PrcunitComboBox->itemText(i).count(QStringLiteral(" в мес.")), 1)
        << frame->PrcunitComboBox->itemText(i).toStdString();
  EXPECT_EQ(frame->PrcEdit->text(), QStringLiteral("300"));
  EXPECT_EQ(frame->StrEdit->text(), QStringLiteral("Центральная"));
  frame->PrcEdit->setText(QStringLiteral("250.7"));
  Save();
  ASSERT_EQ(Form->result(), QDialog::Accepted)
      << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
  // A let takes whole units, and the fraction is cut off and not rounded: 250.7 is stored as 250.
  EXPECT_EQ(Field(id, "prc"), QStringLiteral("250"));
}

// A sale is stored in whole units, so 1500.5 cannot be turned into thousands. The load ends in the
// error panel, and the log names the place where it stopped.
TEST_F(Editors, ACommercialSalePriceThatIsNoIntegerCannotBeOpened) {
  Open(kRows[RowIndex("MskCommreCitySale")],
       CommreAdvert(QStringLiteral("prc='1500.5' optp_id='1' area_id='1'")));
  Edit(*Layer()->RecIdByIdx(0));
  EXPECT_TRUE(Form->PanelError->isVisibleTo(Form.get()));
  EXPECT_TRUE(Log.join(u'\n').contains(QStringLiteral("TCommreEditFrame.CorrectPrice: ")))
      << Log.join(u'\n').toStdString();
}

// The page's area kind is 1, yet the table gets 6: the St Petersburg editor has a number of its
// own for the region.
TEST_F(Editors, AStPetersburgRegionAdvertIsStoredInItsOwnArea) {
  Open(kRows[RowIndex("SpbCommreRegionSale")]);
  Edit(-2);
  FillAll();
  Save();
  ASSERT_EQ(Form->result(), QDialog::Accepted)
      << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
  EXPECT_EQ(Field(Frame->RecId, "area_id"), QStringLiteral("6"));
  auto* frame = qobject_cast<TCommreEditFrame*>(Frame.get());
  // The settlements of the region, not the stations.
  EXPECT_EQ(frame->RgnComboBox->findText(QStringLiteral("Гатчина")) >= 0, true);
}

// Follows the online address through its levels. A list is fetched when it is opened, a choice
// enables the level below, and a change higher up clears what no longer fits. The ids of the frame
// are compared along with the texts, because they are what decides whether the advert has an
// address.
TEST_F(Editors, TheOnlineAddressIsChosenLevelByLevelByKeysAndNeverKeepsAPlaceOutsideItsArea) {
  Open(kRows[RowIndex("RegnFlat")]);
  Edit(-2);
  ExpectLoaded();
  TBaseEditOnlineFrame* f = Online;
  ASSERT_TRUE(f);
  // A new advert: only the okrug can be chosen.
  EXPECT_TRUE(f->okrugComboBox->isEnabled());
  for (QComboBox* c : {static_cast<QComboBox*>(f->regionComboBox), static_cast<QComboBox*>(f->areaComboBox),
                       static_cast<QComboBox*>(f->placeComboBox), static_cast<QComboBox*>(f->streetComboBox)})
    EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
  EXPECT_EQ(f->regionComboBox->currentText(), QStringLiteral("не выбран округ"));
  EXPECT_FALSE(f->bldaddrEdit->isEnabled());

  // Opening shows the placeholder; the fetch comes after, and its first okrug is taken.
  f->okrugComboBox->setFocus();
  PressKey(f->okrugComboBox->lineEdit(), Qt::Key_Down);
  // Events have not been handled yet, so the list still holds only the placeholder.
  ASSERT_EQ(f->okrugComboBox->count(), 1);
  EXPECT_EQ(f->okrugComboBox->itemText(0), QStringLiteral("Получение данных . . ."));
  QApplication::processEvents();
  EXPECT_EQ(f->okrugComboBox->count(), 3);  // the country's okrugs only
  // Nothing was chosen before, so the first item fetched is taken at once, and that already counts
  // as a change.
  EXPECT_EQ(f->OkrugId, 2);
  EXPECT_EQ(f->OkrugName, QStringLiteral("Северо-Западный федеральный округ"));
  EXPECT_TRUE(f->regionComboBox->isEnabled());
  EXPECT_TRUE(Frame->Changed());
  f->okrugComboBox->hidePopup();
  // A level is chosen from its list, never typed.
  Type(f->okrugComboBox->lineEdit(), QStringLiteral("xyz"));
  EXPECT_EQ(f->okrugComboBox->currentText(), QStringLiteral("Северо-Западный федеральный округ"));

  Choose(f->okrugComboBox, QStringLiteral("Центральный федеральный округ"));
  Choose(f->regionComboBox, QStringLiteral("Московская область"));
  EXPECT_EQ(f->RegionId, 1);
  EXPECT_TRUE(f->placeComboBox->isEnabled());  // no area is needed
  // An area list opened with none chosen takes the any-area entry.
  PressKey(f->areaComboBox->lineEdit(), Qt::Key_Down);
  QApplication::processEvents();
  f->areaComboBox->hidePopup();
  // The any-area entry has a marker in place of an id. It means that no area was picked, not that
  // the advert lies in an area of that number.
  EXPECT_EQ(f->AreaId, TBaseEditOnlineFrame::kAnyEntry);
  EXPECT_EQ(f->areaComboBox->itemText(0), TBaseEditOnlineFrame::kAnyArea);
  // Then every place of the region is listed, and a place brings its own area.
  Choose(f->placeComboBox, QStringLiteral("Балашиха"));
  EXPECT_EQ(f->PlaceId, 4);
  // The area was open, so the place fills it in with its own; a place and an area that do not
  // belong together cannot arise this way.
  EXPECT_EQ(f->AreaId, 2);
  EXPECT_EQ(f->areaComboBox->currentText(), QStringLiteral("Балашихинский район"));
  EXPECT_TRUE(f->streetComboBox->isEnabled());

  // Another real area: Балашиха does not lie in it and is gone.
  Choose(f->areaComboBox, QStringLiteral("Одинцовский район"));
  // Both the id and the text are cleared, and the street level is locked because it depends on the
  // place.
  EXPECT_EQ(f->PlaceId, 0);
  EXPECT_TRUE(f->placeComboBox->currentText().isEmpty());
  EXPECT_FALSE(f->streetComboBox->isEnabled());
  // Opened again, the list is limited to the chosen area and offers an entry to widen it.
  PressKey(f->placeComboBox->lineEdit(), Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_GE(f->placeComboBox->findText(TBaseEditOnlineFrame::kAllPlaces), 0);
  EXPECT_LT(f->placeComboBox->findText(QStringLiteral("Балашиха")), 0);
  f->placeComboBox->hidePopup();

  // The all-places entry lists every place of the region again, and is no place of the advert.
  Choose(f->placeComboBox, TBaseEditOnlineFrame::kAllPlaces);
  // Choosing this entry starts another fetch, so events have to be handled before the list is
  // searched.
  QApplication::processEvents();
  EXPECT_EQ(f->PlaceId, TBaseEditOnlineFrame::kAnyEntry);
  EXPECT_GE(f->placeComboBox->findText(QStringLiteral("Балашиха")), 0);
  f->placeComboBox->hidePopup();
  EXPECT_FALSE(f->streetComboBox->isEnabled());
  FillAll();  // the rest of the advert, and an address again
  Choose(f->areaComboBox, QStringLiteral("Балашихинский район"));
  Choose(f->placeComboBox, TBaseEditOnlineFrame::kAllPlaces);
  QApplication::processEvents();
  f->placeComboBox->hidePopup();
  Save();
  // The marker for all places is not a place, so the save treats the field as empty.
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Warning),
            QStringList{QStringLiteral("Значение поля \"Нас. пункт\" обязательно должно быть указано.")});
  EXPECT_EQ(Count(), 0);

  // A place without streets takes a typed street, which enables the house number.
  Choose(f->placeComboBox, QStringLiteral("Кубинка"));
  EXPECT_EQ(f->AreaId, 1);
  // The place has no streets, so its list takes free text: the id stays 0 and the name holds what
  // is typed.
  EXPECT_TRUE(f->StreetFreeText);
  f->streetComboBox->lineEdit()->clear();
  Type(f->streetComboBox->lineEdit(), QStringLiteral("Новая ул."));
  EXPECT_EQ(f->StreetId, 0);
  EXPECT_EQ(f->StreetName, QStringLiteral("Новая ул."));
  EXPECT_TRUE(f->bldaddrEdit->isEnabled());
  Save();
  EXPECT_EQ(Form->result(), QDialog::Accepted)
      << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
  ASSERT_EQ(Count(), 1);
  const int id = Frame->RecId;
  EXPECT_EQ(Field(id, "geo_place_name"), QStringLiteral("Кубинка"));
  EXPECT_EQ(Field(id, "geo_street_id"), QStringLiteral("0"));
  EXPECT_EQ(Field(id, "geo_street_name"), QStringLiteral("Новая ул."));

  // Reopened, the typed street is still typed; another okrug leaves its name.
  Edit(id);
  ExpectLoaded();
  // Online was replaced by Edit, and the old pointer led to a deleted frame.
  f = Online;
  EXPECT_EQ(f->streetComboBox->currentText(), QStringLiteral("Новая ул."));
  EXPECT_TRUE(f->StreetFreeText);
  Choose(f->okrugComboBox, QStringLiteral("Северо-Западный федеральный округ"));
  // A new okrug clears the region and the place below it. The street stays, since it was typed and
  // came from no list.
  EXPECT_EQ(f->RegionId, 0);
  EXPECT_EQ(f->PlaceId, 0);
  EXPECT_EQ(f->StreetName, QStringLiteral("Новая ул."));
  EXPECT_EQ(f->regionComboBox->currentText(), QString());
}

// Breaks just the list of places and leaves the levels above it working. The error has to name the
// field in the dialog's panel, and the list must end up empty, so that opening it again starts a
// new fetch and does not show an old result.
TEST_F(Editors, AFetchErrorNamesItsFieldAndOpeningTheListAgainFetchesAgain) {
  {
    // The places come from a server that does not answer.
    QString xml = GeoFixtureXml();
    // The lazy match with dots that also match line breaks cuts out one place-dl element, however
    // many lines it covers, and puts a remote table in its place.
    xml.replace(QRegularExpression(QStringLiteral("<place-dl .*?</place-dl>"),
                                   QRegularExpression::DotMatchesEverythingOption),
                QStringLiteral("<place-dl class=\"DL.DataLayer\"><table class=\"DL.RemoteTable\" "
                               "source=\"gone.zeb\"/></place-dl>"));
    TGeoFixture broken(QString(), xml);
    // The name is cleared first, so the dictionary is built from the broken definition and not
    // taken from the shared one.
    VantrelFactory()->RegisterObject(QStringLiteral("GeoDic"), TComPtr<IUnknown>());
    GetOrCreateGeoDic(broken.GeoDics, QStringLiteral("GeoDic"), true);
    Open(kRows[RowIndex("RegnRoom")]);
    Edit(-2);
    ExpectLoaded();
    Choose(Online->okrugComboBox, QStringLiteral("Центральный федеральный округ"));
    Choose(Online->regionComboBox, QStringLiteral("Московская область"));
    // Counts the log lines that name the request; one more per attempt proves that the second
    // opening really asked again.
    const auto failures = [&] { return Log.filter(QStringLiteral("getdata.fpsp")).size(); };
    for (int attempt = 1; attempt <= 2; ++attempt) {
      PressKey(Online->placeComboBox->lineEdit(), Qt::Key_Down);
      EXPECT_EQ(Online->placeComboBox->count(), 1);  // the placeholder: a fetch is on its way
      QApplication::processEvents();
      EXPECT_EQ(failures(), attempt);
      EXPECT_EQ(Online->placeComboBox->count(), 0);
      EXPECT_TRUE(Form->PanelError->isVisibleTo(Form.get()));
      EXPECT_EQ(Form->ErrorLabel->text(),
                QStringLiteral("При получении данных для поля \"Нас. пункт\" возникла ошибка: \r\n"
                               "Ошибка с кодом 503"));
    }
    // The other levels still answer.
    EXPECT_EQ(Online->RegionId, 1);
    // The editor uses the broken dictionary, so the dialog and the frame have to go before the
    // fixture behind it ends with this block.
    Form.reset();
    Frame.reset();
  }
  // Puts the shared dictionary back under its name for whatever runs next.
  kEnvironment->RegisterGeoDic();
}

// The same agent is chosen twice with the box for adding his phones ticked. The first choice
// appends his number to the advert's, and the second must find it there and add nothing.
TEST_F(Editors, AChosenAgentBringsHisPhonesOnceAndIsSaved) {
  Open(kRows[0], Advert());
  const int petr = AddPetr();
  const int id = *Layer()->RecIdByIdx(0);
  Edit(id);
  const auto choose = [&] {
    // The click below does not return until the selection dialog is closed, so the person's steps
    // are scheduled first and run in that dialog's own event loop.
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TBrokerSelectForm*>(QApplication::activeModalWidget());
      ASSERT_TRUE(form);
      form->BrokersFrame->Grid->SetCurRecId(petr);
      form->cbAddPhones->setChecked(true);
      form->SelectButton->click();
    });
    Frame->PhsButton->click();
  };
  choose();
  EXPECT_EQ(Frame->brokerComboBox->currentText(), QStringLiteral("Пётр"));
  EXPECT_EQ(Frame->ePhones->text(), QStringLiteral("8-495-123-4567, 765-4321"));
  EXPECT_TRUE(Frame->Changed());
  // His phones are there already: nothing is added twice.
  choose();
  EXPECT_EQ(Frame->ePhones->text(), QStringLiteral("8-495-123-4567, 765-4321"));
  Save();
  // The advert refers to the agent by his ruid and not by his record id.
  EXPECT_EQ(Field(id, "broker_ruid"),
            Agents->GetFieldValue(petr, Agents->FieldIdByName(QStringLiteral("ruid")))->toString());
  EXPECT_EQ(Field(id, "phones"), QStringLiteral("8-495-123-4567, 765-4321"));
}

// The shown dialog of class T, wherever the platform keeps its modal windows.
template <class T>
T* ShownDialog() {
  // Looks through the visible windows by type and returns null when none fits, so the caller has
  // to check the result.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
  return nullptr;
}

// An agent added and one deleted in the selection dialog, which then ends with "Отмена": the
// editor's agent list offers the new one and no longer the deleted one.
TEST_F(Editors, AgentsChangedInTheSelectionDialogReachTheAgentListWhenItIsCancelled) {
  Open(kRows[0], Advert());
  const int petr = AddPetr();
  Edit(*Layer()->RecIdByIdx(0));
  ExpectLoaded();
  const auto agents = [&] {
    QStringList names;
    for (int i = 0; i < Frame->brokerComboBox->count(); ++i) names << Frame->brokerComboBox->itemText(i);
    return names;
  };
  ASSERT_TRUE(agents().contains(QStringLiteral("Пётр")));
  bool ran = false;
  QTimer::singleShot(0, [&] {
    auto* select = ShownDialog<TBrokerSelectForm>();
    ASSERT_TRUE(select);
    ran = true;
    // Waits until the window is active, so that the mouse clicks and the focus changes reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(select));
    TDataLayerGrid* grid = select->BrokersFrame->Grid;
    QTimer::singleShot(0, [] {
      auto* agent = ShownDialog<TBrokerEditForm>();
      ASSERT_TRUE(agent);
      agent->eName->setFocus();
      Type(agent->eName, QStringLiteral("Сидор"));
      agent->ePhones->setFocus();
      QTest::keyClicks(agent->ePhones, QStringLiteral("333-3333"));
      agent->OkButton->click();
    });
    // Returns only after the inner timer has closed the agent's dialog, so the next line already
    // finds the new agent saved.
    QTest::mouseClick(select->BrokersFrame->AddButton, Qt::LeftButton);
    grid->SetCurRecId(petr);
    // The question about deleting is answered from this queue while the click is still being
    // handled.
    Dialogs.Answer(TDialogAnswer::Yes);
    QTest::mouseClick(select->BrokersFrame->DeleteButton, Qt::LeftButton);
    QTest::mouseClick(select->CancelButton, Qt::LeftButton);
  });
  Frame->BrokerButton->click();
  // Tells a dialog that did not open apart from a list that was not refreshed.
  EXPECT_TRUE(ran);
  QCoreApplication::processEvents();
  EXPECT_TRUE(agents().contains(QStringLiteral("Сидор"))) << agents().join(u',').toStdString();
  EXPECT_FALSE(agents().contains(QStringLiteral("Пётр"))) << agents().join(u',').toStdString();
}

// A metro station or settlement typed but not chosen: the one item it names, or refused like an
// empty required field; never saved as none.
TEST_F(Editors, ATypedStationOrSettlementIsAnItemOfTheListOrRefused) {
  const struct {
    const char* Row;
    const char* Caption;
  } rows[] = {{"MskCityFlat", "Метро"},
              {"MskRegionRoom", "Населенный пункт"},
              {"SpbCityRoom", "Метро"},
              {"RentCityFlat", "Метро"},
              {"NovaCity", "Метро"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Row);
    Dialogs.ClearRecords();
    // Open replaces the table and the grid that the dialog and the frame of the previous row still
    // use, so those two go first.
    Form.reset();
    Frame.reset();
    Open(kRows[RowIndex(row.Row)]);
    // Shared by the two lambdas below and set again after each Edit, because each frame has a list
    // of its own.
    QComboBox* station = nullptr;
    const auto typeStation = [&](const QString& text) {
      station->lineEdit()->clear();
      station->lineEdit()->setFocus();
      Type(station->lineEdit(), text);
    };
    const auto saveTyped = [&](const QString& text) {
      Edit(-2);
      station = Control<QComboBox>(QStringLiteral("rgnComboBox"));
      ASSERT_TRUE(station);
      FillAll();
      typeStation(text);
      Save();
    };
    Edit(-2);
    station = Control<QComboBox>(QStringLiteral("rgnComboBox"));
    ASSERT_TRUE(station);
    ASSERT_GT(station->count(), 2);
    const int last = station->count() - 1;
    // The last item and its id are noted from the untouched list, before anything is typed.
    const QString name = station->itemText(last), id = station->itemData(last).toString();
    // The name in small letters is the item.
    saveTyped(name.toLower());
    EXPECT_TRUE(Dialogs.Texts(TDialogKind::Warning).isEmpty())
        << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Field(Frame->RecId, "rgn_id"), id);
    // A text that is no item is refused, and nothing is written.
    Dialogs.ClearRecords();
    saveTyped(QStringLiteral("Zzzz"));
    EXPECT_EQ(Dialogs.Texts(TDialogKind::Warning),
              QStringList{QStringLiteral("Значение поля \"%1\" обязательно должно быть указано.")
                              .arg(QString::fromUtf8(row.Caption))});
    // Still the one record from the first save, so the refused text has added nothing.
    EXPECT_EQ(Count(), 1);
  }
  // The beginning of one station only is that station; of two, neither.
  Dialogs.ClearRecords();
  Form.reset();
  Frame.reset();
  Open(kRows[0]);
  Edit(-2);
  auto* station = Control<QComboBox>(QStringLiteral("rgnComboBox"));
  // Collects the items that begin with the prefix in any case of letters, which is the rule the
  // typed text is expected to follow.
  const auto starting = [&](const QString& prefix) {
    QStringList items;
    for (int i = 0; i < station->count(); ++i)
      if (station->itemText(i).startsWith(prefix, Qt::CaseInsensitive)) items << station->itemText(i);
    return items;
  };
  QString unique, shared;
  // The prefixes are looked for in the list itself, so the test does not depend on particular
  // station names. It needs a beginning of three letters that fits one item and another that fits
  // several, and it stops when it has both.
  for (int i = 0; i < station->count() && (unique.isEmpty() || shared.isEmpty()); ++i) {
    const QString prefix = station->itemText(i).left(3);
    const qsizetype n = starting(prefix).size();
    // The name has to be longer than the prefix, or the test would type a whole name and not a
    // beginning.
    if (n == 1 && unique.isEmpty() && station->itemText(i).size() > 3) unique = prefix;
    if (n > 1 && shared.isEmpty()) shared = prefix;
  }
  ASSERT_FALSE(unique.isEmpty());
  ASSERT_FALSE(shared.isEmpty());
  FillAll();
  station->lineEdit()->clear();
  Type(station->lineEdit(), shared.toLower());
  Save();
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Warning),
            QStringList{QStringLiteral("Значение поля \"Метро\" обязательно должно быть указано.")});
  EXPECT_EQ(Count(), 0);
  // The refused save left the dialog open with the other entries in place, so only the station is
  // typed anew.
  station->lineEdit()->clear();
  Type(station->lineEdit(), unique.toLower());
  Save();
  ASSERT_EQ(Count(), 1);
  // The prefix fits one item, so the first hit is the station that had to be stored.
  const int item = station->findText(starting(unique).front());
  EXPECT_EQ(Field(Frame->RecId, "rgn_id"), station->itemData(item).toString());
}

// "-=любой район=-" after a place takes the place and street away, as another area does: the
// advert is never stored under no area with a place of some area.
TEST_F(Editors, TheAnyAreaEntryAfterAPlaceClearsThePlace) {
  Open(kRows[RowIndex("RegnFlat")]);
  Edit(-2);
  ExpectLoaded();
  FillAll();
  TBaseEditOnlineFrame* f = Online;
  ASSERT_GT(f->PlaceId, 0);
  Choose(f->areaComboBox, TBaseEditOnlineFrame::kAnyArea);
  EXPECT_EQ(f->AreaId, TBaseEditOnlineFrame::kAnyEntry);
  EXPECT_EQ(f->PlaceId, 0);
  EXPECT_TRUE(f->placeComboBox->currentText().isEmpty());
  EXPECT_FALSE(f->streetComboBox->isEnabled());
  Save();
  EXPECT_EQ(Dialogs.Texts(TDialogKind::Warning),
            QStringList{QStringLiteral("Значение поля \"Нас. пункт\" обязательно должно быть указано.")});
  EXPECT_EQ(Count(), 0);
  // A place chosen then brings its own area.
  Choose(f->placeComboBox, QStringLiteral("Кубинка"));
  f->streetComboBox->lineEdit()->clear();
  Type(f->streetComboBox->lineEdit(), QStringLiteral("Новая ул."));
  Save();
  ASSERT_EQ(Count(), 1) << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
  // An id above zero is a real area and not the any-area marker, and the same id must be in the
  // table.
  EXPECT_GT(f->AreaId, 0);
  EXPECT_EQ(Field(Frame->RecId, "geo_area_id"), QString::number(f->AreaId));
  EXPECT_EQ(Field(Frame->RecId, "geo_place_name"), QStringLiteral("Кубинка"));
}

// A stored advert whose place has no area keeps its place when the person only opens the area list:
// the any-area entry that the list shows first is not his choice.
TEST_F(Editors, OpeningTheAreaListOfAnAdvertWithAPlaceButNoAreaKeepsThePlace) {
  Open(kRows[RowIndex("RegnFlat")]);
  Edit(-2);
  FillAll();
  Save();
  ASSERT_EQ(Count(), 1) << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
  const int id = Frame->RecId;
  const QString place = Field(id, "geo_place_name");
  ASSERT_FALSE(place.isEmpty());
  // The area is taken out directly in the table, behind the editor's back, and the record is then
  // opened again, so the frame loads a place without its area.
  Layer()->EditRec(id);
  Layer()->SetFieldValue(Layer()->FieldIdByName(QStringLiteral("geo_area_id")), QVariant());
  Layer()->PostChanges();
  Edit(id);
  ExpectLoaded();
  TBaseEditOnlineFrame* f = Online;
  ASSERT_GT(f->PlaceId, 0);
  f->areaComboBox->setFocus();
  // Only opens the list and lets the fetch end; no item is taken with Enter.
  PressKey(f->areaComboBox->lineEdit(), Qt::Key_Down);
  QApplication::processEvents();
  f->areaComboBox->hidePopup();
  EXPECT_GT(f->PlaceId, 0);
  EXPECT_EQ(f->placeComboBox->currentText(), place);
  Save();
  EXPECT_EQ(Field(id, "geo_place_name"), place)
      << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
}

// The rental editor shows no status: a note about a new building asks nothing, on every save.
TEST_F(Editors, TheRentalEditorAsksNothingAboutAStatusItDoesNotShow) {
  Open(kRows[RowIndex("RentCityFlat")]);
  Edit(-2);
  FillAll();
  Habit()->cmEdit->setText(QStringLiteral("новостройка у парка"));
  Save();
  ASSERT_EQ(Count(), 1) << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
  const int id = Frame->RecId;
  Edit(id);
  Habit()->prcEdit->setText(QStringLiteral("30000"));
  Save();
  EXPECT_EQ(Form->result(), QDialog::Accepted);
  EXPECT_EQ(Field(id, "cm"), QStringLiteral("новостройка у парка"));
}

TEST(GoogleMapForm, IsAMapWindowThatItsCloseButtonEnds) {
  TGoogleMapForm form(nullptr);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Карта"));
  EXPECT_EQ(form.minimumSize(), QSize(700, 600));
  EXPECT_EQ(form.FormStorage().SectionName(), QStringLiteral("GoogleMapForm"));
  EXPECT_TRUE(form.FormStorage().IniFile().endsWith(QStringLiteral("VymGUI.ini")));
  // A dialog that was never shown has the result Rejected from the start. Setting another value
  // first makes sure that the button is what brings it back.
  form.setResult(QDialog::Accepted);
  form.MapFrame->CloseButton->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

}  // namespace
