/*
 * Prepares a program folder with sample data, starts the user's base over it, and gives tests ways
 * to add records, read them back and recount. The folder, the layer registry and the object
 * factory are shared by the whole process, so the constructor clears the old tables and the
 * destructor takes back the names registered during the test. Construction runs in a fixed order:
 * files first, then the definition, then the base, and only then the lookup of the flats table.
 * Destruction starts with the page and the table reference, before the registry entries go.
 */
#include "OwnAdvertsFixture.h"

#include "UGeoSample.h"
#include "USampleData.h"
#include "USampleOwnAdverts.h"
#include "USampleTables.h"

#include "AdvEd/MyBase/UMyBase.h"

#include "datalayer/UDataLayerFactory.h"
#include "datalayer/UDataTypes.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
// Made on the first call and kept until the process ends, so every fixture works in the same
// folder and the files written once can be reused.
const TTempFolder& ProcessHome() {
  static const TTempFolder* home = new TTempFolder;
  return *home;
}
}  // namespace

TOwnAdvertsFixture::TOwnAdvertsFixture(TFlatsTable flats) : Home(ProcessHome()) {
  SetExePathForProcess(Home.Path());
  UpdateVendorFiles(BuiltDefinitionDir(), Home.Path());
  const QString data = Home.File(QStringLiteral("data/"));
  // Written by the first fixture only; later ones find it in the shared folder.
  if (!SampleGeographyPresent(data)) WriteSampleGeography(data);
  // The dictionaries that name the lists' ids, as a new user's program folder has them.
  EnsureSampleDictionaries(data);
  // Each test starts from an empty base: what an earlier one archived in another table would be in
  // the recycle bin.
  for (const QString& file : QDir(data).entryList({QStringLiteral("my_*.zeb*")}, QDir::Files))
    QFile::remove(data + file);
  // Has to follow the removal above, since my_msk_habit.zeb matches the removed pattern. With
  // FromDefinition the file stays absent, which leaves its making to the definition.
  if (flats == TFlatsTable::Sample) FreshTable(data + QStringLiteral("my_msk_habit.zeb"), OwnAdvertFields());
  // Kept as a member because PageDefinition and the destructor look things up in it later.
  Root = TXmlDocument::Load(Home.File(QStringLiteral("vym.xml")));
  SetXMLDefRootNode(Root.DocumentElement());
  InitMyBase(MountableNodeOrDie(Root.DocumentElement(), QStringLiteral("//my-base")));
  Table = FindDataLayer(QStringLiteral("MyBaseDataModule.msk_habit"));
}

// The page goes first, then the fixture's own reference to the table, so that neither still holds
// a layer when its name is taken out of the registry.
TOwnAdvertsFixture::~TOwnAdvertsFixture() {
  Owner.reset();
  Table = TComPtr<IDataLayer>();
  // The registry outlives the folder: every layer made over it goes with it.
  const TXmlNode module = MountableNodeOrDie(Root.DocumentElement(), QStringLiteral("//my-base"))
                              .SelectSingleNode(QStringLiteral("data-module/item"));
  // The child elements of the module's definition are named after the tables, so msk_habit gives
  // the key MyBaseDataModule.msk_habit, the one the constructor looked up.
  for (const TXmlNode& table : MountableNode(module).ChildElements())
    DataLayerFactory().Unregister(QStringLiteral("MyBaseDataModule.") + table.Name());
  DataLayerFactory().Unregister(QStringLiteral("MyBaseRecycleDataModule.DLW"));
  for (const char* page : {"TMskHabitEdWithImportFrame", "TMskHabitEdFrame", "TMyBaseRecycleFrame",
                           "TMskHabitEdGeoFrame", "TMskNovaEdGeoFrame"})
    for (const QString& url : {kFlatsUrl, kRecycleUrl, kGeoFlatsUrl, kGeoNovaUrl}) {
      QString key = QString::fromLatin1(page) + u'_' + url;
      // TMskHabitEdFrame with kFlatsUrl gives TMskHabitEdFrame_tolvar___vym5_iwant_msk_habit_ed_.
      // Every page is tried with every URL, so many of these keys were not registered by the test.
      key.replace(u'/', u'_').replace(u':', u'_').replace(u'-', u'_');
      DataLayerFactory().Unregister(key + QStringLiteral(".DLWWithPathLim"));
    }
  for (const char* key : {"TMskCottageEdFrame_tolvar___vym5_iwant_msk_cottage_ed_",
                          "TSpbCottageEdFrame_tolvar___vym5_iwant_spb_cottage_ed_"})
    DataLayerFactory().Unregister(QString::fromLatin1(key) + QStringLiteral(".DLWWithPathLim"));
  for (const char* shared : {"MyBaseDataModule", "GeoDic", "GeoDicEd"})
    VantrelFactory()->RegisterObject(QString::fromLatin1(shared), TComPtr<IUnknown>());
}

