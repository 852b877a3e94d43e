/*
 * Checks the advert import from its smallest parts up to a whole run: parsing of numbers and
 * names, dictionary lookup, choice of the code page, conversion of records to XML, and last
 * RunMakImport into a table. Most tests build the text of a file with MakBlock, encode it, write
 * it to a temporary folder and compare what comes back. The fixture holds the same dictionaries in
 * two forms, as layers for the record reader and as XML inside a page definition for the full run.
 * It also counts the callbacks of the run, while log and dialog captures show what the user would
 * be told.
 */
#include "FailingLayer.h"
#include "MakTestSupport.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "AdvEd/MskHabitEd/UMakImport.h"
#include "AdvEd/MskHabitEd/UMakImportUtils.h"

#include "datalayer/UDataLayerFactory.h"
#include "ui/USplashForm.h"
#include "utils/UVymError.h"

#include <QRandomGenerator>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// The caller keeps the returned pointer for as long as raw pointers from Get() are in use.
TComPtr<IDataLayer> Layer(const QString& xml) {
  return CreateDataLayer(TXmlDocument::Parse(xml).DocumentElement());
}

// Windows-1251 is not among Qt's built-in encodings. The encoder is looked up by name, and whether
// it is found depends on how Qt was built.
QByteArray Cp1251(const QString& text) {
  return QStringEncoder("windows-1251")(text);
}
QByteArray Cp866(const QString& text) {
  return QStringEncoder("IBM866")(text);
}

class MakImport : public testing::Test {
 protected:
  // The two-argument arg() fills both places in one pass, so a percent sign inside the first
  // dictionary is not taken for a place to fill. The agency name equals the one passed to the
  // reader below, so both ways of importing cut the same words from a note.
  MakImport()
      : Areas(Layer(DictionaryXml(kAreaNames))),
        Streets(Layer(DictionaryXml(kStreetNames))),
        Page(TXmlDocument::Parse(
            QStringLiteral(
                "<page><mak-import>%1%2<agency-name>Агентство Дом</agency-name></mak-import></page>")
                .arg(DictionaryXml(kAreaNames, QStringLiteral("area-data-layer")),
                     DictionaryXml(kStreetNames, QStringLiteral("street-data-layer"))))) {}

  // A second call with the same name replaces the file. Tests that need two files at once, or that
  // check the name in a message, pass names of their own.
  QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("adverts.mak")) {
    return Folder.Write(name, bytes);
  }
  // The records of a file, each converted, as XML text.
  QStringList Converted(const QString& file) {
    // Builds a fresh reader for the file, so its code page is decided anew. Whole records are
    // returned as text, which lets two imports be compared field for field in one step.
    TMakImportRec reader(file, Areas.Get(), Streets.Get(), QStringLiteral("Агентство Дом"));
    QStringList out;
    for (int i = 0; i < reader.Count(); ++i) out << reader.BuildMakRecordXml(i).Xml();
    return out;
  }
  TXmlNode One(const QMap<int, QString>& fields) {
    // Writes a file with a single advert in windows-1251 and converts it.
    const QString file = Write(Cp1251(MakBlock(fields)));
    TMakImportRec reader(file, Areas.Get(), Streets.Get(), QStringLiteral("Агентство Дом"));
    // Not fatal, because the function returns a value.
    EXPECT_EQ(reader.Count(), 1);
    TXmlNode record = reader.BuildMakRecordXml(0);
    // Read after the record is built and before the reader goes out of scope. Each call replaces
    // the remarks of the call before.
    Remarks = reader.Remarks();
    return record;
  }
  static QString Value(const TXmlNode& record, const char* name) {
    const TXmlNode n = record.FirstChildElement(QString::fromLatin1(name));
    return n.IsNull() ? QStringLiteral("<none>") : n.Text();
  }
  // The counter gives each table a file of its own, so a second table in the same test starts
  // empty and does not reopen the first.
  TComPtr<IDataLayer> Table() {
    return Layer(
        QStringLiteral("<data-layer class=\"DL.DataLayer\"><table class=\"DL.ZEBFile\" create=\"1\">"
                       "<file>%1</file><fields>%2</fields></table></data-layer>")
            .arg(Folder.File(QStringLiteral("my_msk_habit_%1.zeb").arg(++Tables)), AdvertFieldsXml()));
  }
  // The callbacks hold this fixture by pointer and the layer is passed raw, so a target must not
  // be used after the test or after its layer is gone.
  TMakImportTarget Target(IDataLayer* layer) {
    TMakImportTarget t;
    t.MainLayer = layer;
    t.Definition = Page.DocumentElement();
    t.MarkBaseModified = [this] { ++Modified; };
    t.NotifyBaseChanged = [this] { ++Notified; };
    return t;
  }

  TTempFolder Folder;
  TComPtr<IDataLayer> Areas, Streets;
  TXmlDocument Page;
  // Not reset between runs: a test that imports twice sees the sum of both.
  int Modified = 0, Notified = 0, Tables = 0;
  QStringList Remarks;  // of the record One built last
};

