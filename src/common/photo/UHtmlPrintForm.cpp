/*
 * Shows a local HTML report in a modal window and prints it. SetFileName starts the load before
 * the window appears, and the first thing a show event does beyond the base class is to post a
 * message whose handler maximises the window. Printing and preview both set up a QPrinter and end
 * in PrintTo, which turns the web view's asynchronous printing into a call that waits. File is
 * shared by the actions: it gives the folder to open, the suggested PDF name and the text of the
 * error.
 */
#include "UHtmlPrintForm.h"

#include "VymFrameLib/VymMessages.h"

#include "browser/UWebBrowser.h"
#include "ui/UActions.h"
#include "ui/UGuard.h"
#include "ui/UUserDialogs.h"
#include "ui/UWaitCursor.h"
#include "utils/UVymError.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {
// Used for all four sides, in printing and in preview alike, so that both start from the same
// page.
constexpr double kMarginMm = 16.999966;

QToolButton* FlatButton(QWidget* parent, TAction* action) {
  auto* button = new QToolButton(parent);
  // The name is derived from the action's: "ActionPrint" gives "ActionPrintButton".
  button->setObjectName(action->objectName() + QStringLiteral("Button"));
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  LinkButtonToAction(button, action);
  return button;
}
}  // namespace

int PrinterCount() {
  return int(QPrinterInfo::availablePrinters().size());
}

THtmlPrintForm::THtmlPrintForm(QWidget* owner) : TBaseModalForm(owner) {
  setObjectName(QStringLiteral("HtmlPrintForm"));
  setWindowTitle(QStringLiteral("Просмотр отчета"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  resize(600, 488);
  setMinimumWidth(600);
  SetPosition(TPosition::ScreenCenter);

  ActionList = new TActionList(this);
  ActionPrint = ActionList->Add(QStringLiteral("ActionPrint"), QStringLiteral("Печать"));
  ActionPrint->OnExecute = [this] { ActionPrintExecute(); };
  ActionPreview =
      ActionList->Add(QStringLiteral("ActionPreview"), QStringLiteral("Предварительный просмотр"));
  ActionPreview->OnExecute = [this] { ActionPreviewExecute(); };
  ActionOpenFolder =
      ActionList->Add(QStringLiteral("ActionOpenFolder"), QStringLiteral("Открыть каталог с фото"));
  ActionOpenFolder->OnExecute = [this] { ActionOpenFolderExecute(); };
  ActionClose = ActionList->Add(QStringLiteral("ActionClose"), QStringLiteral("Закрыть"));
  ActionClose->OnExecute = [this] { ActionCloseExecute(); };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("TopPanel"));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(4, 2, 4, 2);
  row->addWidget(FlatButton(panel, ActionPrint));
  row->addWidget(FlatButton(panel, ActionPreview));
  row->addWidget(FlatButton(panel, ActionOpenFolder));
  row->addStretch(1);
  row->addWidget(FlatButton(panel, ActionClose));
  layout->addWidget(panel);
  WB = new TWebBrowser(this);
  WB->setObjectName(QStringLiteral("WB"));
  layout->addWidget(WB, 1);
  // Keys pressed in the browser come through this hook and those pressed elsewhere through
  // keyPressEvent, so Escape is handled in both.
  WB->OnKey = [this](int key, Qt::KeyboardModifiers modifiers) { return BrowserWndProc(key, modifiers); };
}

THtmlPrintForm::~THtmlPrintForm() {
  // The hook holds a pointer to this form, while the browser is a child that Qt deletes later, in
  // the base destructor.
  WB->OnKey = nullptr;
}

bool THtmlPrintForm::ShowHtmlFile(const QString& fileName, const QString& caption) {
  THtmlPrintForm form;
  if (!caption.isEmpty()) form.setWindowTitle(caption);
  form.SetFileName(fileName);
  // Only the "Закрыть" action accepts. Escape and the window's own close button reject, so they
  // give false.
  return form.exec() == QDialog::Accepted;
}

void THtmlPrintForm::SetFileName(const QString& file) {
  File = file;
  // The report is always shown: its view is made now, not while the window is being shown.
  WB->EnsureView();
  WB->NavigateFile(file);
}

bool THtmlPrintForm::BrowserWndProc(int key, Qt::KeyboardModifiers) {
  if (key != Qt::Key_Escape) return false;
  reject();
  return true;
}

void THtmlPrintForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  TBaseModalForm::keyPressEvent(event);
}

