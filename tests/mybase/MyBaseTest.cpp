// The user's base over real table files: counts, publication, upload times, and the base's lifetime.
#include "MyBaseFixture.h"

#include "AdvEd/MyBase/UMyBase.h"
#include "AdvEd/MyBase/UPublicationUtils.h"

#include "datalayer/UDataLayerFactory.h"
#include "datalayer/UDataTypes.h"
#include "datalayer/UTableFile.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelXml.h"

#include <QDateTime>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Works the user's base directly, without windows: the cases add rows to the tables, have the base
// count them into an XML file, change ticks there or upload times in the ini, and read the tables
// back. In a row's mark word bit 0 is the user's mark, bit 1 means pending, bit 3 outlives an
// upload reported by the host, and the upload stamp starts at bit 4. Publication reads its ticks
// from the counts file, so a recount has to come before it. Attributes are read with a dash for a
// missing one, which keeps absent apart from 0.
QString Attr(const TXmlDocument& doc, const QString& path) {
  return NodeAsStr(doc.DocumentElement(), path, QStringLiteral("-"));
}

// Each test starts with a base made from the fixture's own definition. The last test of the file
// needs a process without a base and so does not use this class.
class MyBase : public testing::Test {
 protected:
  void SetUp() override { InitMyBase(Base.Def()); }
  TMyBaseFixture Base;
};

TEST_F(MyBase, CountsEveryCategoryAndRebuildsADamagedFile) {
  // Rows of this table with 1 in the second argument are counted as flats, those with 2 as rooms.
  // The third argument is the mark word, and empty braces leave it without a value.
  Base.Add(QStringLiteral("flats"), 1, 1);
  Base.Add(QStringLiteral("flats"), 1, 8);
  Base.Add(QStringLiteral("flats"), 1, {});
  Base.Add(QStringLiteral("flats"), 2, 9);
  Base.Add(QStringLiteral("kept"), 1, 1);
  // The XML breaks off with its elements still open, so it can't be parsed; the recount has to
  // write a new file instead of failing on the old one.
  Base.Folder.Write(QStringLiteral("counts.xml"), "<root><sale><msk><apartments count='7'/>");

  RecountToFile(Base.CountsFile());
  TXmlDocument counts = TXmlDocument::Load(Base.CountsFile());
  EXPECT_EQ(Attr(counts, QStringLiteral("sale/msk/flats/@count")), QStringLiteral("3"));
  // Of the words 1, 8 and empty only the first has bit 0 set. In the rooms 9 is 8 + 1, so that row
  // counts as marked.
  EXPECT_EQ(Attr(counts, QStringLiteral("sale/msk/flats/@count-for-publication")), QStringLiteral("1"));
  EXPECT_EQ(Attr(counts, QStringLiteral("sale/msk/rooms/@count-for-publication")), QStringLiteral("1"));
  // The upper levels are sums: three flats and one room give 4, and one marked row in each gives
  // 2.
  EXPECT_EQ(Attr(counts, QStringLiteral("sale/@count")), QStringLiteral("4"));
  EXPECT_EQ(Attr(counts, QStringLiteral("sale/msk/@count-for-publication")), QStringLiteral("2"));
  // A group that is not published gets no number of marked records of its own.
  EXPECT_EQ(Attr(counts, QStringLiteral("archive/msk/kept/@count")), QStringLiteral("1"));
  EXPECT_EQ(Attr(counts, QStringLiteral("archive/msk/kept/@count-for-publication")), QStringLiteral("-"));
  // The level above still gets the attribute, as 0, although its only category has none.
  EXPECT_EQ(Attr(counts, QStringLiteral("archive/@count-for-publication")), QStringLiteral("0"));
  EXPECT_TRUE(XPathExists(counts.DocumentElement(), QStringLiteral("sale/msk/flats")));

  // A category under its former name goes; one left from an earlier count of a group that is not
  // published is reset.
  counts.DocumentElement()
      .SelectSingleNode(QStringLiteral("sale/msk"))
      .AppendElement(QStringLiteral("apartments"));
  counts.DocumentElement()
      .SelectSingleNode(QStringLiteral("archive/msk/kept"))
      .SetAttr(QStringLiteral("count-for-publication"), QStringLiteral("5"));
  counts.Save(Base.CountsFile());
  RecountToFile(Base.CountsFile());
  counts = TXmlDocument::Load(Base.CountsFile());
  EXPECT_FALSE(XPathExists(counts.DocumentElement(), QStringLiteral("sale/msk/apartments")));
  EXPECT_EQ(Attr(counts, QStringLiteral("archive/msk/kept/@count-for-publication")), QStringLiteral("0"));
}

