/*
 * Tests the table file through layers built from XML and, where needed, through the table object
 * or a direct SQLite connection. The usual path is EditRec, SetFieldValue, then PostChanges or
 * CancelChanges, with records read back by id. The cases cover ids and defaults, refused values,
 * reopening with more fields, conversion of the old format, damaged, read-only and locked files,
 * and batches. Several tests close one layer by leaving a scope before the same file is opened or
 * changed again.
 */
#include "DataLayerFixtures.h"

#include "datalayer/UTableFile.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Shared by most tests here. dead is the one field with a default; id, ruid and post_time are not
// declared because the table supplies them itself.
const QString kFields = QStringLiteral(
    "<field name=\"dead\" type=\"int\" default=\"0\"/><field name=\"prc\" type=\"int\"/>"
    "<field name=\"sqtl\" type=\"float\"/><field name=\"bldaddr\" type=\"text\"/><field name=\"cm_fmt\" "
    "type=\"bin\"/>");

TEST(TableFile, NewRecordsGetDefaultsIdsRuidsAndPostTime) {
  auto layer = LayerFromXml(TableFileDef(QStringLiteral("t.zeb"), kFields));
  // Taken before the first post, so post_time can't be earlier.
  const int before = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());
  // All three values arrive as text. "45,5" has a decimal comma and must be stored as the number
  // 45.5.
  const int a =
      AddRecord(layer.Get(), {QStringLiteral("prc"), QStringLiteral("sqtl"), QStringLiteral("bldaddr")},
                {QStringLiteral("1500000"), QStringLiteral("45,5"), QStringLiteral("ул. Арбат, 10")});
  const int b = AddRecord(layer.Get(), {QStringLiteral("dead")}, {1});
  EXPECT_NE(a, b);
  EXPECT_EQ(Text(layer.Get(), a, QStringLiteral("dead")), QStringLiteral("0"));
  EXPECT_EQ(Text(layer.Get(), b, QStringLiteral("dead")), QStringLiteral("1"));
  EXPECT_EQ(layer->GetFieldValue(a, layer->FieldIdByName(QStringLiteral("sqtl")), vkDouble)->toDouble(),
            45.5);
  // A field that was never set and has no default gives no value, which is different from 0.
  EXPECT_FALSE(layer->GetFieldValue(b, layer->FieldIdByName(QStringLiteral("prc"))));

  // table keeps the object alive while the plain pointer file is in use.
  auto table = layer.As<IDataLayerInside>()->Table();
  auto* file = dynamic_cast<IZEBFile*>(table.get());
  ASSERT_TRUE(file);
  // The ruid is the text form of the pair of file id and record id. The lines after it check that
  // the packed form of such a pair survives a round trip.
  EXPECT_EQ(Text(layer.Get(), a, QStringLiteral("ruid")), ChainIdAsString({file->FileId(), a}));
  const auto chain = UnPackChainId(PackChainId({file->FileId(), a}));
  ASSERT_TRUE(chain);
  EXPECT_EQ(chain->RecId, a);
  EXPECT_GE(Text(layer.Get(), a, QStringLiteral("post_time")).toInt(), before);
  EXPECT_FALSE(file->Synchronized());  // a post leaves changes the host has not sent
  // ZEB time counts seconds from the start of 1970 in UTC, so 86400 is exactly one day later.
  EXPECT_EQ(ZEBTimeToDateTime(86400).toUTC().date(), QDate(1970, 1, 2));
}

