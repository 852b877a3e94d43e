/*
 * Lets URL actions open and refresh pages inside the main window, which they find through
 * ApplicationMainForm. When that form is not a TVymMainWindow, opening answers false and
 * refreshing does nothing.
 */
#include "THostUrlActions.h"

#include "THostPageTab.h"
#include "TVymMainWindow.h"

#include "com/UComRuntime.h"
#include "ui/UApplication.h"

bool TVymOpenPageAction::OpenInPlace(const QString& url, QWidget* parent) {
  auto* window = qobject_cast<TVymMainWindow*>(ApplicationMainForm());
  if (!window) return false;
  window->OpenInPlace(url, parent);
  return true;
}

void TVymOpenPageAction::RefreshOpenedPage() {
  if (auto* window = qobject_cast<TVymMainWindow*>(ApplicationMainForm()))
    if (THostPageTab* tab = window->CurrentTab())
      if (auto refresh = VCLSupports<IPageRefresh>(tab->PageWidget())) refresh->Refresh();
}

void RegisterHostUrlActions() {
  RegisterUrlActions();
  // Uses the shared action's own class id and ProgId, after the shared registration.
  RegisterInProcessClass(TOpenPageAction::CLSID, QString::fromLatin1(TOpenPageAction::ProgId),
                         []() -> IUnknown* { return static_cast<IUrlAction*>(new TVymOpenPageAction); });
}