TEST(MakImportUtils, NumbersAndNames) {
  // Values are in tenths. "12.5" gives 125, and "12,57" also gives 125, as the second decimal is
  // dropped, not rounded. A point or comma may start or end the number. Text without a number
  // gives 0, and so do nine digits, while eight are still accepted: 12345678 becomes 123456780.
  const std::pair<const char*, int> tenths[] = {
      {"12", 120}, {"12.5", 125},    {"12,57", 125},         {"12.", 120},
      {".5", 5},   {"42,5 ", 425},   {" \t42.5", 425},       {"кв", 0},
      {"", 0},     {"123456789", 0}, {"12345678", 123456780}};
  for (const auto& [text, value] : tenths) EXPECT_EQ(ParseTenths(QString::fromUtf8(text)), value) << text;
  EXPECT_EQ(LeadingInt(QStringLiteral("15 мин")), 15);
  // Zero counts as no number, the same as text that begins with a word.
  EXPECT_FALSE(LeadingInt(QStringLiteral("0")));
  EXPECT_FALSE(LeadingInt(QStringLiteral("пешком")));
  EXPECT_FALSE(LeadingInt(QStringLiteral("99999999999")));  // does not fit: no number rather than a wrong one

  // Case, spaces and abbreviations are evened out to the spelling of the dictionary: "пр." becomes
  // the full word and moves behind the name, while for Янгеля the full word moves in front.
  EXPECT_EQ(NormalizeMetroName(QStringLiteral("  пр. ВЕРНАДСКОГО ")), QStringLiteral("Вернадского Проспект"));
  EXPECT_EQ(NormalizeMetroName(QStringLiteral("Измайлов.парк")), QStringLiteral("Измайловский Парк"));
  EXPECT_EQ(NormalizeMetroName(QStringLiteral("Академика Янгеля ул.")),
            QStringLiteral("Улица Академика Янгеля"));
  EXPECT_EQ(NormalizeMetroName(QStringLiteral("Малаховка (пос.)")), QStringLiteral("Малаховка"));
  // A name may normalize to nothing. The lookup finds nothing for an empty name, so such a place
  // gets no dictionary id.
  EXPECT_EQ(NormalizeMetroName(QStringLiteral("МКАД")), QString());
  EXPECT_EQ(NormalizeStreetName(QStringLiteral("Таллиннская ул.")), QStringLiteral("Таллинская Ул."));
  EXPECT_EQ(NormalizeStreetName(QStringLiteral("сев.Чертаново")), QStringLiteral("Северное Чертаново"));
}