// A local table keyed by the ids of another layer: a new record takes the id it is given, an
// existing one keeps its own, and a taken id is refused with nothing written.
TEST(TableFile, ANewRecordMayBeGivenItsId) {
  auto layer = LayerFromXml(TableFileDef(QStringLiteral("local.zeb"), kFields));
  const int id = layer->FieldIdByName(QStringLiteral("id"));
  const int prc = layer->FieldIdByName(QStringLiteral("prc"));
  // Record id -2 asks for a new record. The id field can be set only during such an edit.
  layer->EditRec(-2);
  layer->SetFieldValue(id, 4711);
  layer->SetFieldValue(prc, 5);
  EXPECT_EQ(layer->PostChanges(), 4711);
  EXPECT_EQ(Text(layer.Get(), 4711, QStringLiteral("prc")), QStringLiteral("5"));
  // Automatic numbering goes on from the given id, 4711 + 1.
  EXPECT_EQ(AddRecord(layer.Get(), {QStringLiteral("prc")}, {6}), 4712);

  layer->EditRec(4711);
  layer->SetFieldValue(id, 4711);  // the same id: no change
  EXPECT_THROW(layer->SetFieldValue(id, 99), EVymError);
  // The refused value leaves the edit open, so it is cancelled before the next one begins.
  layer->CancelChanges();
  layer->EditRec(-2);
  layer->SetFieldValue(id, 4712);
  layer->SetFieldValue(prc, 7);
  // A taken id is accepted by SetFieldValue and refused when posting. The record that owns 4712
  // must keep its price of 6.
  EXPECT_THROW(layer->PostChanges(), EVymError);
  layer->CancelChanges();
  EXPECT_EQ(Text(layer.Get(), 4712, QStringLiteral("prc")), QStringLiteral("6"));
  EXPECT_EQ(layer->RecordCount(), 2);
  // An id below all the others, once the table's rows are in memory.
  layer->EditRec(-2);
  layer->SetFieldValue(id, 5);
  layer->SetFieldValue(prc, 8);
  EXPECT_EQ(layer->PostChanges(), 5);
  layer->Refresh();
  EXPECT_EQ(Text(layer.Get(), 5, QStringLiteral("prc")), QStringLiteral("8"));
  EXPECT_EQ(Text(layer.Get(), 4711, QStringLiteral("prc")), QStringLiteral("5"));
  EXPECT_EQ(layer->RecordCount(), 3);

  // Many records from a first id: they follow it, and nothing else is left in the table.
  auto many = LayerFromXml(TableFileDef(QStringLiteral("many.zeb"), kFields));
  // A plain pointer into the table that the layer holds, so many must outlive its use.
  auto* file = dynamic_cast<TTableFile*>(many.As<IDataLayerInside>()->Table().get());
  ASSERT_TRUE(file);
  int left = 3;
  const std::vector<int> fields{*file->FieldIndex(QStringLiteral("prc"))};
  // The callback fills one record, with v in the order of fields, and returns false to finish.
  // left gives the prices 3, 2 and 1 for ids 1000 to 1002; the fourth call puts 0 into v but
  // returns false, so that record is not written.
  EXPECT_EQ(file->InsertMany(
                fields,
                [&](TRecordValues& v) {
                  v[0] = QVariant(left);
                  return left-- > 0;
                },
                1000),
            3);
  many->Refresh();
  EXPECT_EQ(many->RecordCount(), 3);
  EXPECT_EQ(Text(many.Get(), 1000, QStringLiteral("prc")), QStringLiteral("3"));
  EXPECT_EQ(Text(many.Get(), 1002, QStringLiteral("prc")), QStringLiteral("1"));
}

TEST(TableFile, ValuesAreCheckedBeforeAnythingIsWritten) {
  auto layer = LayerFromXml(TableFileDef(QStringLiteral("t.zeb"), kFields));
  layer->EditRec(-2);
  // Text that is no number is refused as soon as it is set, not at the post. The ruid can't be set
  // by a caller at all.
  EXPECT_THROW(layer->SetFieldValue(layer->FieldIdByName(QStringLiteral("prc")), QStringLiteral("дорого")),
               EVymError);
  EXPECT_THROW(layer->SetFieldValue(layer->FieldIdByName(QStringLiteral("ruid")), QStringLiteral("x")),
               EVymError);
  layer->CancelChanges();
  // Asks the table, not the layer, so a record hidden from the layer would be noticed too.
  EXPECT_EQ(layer.As<IDataLayerInside>()->Table()->RecordCount(), 0);
}

TEST(TableFile, ReopenedFileKeepsRecordsAndAddsDeclaredFields) {
  {
    // The inner scope closes the layer, so the second one really reads the file from disk.
    auto layer = LayerFromXml(TableFileDef(QStringLiteral("t.zeb"), kFields));
    AddRecord(layer.Get(), {QStringLiteral("prc")}, {7});
  }
  auto layer = LayerFromXml(TableFileDef(QStringLiteral("t.zeb"),
                                         kFields + QStringLiteral("<field name=\"rooms\" type=\"int\"/>")));
  ASSERT_EQ(layer->RecordCount(), 1);
  EXPECT_EQ(Text(layer.Get(), *layer->RecIdByIdx(0), QStringLiteral("prc")), QStringLiteral("7"));
  // Checks that the added field exists in the reopened file; the old record was posted without it.
  EXPECT_TRUE(layer->GetFieldIdByName(QStringLiteral("rooms")));
}

