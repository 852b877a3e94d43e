/*
 * Turns a package into a folder of pages and remembers the result in a stamp file inside that
 * folder. A call first compares the stamp with the package's present identity and, when they
 * agree, answers the page list from the stamp without opening the archive. Otherwise it unpacks
 * into a neighbouring ".part" folder, writes the stamp there and renames the whole over the old
 * folder. One mutex covers the comparing and the unpacking, since threads working on the same
 * package would share both folders. Failures travel as exceptions up to ExtractHTMLPackageList,
 * which logs them.
 */
#include "UHtmlPackage.h"

#include "log/ULog.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringDecoder>

#include <zip.h>

#include <memory>
#include <vector>

namespace {

QMutex gUnpackMutex;
// Holds the identity on its first line and one page path on each line after it.
const QString kStampName = QStringLiteral(".package");
// A package is pages and pictures: far below these. Beyond them it is a bomb that would fill the disk.
constexpr zip_uint64_t kMaxUnpackedBytes = 256ull << 20;
constexpr zip_int64_t kMaxEntries = 20000;

// Discarding closes the archive without writing anything back; it is opened for reading only.
struct TZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct TZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using TZip = std::unique_ptr<zip_t, TZipCloser>;
using TZipFile = std::unique_ptr<zip_file_t, TZipFileCloser>;

QString Native(const QString& file) {
  return QDir::toNativeSeparators(file);
}

// Names in archives made on Russian Windows are in the DOS code page unless marked as UTF-8.
QString EntryName(const char* raw) {
  const QByteArray bytes(raw);
  QStringDecoder utf8(QStringDecoder::Utf8);
  // Decoding as UTF-8 is tried first, whatever the archive's flag says; bytes that are not valid
  // UTF-8 are then read as the DOS code page.
  const QString name = utf8.decode(bytes);
  if (!utf8.hasError()) return name;
  return QStringDecoder("IBM866").decode(bytes);
}

// The entry's name below the folder, or empty when it would leave the folder.
QString SafeEntryPath(QString name) {
  // Backslashes are unified first, so that the checks below see every separator: "img\a.png"
  // becomes "img/a.png" and "..\a.png" is refused.
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char(':'))) return {};
  const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // Whole parts are compared, so "a..b.htm" passes while "x/../a.htm" does not.
  if (parts.isEmpty() || parts.contains(QStringLiteral(".."))) return {};
  // The closing "/" is kept because Unpack tells folder entries from files by it; doubled slashes
  // inside vanish, as in "a//b/" giving "a/b/".
  return parts.join(QLatin1Char('/')) + (name.endsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString());
}

bool IsPage(const QString& path) {
  return path.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive) ||
         path.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive);
}

// What the folder was unpacked from: a changed package is unpacked again.
QString Identity(const QString& dic) {
  // Path, size and modification time, joined by tabs. ExtractHTMLPackage compares it as one line,
  // so it must contain no line break.
  const QFileInfo info(dic);
  return QStringLiteral("%1\t%2\t%3")
      .arg(info.absoluteFilePath(), QString::number(info.size()),
           QString::number(info.lastModified().toMSecsSinceEpoch()));
}

// Writes no more than the size the directory declares: the packed data may expand further.
void CopyEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t declared, const QString& target,
               const QString& entry) {
  TZipFile in(zip_fopen_index(archive, index, 0));
  if (!in)
    throw EVymError(
        QStringLiteral("не открыт элемент \"%1\": %2").arg(entry, QString::fromUtf8(zip_strerror(archive))));
  QDir().mkpath(QFileInfo(target).absolutePath());
  QFile out(target);
  if (!out.open(QIODevice::WriteOnly))
    throw EVymError(QStringLiteral("не записан файл %1: %2").arg(Native(target), out.errorString()));
  char buffer[65536];
  zip_uint64_t written = 0;
  for (;;) {
    const zip_int64_t read = zip_fread(in.get(), buffer, sizeof buffer);
    if (read < 0) throw EVymError(QStringLiteral("испорчен элемент \"%1\"").arg(entry));
    if (read == 0) break;
    written += zip_uint64_t(read);
    // Checked before the write, so no more than the declared bytes reach the file. As Unpack has
    // limited the sum of the declared sizes, this also limits what the whole archive writes.
    if (written > declared)
      throw EVymError(QStringLiteral("элемент \"%1\" больше размера, заявленного в архиве").arg(entry));
    if (out.write(buffer, read) != read)
      throw EVymError(QStringLiteral("не записан файл %1: %2").arg(Native(target), out.errorString()));
  }
}