TEST_F(MakImport, AnExactNameWinsOverAnEarlierOneThatContainsIt) {
  // Record 1 contains "Сокол" too and comes first, so taking the first match would give 1. The
  // longer "Соколин" fits only record 1. Letter case does not matter.
  EXPECT_EQ(FindNameInDataLayer(Areas.Get(), QStringLiteral("сокол")), 2);
  EXPECT_EQ(FindNameInDataLayer(Areas.Get(), QStringLiteral("Сокол")), 2);
  EXPECT_EQ(FindNameInDataLayer(Areas.Get(), QStringLiteral("Соколин")), 1);
  EXPECT_EQ(FindNameInDataLayer(Streets.Get(), QStringLiteral("Тверская Ул.")), 2);
  EXPECT_EQ(FindNameInDataLayer(Streets.Get(), QStringLiteral("Тверская")), 1);  // no exact name: the first
  // An empty string is contained in any name, so without a rule of its own it would match the
  // first record.
  EXPECT_FALSE(FindNameInDataLayer(Areas.Get(), QString()));
  EXPECT_FALSE(FindNameInDataLayer(Areas.Get(), QStringLiteral("Марьино")));
}

// Each code page's "Ё" and "ё" are letters of the other's too: only the whole file tells them apart.
TEST_F(MakImport, TheCodePageIsDecidedByTheWholeFile) {
  const QString yo = QStringLiteral("##\nЁлочная ул., ёлки у дома\nкомн\n");
  const QString upper = QStringLiteral("##\nЁЛОЧНАЯ УЛ.\n");
  // 1 is DOS, 2 is Windows, and 0 means that there was nothing to decide by: plain ASCII or an
  // empty file. The texts in capitals are needed because capital and small letters lie in
  // different ranges of each code page.
  const std::pair<QByteArray, int> decided[] = {{Cp866(yo), 1},
                                                {Cp1251(yo), 2},
                                                {Cp866(upper), 1},
                                                {Cp1251(upper), 2},
                                                {Cp1251(QStringLiteral("«Дом» № 5 — ёлки")), 2},
                                                {"##\nplain", 0},
                                                {QByteArray(), 0}};
  for (const auto& [bytes, code] : decided)
    EXPECT_EQ(GetFileEncoding(Write(bytes)), code) << bytes.toHex().toStdString();

  // Text of neither code page, and bytes that are no text at all.
  QByteArray noise;
  // The fixed seed gives the same bytes in each run, so a failure can be repeated.
  QRandomGenerator rng(7);
  for (int i = 0; i < 4000; ++i) noise += char(rng.bounded(256));
  for (const QByteArray& bytes : {yo.toUtf8(), noise}) {
    const QString file = Write(bytes, QStringLiteral("neither.mak"));
    try {
      // The result is not used: only the exception counts, and the line after it is reached when
      // none was thrown.
      GetFileEncoding(file);
      ADD_FAILURE() << "read as a code page: " << bytes.left(40).toHex().toStdString();
    } catch (const EVymError& e) {
      EXPECT_EQ(e.text(),
                QStringLiteral("GetFileEncoding: Файл \"%1\" не является текстом ни в кодировке DOS "
                               "(cp866), ни в кодировке Windows (cp1251)")
                    .arg(file));
    }
  }
  // A file that cannot be opened raises, unlike an empty one, which gives 0.
  EXPECT_THROW(GetFileEncoding(Folder.File(QStringLiteral("missing.mak"))), EVymError);
}

TEST_F(MakImport, TheSameFileInBothCodePagesGivesTheSameRecords) {
  QString text;
  for (int i = 0; i < 3; ++i)
    text += MakBlock({{3, QStringLiteral("кв")},
                      {6, QStringLiteral("Тверская ул. д.%1").arg(i + 1)},
                      {7, QStringLiteral("Сокол")},
                      {38, QStringLiteral("Свободная продажа, тел. 123-45-6%1").arg(i)}});
  const QStringList dos = Converted(Write(Cp866(text), QStringLiteral("dos.mak")));
  const QStringList win = Converted(Write(Cp1251(text), QStringLiteral("win.mak")));
  ASSERT_EQ(dos.size(), 3);
  EXPECT_EQ(dos, win);
  // Two equal lists could still be equally wrong, so one value is checked against the source text:
  // the first record has "д.1".
  EXPECT_TRUE(dos[0].contains(QStringLiteral("<bldaddr>1</bldaddr>"))) << dos[0].toStdString();
}

