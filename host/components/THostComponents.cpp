/*
 * Hands the in-process object factory five host classes, each with its CLSID, its ProgId and a
 * function that makes a new instance when asked.
 */
#include "THostComponents.h"

#include "THTTPTransport.h"
#include "TPlacementQueryForm.h"
#include "TPrintForm.h"
#include "TShortcutsFrame.h"
#include "TViewSetupForm.h"

#include "com/UComRuntime.h"

// Each creator casts to one named interface before it returns. A class with several interfaces has
// several IUnknown bases, and the cast settles which of them the pointer refers to.
void RegisterHostComponents() {
  RegisterInProcessClass(THTTPTransport::CLSID, QString::fromLatin1(THTTPTransport::ProgId),
                         []() -> IUnknown* { return static_cast<IHTTPTransport*>(new THTTPTransport); });
  RegisterInProcessClass(TPrintFormClass::CLSID, QString::fromLatin1(TPrintFormClass::ProgId),
                         []() -> IUnknown* { return static_cast<IVCLClass*>(new TPrintFormClass); });
  RegisterInProcessClass(TViewSetupForm::CLSID, QString::fromLatin1(TViewSetupForm::ProgId),
                         []() -> IUnknown* { return static_cast<IViewSetupForm*>(new TViewSetupForm); });
  RegisterInProcessClass(TPlacementQueryFormClass::CLSID,
                         QString::fromLatin1(TPlacementQueryFormClass::ProgId),
                         []() -> IUnknown* { return static_cast<IVCLClass*>(new TPlacementQueryFormClass); });
  RegisterInProcessClass(TShortcutsFrameClass::CLSID, QString::fromLatin1(TShortcutsFrameClass::ProgId),
                         []() -> IUnknown* { return static_cast<IVCLClass*>(new TShortcutsFrameClass); });
}
