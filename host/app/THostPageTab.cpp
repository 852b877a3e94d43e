/*
 * Hosts one page of the definition inside a tab. The constructor goes from the page's ProgID to a
 * coclass, from that to a Qt class, and from that to the page widget, which it then initialises
 * and activates. The page gets pointers to two descriptions held in the tab, and through them
 * reaches the tab as its context. Calls from the main window and mouse events on the paid label go
 * the other way, to the page through its frame interfaces. These are asked for anew on each call,
 * so a page that is gone or lacks them is simply passed over.
 */
#include "THostPageTab.h"

#include "com/UComRuntime.h"
#include "com/UDomObject.h"
#include "ui/UApplication.h"
#include "ui/UGuard.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelPtr.h"

#include <QEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QVBoxLayout>

THostPageTab::THostPageTab(const THostPage& page, const TXmlNode& pageDefinition, QWidget* parent)
    : QWidget(parent), Def(page), PaidLabel(new QLabel(this)) {
  setObjectName(QStringLiteral("HostPageTab"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  PaidLabel->setObjectName(QStringLiteral("PaidLabel"));
  PaidLabel->setVisible(false);
  PaidLabel->setContentsMargins(6, 2, 6, 2);
  PaidLabel->setCursor(Qt::PointingHandCursor);
  PaidLabel->installEventFilter(this);
  layout->addWidget(PaidLabel);

  // Both descriptions are filled before the page is created, since Activate hands the page a
  // pointer to PageDesc, which links on to TabDesc.
  TabDesc.Url = page.Url;
  TabDesc.Title = page.Title;
  TabDesc.Context = this;
  PageDesc.Url = page.Url;
  PageDesc.Title = page.Title;
  PageDesc.Section = page.Section;
  PageDesc.UrlParams = page.UrlParams;
  PageDesc.EndLevel = page.EndLevel;
  PageDesc.Kind = page.Kind;
  PageDesc.Operation = page.Operation;
  PageDesc.AreaKind = page.AreaKind;
  PageDesc.DefaultAreaList = page.DefaultAreaList;
  PageDesc.CountField = page.CountField;
  PageDesc.ShowResultAtOnce = page.ShowResultAtOnce;
  PageDesc.RestoreMarks = page.RestoreMarks;
  PageDesc.Context = this;
  PageDesc.Parent = &TabDesc;

  // Any failure inside is reported with this step's name and leaves the constructor as an
  // exception, so no tab exists without its page.
  WithErrorContext(QStringLiteral("THostPageTab.CreatePage"), [&] {
    TGUID clsid;
    OleCheck(CLSIDFromProgID(page.ProgId, &clsid));
    Coclass = CreateComObject<IVCLClass>(clsid);
    // A coclass created from a definition node gets that node first.
    if (auto definable = Coclass.As<IXMLDefinable>())
      OleCheck(definable->Init(MakeDomObject(page.Node).Get()));
    const QMetaObject* pageClass = nullptr;
    OleCheck(Coclass->GetClass(&pageClass));
    if (!pageClass) throw EVymError(QStringLiteral("Страница %1 отсутствует в библиотеке").arg(page.ProgId));
    // Qt can build the object this way only through a constructor marked Q_INVOKABLE that takes a
    // QWidget*; otherwise the result is null and ends in the error below.
    QObject* created = pageClass->newInstance(Q_ARG(QWidget*, this));
    PageFrame = qobject_cast<QWidget*>(created);
    if (!PageFrame) {
      // An object that is not a widget has no other owner yet, so it is deleted before the throw.
      // Deleting null does nothing.
      delete created;
      throw EVymError(
          QStringLiteral("Класс %1 не строит страницу").arg(QString::fromLatin1(pageClass->className())));
    }
    PageFrame->setParent(this);
    layout->addWidget(PageFrame, 1);
    auto definable = VCLSupports<IXMLDefinable>(PageFrame);
    VYM_ASSERT(definable);
    // The coclass was given the "page" element, while the widget gets the definition passed to
    // this constructor. It comes before Activate, so the page knows its content when it starts.
    OleCheck(definable->Init(MakeDomObject(pageDefinition).Get()));
    if (IPageFrame* frame = Frame()) {
      frame->Activate(&PageDesc);
      // HTML pages keep the main form for titles, browser keys and their internal links.
      if (TComPtr<IVymMainForm> host = VCLSupports<IVymMainForm>(ApplicationMainForm()))
        frame->SetHost(host.Get());
    }
  });
}

THostPageTab::~THostPageTab() {
  // The page goes before the descriptions it points to; handles to them read as null from now on.
  delete PageFrame.data();
  ForgetPtr(&PageDesc);
  ForgetPtr(&TabDesc);
}

// Null when the page is gone or has no such interface. The pointer is good only while the page
// lives, so callers use it at once and don't store it.
IPageFrame* THostPageTab::Frame() const {
  return VCLSupports<IPageFrame>(PageFrame.data()).Get();  // not reference-counted
}

// Empty when there is no frame or the page offers no control, so callers test it first.
TComPtr<IPageFrameControl> THostPageTab::Control() const {
  TComPtr<IPageFrameControl> control;
  if (IPageFrame* frame = Frame())
    frame->GetPageControl(reinterpret_cast<IPageFrameControl**>(control.PutVoid()));
  return control;
}

void THostPageTab::SetMenuActive(QMenuBar* menu, bool active) {
  // Repeated calls with the same state stop here, so the page gets one UpdateMenu per change and
  // doesn't add or remove its menu items twice.
  if (active == MenuActive) return;
  MenuActive = active;
  if (IPageFrame* frame = Frame()) frame->UpdateMenu(menu, active);
}

// IUnknown is answered through IPageContext, so a caller gets the same identity pointer each time.
// No reference is added here.
HRESULT THostPageTab::QueryInterface(const TGUID& iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IUnknown::IID || iid == IPageContext::IID)
    *out = static_cast<IPageContext*>(this);
  else if (iid == IHostPageTab::IID)
    *out = static_cast<IHostPageTab*>(this);
  else
    *out = nullptr;
  return *out ? S_OK : E_NOINTERFACE;
}

// The result is cleared first, so the caller reads null when there is no page to fill it.
void THostPageTab::GetPageControl(IPageFrameControl** control) {
  if (!control) return;
  *control = nullptr;
  if (IPageFrame* frame = Frame()) frame->GetPageControl(control);
}

// A set flag with empty text still hides the label, so no blank strip appears above the page.
void THostPageTab::SetPaidCount(bool flag, const QString& text) {
  PaidLabel->setText(text);
  PaidLabel->setVisible(flag && !text.isEmpty());
}

QString THostPageTab::PaidNotesFolder() {
  return ExePath() + QStringLiteral("notes/");
}

bool THostPageTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched != PaidLabel) return QWidget::eventFilter(watched, event);
  // Kind 1: the first note, kept while the pointer is on it; 2: no longer kept; 3: the second note.
  std::uint8_t kind = 0;
  // Other events leave kind at 0 and never reach the page. A release counts for any mouse button.
  if (event->type() == QEvent::Enter) kind = 1;
  if (event->type() == QEvent::Leave) kind = 2;
  if (event->type() == QEvent::MouseButtonRelease) kind = 3;
  if (kind != 0)
    if (TComPtr<IPageFrameControl> control = Control())
      GuardedCall([&] { control->ShowPaidNote(kind, PaidLabel->width(), PaidNotesFolder()); });
  // The event is passed on and not swallowed, so the label still handles it as usual.
  return QWidget::eventFilter(watched, event);
}
