// The photo command: the record's photo references go to the photo viewer.
#include "UBasePageFrame.h"

#include "photo/UPhotoPreviewForm.h"

#include <QRegularExpression>

void TBasePageFrame::ShowPhoto(const QString& photoList, const QString& link) {
  // Events dispatched while the viewer is built must not open a second one.
  const bool wasOpening = std::exchange(OpeningPhotos, true);
  struct TRestore {
    bool& Flag;
    bool Old;
    ~TRestore() { Flag = Old; }
  } restore{OpeningPhotos, wasOpening};
  static const QRegularExpression lines(QStringLiteral("\r\n|\r|\n"));
  TPhotoPreviewForm::ShowPhotos(PageDesc, photoList.split(lines), link);
}
