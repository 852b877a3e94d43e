// A host of its own, from the installed tree alone: it embeds the Moscow flats page, searches, opens
// the place picker and closes, and then the page library may unload. Run with VYM_HOME set to a program
// folder with sample data (vymsample); prints "ok" and answers 0, or names the step that failed.
#include "VymFrameLib/VymInterfaces.h"
#include "VymHost/THostComponents.h"
#include "VymHost/TPlacementQueryForm.h"
#include "VymHost/TUrlActions.h"
#include "VymPlatform/com/UComRuntime.h"
#include "VymPlatform/com/UDomObject.h"
#include "VymPlatform/datalayer/UDataLayerWrap.h"
#include "VymPlatform/grid/UDataLayerGrid.h"
#include "VymPlatform/ui/UApplication.h"
#include "VymPlatform/ui/UQtTranslations.h"
#include "VymPlatform/utils/UFileUtils.h"
#include "VymPlatform/utils/UVymError.h"
#include "VymPlatform/vantrel/UMountable.h"
#include "VymPlatform/vantrel/USettingsFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

// The pages take their host from the application's main form.
class TMainForm : public QMainWindow, public IInterfaceProvider, public IVymMainForm, public IPageContext {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** out) override {
    if (iid == IVymMainForm::IID || iid == IUnknown::IID)
      *out = static_cast<IVymMainForm*>(this);
    else if (iid == IPageContext::IID)
      *out = static_cast<IPageContext*>(this);
    else
      *out = nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  void OpenPage(const QString&, int, const QString&, const QString&, int, IUnknown** page) override {
    if (page) *page = nullptr;
  }
  void SetPageTitle(const QString&, const QString& title) override { setWindowTitle(title); }
  bool HandleBrowserMessage(TMessage&) override { return false; }
  void PageStateChanged(TPageDesc*) override {}
  void GetPageControl(IPageFrameControl** control) override {
    *control = nullptr;
    if (Page) Page->GetPageControl(control);
  }
  IPageFrame* Page = nullptr;
};

// Texts of the dialogs the pages showed (errors, questions): closed at once, and named when a step fails.
static QStringList gMessages;

static void Check(bool ok, const char* what) {
  if (!ok) throw EVymError(QString::fromUtf8(what) + u'\n' + gMessages.join(u'\n'));
}

static bool WaitFor(const std::function<bool()>& done) {
  for (QDeadlineTimer deadline(60000); !done(); QCoreApplication::processEvents(QEventLoop::AllEvents, 50))
    if (deadline.hasExpired()) return false;
  return true;
}

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  InstallQtTranslations();
  const QString library = QString::fromUtf8(VYM_PAGE_LIBRARY);
  try {
    // The program folder gets the shipped definition; the library and the components get registered.
    UpdateVendorFiles(QString::fromUtf8(VYM_DEFINITION_DIR));
    OleCheck(CallLibraryEntry(library, "DllRegisterServer"));
    RegisterHostComponents();
    RegisterUrlActions();
    const TXmlDocument definition = TXmlDocument::Load(ExePath() + QStringLiteral("vym.xml"));
    SetXMLDefRootNode(definition.DocumentElement());
    // Whatever opens modally is closed: the place picker is noted, the texts of any other kept.
    bool pickerShown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      if (qobject_cast<TPlacementQueryForm*>(dialog))
        pickerShown = true;
      else
        for (const QLabel* label : dialog->findChildren<QLabel*>()) gMessages << label->text();
      dialog->reject();
    });
    closer.start(50);
    {
      TMainForm form;
      SetApplicationMainForm(&form);
      form.resize(1200, 800);
      form.show();

      const TXmlNode entry = definition.DocumentElement().SelectSingleNode(
          QStringLiteral("//page[@class='VymFrameLib.MskHabitFrameClass']"));
      TPageDesc desc;
      desc.Url = entry.Attr(QStringLiteral("url"));
      desc.Title = entry.Attr(QStringLiteral("title"));
      desc.Section = entry.Attr(QStringLiteral("section"));
      desc.Kind = entry.Attr(QStringLiteral("kind")).toInt();
      desc.Context = &form;

      TGUID clsid;
      OleCheck(CLSIDFromProgID(entry.Attr(QStringLiteral("class")), &clsid));
      const TComPtr<IVCLClass> coclass = CreateComObject<IVCLClass>(clsid);
      const QMetaObject* pageClass = nullptr;
      OleCheck(coclass->GetClass(&pageClass));
      auto* page = qobject_cast<QWidget*>(pageClass->newInstance(Q_ARG(QWidget*, &form)));
      form.setCentralWidget(page);
      OleCheck(VCLSupports<IXMLDefinable>(page)->Init(
          MakeDomObject(MountableNodeOrDie(entry, QStringLiteral("."))).Get()));
      form.Page = VCLSupports<IPageFrame>(page).Get();
      form.Page->Activate(&desc);
      TComPtr<IPageFrameControl> control;
      form.Page->GetPageControl(reinterpret_cast<IPageFrameControl**>(control.PutVoid()));
      control->ApplySearchParams(QString(), QString(), desc.PathParams);

      auto* find = page->findChild<QAbstractButton*>(QStringLiteral("OkBtn"));
      auto* grid = page->findChild<TDataLayerGrid*>(QStringLiteral("Grid"));
      Check(find && grid, "the page has no search button or grid");
      find->click();
      Check(WaitFor([&] { return grid->GetContent() && grid->GetContent()->RecordCount() > 0; }),
            "the search found no adverts");

      // Back on the search tab, the place button opens the host's place picker.
      auto* tabs = page->findChild<QTabWidget*>(QStringLiteral("PageControl"));
      auto* picker = page->findChild<QAbstractButton*>(QStringLiteral("PlcButton"));
      Check(tabs && picker, "the page has no search tab with a place button");
      tabs->setCurrentIndex(0);
      picker->click();
      Check(pickerShown, "the place picker did not open");

      Check(CallLibraryEntry(library, "DllCanUnloadNow") != S_OK,
            "the page library would unload under its page");
      form.Page = nullptr;
      delete page;
    }
    SetApplicationMainForm(nullptr);
    VantrelFactory()->ClearObjects();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    Check(CallLibraryEntry(library, "DllCanUnloadNow") == S_OK, "the page library cannot unload");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "minihost: %s\n", e.what());
    return 1;
  }
  std::printf("ok\n");
  return 0;
}