// Unpacks into Temp and answers the pages. Every name, the number of entries and their total size are
// checked before anything is written.
QStringList Unpack(const QString& dic, const QString& temp) {
  // Works in two passes over the same indexes: the first fills paths and sizes, the second writes
  // by them. Both lists therefore need exactly one item per entry, folders included.
  int error = 0;
  TZip archive(zip_open(QFile::encodeName(dic).constData(), ZIP_RDONLY, &error));
  if (!archive) {
    zip_error_t reason;
    zip_error_init_with_code(&reason, error);
    const QString text = QString::fromUtf8(zip_error_strerror(&reason));
    zip_error_fini(&reason);
    throw EVymError(QStringLiteral("не открыт архив: %1").arg(text));
  }
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count > kMaxEntries) throw EVymError(QStringLiteral("в архиве больше %1 элементов").arg(kMaxEntries));
  QStringList paths;
  std::vector<zip_uint64_t> sizes;
  zip_uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    // The raw bytes are asked for, so that EntryName alone chooses the encoding. A missing name
    // comes out empty and is refused below.
    const QString entry = EntryName(zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW));
    const QString path = SafeEntryPath(entry);
    if (path.isEmpty()) throw EVymError(QStringLiteral("недопустимое имя элемента \"%1\"").arg(entry));
    paths << path;
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), zip_uint64_t(i), ZIP_FL_UNCHANGED, &stat) < 0 ||
        !(stat.valid & ZIP_STAT_SIZE))
      throw EVymError(QStringLiteral("испорчен элемент \"%1\"").arg(entry));
    sizes.push_back(stat.size);
    // Compared before adding, so that a huge declared size cannot wrap the sum.
    if (stat.size > kMaxUnpackedBytes - total)
      throw EVymError(
          QStringLiteral("распакованный архив больше %1 МБ").arg(QString::number(kMaxUnpackedBytes >> 20)));
    // The total stays at or below the limit, so the subtraction above cannot wrap either. With 200
    // MB counted, an entry of 60 MB is held against the remaining 56 MB and refused.
    total += stat.size;
  }
  QStringList pages;
  for (zip_int64_t i = 0; i < count; ++i) {
    const QString& path = paths[int(i)];
    // Folder entries are created on their own, so that empty folders appear too; for files
    // CopyEntry makes the parent folders.
    if (path.endsWith(QLatin1Char('/'))) {
      ForceDirectories(temp + path);
      continue;
    }
    CopyEntry(archive.get(), zip_uint64_t(i), sizes[size_t(i)], temp + path, path);
    if (IsPage(path)) pages << path;
  }
  pages.sort(Qt::CaseInsensitive);
  return pages;
}

}  // namespace