TEST_F(MakImport, BrokenStructureIsLoggedAndTheGoodRecordsAreRead) {
  const QString good = MakBlock({{3, QStringLiteral("кв")}, {10, QStringLiteral("2")}});
  // A mark followed by two lines, which is fewer than a record needs.
  const QString cut = QStringLiteral("##\nкв\n3\n");
  TLogCapture log;
  // Heading, good, cut, good, cut. The first cut record ends at the mark of the next one and the
  // second at the end of the file, so both ways of breaking off are met.
  const QString file = Write(Cp1251(QStringLiteral("заголовок\n") + good + cut + good + cut));
  const TMakTable table(file);
  // The mark that breaks off a cut record also begins the good one after it. If it were used up,
  // the second good record would be lost and the count would be 1.
  EXPECT_EQ(table.Count(), 2);
  // The number in a message counts the complete records read before it: one before the first cut,
  // two before the second, although that one is the fourth in the file. The texts are compared
  // letter for letter.
  EXPECT_EQ(log.Texts(lmtWarning),
            QStringList(
                {QStringLiteral("first line of \"%1\" does not contain ## mark").arg(file),
                 QStringLiteral("could not complete reading rec #1 from file \"%1 because of unexpected "
                                "apperance ## mark")
                     .arg(file),
                 QStringLiteral("could not complete reading rec #2 from file \"%1\"because of unexpected EOF")
                     .arg(file)}));

  TLogCapture empty;
  const QString nothing = Write(QByteArray(), QStringLiteral("empty.mak"));
  // An empty file is no error: it gives no records and one warning, and not the one about the
  // missing mark.
  EXPECT_EQ(TMakTable(nothing).Count(), 0);
  EXPECT_EQ(empty.Texts(lmtWarning), QStringList(QStringLiteral("file \"%1\" is empty").arg(nothing)));
}

TEST_F(MakImport, LineEndsDoNotMatter) {
  const QString text = MakBlock({{3, QStringLiteral("комн")}, {11, QStringLiteral("42,5")}}) +
                       MakBlock({{3, QStringLiteral("кв")}, {20, QStringLiteral("5")}});
  QString crlf = text;
  // If the carriage return were not stripped, it would stay at the end of each field and the two
  // lists would differ.
  crlf.replace(u'\n', QStringLiteral("\r\n"));
  EXPECT_EQ(Converted(Write(Cp1251(text), QStringLiteral("lf.mak"))),
            Converted(Write(Cp1251(crlf), QStringLiteral("crlf.mak"))));
}

