// The settings command: the settings dialog, and the news of a change for every open page.
#include "UBasePageFrame.h"

#include "UBaseSetupForm.h"

#include "VymFrameLib/VymMessages.h"

#include "ui/UMessages.h"
#include "utils/UVymError.h"

void TBasePageFrame::ActionSetupExecute() {
  WithErrorContext(ClassName() + QStringLiteral(".ActionSetupExecute"), [&] {
    if (ShowSetup(TBaseSetupForm::staticMetaObject, SetupDoc.DocumentElement(), 0) == QDialog::Accepted)
      TopParentBroadcast(this, WM_SETUPCHANGED);
  });
}