// With the program in "C:/app/", "C:/app/docs/a.v2.dic" goes to "C:/app/unpacked/docs/a.v2/",
// since only the last extension is dropped. A package directly in the program folder has "." as
// its relative path, which adds no folder. The joining counts on ExePath ending in "/".
QString DicPath(const QString& dic) {
  const QString file = QFileInfo(NormalizeFileName(dic)).absoluteFilePath();
  const QString home = ExePath();
  const QFileInfo info(file);
  if (file.startsWith(home)) {
    const QString relative = QFileInfo(file.mid(home.size())).path();
    const QString folder = relative == QLatin1String(".") ? QString() : relative + QLatin1Char('/');
    return home + QStringLiteral("unpacked/") + folder + info.completeBaseName() + QLatin1Char('/');
  }
  // The hash keeps packages of the same name from different folders apart; the first 12 hex digits
  // of it are used.
  const QString hash =
      QString::fromLatin1(QCryptographicHash::hash(file.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
  return home + QStringLiteral("unpacked/external/%1/%2/").arg(hash, info.completeBaseName());
}

QStringList ExtractHTMLPackage(const QString& dic) {
  return WithErrorContext(QStringLiteral("ExtractHTMLPackage(%1)").arg(Native(dic)), [&] {
    const QString file = NormalizeFileName(dic);
    CheckFileExists(file);
    const QString folder = DicPath(file);
    // Taken before unpacking: if the package is replaced meanwhile, the stamp gets the older
    // identity and the next call unpacks again.
    const QString identity = Identity(file);
    QMutexLocker lock(&gUnpackMutex);
    // The stamp is written last, so a folder with a current stamp was unpacked whole.
    const QString stamp = folder + kStampName;
    if (QFileInfo(stamp).isFile()) {
      QStringList lines = FileToStr(stamp).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
      // Once the identity line is taken off, what remains is the page list.
      if (!lines.isEmpty() && lines.takeFirst() == identity) return lines;
    }
    // The last "/" is cut to form a sibling name: "unpacked/a/" gives "unpacked/a.part/". Being
    // next to the target, it can be put in place by a plain rename.
    const QString temp = folder.chopped(1) + QStringLiteral(".part/");
    // Clears what an interrupted run may have left, so that no stray files end up in the new
    // folder.
    QDir(temp).removeRecursively();
    ForceDirectories(temp);
    try {
      const QStringList pages = Unpack(file, temp);
      StrToFile(identity + QLatin1Char('\n') + pages.join(QLatin1Char('\n')), temp + kStampName);
      // The old folder goes only after the new one is complete, so a broken package leaves the
      // earlier pages in place. It has to go before the rename, which needs the name free.
      if (QFileInfo::exists(folder) && !QDir(folder).removeRecursively())
        throw EVymError(QStringLiteral("не удалена папка %1").arg(Native(folder)));
      if (!QDir().rename(temp.chopped(1), folder.chopped(1)))
        throw EVymError(QStringLiteral("не переименована папка %1").arg(Native(temp)));
      return pages;
    } catch (...) {
      QDir(temp).removeRecursively();
      throw;
    }
  });
}

std::optional<QStringList> ExtractHTMLPackageList(const QString& dic) {
  try {
    return ExtractHTMLPackage(dic);
  } catch (const std::exception& e) {
    LogException(e);
    return std::nullopt;
  }
}

bool UnpackLinkedDics(const QString& folder, const QString& htmlFile) {
  QFile page(htmlFile);
  if (!page.open(QIODevice::ReadOnly)) {
    LogMsg(lmtError, QStringLiteral("Не удалось прочитать %1").arg(Native(htmlFile)));
    return false;
  }
  // The name attribute must come directly after "meta" and content directly after name; a tag with
  // another order is not matched.
  static const QRegularExpression meta(
      QStringLiteral("<meta\\s+name\\s*=\\s*[\"']linked-dic[\"']\\s+content\\s*=\\s*[\"']([^\"']+)[\"']"),
      QRegularExpression::CaseInsensitiveOption);
  const QString text = QString::fromUtf8(page.readAll());
  for (auto it = meta.globalMatch(text); it.hasNext();) {
    const QString dic = ResolveFileName(it.next().captured(1), folder);
    // The optional is tested, not the list in it, so a package without pages counts as unpacked.
    // The first failure ends the loop, and packages unpacked before it stay.
    if (!QFileInfo::exists(dic) || !ExtractHTMLPackageList(dic)) {
      LogMsg(lmtError, QStringLiteral("Не удалось распаковать %1").arg(Native(dic)));
      return false;
    }
  }
  return true;
}