TEST_F(MakImport, FieldsBecomeTheAdvertRecord) {
  const TXmlNode r = One({{3, QStringLiteral("Кв.")},
                          {6, QStringLiteral("Тверская ул. Д. 12 корп. 2")},
                          {7, QStringLiteral("сокол")},
                          {8, QStringLiteral("10 п")},
                          {10, QStringLiteral("3 комн")},
                          {11, QStringLiteral("72,5")},
                          {12, QStringLiteral("45")},
                          {13, QStringLiteral("9.25")},
                          {14, QStringLiteral("20")},
                          {15, QStringLiteral("15")},
                          {16, QStringLiteral("120000")},
                          {20, QStringLiteral("5")},
                          {21, QStringLiteral("17")},
                          {22, QStringLiteral("П")},
                          {24, QStringLiteral("бл")},
                          {25, QStringLiteral("р")},
                          {27, QStringLiteral("паркет")},
                          {28, QStringLiteral("+")},
                          {29, QStringLiteral("-")},
                          {37, QStringLiteral("+")},
                          {38, QStringLiteral("Агентство Дом, тел. 8-495-123-45-67")},
                          {42, QStringLiteral("Альтернатива, чистый подъезд")}});
  // Areas are in tenths: "72,5" is 725, and "9.25" is 92 with the last digit dropped. Fields 14
  // and 15 are joined as text, "20, 15". The price 120000 is stored in thousands as 120. "10 п"
  // splits into the distance 10 and its kind 1. "Альтернатива" in field 42 gives the status 10.
  // The street was found, so street_id is set and street is absent.
  const std::pair<const char*, const char*> expected[] = {
      {"act_id", "1"},    {"aptp_id", "1"},    {"area_id", "1"},
      {"rgn_id", "2"},    {"street_id", "2"},  {"bldaddr", "12 корп. 2"},
      {"farval", "10"},   {"fartp_id", "1"},   {"tlrmqt", "3"},
      {"sqtl", "725"},    {"sqlf", "450"},     {"sqkt", "92"},
      {"sqdl", "20, 15"}, {"prc", "120"},      {"prcunit_id", "2"},
      {"bldflr", "5"},    {"bldht", "17"},     {"bldtp_id", "3"},
      {"fltbl_id", "4"},  {"fltlv_id", "3"},   {"fltfr_id", "6"},
      {"bldel_id", "2"},  {"bldtr_id", "1"},   {"fltph_id", "2"},
      {"fltst_id", "10"}, {"street", "<none>"}};
  for (const auto& [field, value] : expected) EXPECT_EQ(Value(r, field), QString::fromUtf8(value)) << field;
  // Only the area code is looked for, so the test leaves the punctuation of the number open.
  EXPECT_TRUE(Value(r, "phones").contains(QStringLiteral("495"))) << Value(r, "phones").toStdString();
  // The note loses the number, the status word and the agency.
  const QString note = Value(r, "cm");
  // Field 42 comes last in the note, after what is left of field 38.
  EXPECT_TRUE(note.endsWith(QStringLiteral("чистый подъезд"))) << note.toStdString();
  for (const char* gone : {"495", "Альтернатива", "Агентство"})
    EXPECT_FALSE(note.contains(QString::fromUtf8(gone))) << note.toStdString();
}

TEST_F(MakImport, StatusPriceAndRegionRules) {
  // The status field wins, and the note keeps its words.
  TXmlNode r =
      One({{19, QStringLiteral("п")}, {38, QStringLiteral("свободная")}, {16, QStringLiteral("120")}});
  // Because field 19 has set the status, "свободная" is not searched for one and stays in the
  // note.
  EXPECT_EQ(Value(r, "fltst_id"), QStringLiteral("14"));
  EXPECT_EQ(Value(r, "cm"), QStringLiteral("свободная"));
  // Compare 120000 in the test above, which also gives 120: small prices are left as they are.
  EXPECT_EQ(Value(r, "prc"), QStringLiteral("120"));  // thousands already
  // No place was given, and that leads to area_id 2 without a region id.
  EXPECT_EQ(Value(r, "area_id"), QStringLiteral("2"));
  EXPECT_EQ(Value(r, "rgn_id"), QStringLiteral("<none>"));
  // The first status word goes with the character before it; a district no dictionary has stays in
  // the note as the file wrote it.
  r = One({{38, QStringLiteral("Своб.продажа")},
           {7, QStringLiteral("Малаховка (пос.)")},
           {6, QStringLiteral("Тверская М.О, 5")},
           {24, QStringLiteral("-")},
           {3, QStringLiteral("гараж")}});
  EXPECT_EQ(Value(r, "fltst_id"), QStringLiteral("4"));
  // The place stands first and in the spelling of the file, brackets included, not in the
  // normalized form "Малаховка". Of "Своб.продажа" only the second word is left.
  EXPECT_EQ(Value(r, "cm"), QStringLiteral("Малаховка (пос.), продажа"));
  EXPECT_EQ(Value(r, "area_id"), QStringLiteral("2"));
  EXPECT_EQ(Value(r, "rgn_id"), QStringLiteral("<none>"));
  EXPECT_EQ(Remarks, QStringList(QStringLiteral("метро или населенный пункт \"Малаховка (пос.)\" не найден "
                                                "в словарях, он оставлен в примечании")));
  // In the region the street is never looked up.
  EXPECT_EQ(Value(r, "street"), QStringLiteral("Тверская"));
  // "Тверская М.О, 5" is split into street and house, and the region mark between them belongs to
  // neither.
  EXPECT_EQ(Value(r, "bldaddr"), QStringLiteral("5"));
  EXPECT_EQ(Value(r, "fltbl_id"), QStringLiteral("1"));
  // An unknown kind such as "гараж" is stored as 0, not left out.
  EXPECT_EQ(Value(r, "aptp_id"), QStringLiteral("0"));
  // A street beginning with "#" writes neither street nor house.
  r = One({{6, QStringLiteral("#нет д.4")}, {8, QStringLiteral("5")}, {9, QStringLiteral("транспортом")}});
  // The house "4" was recognized, but a house without a street has no meaning, so it is dropped
  // and a remark says so.
  EXPECT_EQ(Value(r, "street"), QStringLiteral("<none>"));
  EXPECT_EQ(Value(r, "bldaddr"), QStringLiteral("<none>"));
  EXPECT_EQ(Remarks, QStringList(QStringLiteral("дом \"4\" без улицы не записан")));
  // Field 9 gives the kind when field 8 is a bare number; in the earlier test the letter in "10 п"
  // gave 1.
  EXPECT_EQ(Value(r, "fartp_id"), QStringLiteral("2"));
}

