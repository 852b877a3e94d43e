/*
 * Runs the print or export of one report behind a small progress window. SetParams parses the
 * print document into a TReport and branches on its Kind: an empty Kind leads through the printer
 * dialog to PrintReport, a known one through the save dialog to ExportReport. Both hand the record
 * loop to the writers of TReportWriters and pass Progress as callback, which moves the bar, lets
 * events through and answers whether to go on. The Cancelled flag is the shared state: the button
 * and WndProc raise it, Progress reports it to the writer, and SetParams clears it before a run.
 */
#include "TPrintForm.h"

#include "TReportWriters.h"

#include "VymFrameLib/VymMessages.h"

#include "com/UDomObject.h"
#include "log/ULog.h"
#include "ui/UUserDialogs.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelXml.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

namespace {
// TLogJob opens the job under this number and Progress reports percentages to it, so both must use
// the same one. Printing shares it with export.
constexpr int kExportJob = 3;

struct TKindInfo {
  const char* Extension;
  const char* Filter;
};
// Extension is compared with the lower-cased Kind and must stay in step with the branches of
// WriteReport: a kind listed here but not there would fail after the file was chosen, one listed
// there but not here is refused before the dialog. The filters hold Cyrillic and are read back as
// UTF-8.
const TKindInfo kKinds[] = {{"rtf", "Документ RTF (*.rtf)"},
                            {"xls", "Таблица (*.xls)"},
                            {"html", "Страница HTML (*.html *.htm)"},
                            {"txt", "Текст (*.txt)"},
                            {"mak", "Файлы формата \"МАКЛЕР\" (*.mak)"}};
}  // namespace

HRESULT TPrintFormClass::GetClass(const QMetaObject** result) {
  // The caller gets the meta-object, not an instance; the form's constructor is Q_INVOKABLE, so it
  // can be created through that meta-object.
  if (!result) return E_POINTER;
  *result = &TPrintForm::staticMetaObject;
  return S_OK;
}

TPrintForm::TPrintForm(QWidget* owner) : TBaseModalForm(owner) {
  setObjectName(QStringLiteral("PrintForm"));
  setWindowTitle(QStringLiteral("Печать"));
  setMinimumWidth(320);
  SetPosition(TPosition::MainFormCenter);
  auto* layout = new QVBoxLayout(this);
  ProgressLabel = new QLabel(this);
  ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  // Progress compares its percentage with the bar's value, so the range has to stay 0 to 100.
  ProgressBar->setRange(0, 100);
  CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  layout->addWidget(ProgressLabel);
  layout->addWidget(ProgressBar);
  layout->addWidget(CancelButton, 0, Qt::AlignRight);
  // The button only raises the flag. The writer's loop notices it at its next Progress call, and
  // the form stays up until SetParams hides it.
  connect(CancelButton, &QPushButton::clicked, this, [this] { Cancelled = true; });
}

HRESULT TPrintForm::QueryInterface(const TGUID& iid, void** out) {
  if (!out) return E_POINTER;
  // The form has several base classes, and each interface may sit at its own offset. The cast must
  // therefore come before the pointer is stored as void*. No reference is counted, because this
  // form's AddRef and Release do nothing but return 1.
  if (iid == IXMLDefinable::IID) {
    *out = static_cast<IXMLDefinable*>(this);
    return S_OK;
  }
  if (iid == IParamDepot::IID) {
    *out = static_cast<IParamDepot*>(this);
    return S_OK;
  }
  return TBaseModalForm::QueryInterface(iid, out);
}

HRESULT TPrintForm::Init(IUnknown* xmlDef) {
  // The node kept here supplies the report title and the default file name, so Init belongs before
  // SetParams.
  return ComGuard([&] { Node = DomNodeOf(xmlDef); });
}

HRESULT TPrintForm::GetParams(IUnknown** params) {
  // The pointer is cleared even though the call is not supported, so a caller never reads a stale
  // one.
  if (params) *params = nullptr;
  return E_NOTIMPL;
}

void TPrintForm::WndProc(TMessage& message) {
  if (message.Msg == WM_CANCELPRINT) {
    Cancelled = true;
    // Marked as handled and not passed on to the base form; the effect is the same as pressing the
    // button.
    message.Handled = true;
    return;
  }
  TBaseModalForm::WndProc(message);
}