TEST(TableFile, Version2IsReadThenConvertedInPlace) {
  const QString file = ExePath() + QStringLiteral("/old.zeb");
  TTableFile::CreateVersion2(
      file, {{QStringLiteral("street"), TFieldType::Text}, {QStringLiteral("prc"), TFieldType::Int}});
  {
    auto table = TTableFile::Open(file, {}, false);
    EXPECT_EQ(table->Version(), 2);
    // The old format has no ruid, which is why the conversion has to create it.
    EXPECT_FALSE(table->FieldIndex(QStringLiteral("ruid")));
    // Post takes pairs of field index and value, and -2 again means a new record.
    table->Post(-2, {{*table->FieldIndex(QStringLiteral("street")), QStringLiteral("Тверская")},
                     {*table->FieldIndex(QStringLiteral("prc")), 5}});
  }
  {  // the old format keeps texts in windows-1251
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT typeof(street), length(street) FROM records", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "blob");
    // length() of a blob counts bytes. "Тверская" takes 8 bytes in windows-1251, one per letter,
    // and would take 16 in UTF-8.
    EXPECT_EQ(sqlite3_column_int(st, 1), 8);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  auto table = TTableFile::Open(file, {}, false);
  table->Zeb2ToZeb3();
  EXPECT_EQ(table->Version(), 3);
  // Releases the file before the layer opens it by name.
  table.reset();
  auto layer = LayerFromXml(
      QStringLiteral("<data-layer><table class=\"DL.ZEBFile\"><file>old.zeb</file></table></data-layer>"));
  const int id = *layer->RecIdByIdx(0);
  EXPECT_EQ(Text(layer.Get(), id, QStringLiteral("street")), QStringLiteral("Тверская"));
  auto* zeb = dynamic_cast<IZEBFile*>(layer.As<IDataLayerInside>()->Table().get());
  // The converted record must have the same kind of ruid as one created in the current format.
  EXPECT_EQ(Text(layer.Get(), id, QStringLiteral("ruid")), ChainIdAsString({zeb->FileId(), id}));
}

// What a person sees for each broken file: an error that names the file and the reason, never an
// empty table.
TEST(TableFile, BrokenFilesGiveClearErrors) {
  {
    auto layer = LayerFromXml(TableFileDef(QStringLiteral("good.zeb"), kFields));
    layer->DisableControls();
    // Enough records to carry the file well past the first 4096 bytes, which the damage below
    // leaves alone.
    for (int i = 0; i < 3000; ++i) AddRecord(layer.Get(), {QStringLiteral("prc")}, {i});
    layer->EnableControls();
  }
  const QString good = ExePath() + QStringLiteral("/good.zeb");
  // Read after the scope above has closed the layer, so the bytes are those of a finished file.
  const QByteArray bytes = FileToBytes(good);
  struct TCase {
    const char* name;
    QByteArray content;
    QString reason;
  } cases[] = {
      {"garbage.zeb", QByteArray(8192, 'x'), QStringLiteral("повреждён")},
      {"truncated.zeb", bytes.left(bytes.size() / 3), QStringLiteral("повреждён")},
      {"damaged.zeb",
       [&] {
         QByteArray b = bytes;
         // The start of the file, with SQLite's header, stays intact, so it still looks like a
         // database and the damage lies in the later pages.
         for (qsizetype i = 4096; i < b.size(); i += 7) b[i] = char(0x5A);
         return b;
       }(),
       QStringLiteral("повреждён")},
  };
  for (const TCase& c : cases) {
    const QString name = QString::fromLatin1(c.name);
    BytesToFile(c.content, ExePath() + u'/' + name);
    try {
      auto layer = LayerFromXml(
          QStringLiteral("<data-layer><table class=\"DL.ZEBFile\"><file>%1</file></table>"
                         "<lim><limit class=\"DL.IntLimit\" field=\"prc\" min=\"0\"/></lim></data-layer>")
              .arg(name));
      // Opening without an error counts as a failure, whatever the number of records, but the loop
      // goes on to the remaining files.
      ADD_FAILURE() << c.name << " opened with " << layer->RecordCount() << " records";
    } catch (const EVymError& e) {
      EXPECT_TRUE(e.text().contains(name)) << e.text().toStdString();
      EXPECT_TRUE(e.text().contains(c.reason)) << c.name << ": " << e.text().toStdString();
    }
  }
}

TEST(TableFile, ReadOnlyAndLockedFilesRefusePostsAndKeepRecords) {
  {
    auto layer = LayerFromXml(TableFileDef(QStringLiteral("ro.zeb"), kFields));
    AddRecord(layer.Get(), {QStringLiteral("prc")}, {1});
  }
  const QString file = ExePath() + QStringLiteral("/ro.zeb");
  QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup);
  {
    auto layer = LayerFromXml(
        QStringLiteral("<data-layer><table class=\"DL.ZEBFile\"><file>ro.zeb</file></table></data-layer>"));
    EXPECT_EQ(layer->RecordCount(), 1);
    layer->EditRec(*layer->RecIdByIdx(0));
    layer->SetFieldValue(layer->FieldIdByName(QStringLiteral("prc")), 2);
    // Both outcomes are accepted, since permissions do not stop root: either the post worked and
    // the price is 2, or it was refused and the price is still 1.
    try {
      layer->PostChanges();
      // root may write anyway; then the post must simply have worked
      EXPECT_EQ(Text(layer.Get(), *layer->RecIdByIdx(0), QStringLiteral("prc")), QStringLiteral("2"));
    } catch (const EVymError& e) {
      EXPECT_TRUE(e.text().contains(QStringLiteral("только для чтения"))) << e.text().toStdString();
      EXPECT_EQ(Text(layer.Get(), *layer->RecIdByIdx(0), QStringLiteral("prc")), QStringLiteral("1"));
    }
  }
  // Write permission comes back, so that the refusal in the second half can come from the lock
  // alone.
  QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

  auto layer = LayerFromXml(
      QStringLiteral("<data-layer><table class=\"DL.ZEBFile\"><file>ro.zeb</file></table></data-layer>"));
  sqlite3* other = nullptr;
  sqlite3_open(QFile::encodeName(file).constData(), &other);
  // A second connection takes the exclusive lock after the layer is open and holds it during the
  // post.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const int id = *layer->RecIdByIdx(0);
  // This may be 1 or 2, depending on how the read-only half ended, so it is remembered and not
  // assumed.
  const QString before = Text(layer.Get(), id, QStringLiteral("prc"));
  layer->EditRec(id);
  layer->SetFieldValue(layer->FieldIdByName(QStringLiteral("prc")), 3);
  try {
    layer->PostChanges();
    ADD_FAILURE() << "posted into a locked file";
  } catch (const EVymError& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("занят"))) << e.text().toStdString();
  }
  // The edit is dropped before the lock is released, so the last check sees what the file held
  // before.
  layer->CancelChanges();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(Text(layer.Get(), id, QStringLiteral("prc")), before);
}

// The first record is posted outside a batch and stands on its own. EnableControls(false) then
// discards 2 and 3 together, and a later batch ended with true keeps 4. Refresh rereads the table,
// so the check doesn't rest on rows the layer still has in memory.
TEST(TableFile, ABatchIsOneTransactionAndRollsBackWhole) {
  auto layer = LayerFromXml(TableFileDef(QStringLiteral("t.zeb"), kFields));
  AddRecord(layer.Get(), {QStringLiteral("prc")}, {1});
  layer->DisableControls();
  AddRecord(layer.Get(), {QStringLiteral("prc")}, {2});
  AddRecord(layer.Get(), {QStringLiteral("prc")}, {3});
  layer->EnableControls(false);
  layer->Refresh();
  EXPECT_EQ(FieldValues(layer.Get(), QStringLiteral("prc")), (std::vector<int>{1}));
  layer->DisableControls();
  AddRecord(layer.Get(), {QStringLiteral("prc")}, {4});
  layer->EnableControls(true);
  layer->Refresh();
  EXPECT_EQ(FieldValues(layer.Get(), QStringLiteral("prc")), (std::vector<int>{1, 4}));
}

}  // namespace
