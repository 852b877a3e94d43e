// The own-adverts pages import an advert file chosen in their open dialog into the user's base as the
// shipped definition makes it, with the dictionaries a new user's program folder has; the table file
// is read back as it lies on disk.
#include "EditDialogDriver.h"
#include "MakTestSupport.h"
#include "OwnAdvertsFixture.h"

#include "AdvEd/MskHabitEd/UMskHabitEdFrame.h"
#include "AdvEd/MskHabitEdGeo/UMskHabitEdGeoFrame.h"

#include "datalayer/UDataLayerWrap.h"
#include "ui/UActions.h"
#include "utils/UFileUtils.h"

#include <QDir>
#include <QStringEncoder>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

using TRow = QMap<QString, QString>;

// The records of a table file, oldest first, each field by name; the record's own bookkeeping aside.
std::vector<TRow> TableRows(const QString& file) {
  std::vector<TRow> rows;
  sqlite3* db = nullptr;
  // Read-only without the create flag: a missing file fails the check instead of appearing as a
  // new empty one.
  EXPECT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value. When the statement does not compile, st stays null, the loop is skipped, and finalizing
  // null does nothing.
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT * FROM records ORDER BY id", -1, &st, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    TRow row;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      const QString name = QString::fromUtf8(sqlite3_column_name(st, c));
      // These columns would take part in the comparison of two imports of the same advert, so they
      // are left out.
      if (name == u"id" || name == u"ruid" || name == u"post_time") continue;
      // A null field gets no key at all, which keeps it apart from an empty string; callers see it
      // through the default they pass to value().
      if (sqlite3_column_type(st, c) == SQLITE_NULL) continue;
      // SQLite converts numbers to text here, so an integer 2 compares equal to "2" whatever type
      // the column has.
      row[name] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
    }
    rows.push_back(row);
  }
  // The statement goes first: sqlite3_close refuses to close a connection that still has an open
  // statement.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// QMap iterates in key order, so two rows print their fields in the same order and a difference is
// easy to spot, as in "area_id=1; bldaddr=5".
QString Print(const TRow& row) {
  QStringList parts;
  for (auto it = row.begin(); it != row.end(); ++it) parts << it.key() + u'=' + it.value();
  return parts.join(QStringLiteral("; "));
}

// Adverts whose places the dictionaries partly know, the first on a street beginning with "Ё".
QString PlacesFile() {
  // The tests find these five adverts by position, so their order and number matter. The second
  // and third name a place that no dictionary has, which gives the counts of warnings expected
  // below. The fourth note, "Своб. продажа, 123-45-67", is taken apart: the status word becomes
  // fltst_id 4, the number goes to phones, and "продажа" stays. The fifth has no note.
  return MakBlock({{3, QStringLiteral("комн")},
                   {6, QStringLiteral("Ёлочная ул. д.5")},
                   {7, QStringLiteral("Арбатская")},
                   {10, QStringLiteral("3")},
                   {12, QStringLiteral("18")},
                   {38, QStringLiteral("Ёмкая кладовка, звоните (495) 765-43-21 вечером")}}) +
         MakBlock({{3, QStringLiteral("кв")},
                   {6, QStringLiteral("Садовая ул. д. 3")},
                   {7, QStringLiteral("Зеленоград")},
                   {10, QStringLiteral("2")},
                   {11, QStringLiteral("54,5")},
                   {38, QStringLiteral("тел. 8 (495) 123-45-67, 8-916-111-2233")}}) +
         MakBlock({{3, QStringLiteral("кв")},
                   {6, QStringLiteral("Арбат д.3")},
                   {7, QStringLiteral("Неизвестная")},
                   {10, QStringLiteral("1")},
                   {38, QStringLiteral("+7 (495) 222-33-44")}}) +
         MakBlock({{3, QStringLiteral("кв")},
                   {6, QStringLiteral("Московская ул. д. 12")},
                   {7, QStringLiteral("Химки")},
                   {10, QStringLiteral("2")},
                   {38, QStringLiteral("Своб. продажа, 123-45-67")}}) +
         MakBlock({{3, QStringLiteral("кв")},
                   {6, QStringLiteral("ул. Мясницкая д. 9")},
                   {7, QStringLiteral("Чистые пруды")},
                   {10, QStringLiteral("4")}});
}