void THtmlPrintForm::showEvent(QShowEvent* event) {
  TBaseModalForm::showEvent(event);
  // Posted, not called, so that the window state changes after the handling of the show event is
  // over.
  PostMessage(this, WM_MAXIMIZEREPORT);
}

void THtmlPrintForm::WndProc(TMessage& message) {
  // Everything but the form's own message belongs to the base class.
  if (message.Msg != WM_MAXIMIZEREPORT) {
    TBaseModalForm::WndProc(message);
    return;
  }
  message.Handled = true;
  GuardedCall([this] { WMMaximizeReport(); });
}

void THtmlPrintForm::WMMaximizeReport() {
  // The flag is added to the present state, so other state bits are kept.
  setWindowState(windowState() | Qt::WindowMaximized);
  if (File.isEmpty()) {
    WB->Navigate(QUrl(QStringLiteral("about:blank")));
    WB->WaitReadyState(rsComplete, false, 10000);
  }
}

bool THtmlPrintForm::PrintTo(QPrinter& printer) {
  QWebEngineView* view = WB->EnsureView();
  QEventLoop loop;
  bool ok = false;
  // Connected before print is called, so that the end of the job cannot be missed. The lambda
  // refers to the local ok and loop, which stay alive because the function does not return before
  // the loop ends.
  const QMetaObject::Connection done =
      connect(view, &QWebEngineView::printFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
      });
  // The view uses the printer until printFinished comes, and callers pass one from their own
  // stack. Returning earlier would leave the view with a destroyed printer.
  view->print(&printer);
  loop.exec();
  disconnect(done);
  return ok;
}

void THtmlPrintForm::ActionPrintExecute() {
  QPrinter printer(QPrinter::HighResolution);
  // Set before the page setup dialog opens, so that it starts with these margins and the person
  // can still change them.
  printer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
  if (PrinterCount() > 0) {
    QPageSetupDialog setup(&printer, this);
    // Cancelling is no error: nothing is printed and nothing is reported.
    if (setup.exec() != QDialog::Accepted) return;
  } else {
    // Without a printer the report goes to a PDF file.
    TFileDialogOptions options;
    options.Caption = QStringLiteral("Печать в файл");
    options.Dir = QFileInfo(File).absolutePath();
    // For the report "/reports/flat.1.html" the dialog opens in "/reports" and suggests
    // "flat.1.pdf", since only the last suffix is cut off.
    options.FileName = QFileInfo(File).completeBaseName() + QStringLiteral(".pdf");
    options.Filter = QStringLiteral("Документ PDF (*.pdf)");
    options.DefaultSuffix = QStringLiteral("pdf");
    const std::optional<QString> file = GetSaveFileName(options, this);
    if (!file) return;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(*file);
  }
  // A failed job is raised as an error, unlike a cancelled dialog, which has already returned
  // above.
  if (!PrintTo(printer)) throw EVymError(QStringLiteral("Не удалось напечатать \"%1\"").arg(File));
}

void THtmlPrintForm::ActionPreviewExecute() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
  QPageSetupDialog setup(&printer, this);
  if (setup.exec() != QDialog::Accepted) return;
  QPrintPreviewDialog preview(&printer, this);
  // The preview dialog asks for the pages by this signal, possibly several times, for example
  // after a change of the page settings. It expects them to be drawn when the handler returns,
  // which is why PrintTo has to wait.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(*p); });
  preview.exec();
}

void THtmlPrintForm::ActionCloseExecute() {
  // The accepted result is what makes ShowHtmlFile return true.
  accept();
}

void THtmlPrintForm::ActionOpenFolderExecute() {
  TWaitCursor wait;
  OpenFolder(QFileInfo(File).absolutePath());
}