// Files typed on Latin keyboards carry look-alike letters; each must give the code of its Cyrillic twin.
TEST_F(MakImport, LatinLookAlikeLettersGiveTheCodesOfTheirCyrillicTwins) {
  // One row for each letter: the field of the file, its text, the element it must produce and the
  // code in it.
  struct TCase {
    int Field;
    const char16_t* Text;
    const char* Element;
    const char* Code;
  };
  // The same letter can mean different things in different fields: "c" gives 5 in field 22 but 2
  // in field 25. A whole word and its first letter agree, as "кирпич" and "k" do. A letter without
  // a meaning gives 0, so the element is still there.
  const TCase cases[] = {
      {22, u"кирпич", "bldtp_id", "5"}, {22, u"k", "bldtp_id", "5"}, {22, u"K", "bldtp_id", "5"},
      {22, u"c", "bldtp_id", "5"},      {22, u"m", "bldtp_id", "7"}, {22, u"Б", "bldtp_id", "2"},
      {22, u"x", "bldtp_id", "0"},      {37, u"H", "fltph_id", "1"}, {37, u"o", "fltph_id", "1"},
      {37, u"T", "fltph_id", "2"},      {25, u"P", "fltlv_id", "3"}, {25, u"c", "fltlv_id", "2"},
      {25, u"H", "fltlv_id", "1"},      {27, u"k", "fltfr_id", "5"}, {27, u"h", "fltfr_id", "1"},
      {27, u"дуб", "fltfr_id", "2"},    {28, u"?", "bldel_id", "0"}, {29, u"+", "bldtr_id", "2"}};
  for (const TCase& c : cases) {
    // Each case gets an advert with this one field, so no other field can supply the element.
    const TXmlNode r = One({{c.Field, QString::fromUtf16(c.Text)}});
    EXPECT_EQ(Value(r, c.Element), QString::fromLatin1(c.Code))
        << c.Field << " " << QString::fromUtf16(c.Text).toStdString();
  }
}