class ImportThroughPage : public testing::Test {
 protected:
  // F is a member and so is ready before this body runs. The separate folder lets a test tell the
  // folder of the imported file from the home folder.
  ImportThroughPage() { QDir(F.Home.Path()).mkpath(QStringLiteral("import")); }

  QString Write(const QString& name, const QByteArray& bytes) {
    return F.Home.Write(QStringLiteral("import/") + name, bytes);
  }
  // The file chosen in the page's open dialog, as a person chooses it.
  void Import(TBasePageEdFrame* page, const QString& file) {
    // The answer has to be waiting before the action runs, because the dialog opens inside
    // Execute. A failed ASSERT below leaves only this helper, not the calling test.
    F.Dialogs.AnswerFile(file);
    // Execute runs only an action that is enabled, as a click does.
    ASSERT_TRUE(page->ActionImportMak->Execute());
  }
  // Both the plain flats page and the one over the geography dictionary store into this file.
  QString Flats() const { return F.Home.File(QStringLiteral("data/my_msk_habit.zeb")); }

  TOwnAdvertsFixture F{TOwnAdvertsFixture::TFlatsTable::FromDefinition};
};

// One text goes twice into the same table, in a different code page each time. Rows 0 to 4 come
// from the first file and 5 to 9 from the second, so equal pairs show that the encoding left no
// trace.
TEST_F(ImportThroughPage, EitherCodePageGivesTheSameAdvertsAndKeepsEveryStreetAndTown) {
  auto* page = F.Open<TMskHabitEdWithImportFrame>(kFlatsUrl);
  ASSERT_TRUE(page);
  const QString text = PlacesFile();
  // Started after the page is open, so that the job ends checked below belong to the two imports.
  TLogCapture log;
  Import(page, Write(QStringLiteral("windows.mak"), QStringEncoder("windows-1251")(text)));
  Import(page, Write(QStringLiteral("dos.mak"), QStringEncoder("IBM866")(text)));
  EXPECT_TRUE(F.Dialogs.Texts(TDialogKind::Exception).isEmpty())
      << F.Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();
  // The vector constructor with a count makes two equal entries, one for each import.
  EXPECT_EQ(log.JobEnds, (std::vector<std::pair<int, QString>>(
                             2, {int(lmtSuccess), QStringLiteral("Импорт успешно окончен")})));

  // The page is still open here, so the records must have reached the file without waiting for it
  // to close.
  const std::vector<TRow> rows = TableRows(Flats());
  // Fatal, because the code below indexes rows up to 9.
  ASSERT_EQ(rows.size(), 10u);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(rows[size_t(i)], rows[size_t(i + 5)]) << Print(rows[size_t(i)]).toStdString() << "\n"
                                                    << Print(rows[size_t(i + 5)]).toStdString();

  const auto expect = [&](int i, const std::vector<std::pair<const char*, const char16_t*>>& fields) {
    for (const auto& [name, value] : fields)
      EXPECT_EQ(rows[size_t(i)].value(QString::fromLatin1(name), QStringLiteral("<none>")),
                QString::fromUtf16(value))
          << i << " " << name << ": " << Print(rows[size_t(i)]).toStdString();
  };
  // A room at a station, on a street no dictionary has; the phone in brackets is cut out whole.
  expect(0, {{"aptp_id", u"2"},
             {"area_id", u"1"},
             {"rgn_id", u"12"},
             {"street", u"Ёлочная Ул."},
             {"bldaddr", u"5"},
             {"phones", u"(495) 765-43-21"},
             {"cm", u"Ёмкая кладовка, звоните вечером"}});
  // A town no dictionary has stays ahead of the note; its street is typed.
  expect(1, {{"area_id", u"2"},
             {"rgn_id", u"<none>"},
             {"street", u"Садовая Ул."},
             {"bldaddr", u"3"},
             {"phones", u"8 (495) 123-45-67, 8-916-111-2233"},
             {"cm", u"Зеленоград, тел."}});
  // An unknown place gives area_id 2, and the street is kept as text, not as a dictionary id.
  // "Арбат д.3" splits into street and house. The phone was the whole note, so only the place name
  // is left in it.
  expect(2, {{"area_id", u"2"},
             {"street", u"Арбат"},
             {"bldaddr", u"3"},
             {"phones", u"+7 (495) 222-33-44"},
             {"cm", u"Неизвестная"}});
  // A town of the region, found where the region's places are.
  expect(3, {{"area_id", u"2"},
             {"rgn_id", u"10"},
             {"street", u"Московская Ул."},
             {"fltst_id", u"4"},
             {"phones", u"123-45-67"},
             {"cm", u"продажа"}});
  // Here both the station and the street are in the dictionaries: street_id is set and the text
  // field street stays empty, the reverse of the records above.
  expect(4, {{"area_id", u"1"}, {"street_id", u"4"}, {"street", u"<none>"}, {"bldaddr", u"9"}});

  // The list shows each place and street, typed or from the dictionaries.
  TDataLayerWrap& list = *page->MainLayer();
  // The rows are gathered as "place|street" and counted, so the check does not depend on the order
  // in which the list shows them.
  QStringList shown;
  for (int i = 0; i < list.RecordCount(); ++i) {
    const int id = *list.RecIdByIdx(i);
    // A missing name becomes an empty string. The advert from Зеленоград therefore shows as
    // "|Садовая Ул.", with nothing before the bar.
    shown << list.GetFieldValue(id, QStringLiteral("place_name")).value_or(QVariant()).toString() + u'|' +
                 list.GetFieldValue(id, QStringLiteral("street_name")).value_or(QVariant()).toString();
  }
  // Two of each, one from the windows file and one from the DOS file.
  for (const char16_t* both :
       {u"Арбатская|Ёлочная Ул.", u"|Садовая Ул.", u"Химки|Московская Ул.", u"Чистые пруды|ул. Мясницкая"})
    EXPECT_EQ(shown.count(QString::fromUtf16(both)), 2) << QString::fromUtf16(both).toStdString() << "\n"
                                                        << shown.join(u'\n').toStdString();
  // Every place left in a note has its line in the log.
  int unplaced = 0;
  for (const QString& line : log.Texts(lmtWarning))
    if (line.contains(QStringLiteral("не найден в словарях"))) ++unplaced;
  // Зеленоград and Неизвестная are unknown in each of the two files: 2 × 2 = 4.
  EXPECT_EQ(unplaced, 4);
}