QString TPrintForm::DefaultFileName(const QString& extension) const {
  QString name = Node ? NodeAsStr(Node, QStringLiteral("//export/default-file-name")) : QString();
  // The section's caption names the file: characters that no file name may hold go.
  name.remove(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")));
  name = name.trimmed();
  if (name.isEmpty()) name = QStringLiteral("Отчет");
  return name + u'.' + extension;
}

bool TPrintForm::Progress(int done, int total) {
  static QElapsedTimer sinceEvents;
  // Multiplying as long long keeps large record counts from overflowing int. 1 of 3 gives 33; a
  // total of zero counts as finished instead of dividing by zero.
  const int percent = total > 0 ? int(100LL * done / total) : 100;
  // Many records can share one percentage, so the bar and the log are touched only when the whole
  // number changes.
  if (percent != ProgressBar->value()) {
    ProgressBar->setValue(percent);
    ProgressJob(kExportJob, percent);
  }
  // Events are let through a few times a second: the bar moves and "Отмена" is heard.
  if (!sinceEvents.isValid() || sinceEvents.elapsed() > 40 || done == total) {
    // The work runs inside the SetParams call, so clicks and repaints get through here. The last
    // record always lets them in, which gives a late cancel its chance before the file is
    // committed.
    QCoreApplication::processEvents();
    sinceEvents.restart();
  }
  return !Cancelled;
}

bool TPrintForm::ExportReport(const TReport& report, const QString& fileName) {
  TLogJob job(kExportJob, QStringLiteral("Экспорт в файл \"%1\"").arg(fileName), 100);
  ProgressLabel->setText(QStringLiteral("Экспорт в файл %1").arg(QDir::toNativeSeparators(fileName)));
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    throw EVymError(QStringLiteral("Не удалось создать файл \"%1\": %2").arg(fileName, file.errorString()));
  const bool whole = WriteReport(report, file, [this](int done, int total) { return Progress(done, total); });
  // With no records the writers never call Progress, so the flag is tested here as well as through
  // the writer's answer.
  if (!whole || Cancelled) {
    file.cancelWriting();
    job.Finish(lmtWarning, QStringLiteral("Экспорт прерван пользователем"));
    return false;
  }
  if (!CommitWhole(file))
    throw EVymError(QStringLiteral("Не удалось записать файл \"%1\": %2").arg(fileName, file.errorString()));
  job.Finish(lmtSuccess, QStringLiteral("Экспорт завершен: %1 записей").arg(report.Records.size()));
  return true;
}

bool TPrintForm::PrintReport(const TReport& report, QPrinter& printer) {
  TLogJob job(kExportJob, QStringLiteral("Печать"), 100);
  ProgressLabel->setText(QStringLiteral("Подготовка к печати"));
  QBuffer html;
  html.open(QIODevice::WriteOnly);
  if (!WriteHtmlReport(
          report, html, [this](int done, int total) { return Progress(done, total); }, true) ||
      Cancelled) {
    job.Finish(lmtWarning, QStringLiteral("Печать прервана пользователем"));
    return false;
  }
  QTextDocument document;
  // Lines break between words only; a column grows to hold its longest word.
  QTextOption option = document.defaultTextOption();
  option.setWrapMode(QTextOption::WordWrap);
  document.setDefaultTextOption(option);
  // The writer produced UTF-8, so the bytes must be decoded the same way.
  document.setHtml(QString::fromUtf8(html.data()));
  ProgressLabel->setText(QStringLiteral("Печать"));
  // print() takes no progress callback, so the new label needs this chance to be painted before
  // the call blocks.
  QCoreApplication::processEvents();
  document.print(&printer);
  job.Finish(lmtSuccess, QStringLiteral("Напечатано записей: %1").arg(report.Records.size()));
  return true;
}

HRESULT TPrintForm::SetParams(const QString& xml) {
  return ComGuard([&] {
    WithErrorContext(QStringLiteral("TPrintForm.SetParams"), [&] {
      const TXmlDocument document = TXmlDocument::Parse(xml, QStringLiteral("print document"));
      const TReport report =
          ReadPrintDocument(document, NodeAsStr(Node, QStringLiteral("//export/default-file-name")));
      // A flag left from an earlier run would stop this one at its first record.
      Cancelled = false;
      ProgressBar->setValue(0);
      if (!report.Kind.isEmpty()) {
        const TKindInfo* kind = nullptr;
        for (const TKindInfo& k : kKinds)
          if (report.Kind == QString::fromLatin1(k.Extension)) kind = &k;
        if (!kind) throw EVymError(QStringLiteral("Неизвестный формат экспорта \"%1\"").arg(report.Kind));
        TFileDialogOptions options;
        options.Caption = QStringLiteral("Экспорт");
        options.Dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        options.FileName = DefaultFileName(report.Kind);
        options.Filter = QString::fromUtf8(kind->Filter);
        options.DefaultSuffix = report.Kind;
        const std::optional<QString> file = GetSaveFileName(options);
        // Closing the dialog without a choice ends the call normally, before the progress window
        // was shown.
        if (!file) return;
        show();
        ExportReport(report, *file);
        hide();
        return;
      }
      QPrinter printer(QPrinter::HighResolution);
      printer.setDocName(report.Title);
      // Set before the dialog opens, so that it starts from landscape and the person can still
      // change it.
      printer.setPageOrientation(QPageLayout::Landscape);
      QPrintDialog dialog(&printer, DialogParent());
      dialog.setObjectName(QStringLiteral("PrintDialog"));
      if (dialog.exec() != QDialog::Accepted) return;
      show();
      PrintReport(report, printer);
      hide();
    });
  });
}
