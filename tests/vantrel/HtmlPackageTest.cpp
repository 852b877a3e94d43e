/*
 * Checks how a .dic package, a zip archive, is unpacked into a folder below the program's
 * "unpacked" directory and how its pages are listed. Each test writes an archive, extracts it, and
 * looks at both the result and what is left on disk. DicPath names the target folder; a ".part"
 * folder beside it and a ".package" stamp inside it tell a finished unpack from an interrupted
 * one. A refused package must leave neither the target nor the ".part" folder behind.
 */
#include "TestSupport.h"
#include "VantrelTestUtil.h"

#include "utils/UFileUtils.h"
#include "vantrel/UHtmlPackage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

const QByteArray kCyrillicPage =
    QByteArray("\x81\xa0\xad\xad\xa5\xe0.html");  // "Баннер.html" in code page 866

TEST(HtmlPackage, UnpacksIntoItsFolderAndListsThePages) {
  const QString dic = ExePath() + QStringLiteral("data/400.dic");
  // The entries mix a bare folder, a file that is no page, a backslash path with an upper-case
  // extension, and a name in code page 866.
  const TEntries entries = {{"index.html", "<p>1</p>"},
                            {"css/", {}},
                            {"img/a.png", "PNG"},
                            {"sub\\Page2.HTM", "<p>2</p>"},
                            {kCyrillicPage, "<p>3</p>"}};
  WriteZip(dic, entries);
  // The path is spelled with capitals and a backslash, yet it must lead to the same folder as the
  // real file: data/400.dic gives unpacked/data/400/.
  const QString folder = DicPath(QStringLiteral("DATA\\400.dic").prepend(ExePath()));
  EXPECT_EQ(folder, ExePath() + QStringLiteral("unpacked/data/400/"));
  const QStringList pages = ExtractHTMLPackage(dic);
  // Pages are the .html and .htm files in any case of letters, so the picture and the folder are
  // left out. "sub\Page2.HTM" is listed with a forward slash.
  EXPECT_EQ(pages, (QStringList{QStringLiteral("index.html"), QStringLiteral("sub/Page2.HTM"),
                                QStringLiteral("Баннер.html")}));
  EXPECT_EQ(FileToBytes(folder + QStringLiteral("img/a.png")), QByteArray("PNG"));
  EXPECT_EQ(FileToBytes(folder + QStringLiteral("Баннер.html")), QByteArray("<p>3</p>"));
  EXPECT_TRUE(QFileInfo(folder + QStringLiteral("css")).isDir());

  // Up to date: not unpacked again.
  BytesToFile("changed by hand", folder + QStringLiteral("index.html"));
  EXPECT_EQ(ExtractHTMLPackageList(dic), pages);
  // The edit made by hand is still there, which proves that the second call wrote nothing.
  EXPECT_EQ(FileToBytes(folder + QStringLiteral("index.html")), QByteArray("changed by hand"));

  // A new package replaces the folder whole.
  WriteZip(dic, {{"only.html", "new"}});
  // Moves the file time ten seconds ahead, since two writes in quick succession could carry times
  // too close to tell apart.
  QFile(dic).setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
  EXPECT_EQ(ExtractHTMLPackage(dic), QStringList{QStringLiteral("only.html")});
  // index.html is not in the new package, so it must go with the old contents and not linger
  // beside only.html.
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("index.html")));
}

TEST(HtmlPackage, AnInterruptedUnpackIsDoneAgain) {
  const QString dic = ExePath() + QStringLiteral("banner.dic");
  WriteZip(dic, {{"index.html", "whole"}});
  const QString folder = DicPath(dic);
  // A full unpack comes first, so that the lines below can spoil a real result.
  ExtractHTMLPackage(dic);
  // As if the process died while unpacking: a half folder beside, the stamp not yet written.
  BytesToFile("half", folder.chopped(1) + QStringLiteral(".part/index.html"));
  BytesToFile("half", folder + QStringLiteral("index.html"));
  // Without the stamp the folder does not count as finished, even though it has an index.html.
  QFile::remove(folder + QStringLiteral(".package"));
  EXPECT_EQ(ExtractHTMLPackage(dic), QStringList{QStringLiteral("index.html")});
  EXPECT_EQ(FileToBytes(folder + QStringLiteral("index.html")), QByteArray("whole"));
  // The folder path ends in a slash; chopped(1) removes it, so unpacked/data/400/ would give
  // unpacked/data/400.part. The stale half must be gone after a good unpack.
  EXPECT_FALSE(QFileInfo::exists(folder.chopped(1) + QStringLiteral(".part")));
}