TEST_F(ImportThroughPage, AFileOfNeitherCodePageIsRefusedWithItsReason) {
  auto* page = F.Open<TMskHabitEdWithImportFrame>(kFlatsUrl);
  ASSERT_TRUE(page);
  // Taken before the import, so the later check holds whatever the page shows at the start.
  const int before = page->MainLayer()->RecordCount();
  TLogCapture log;
  // UTF-8 bytes of the same text that imports well in the other tests, so the encoding alone is
  // the reason for the refusal.
  const QString file = Write(QStringLiteral("utf8.mak"), PlacesFile().toUtf8());
  F.Dialogs.AnswerFile(file);
  ASSERT_TRUE(page->ActionImportMak->Execute());
  const QStringList errors = F.Dialogs.Texts(TDialogKind::Exception);
  // Exactly one dialog, and fatal because errors[0] is read next.
  ASSERT_EQ(errors.size(), 1) << errors.join(u'\n').toStdString();
  EXPECT_TRUE(errors[0].contains(QStringLiteral("При импорте из файла \"%1\" возникла ошибка").arg(file)))
      << errors[0].toStdString();
  EXPECT_TRUE(
      errors[0].contains(QStringLiteral("ни в кодировке DOS (cp866), ни в кодировке Windows (cp1251)")))
      << errors[0].toStdString();
  EXPECT_EQ(page->MainLayer()->RecordCount(), before);
  // The list and the file are checked separately. TableRows also expects the file to open and to
  // hold a records table, so an empty result means no rows, not a missing file.
  EXPECT_TRUE(TableRows(Flats()).empty());
  // A refused file still ends its log job, once, and with the error level.
  ASSERT_EQ(log.JobEnds.size(), 1u);
  EXPECT_EQ(log.JobEnds[0].first, lmtError);
}

