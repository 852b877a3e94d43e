/*
 * Reads the photo settings out of a definition and turns a photo id into a local file. The
 * settings object is created once per process and reads its values from the XML node at each call,
 * while the HTTP transport is built on first need and kept. Restoring a photo looks in the store
 * first and goes to the server only when no candidate file exists there. A definition therefore
 * has to reach PhotoSetup before the first restore.
 */
#include "UPhotoUtils.h"

#include "log/ULog.h"
#include "utils/UFileUtils.h"
#include "utils/UUrlUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"

#include <QFileInfo>
#include <QSaveFile>

#include <memory>

TPhotoSetup::TPhotoSetup(const TXmlNode& node) {
  VYM_ASSERT(!node.IsNull());
  Root = node;
  Photo = MountableNodeOrDie(node, QStringLiteral("//photo"));
}

QString TPhotoSetup::FileName(const QString& key) const {
  return GetNodeAsFileName(Photo, key);
}

QString TPhotoSetup::GetDownloadHtml() const {
  return FileName(QStringLiteral("download-html"));
}
QString TPhotoSetup::GetNConvert() const {
  return FileName(QStringLiteral("nconvert"));
}
QString TPhotoSetup::GetStorePath() const {
  // An empty path skips NormalDir and stays empty, which is how RestorePhotoFile recognises that
  // no store is set.
  const QString path = FileName(QStringLiteral("store-path"));
  return path.isEmpty() ? path : NormalDir(path);
}
QString TPhotoSetup::GetSelectionHtml() const {
  return FileName(QStringLiteral("selection-html"));
}
QString TPhotoSetup::GetUploadHtml() const {
  return FileName(QStringLiteral("upload-html"));
}
QString TPhotoSetup::GetUploadUrl() const {
  return NodeAsStr(Photo, QStringLiteral("upload-url")).trimmed();
}
QString TPhotoSetup::GetDownloadAdvUrl() const {
  return NodeAsStr(Photo, QStringLiteral("download-adv-url")).trimmed();
}

QString TPhotoSetup::GetViewerUrl() const {
  // Callers can append "/..." themselves: "host/view//" becomes "host/view".
  QString url = NodeAsStr(Photo, QStringLiteral("viewer-url")).trimmed();
  while (url.endsWith(u'/')) url.chop(1);
  return url;
}
QString TPhotoSetup::GetServerUrl() const {
  QString url = NodeAsStr(Photo, QStringLiteral("server-url")).trimmed();
  while (url.endsWith(u'/')) url.chop(1);
  return url;
}

IHTTPTransport* TPhotoSetup::GetHttpTransport() {
  // Transport is assigned only once creation succeeds, so a call that raises leaves it null and
  // the next call tries again. The returned pointer stays owned by this object.
  if (!Transport) {
    const TXmlNode definition = NodeOrDie(Photo, QStringLiteral("http-transport"));
    Transport = VantrelFactory()->CreateObjectFromXMLNode(definition).As<IHTTPTransport>();
    VYM_ASSERT(Transport);
  }
  return Transport.Get();
}

namespace {
// Freed when the library unloads.
std::unique_ptr<TPhotoSetup>& Instance() {
  static std::unique_ptr<TPhotoSetup> setup;
  return setup;
}
}  // namespace

TPhotoSetup& PhotoSetup(const TXmlNode& node) {
  std::unique_ptr<TPhotoSetup>& setup = Instance();
  // A null node on the very first call fails the constructor's assertion; afterwards the argument
  // is ignored.
  if (!setup) setup = std::make_unique<TPhotoSetup>(node);
  return *setup;
}

QString PhotoDownloadPath(int photoId) {
  // The width of 9 is only a minimum, so left(9) is what shortens a ten-digit id: 1234567890 gives
  // "123/456/789".
  const QString digits = QStringLiteral("%1").arg(photoId, 9, 10, QLatin1Char('0')).left(9);
  return digits.left(3) + u'/' + digits.mid(3, 3) + u'/' + digits.mid(6, 3);
}

std::optional<QString> RestorePhotoFile(int photoId) {
  if (photoId <= 0) return std::nullopt;
  TPhotoSetup& setup = PhotoSetup();
  // Without a store there is nothing to find or to download into; the current folder is no store.
  if (setup.GetStorePath().isEmpty()) {
    LogMsgFmt(lmtError,
              QStringLiteral("Ошибка восстановления фотографии ID = %1: в настройках фотографий не "
                             "задан \"store-path\""),
              photoId);
    return std::nullopt;
  }
  const QString base = setup.GetStorePath() + QString::number(photoId);
  // The bare id comes last and is the name a download gets, so a photo fetched once is found here
  // next time.
  for (const char* suffix : {".jpg", ".jpeg", ".gif", ".png", ""}) {
    const QString name = NormalizeFileName(base + QLatin1String(suffix));
    if (QFileInfo(name).isFile()) return name;
  }

  // Joined without a separator, so "download-adv-url" has to end with its own.
  const QString url = setup.GetDownloadAdvUrl() + PhotoDownloadPath(photoId);
  TLogJob job(653, QStringLiteral("Восстанавливаем с сервера фотографию ID = %1 . . .").arg(photoId), 100);
  try {
    CheckDirWriteAccess(setup.GetStorePath());
    // Written beside and renamed on success: a failed download leaves no file behind.
    QSaveFile file(base);
    if (!file.open(QIODevice::WriteOnly))
      throw EVymError(QStringLiteral("Не удалось создать файл %1: %2").arg(base, file.errorString()));
    LogMsgFmt(lmtInfo, QStringLiteral("Вызов \"%1\" . . ."), MaskUrlPassword(url));
    OleCheck(setup.GetHttpTransport()->Get(url, &file, nullptr));
    // Until this commit the data sit in a temporary file, which QSaveFile discards if an exception
    // leaves the block.
    if (!CommitWhole(file))
      throw EVymError(QStringLiteral("Не удалось записать файл %1: %2").arg(base, file.errorString()));
    job.Finish(lmtSuccess, QStringLiteral("Фотографию успешно восстановили."));
    return base;
  } catch (const std::exception& e) {
    job.Finish(lmtError, QStringLiteral("Ошибка восстановления фотографии: \r\n") + ExceptionText(e));
    return std::nullopt;
  }
}