TEST_F(MakImport, TheImportAppendsCountsRefusalsAndEndsItsJob) {
  QString text;
  // The houses run from 0 to 149, so the first record also tests a house number of zero.
  for (int i = 0; i < 150; ++i)
    text += MakBlock({{3, QStringLiteral("кв")},
                      {6, QStringLiteral("Арбат ул. д.%1").arg(i)},
                      {7, QStringLiteral("Арбатская")},
                      {10, QStringLiteral("1")}});
  const QString file = Write(Cp1251(text));
  const TComPtr<IDataLayer> table = Table();
  // The import writes through the failing layer, while the checks read the table behind it.
  TFailingLayer failing(table.Get());
  // The seventh post is the record with index 6, which is the number the log line below must name.
  failing.FailPost = 7;
  // In place before the run, because the warning checked below is read from it.
  TTestDialogs dialogs;
  TLogCapture log;
  const TMakImportResult result = RunMakImport(Target(&failing), file);
  // Count takes in the refused record: 150 read, 1 refused, 149 stored.
  EXPECT_EQ(result.Count, 150);
  EXPECT_EQ(result.Errors, 1);
  EXPECT_EQ(table->RecordCount(), 149);
  // The failed post left its edit open, and the import has to end it before going on. The 149
  // records above show that the later ones were still stored.
  EXPECT_FALSE(table->Editing());
  // One notice for the whole run, while the base is marked as modified at least once for each
  // stored record.
  EXPECT_EQ(Notified, 1);
  EXPECT_GE(Modified, 149);
  EXPECT_FALSE(TSplashForm::IsActive());
  EXPECT_EQ(
      dialogs.Texts(TDialogKind::Warning),
      QStringList(
          QStringLiteral("При импорте из файла \"%1\" возникло 1 ошибок, с.м. лог сообщения").arg(file)));
  EXPECT_EQ(log.Texts(lmtError), QStringList(QStringLiteral("mak items: 6, error: диск переполнен")));
  ASSERT_EQ(log.JobEnds.size(), 1u);
  EXPECT_EQ(log.JobEnds[0].first, lmtWarning);  // not "успешно": a record was lost

  const int street = table->FieldIdByName(QStringLiteral("street_id"));
  const int house = table->FieldIdByName(QStringLiteral("bldaddr"));
  const int first = *table->RecIdByIdx(0);
  // The street is in the dictionary, so its id is stored. vkString asks for the value as text.
  EXPECT_EQ(table->GetFieldValue(first, street, vkString)->toString(), QStringLiteral("4"));
  // Zero is a house number like any other here and is not taken for a missing one.
  EXPECT_EQ(table->GetFieldValue(first, house, vkString)->toString(), QStringLiteral("0"));

  TLogCapture again;
  EXPECT_EQ(RunMakImport(Target(table.Get()), file).Errors, 0);
  // 149 + 150 = 299: adverts already in the table are added again, not merged or skipped.
  EXPECT_EQ(table->RecordCount(), 299);
  ASSERT_EQ(again.JobEnds.size(), 1u);
  EXPECT_EQ(again.JobEnds[0], std::make_pair(int(lmtSuccess), QStringLiteral("Импорт успешно окончен")));
}

TEST_F(MakImport, AnUnreadableFileEndsTheJobAndRaises) {
  const TComPtr<IDataLayer> table = Table();
  TLogCapture log;
  const QString missing = Folder.File(QStringLiteral("missing.mak"));
  try {
    RunMakImport(Target(table.Get()), missing);
    ADD_FAILURE() << "no error";
  } catch (const EVymError& e) {
    // The outer message wraps the inner one. Only the beginning is compared, up to the name of the
    // function that failed, and the reason after it is left open.
    EXPECT_TRUE(e.text().startsWith(
        QStringLiteral("При импорте из файла \"%1\" возникла ошибка: GetFileEncoding: ").arg(missing)))
        << e.text().toStdString();
  }
  ASSERT_EQ(log.JobEnds.size(), 1u);
  // The exception does not skip the closing steps: the job ends once with an error, the base
  // notice is sent, and the splash window is gone.
  EXPECT_EQ(log.JobEnds[0].first, lmtError);
  EXPECT_EQ(Notified, 1);
  EXPECT_FALSE(TSplashForm::IsActive());
}

