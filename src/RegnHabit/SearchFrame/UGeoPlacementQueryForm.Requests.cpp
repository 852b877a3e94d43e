// Data requests: the form is disabled while one runs, and an information panel covers what is
// being loaded; a failed fetch leaves the error panel with its retry button.

#include "UGeoPlacementQueryForm.h"
#include "UGeoPlacementItems.h"

#include "ui/USplashForm.h"

#include <QApplication>
#include <QFrame>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>

void TGeoPlacementQueryForm::OnDataLayerEvent(std::uint8_t event) {
  switch (event) {
    case dleBegin:
      if (BusyCount++ == 0) {
        FocusBeforeBusy = QApplication::focusWidget();
        ErrorShown = false;
        setEnabled(false);
        ShowInfoPanel(false);
        InfoPanel->repaint();
      }
      break;
    case dleEnd:
      if (BusyCount > 0 && --BusyCount == 0) {
        setEnabled(true);
        TSplashForm::Clear();
        // A failed fetch keeps its error panel until the request is repeated.
        if (!ErrorShown) InfoPanel->hide();
        if (FocusBeforeBusy) FocusBeforeBusy->setFocus(Qt::OtherFocusReason);
      }
      break;
    case dleError:
      TSplashForm::Clear();
      ErrorShown = true;
      ShowInfoPanel(true);
      break;
    case dleContinue:
    case dleSettled:
      break;
    default:
      VYM_ASSERT(event <= dleError);
  }
}

void TGeoPlacementQueryForm::ShowInfoPanel(bool error) {
  if (CurrentLoad && CurrentLoad->Level() == 4 && ShowStreets)
    InfoHost = lbStreet;
  else
    InfoHost = PageControl->currentIndex() == kTreePage ? static_cast<QWidget*>(TV) : lbPlace;
  ErrorPanel->setVisible(error);
  PlaceInfoPanel();
  InfoPanel->show();
  InfoPanel->raise();
}

void TGeoPlacementQueryForm::PlaceInfoPanel() {
  if (!InfoPanel || !InfoHost) return;
  InfoPanel->setGeometry(QRect(InfoHost->mapTo(this, QPoint(0, 0)), InfoHost->size()));
}
