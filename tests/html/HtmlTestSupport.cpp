/*
 * Puts a test's own action classes, definition and main form in the places where the routing looks
 * for them. A definition names a class such as Test.RecordingAction, the registry creates it by
 * that name, and the recorder adds the call to a static list that the test reads. The registry,
 * the definition root, the cached "actions" section and the main form belong to the process, so
 * what SetUp installs TearDown must take out.
 */
#include "HtmlTestSupport.h"

#include "VymFrameLib/VymMessages.h"

#include "com/UComRuntime.h"
#include "common/UBaseHTMLFrame.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelFactory.h"

namespace {
constexpr TGUID kRecording = TGUID::FromString("{5D0B7E21-8C4A-4F3E-9B16-2A7C3E5F1D01}");
constexpr TGUID kFailing = TGUID::FromString("{5D0B7E21-8C4A-4F3E-9B16-2A7C3E5F1D02}");
constexpr TGUID kNotAnAction = TGUID::FromString("{5D0B7E21-8C4A-4F3E-9B16-2A7C3E5F1D03}");

// ComGuard turns the exception into a failure code at the interface boundary; the routing test
// expects its text in the error raised on the caller's side.
class TFailingAction : public TComObject<IUrlAction> {
 public:
  HRESULT Execute(IVymMainForm*, const QString&, const QString&) override {
    return ComGuard([] { throw EVymError(QStringLiteral("действие не выполнено")); });
  }
};

// Can be created by name like the others but implements IPageRefresh, so it fails as an action,
// not as a missing class.
class TNotAnAction : public TComObject<IPageRefresh> {
 public:
  bool Refresh() override { return true; }
};
}  // namespace

void RegisterTestActions() {
  RegisterInProcessClass(kRecording, QStringLiteral("Test.RecordingAction"),
                         [] { return static_cast<IUrlAction*>(new TRecordingAction); });
  RegisterInProcessClass(kFailing, QStringLiteral("Test.FailingAction"),
                         [] { return static_cast<IUrlAction*>(new TFailingAction); });
  RegisterInProcessClass(kNotAnAction, QStringLiteral("Test.NotAnAction"),
                         [] { return static_cast<IPageRefresh*>(new TNotAnAction); });
  // The list is static and outlives a test, so it is emptied before the next one counts its calls.
  TRecordingAction::Calls.clear();
}

void UnregisterTestActions() {
  for (const TGUID& id : {kRecording, kFailing, kNotAnAction}) UnregisterInProcessClass(id);
  VantrelFactory()->RegisterObject(QStringLiteral("actions"), {});
}

TXmlDocument InstallDefinition(const TTempFolder& folder, const QByteArray& rootXml,
                               const QByteArray& actionsXml) {
  folder.Write(QStringLiteral("actions.xml"), actionsXml);
  TXmlDocument doc = TXmlDocument::Load(folder.Write(QStringLiteral("vym.xml"), rootXml));
  SetXMLDefRootNode(doc.DocumentElement());
  // Without this, a section cached from an earlier definition would go on answering for the new
  // one.
  VantrelFactory()->RegisterObject(QStringLiteral("actions"), {});
  return doc;
}

TFakeMainForm::TFakeMainForm() {
  SetApplicationMainForm(this);
}
TFakeMainForm::~TFakeMainForm() {
  // Another form may have registered itself since; its registration is left alone.
  if (ApplicationMainForm() == this) SetApplicationMainForm(nullptr);
}

HRESULT TFakeMainForm::QueryInterface(const TGUID& iid, void** out) {
  *out = iid == IVymMainForm::IID || iid == IUnknown::IID ? static_cast<IVymMainForm*>(this) : nullptr;
  // No reference is counted: AddRef and Release are fixed at 1, and the form lives as long as the
  // test's object.
  return *out ? S_OK : E_NOINTERFACE;
}

void TBroadcastRecorder::WndProc(TMessage& message) {
  // Checked before the cast, because WParam of another message need not point to a string holder.
  if (message.Msg == WM_WEBCABINETLINK || message.Msg == WM_DOCUMENTLOADED ||
      message.Msg == WM_BEFORENAVIGATE)
    Received << QStringLiteral("%1 %2")
                    .arg(message.Msg)
                    .arg(reinterpret_cast<TStringHolder*>(message.WParam)->Value);
}