TEST(HtmlPackage, EntriesOutsideTheFolderRefuseThePackage) {
  TTempFolder outside;
  // The ways out of the folder: a parent step, a parent step hidden behind "sub", the same with
  // backslashes, an absolute path and a drive letter. In "sub/../../evil.html" the first ".."
  // cancels "sub" and the second leaves the folder.
  for (const QByteArray& evil :
       {QByteArray("../evil.html"), QByteArray("sub/../../evil.html"), QByteArray("sub\\..\\..\\evil.html"),
        QByteArray("/tmp/evil.html"), QByteArray("C:\\evil.html")}) {
    const QString dic = outside.File(QStringLiteral("pkg/evil.dic"));
    // The harmless entry comes first, so a package refused midway would show index.html left on
    // disk.
    WriteZip(dic, {{"index.html", "ok"}, {evil, "evil"}});
    const QString error = ErrorOf([&] { ExtractHTMLPackage(dic); });
    // The message must quote the entry as the archive spells it, and the next check wants the
    // package name as well.
    EXPECT_TRUE(error.contains(QString::fromUtf8(evil))) << error;
    EXPECT_TRUE(error.contains(QStringLiteral("evil.dic"))) << error;
    EXPECT_FALSE(QFileInfo::exists(DicPath(dic))) << evil.constData();
    EXPECT_FALSE(QFileInfo::exists(DicPath(dic).chopped(1) + QStringLiteral(".part"))) << evil.constData();
    EXPECT_FALSE(QFileInfo::exists(outside.File(QStringLiteral("pkg/evil.html"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/evil.html")));
  }
  // A package from outside the program folder still unpacks inside it.
  EXPECT_TRUE(DicPath(outside.File(QStringLiteral("pkg/evil.dic")))
                  .startsWith(ExePath() + QStringLiteral("unpacked/external/")));
}

TEST(HtmlPackage, ABrokenOrMissingPackageIsAnError) {
  const QString dic = ExePath() + QStringLiteral("broken.dic");
  BytesToFile("not a zip archive", dic);
  // ExtractHTMLPackage throws on a bad archive, while ExtractHTMLPackageList, below, reports the
  // same failure as an empty optional.
  EXPECT_TRUE(ErrorOf([&] { ExtractHTMLPackage(dic); }).contains(QStringLiteral("broken.dic")));
  EXPECT_FALSE(ExtractHTMLPackageList(dic).has_value());
  EXPECT_FALSE(ExtractHTMLPackageList(ExePath() + QStringLiteral("none.dic")).has_value());
  EXPECT_FALSE(QFileInfo::exists(DicPath(dic)));
}

// Sets the uncompressed size that every local and central header of Zip declares.
QByteArray Declaring(QByteArray zip, quint32 size) {
  // The field lies two bytes further on in a central header than in a local one, hence 22 and 24.
  // The search resumes four bytes on, past the signature just found, and the value is written
  // little-endian as zip requires.
  for (const auto& [signature, offset] :
       {std::pair{QByteArray("PK\x03\x04"), 22}, std::pair{QByteArray("PK\x01\x02"), 24}})
    for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 4))
      qToLittleEndian(size, zip.data() + at + offset);
  return zip;
}

TEST(HtmlPackage, APackageThatWouldFillTheDiskIsRefused) {
  struct TBomb {
    const char* What;
    std::function<void(const QString&)> Write;
    QString Error;
  };
  const TBomb bombs[] = {
      {"expands beyond what it declares",
       [](const QString& dic) {
         // 8 MiB of zeros pack into very little, and the header is then made to declare 1000
         // bytes. Only counting the bytes as they come out can reveal this.
         WriteZip(dic, {{"index.html", QByteArray(8 << 20, '\0')}});
         BytesToFile(Declaring(FileToBytes(dic), 1000), dic);
       },
       QStringLiteral("элемент \"index.html\" больше размера")},
      {"declares more than the limit in all",
       [](const QString& dic) {
         WriteZip(dic, {{"a.html", "a"}, {"b.png", "b"}, {"c.png", "c"}});
         // Each entry declares 100 MiB, which is under the limit by itself; the three add up to
         // 300 MiB, over 256. So the sum has to be checked.
         BytesToFile(Declaring(FileToBytes(dic), 100u << 20), dic);
       },
       QStringLiteral("больше 256 МБ")},
      {"has too many entries",
       [](const QString& dic) {
         TEntries entries;
         // The loop includes 20000 itself, which makes 20001 entries, one more than allowed.
         for (int i = 0; i <= 20000; ++i) entries.emplace_back(QByteArray::number(i), QByteArray());
         WriteZip(dic, entries);
       },
       QStringLiteral("больше 20000 элементов")},
  };
  for (const TBomb& bomb : bombs) {
    // Adds the case's description to any failure below, as the three share the same checks.
    SCOPED_TRACE(bomb.What);
    const QString dic = ExePath() + QStringLiteral("bomb.dic");
    bomb.Write(dic);
    const QString error = ErrorOf([&] { ExtractHTMLPackage(dic); });
    EXPECT_TRUE(error.contains(bomb.Error)) << error;
    EXPECT_TRUE(error.contains(QStringLiteral("bomb.dic"))) << error;
    EXPECT_FALSE(QFileInfo::exists(DicPath(dic)));
    EXPECT_FALSE(QFileInfo::exists(DicPath(dic).chopped(1) + QStringLiteral(".part")));
  }
}

}  // namespace
