/*
 * Keeps the main form in a guarded pointer, which reads as null once that form is destroyed, and
 * finds a component's interfaces through a dynamic cast.
 */
#include "UApplication.h"

#include "utils/UProcessState.h"

namespace {
QPointer<QWidget> gMainForm;
[[maybe_unused]] const bool kKept =
    KeepProcessState([] { return TPutBack([form = gMainForm] { gMainForm = form; }); });
}  // namespace

IInterfaceProvider::~IInterfaceProvider() = default;

bool VCLSupports(QObject* component, const TGUID& iid, void** out) {
  if (!out) return false;
  *out = nullptr;
  auto* provider = dynamic_cast<IInterfaceProvider*>(component);
  // Success with a null pointer still counts as unsupported.
  return provider && Succeeded(provider->QueryInterface(iid, out)) && *out;
}

void SetApplicationMainForm(QWidget* form) {
  gMainForm = form;
}
QWidget* ApplicationMainForm() {
  return gMainForm;
}