TEST_F(MyBase, PublishesTheTickedCategories) {
  // The last argument is the publication counter. The rows cover a marked advert, an unmarked one
  // beside it, a category with no marks at all and a group that is not published.
  const int marked = Base.Add(QStringLiteral("flats"), 1, 1, 2);
  const int other = Base.Add(QStringLiteral("flats"), 1, 8);
  const int room1 = Base.Add(QStringLiteral("flats"), 2, {}, 3);
  const int room2 = Base.Add(QStringLiteral("flats"), 2, 0);
  const int kept = Base.Add(QStringLiteral("kept"), 1, 1);
  RecountToFile(Base.CountsFile());
  TXmlDocument counts = TXmlDocument::Load(Base.CountsFile());
  for (const char* path : {"sale/msk/flats", "sale/msk/rooms", "archive/msk/kept"})
    counts.DocumentElement()
        .SelectSingleNode(QLatin1String(path))
        .SetAttr(QStringLiteral("checked-for-publication"), QStringLiteral("1"));
  counts.Save(Base.CountsFile());
  // Stands for the time of an earlier upload. The temporary object is destroyed at the end of the
  // statement, so the value is in the file before publication starts.
  QSettings(Base.IniFile(), QSettings::IniFormat).setValue(QStringLiteral("flats"), 77);

  MyBasePublish(Base.CountsFile());

  // With a marked record only the marked ones go; with none, all of the category.
  EXPECT_EQ(Base.Value(QStringLiteral("flats"), marked, QStringLiteral("mark_for_publication")), 2);
  // The counter alternates between 1 and 2, so 2 becomes 1 here.
  EXPECT_EQ(Base.Value(QStringLiteral("flats"), marked, QStringLiteral("for_publication")), 1);
  EXPECT_EQ(Base.Value(QStringLiteral("flats"), other, QStringLiteral("mark_for_publication")), 8);
  // No room is marked, so both go. The first counter goes from 3 to 2, and the second room, which
  // was given none, starts at 1.
  EXPECT_EQ(Base.Value(QStringLiteral("flats"), room1, QStringLiteral("mark_for_publication")), 2);
  EXPECT_EQ(Base.Value(QStringLiteral("flats"), room1, QStringLiteral("for_publication")), 2);
  EXPECT_EQ(Base.Value(QStringLiteral("flats"), room2, QStringLiteral("for_publication")), 1);
  // The archive category was ticked too, but its group is not published, so the word stays as it
  // was and the tick stays in the file.
  EXPECT_EQ(Base.Value(QStringLiteral("kept"), kept, QStringLiteral("mark_for_publication")), 1);

  const TXmlDocument nolParams = TXmlDocument::Load(Base.Folder.File(QStringLiteral("nol-params.xml")));
  EXPECT_EQ(Attr(nolParams, QStringLiteral("ce-session-type")),
            QStringLiteral("msk_sale_flats=1;msk_sale_rooms=2;"));
  counts = TXmlDocument::Load(Base.CountsFile());
  EXPECT_EQ(Attr(counts, QStringLiteral("sale/msk/flats/@checked-for-publication")), QStringLiteral("-"));
  EXPECT_EQ(Attr(counts, QStringLiteral("archive/msk/kept/@checked-for-publication")), QStringLiteral("1"));
  // The old time must go: if it stayed, the adverts that have just become pending could be stamped
  // with it before they are sent.
  EXPECT_EQ(QSettings(Base.IniFile(), QSettings::IniFormat).value(QStringLiteral("flats")).toString(),
            QString());
  EXPECT_FALSE(MyBaseGetSynchronized());
}