// Random bytes, cuts at any point, very long lines and markup: nothing breaks, good records count.
TEST_F(MakImport, BadInputImportsTheGoodRecordsAndLogsTheRest) {
  // Markup, quotes and an ampersand must pass through the XML record as plain text, and field 43
  // makes a line of 200000 characters.
  QString good;
  for (int i = 0; i < 4; ++i)
    good += MakBlock({{3, QStringLiteral("кв")},
                      {6, QStringLiteral("<b>Арбат</b> & ул. д.%1").arg(i)},
                      {38, QStringLiteral("<script>alert(1)</script>]]> &amp; \"кавычки\"")},
                      {43, QString(200000, u'я')}});
  const QByteArray bytes = Cp1251(good);
  const TComPtr<IDataLayer> table = Table();
  TTestDialogs dialogs;
  EXPECT_EQ(RunMakImport(Target(table.Get()), Write(bytes)).Errors, 0);
  ASSERT_EQ(table->RecordCount(), 4);
  const int cm = table->FieldIdByName(QStringLiteral("cm"));
  // Only the beginning is compared, which leaves room for text that other fields add to the note.
  EXPECT_TRUE(table->GetFieldValue(*table->RecIdByIdx(0), cm)
                  ->toString()
                  .startsWith(QStringLiteral("<script>alert(1)</script>]]> &amp; \"кавычки\"")));
  const int street = table->FieldIdByName(QStringLiteral("street"));
  // The street is not in the dictionary, so it is stored as typed text. Normalizing changes the
  // letter case, "ул." to "Ул.", but the tags and the ampersand stay as characters.
  EXPECT_EQ(table->GetFieldValue(*table->RecIdByIdx(0), street)->toString(),
            QStringLiteral("<b>арбат</b> & Ул."));

  // A fixed seed, so the same damage is done in each run.
  QRandomGenerator rng(20261229);
  // Exact, because the four records differ only in one digit of the house number and windows-1251
  // uses one byte for a character.
  const qsizetype recordSize = bytes.size() / 4;
  for (int round = 0; round < 40; ++round) {
    QByteArray damaged;
    // Even rounds cut the file short, odd rounds overwrite bytes and insert a run of one repeated
    // byte.
    if (round % 2 == 0) {
      // The bound is exclusive, so at least the last byte is lost, and a cut at 0 gives an empty
      // file.
      const qsizetype cutAt = qsizetype(rng.bounded(int(bytes.size())));
      damaged = bytes.left(cutAt);
    } else {
      damaged = bytes;
      // Up to 20 bytes change, and the run inserted below has at most 299. Among more than 800000
      // good bytes this is too little to make the file count as no text.
      for (int k = 0; k < 20; ++k)
        damaged[qsizetype(rng.bounded(int(damaged.size())))] = char(rng.bounded(256));
      damaged.insert(qsizetype(rng.bounded(int(damaged.size()))),
                     QByteArray(int(rng.bounded(300)), char(rng.bounded(256))));
    }
    const TComPtr<IDataLayer> t = Table();
    const int before = t->RecordCount();
    // An exception here would fail the test: a damaged file may lose records but must not stop the
    // import.
    const TMakImportResult r = RunMakImport(Target(t.Get()), Write(damaged, QStringLiteral("damaged.mak")));
    // The books must balance: a record that was counted is either in the table or among the
    // errors.
    EXPECT_EQ(t->RecordCount() - before, r.Count - r.Errors);
    // A cut inside a record's last line still leaves that record complete.
    if (round % 2 == 0) {
      // A cut after two and a half records must give at least 2 of them, and at most 3.
      EXPECT_GE(r.Count, int(damaged.size() / recordSize)) << "cut at " << damaged.size();
      EXPECT_LE(r.Count, int(damaged.size() / recordSize) + 1) << "cut at " << damaged.size();
    }
    // Otherwise the dialogs of all forty rounds would pile up.
    dialogs.ClearRecords();
  }
  // Unlike the damaged files above, this one is noise from end to end, so neither code page fits.
  QByteArray noise(200000, 0);
  for (char& c : noise) c = char(rng.bounded(256));
  // Bytes that are no text in either code page are refused before anything is written.
  const TComPtr<IDataLayer> t = Table();
  EXPECT_THROW(RunMakImport(Target(t.Get()), Write(noise, QStringLiteral("noise.mak"))), EVymError);
  // The code page is decided before the first record is written, so the refusal leaves the table
  // empty.
  EXPECT_EQ(t->RecordCount(), 0);
}

}  // namespace
