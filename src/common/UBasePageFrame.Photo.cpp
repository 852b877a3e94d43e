// The photo command: the record's photo references go to the photo viewer.
#include "UBasePageFrame.h"

#include "photo/UPhotoPreviewForm.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UUserDialogs.h"
#include "utils/UVymError.h"

#include <QRegularExpression>

// Reached from WMShowPhotos and from mmCommentLinkClick. The flag is raised here but tested in
// mmCommentLinkClick, which drops link clicks for as long as it is up.
void TBasePageFrame::ShowPhoto(const QString& photoList, const QString& link) {
  // Events dispatched while the viewer is built must not open a second one.
  const bool wasOpening = std::exchange(ShowingPhotos, true);
  // The destructor puts the old value back on a throw as well. Because it is the old value and not
  // false, a nested call leaves the flag raised for the outer one.
  struct TRestore {
    bool& Flag;
    bool Old;
    ~TRestore() { Flag = Old; }
  } restore{ShowingPhotos, wasOpening};
  // "\r\n" stands first so that a Windows line break counts as one separator: "a\r\nb" gives "a"
  // and "b", where "\r" first would put an empty entry between them.
  static const QRegularExpression lines(QStringLiteral("\r\n|\r|\n"));
  TPhotoPreviewForm::ShowPhotos(PageDesc, photoList.split(lines), link);
}

// Runs on WM_SHOWPHOTOS through WndProc. The record comes from the page description, not from the
// grid's current row.
void TBasePageFrame::WMShowPhotos() {
  try {
    VYM_ASSERT(DLW->GetFieldIdByName(QStringLiteral("ruid")).has_value());
    const QString title = PageDesc ? PageDesc->Title : QString();
    // A missing page description gives an empty id. An id that does not unpack leaves ruid empty
    // and recId unset, so it ends in the same "not found" error as an unknown record.
    const std::optional<TChainId> chain = UnPackChainId(PageDesc ? PageDesc->PhotoRecordId : QString());
    const QString ruid = chain ? ChainIdAsString(*chain) : QString();
    const std::optional<int> recId = chain ? DLW->GetRecIdByKey(QStringLiteral("ruid"), ruid) : std::nullopt;
    if (!recId) throw EVymError(QStringLiteral("%1: запись с ruid = \"%2\" не найдена").arg(title, ruid));
    if (!DLW->GetFieldIdByName(QStringLiteral("photos")))
      throw EVymError(QStringLiteral("%1: поле \"%2\" не найдено").arg(title, QStringLiteral("photos")));
    const QString photos =
        DLW->GetFieldValue(*recId, QStringLiteral("photos")).value_or(QVariant()).toString();
    if (photos.isEmpty())
      throw EVymError(QStringLiteral("%1: поле \"%2\" для записи с ruid = \"%3\" пусто")
                          .arg(title, QStringLiteral("photos"), ruid));
    ShowPhoto(photos, QString());
  } catch (const std::exception& e) {
    // The errors thrown above pass through here too, so their texts arrive behind this common
    // prefix.
    throw EVymError(QStringLiteral("Невозможно показать фото, ошибка: %1").arg(ExceptionText(e)));
  }
}

// Without an active layer, a "photos" field, a current record or a match in the list, the link
// goes on to OpenLink.
void TBasePageFrame::mmCommentLinkClick(const QString& link) {
  if (ShowingPhotos) return;
  // A link in the note that names one of the advert's photos opens the viewer on it.
  if (DLW->GetActive() && DLW->GetFieldIdByName(QStringLiteral("photos")))
    if (const std::optional<int> recId = Grid->GetCurRecId()) {
      const QString photos =
          DLW->GetFieldValue(*recId, QStringLiteral("photos")).value_or(QVariant()).toString();
      // The link is sought as plain, case-sensitive text in the whole list. An empty one is ruled
      // out first, since any string contains the empty string.
      if (!photos.isEmpty() && !link.isEmpty() && photos.contains(link)) {
        ShowPhoto(photos, link);
        return;
      }
    }
  OpenLink(link);
}