TEST_F(MyBase, AnEmptyTickedCategoryReportsNoneAndChangesNothing) {
  const int flat = Base.Add(QStringLiteral("flats"), 1, 0);
  RecountToFile(Base.CountsFile());
  TXmlDocument counts = TXmlDocument::Load(Base.CountsFile());
  counts.DocumentElement()
      .SelectSingleNode(QStringLiteral("sale/msk/rooms"))
      .SetAttr(QStringLiteral("checked-for-publication"), QStringLiteral("1"));
  counts.Save(Base.CountsFile());
  MyBasePublish(Base.CountsFile());
  EXPECT_EQ(Base.Value(QStringLiteral("flats"), flat, QStringLiteral("mark_for_publication")), 0);
  const TXmlDocument nolParams = TXmlDocument::Load(Base.Folder.File(QStringLiteral("nol-params.xml")));
  // The ticked category is still reported, with 0, and the unmarked flat shows that no other
  // category was taken instead.
  EXPECT_EQ(Attr(nolParams, QStringLiteral("ce-session-type")), QStringLiteral("msk_sale_rooms=0;"));
}

TEST_F(MyBase, AnAdvertOfARemoteTableGoesStraightToItsTime) {
  const int advert = Base.Add(QStringLiteral("online"), 1, 9, 2);
  RecountToFile(Base.CountsFile());
  TXmlDocument counts = TXmlDocument::Load(Base.CountsFile());
  counts.DocumentElement()
      .SelectSingleNode(QStringLiteral("web/msk/online"))
      .SetAttr(QStringLiteral("checked-for-publication"), QStringLiteral("1"));
  counts.Save(Base.CountsFile());
  const std::uint32_t before = std::uint32_t(DateTimeToZEBTime(QDateTime::currentDateTimeUtc()));
  MyBasePublish(Base.CountsFile());
  const std::uint32_t word =
      Base.Value(QStringLiteral("online"), advert, QStringLiteral("mark_for_publication")).toUInt();
  // The word was 9, and here bit 3 goes together with the mark, unlike in an upload reported by
  // the host. No pending bit is left either, since nothing has to be waited for.
  EXPECT_EQ(word & 15u, 0u);
  const std::int64_t since = std::int64_t(PublicationStampTime(std::int32_t(word))) - before;
  EXPECT_GE(since, 0) << word;
  EXPECT_LT(since, 60) << word;
  EXPECT_EQ(Base.Value(QStringLiteral("online"), advert, QStringLiteral("for_publication")), 1);
}