// The pages whose editors take the address from the geography dictionary show the command too.
TEST_F(ImportThroughPage, ThePagesOverTheGeographyDictionaryImportIntoTheirOwnTables) {
  // The same bytes go through both pages, so differences in the result come from the pages and
  // their tables.
  const QByteArray file = QStringEncoder("windows-1251")(PlacesFile());
  {
    auto* page = F.Open<TMskHabitEdGeoFrame>(kGeoFlatsUrl);
    ASSERT_TRUE(page);
    Import(page, Write(QStringLiteral("flats.mak"), file));
    EXPECT_EQ(page->MainLayer()->RecordCount(), 5);
    // The first page is closed before its table is read and before the second page opens; the
    // block ends with it, so its pointer cannot be used afterwards.
    F.Close();
  }
  EXPECT_EQ(TableRows(Flats()).size(), 5u);
  {
    auto* page = F.Open<TMskNovaEdGeoFrame>(kGeoNovaUrl);
    ASSERT_TRUE(page);
    // Only the second import is captured, so warnings from the flats import do not enter the
    // count.
    TLogCapture log;
    Import(page, Write(QStringLiteral("nova.mak"), file));
    EXPECT_EQ(page->MainLayer()->RecordCount(), 5);
    // New buildings have no flat kind: the value is named in the log, not dropped in silence.
    int kinds = 0;
    for (const QString& line : log.Texts(lmtWarning))
      if (line.contains(QStringLiteral("нет поля \"aptp_id\""))) ++kinds;
    // All five adverts fill field 3, so there is one warning for each.
    EXPECT_EQ(kinds, 5);
  }
  const std::vector<TRow> nova = TableRows(F.Home.File(QStringLiteral("data/my_msk_nova.zeb")));
  ASSERT_EQ(nova.size(), 5u);
  // Index 1 is the second advert of PlacesFile, which shows that its street reached this table in
  // the same normalized form as in the flats table.
  EXPECT_EQ(nova[1].value(QStringLiteral("street")), QStringLiteral("Садовая Ул."));
  EXPECT_TRUE(F.Dialogs.Texts(TDialogKind::Exception).isEmpty())
      << F.Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();
}

