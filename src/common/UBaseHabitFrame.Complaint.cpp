// A complaint about the current advert: the person describes the fault, the page writes the
// "log-send" document and the host's action for "tolvar://nol5/log-send/" sends it.

#include "UBaseHabitFrame.h"
#include "UUserComplainForm.h"

#include "main/UTolvarUrl.h"
#include "main/UVymGlobals.h"

#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"

#include <QApplication>

void TBaseHabitFrame::ActionComplainExecute() {
  struct TRefocus {
    TBaseHabitFrame* Page;
    ~TRefocus() { Page->SetFocusOnGrid(); }
  } refocus{this};
  QString advert;
  GetRecordText(true, true, QStringLiteral("\r\n"), advert);
  QString description;
  if (!ShowUserComplainForm(advert, description)) return;
  const QString subject = ComplaintSubject(QApplication::applicationName(), description);
  const QString file = GetNodeAsFileName(XMLDefRootNode(), QStringLiteral("//log-send-data-file"));
  BytesToFile(LogSendDocument(subject, ComplaintBody(advert, description)), file);
  // Routed with the host's main form: the action that sends belongs to the host.
  NavigateTolvarURL(QStringLiteral("tolvar://nol5/log-send/"), GetVymMainForm().Get(),
                    QStringLiteral("from=vym5"), false);
}