// Finds the page's element by its URL and, on the way, copies its kind, operation and area kind
// into Desc, taking 0 for an absent attribute. Open resets Desc before calling this, so nothing is
// left over from an earlier page.
TXmlNode TOwnAdvertsFixture::PageDefinition(const QString& url) {
  const TXmlNode page =
      Root.AsNode().SelectSingleNode(QStringLiteral("//sections//page[@url='%1']").arg(url));
  EXPECT_FALSE(page.IsNull()) << url.toStdString();
  Desc.Kind = page.Attr(QStringLiteral("kind"), QStringLiteral("0")).toInt();
  Desc.Operation = page.Attr(QStringLiteral("operation"), QStringLiteral("0")).toInt();
  Desc.AreaKind = page.Attr(QStringLiteral("area-kind"), QStringLiteral("0")).toInt();
  return MountableNodeOrDie(page, QStringLiteral("."));
}

// Can be called with no page open, and the destructor may follow it: resetting an empty owner does
// nothing.
void TOwnAdvertsFixture::Close() {
  Owner.reset();
}

QVariantMap TOwnAdvertsFixture::Flat(const QVariantMap& changes) {
  QVariantMap v{{QStringLiteral("aptp_id"), 1},
                {QStringLiteral("area_id"), 1},
                {QStringLiteral("tlrmqt"), 2},
                {QStringLiteral("rgn_id"), 3},
                {QStringLiteral("bldflr"), 5},
                {QStringLiteral("bldht"), 9},
                {QStringLiteral("sqtl"), 540},
                {QStringLiteral("sqlf"), 320},
                {QStringLiteral("prc"), 12000.0},
                {QStringLiteral("prcunit_id"), 1},
                {QStringLiteral("act_id"), 1},
                {QStringLiteral("phones"), QStringLiteral("(495) 123-45-67")},
                {QStringLiteral("bldaddr"), QStringLiteral("7")},
                {QStringLiteral("archive"), 0},
                {QStringLiteral("dead"), 0},
                {QStringLiteral("mark_for_publication"), 0}};
  // A known key is replaced and a new one added: aptp_id 2 turns the flat into a room, while cm
  // becomes a seventeenth field beside the sixteen above.
  for (auto it = changes.begin(); it != changes.end(); ++it) v[it.key()] = it.value();
  return v;
}

// Starts a new record with the id -2, sets each field by name and returns the result of
// PostChanges.
int TOwnAdvertsFixture::Add(const QVariantMap& values) {
  Table->EditRec(-2);
  for (auto it = values.begin(); it != values.end(); ++it)
    Table->SetFieldValue(Table->FieldIdByName(it.key()), it.value());
  return Table->PostChanges();
}

// The field is read as a string whatever its type; with no value the result is an invalid
// QVariant.
QVariant TOwnAdvertsFixture::Value(int recId, const QString& field) const {
  return Table->GetFieldValue(recId, Table->FieldIdByName(field), vkString).value_or(QVariant());
}

// Recounts into counts.xml in the program folder and reads the answer from there, so records added
// a moment ago are included. The path is taken from the root element, as in sale/msk/nova, and a
// category that isn't there fails the test with its path.
int TOwnAdvertsFixture::Count(const QString& path, bool forPublication) const {
  const QString file = Home.File(QStringLiteral("counts.xml"));
  RecountToFile(file);
  const TXmlDocument counts = TXmlDocument::Load(file);
  const TXmlNode node = counts.DocumentElement().SelectSingleNode(path);
  EXPECT_FALSE(node.IsNull()) << path.toStdString();
  return node.Attr(forPublication ? QStringLiteral("count-for-publication") : QStringLiteral("count"))
      .toInt();
}