TEST_F(MyBase, AppliesTheReportedUploadTime) {
  // Upload times as the host writes them, table-file seconds; the second is later but past the point
  // where the low 28 bits of the first turn over.
  constexpr std::int32_t kFirst = 1879048000, kSecond = 1879049000;
  // 11 is 8 + 2 + 1: bit 3, pending and marked. The next rows are marked but not pending, empty,
  // and pending in a group that is not published; none of those may be stamped.
  const int pending = Base.Add(QStringLiteral("flats"), 1, 11);
  const int notPending = Base.Add(QStringLiteral("flats"), 1, 1);
  const int empty = Base.Add(QStringLiteral("flats"), 1, {});
  const int kept = Base.Add(QStringLiteral("kept"), 1, 2);
  {
    // The block ends the life of this settings object, so both times are in the file before they
    // are applied.
    QSettings ini(Base.IniFile(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("flats"), kFirst);
    ini.setValue(QStringLiteral("kept"), 100);
  }
  // The host has sent the table: stamping it is no new change.
  auto* file =
      dynamic_cast<IZEBFile*>(Base.Layer(QStringLiteral("flats")).As<IDataLayerInside>()->Table().get());
  ASSERT_TRUE(file);
  // Set by hand so that the check further down can tell whether stamping turns the table back into
  // a changed one.
  file->SetSynchronized(true);

  GetMyBase()->ApplyUploaded(QStringLiteral("flats"));
  GetMyBase()->ApplyUploaded(QStringLiteral("kept"));

  // The stamp counts the seconds from the start of 2024; the user's mark and bit 3 stay.
  const auto word = [&](int id) {
    // The word is read as unsigned because a stamp can reach the top bit: the first one here gives
    // 2799692809, more than a signed 32-bit number holds.
    return std::uint32_t(
        Base.Value(QStringLiteral("flats"), id, QStringLiteral("mark_for_publication")).toUInt());
  };
  const std::uint32_t first = word(pending);
  // Only the pending bit is cleared: 11 becomes 9.
  EXPECT_EQ(first & 15u, 9u);
  // 1879048000 - 1704067200 = 174980800 seconds, kept above the four flag bits.
  EXPECT_EQ(first >> 4, std::uint32_t(kFirst - 1704067200));
  EXPECT_EQ(Base.Value(QStringLiteral("flats"), notPending, QStringLiteral("mark_for_publication")), 1);
  EXPECT_EQ(Base.Value(QStringLiteral("flats"), empty, QStringLiteral("mark_for_publication")), 0);
  EXPECT_TRUE(file->Synchronized());
  EXPECT_EQ(Base.Value(QStringLiteral("kept"), kept, QStringLiteral("mark_for_publication")), 2);
  QSettings ini(Base.IniFile(), QSettings::IniFormat);
  // An applied time is removed from the ini, while that of the unpublished group stays, as it was
  // not used.
  EXPECT_EQ(ini.value(QStringLiteral("flats")).toString(), QString());
  EXPECT_EQ(ini.value(QStringLiteral("kept")).toInt(), 100);

  // Published again and sent later: the later upload has the larger stamp.
  const int again = Base.Add(QStringLiteral("flats"), 1, 2);
  ini.setValue(QStringLiteral("flats"), kSecond);
  ini.sync();
  GetMyBase()->ApplyUploaded(QStringLiteral("flats"));
  EXPECT_EQ(word(again) >> 4, std::uint32_t(kSecond - 1704067200));
  // The low 28 bits of the raw times would be 268435264 and then 808, which puts the later upload
  // first. Counted from 2024 they are 174980800 and 174981800, in the right order.
  EXPECT_GT(word(again) >> 4, first >> 4);
  // The first advert is no longer pending, so the second upload leaves its stamp alone.
  EXPECT_EQ(word(pending), first);
}

TEST_F(MyBase, ASecondBaseFromTheSameDefinitionKnowsItsTables) {
  Base.Add(QStringLiteral("flats"), 2, 1);
  // The definition has already been used once by the fixture's setup. A second base must neither
  // add its tables to it again, which the count of four would show, nor lose the row written
  // before.
  InitMyBase(Base.Def());
  EXPECT_EQ(Base.Def().SelectNodes(QStringLiteral("data-module/item/*")).size(), 4u);
  RecountToFile(Base.CountsFile());
  const TXmlDocument counts = TXmlDocument::Load(Base.CountsFile());
  EXPECT_EQ(Attr(counts, QStringLiteral("sale/msk/rooms/@count-for-publication")), QStringLiteral("1"));
}

TEST(MyBaseMissing, CallsWithoutABaseFail) {
  TTempFolder folder;
  // These three calls report the missing base to the user with the same text, so one loop checks
  // them.
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { MyBasePublish(folder.File(QStringLiteral("c.xml"))); }, [] { MyBaseConvert(); },
           [&] { RecountToFile(folder.File(QStringLiteral("c.xml"))); }}) {
    try {
      call();
      // Reached only if the call did not throw. An exception of another type is not caught here
      // and fails the test as well.
      ADD_FAILURE();
    } catch (const EVymError& e) {
      EXPECT_EQ(e.text(), QStringLiteral("MyBase не инициализирован"));
    }
  }
  // The query is held to a stricter rule: calling it without a base breaks an assertion and gives
  // no message meant for the user.
  EXPECT_THROW(MyBaseGetSynchronized(), EAssertionFailed);
}

}  // namespace