TEST_F(ImportThroughPage, EachImportedAdvertOpensInItsEditorAndTheDialogRemembersTheFolder) {
  auto* page = F.Open<TMskHabitEdWithImportFrame>(kFlatsUrl);
  ASSERT_TRUE(page);
  QString text;
  // The three adverts differ only in the house number, 1 to 3, and in the last digit of the phone.
  // The house number later shows which advert the editor has opened.
  for (int i = 0; i < 3; ++i)
    text += MakBlock({{3, QStringLiteral("кв")},
                      {6, QStringLiteral("ул. Тверская д.%1").arg(i + 1)},
                      {7, QStringLiteral("Сокол")},
                      {10, QStringLiteral("2")},
                      {11, QStringLiteral("54,5")},
                      {12, QStringLiteral("32")},
                      {16, QStringLiteral("120000")},
                      {20, QStringLiteral("3")},
                      {21, QStringLiteral("9")},
                      {38, QStringLiteral("тел. 123-45-6%1").arg(i)}});
  const QString file = Write(QStringLiteral("flats.mak"), QStringEncoder("IBM866")(text));

  // Cancelling the dialog imports nothing.
  F.Dialogs.AnswerFile(std::nullopt);
  // Execute still returns true: the action did run, although the person gave no file.
  ASSERT_TRUE(page->ActionImportMak->Execute());
  EXPECT_EQ(page->MainLayer()->RecordCount(), 0);
  // Fatal, since back() on an empty list is undefined.
  ASSERT_FALSE(F.Dialogs.Records().empty());
  EXPECT_EQ(F.Dialogs.Records().back().Kind, TDialogKind::OpenFile);
  EXPECT_EQ(F.Dialogs.Records().back().Caption, QStringLiteral("Импорт из формата \"МАКЛЕР\""));

  Import(page, file);
  TDataLayerWrap& layer = *page->MainLayer();
  ASSERT_EQ(layer.RecordCount(), 3);
  // What is remembered is the folder of the file, not the file itself.
  EXPECT_EQ(NormalDir(page->GetImportLastPath()), NormalDir(F.Home.File(QStringLiteral("import"))));
  EXPECT_TRUE(F.Dialogs.Texts(TDialogKind::Exception).isEmpty());

  for (int i = 0; i < layer.RecordCount(); ++i) {
    const int id = *layer.RecIdByIdx(i);
    EXPECT_EQ(layer.GetFieldValue(id, QStringLiteral("street_name"))->toString(),
              QStringLiteral("ул. Тверская"));
    EXPECT_EQ(layer.GetFieldValue(id, QStringLiteral("place_name"))->toString(), QStringLiteral("Сокол"));
    // The checks sit in a callback that runs only if the editor opens. Without this flag an editor
    // that stayed closed would let the test pass with nothing checked.
    bool shown = false;
    // Set up before EditRec is called below, because the form appears during that call.
    OnEditDialog(page, [&](TAdvEditForm& form) {
      shown = true;
      EXPECT_EQ(EditKindOf(form), TAdvKind::CityFlat);
      QWidget* frame = form.EditFrame();
      // A missing widget gives "<no name>" instead of a null dereference, so the failure says
      // which one was not found.
      const auto text = [&](const char* name) {
        auto* edit = frame->findChild<QLineEdit*>(QString::fromLatin1(name));
        return edit ? edit->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
      };
      const auto combo = [&](const char* name) {
        auto* box = frame->findChild<QComboBox*>(QString::fromLatin1(name));
        return box ? box->currentText() : QStringLiteral("<no %1>").arg(QLatin1String(name));
      };
      // Ties the record to its place in the file: the first row must be house 1, the second house
      // 2.
      EXPECT_EQ(text("bldaddrEdit"), QString::number(i + 1));
      EXPECT_EQ(combo("rgnComboBox"), QStringLiteral("Сокол"));
      EXPECT_EQ(combo("strComboBox"), QStringLiteral("ул. Тверская"));
      EXPECT_EQ(text("tlrmqtEdit"), QStringLiteral("2"));
      // The file gives 120000 and the editor shows thousands, so 120. Spaces are removed, so digit
      // grouping does not affect the comparison.
      EXPECT_EQ(text("prcEdit").remove(u' '), QStringLiteral("120"));
      // The price list's items are roubles, dollars and euro.
      auto* units = frame->findChild<QComboBox*>(QStringLiteral("prcunitComboBox"));
      ASSERT_TRUE(units);
      // Index 1 is dollars, the second item. The ASSERT above leaves only the callback.
      EXPECT_EQ(units->currentIndex(), 1);
    });
    page->EditRec(id, false);
    EXPECT_TRUE(shown) << "advert " << id;
    EXPECT_TRUE(F.Dialogs.Texts(TDialogKind::Exception).isEmpty()) << "advert " << id;
  }
}

}  // namespace
