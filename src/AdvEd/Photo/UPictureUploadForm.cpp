#include "UPictureUploadForm.h"

#include "browser/UBrowserPage.h"
#include "browser/UWebBrowser.h"
#include "common/photo/UHtmlDocUtils.h"
#include "common/photo/UPhotoUtils.h"
#include "log/ULog.h"
#include "ui/UActions.h"
#include "ui/UGuard.h"
#include "ui/UUserDialogs.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// A file name inside a quoted header parameter: quotes and line breaks escaped as forms do.
QByteArray HeaderFileName(const QString& fileName) {
  QByteArray name = fileName.toUtf8();
  name.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
  return name;
}

QString Quoted(const QString& text) {
  return u'"' + text + u'"';
}
}  // namespace

TPictureUploadForm::TPictureUploadForm(QWidget* owner) : TBaseModalForm(owner) {
  setObjectName(QStringLiteral("PictureUploadForm"));
  setWindowTitle(QStringLiteral("Загрузка изображения"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setMinimumSize(394, 190);
  resize(534, 508);
  SetPosition(TPosition::ScreenCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  WB = new TWebBrowser(this);
  WB->setObjectName(QStringLiteral("WB"));
  layout->addWidget(WB);
  WB->OnBeforeNavigate = [this](const QUrl& url, bool) { return BeforeNavigate(url); };
  connect(WB, &TWebBrowser::DocumentComplete, this,
          [this](const QUrl& url, bool ok) { DocumentComplete(url, ok); });
  Actions = new TActionList(this);
  CloseAction = Actions->Add(QStringLiteral("CloseAction"), QStringLiteral("Повторить"));
  CloseAction->SetShortCut(QStringLiteral("Esc"));
  CloseAction->OnExecute = [this] { reject(); };
  addAction(CloseAction);
  OpenPictureDialog.Caption = QStringLiteral("Выберите изображение");
  OpenPictureDialog.Filter = QStringLiteral(
      "All (*.png *.gif *.jpg *.jpeg *.bmp *.emf *.wmf);;Portable Network Graphics (*.png);;"
      "CompuServe GIF Image (*.gif);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;"
      "Enhanced Metafiles (*.emf);;Metafiles (*.wmf)");
}

TPictureUploadForm::~TPictureUploadForm() {
  WB->OnBeforeNavigate = nullptr;
  disconnect(WB, nullptr, this, nullptr);
}

bool TPictureUploadForm::BeforeNavigate(const QUrl& url) {
  const QString text = url.toString().toLower();
  if (!text.startsWith(QLatin1String("tolvar://"))) return false;
  // Acted on after the browser's callback: a dialog may run.
  QTimer::singleShot(0, this, Guarded([this, text] {
                       if (text == QLatin1String("tolvar://vym5/upload/fileopen"))
                         FileOpen();
                       else if (text == QLatin1String("tolvar://vym5/upload/send"))
                         SendPicture(ConvertedFile);
                       else if (text == QLatin1String("tolvar://vym5/upload/close"))
                         CloseAction->Execute();
                     }));
  return true;
}

void TPictureUploadForm::FileOpen() {
  const std::optional<QString> file = GetOpenFileName(OpenPictureDialog, this);
  if (!file || WB->LocationURL().isEmpty()) return;
  const TConversion conversion = ConvertImageForUpload(*file, MaxWidth, MaxHeight);
  if (conversion.Ok) {
    SetErrorMessage(WB, QString());
    ConvertedFile = conversion.OutFile;
    ShowPreview();
  } else {
    ConvertedFile.clear();
    SetErrorMessage(WB, conversion.ErrorText);
  }
  SetStateButton(WB, 2);
}

QByteArray PictureUploadBody(const QString& fileName, const QByteArray& bytes) {
  QByteArray body;
  body += "--" + QByteArray(kUploadBoundary) + kCrLf;
  body += "Content-Disposition: form-data; name=\"userfile\"; filename=\"" + HeaderFileName(fileName) + "\"" +
          kCrLf;
  body += "Content-Type: image/pjpeg" + kCrLf;
  body += "Content-Transfer-Encoding: binary" + kCrLf + kCrLf;
  body += bytes;
  body += kCrLf + "--" + QByteArray(kUploadBoundary) + "--" + kCrLf;
  return body;
}

void TPictureUploadForm::SendPicture(const QString& fileName) {
  if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return;
  const QByteArray body = PictureUploadBody(fileName, FileToBytes(fileName));
  WB->NavigatePost(QUrl(PhotoSetup().GetUploadUrl()), body,
                   {{QByteArrayLiteral("Content-Type"),
                     QByteArrayLiteral("multipart/form-data; boundary=") + QByteArray(kUploadBoundary)}});
}

void TPictureUploadForm::ReadLimits() {
  MaxWidth = GetHtmlElementInt(QStringLiteral("image-max-width"), WB, 320);
  MaxHeight = GetHtmlElementInt(QStringLiteral("image-max-height"), WB, 240);
}

void TPictureUploadForm::ShowPreview() {
  // The path is data: as a file address, escaped for the attribute.
  const QString src = QUrl::fromLocalFile(ConvertedFile).toString(QUrl::FullyEncoded).toHtmlEscaped();
  WB->ExecScript(
      QStringLiteral("(function(){var e=document.getElementById('previewframe');"
                     "if(e)e.innerHTML=%1;})()")
          .arg(JsString(QStringLiteral("<img id=\"converted\" src=\"") + src + QStringLiteral("\"/>"))));
}

QString TPictureUploadForm::ServiceUnreachableText() {
  return QStringLiteral(
      "Не удалось связаться с сервисом фотографий: фотография не загружена. Проверьте соединение и "
      "нажмите «Отправить» ещё раз; фотографии объявления остались как были.");
}

std::optional<QString> TPictureUploadForm::OtherStoredPhoto(int id, const QByteArray& bytes) {
  const QString base = PhotoSetup().GetStorePath() + QString::number(id);
  for (const char* ending : {".jpg", ".jpeg", ".gif", ".png", ""}) {
    const QString file = base + QLatin1String(ending);
    if (QFileInfo(file).isFile() && FileToBytes(file) != bytes) return file;
  }
  return std::nullopt;
}

void TPictureUploadForm::DocumentComplete(const QUrl& url, bool ok) {
  try {
    const QString scheme = url.scheme().toLower();
    if (!ok && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
      // The browser's own error page tells the person nothing of photos: the upload page comes back.
      LogMsg(lmtWarning, QStringLiteral("Сервис фотографий недоступен: %1").arg(url.toString()));
      PendingError = ServiceUnreachableText();
      WB->NavigateFile(PhotoSetup().GetUploadHtml());
      return;
    }
    ReadLimits();
    if (!PendingError.isEmpty() && ok) {
      if (!ConvertedFile.isEmpty() && QFileInfo(ConvertedFile).isFile()) {
        ShowPreview();
        SetStateButton(WB, 2);
      }
      SetErrorMessage(WB, PendingError);
      PendingError.clear();
      return;
    }
    const int id = GetHtmlElementInt(QStringLiteral("picture_id"), WB, 0);
    if (id <= 0) return;
    const QString target = PhotoSetup().GetStorePath() + QString::number(id) + u'.' +
                           QFileInfo(ConvertedFile).suffix().toLower();
    // An id names one picture for good: a stored photo is never replaced by another one.
    if (const std::optional<QString> stored = OtherStoredPhoto(id, FileToBytes(ConvertedFile)))
      throw EVymError(QStringLiteral("Сервис фотографий дал номер %1, под которым в хранилище уже есть "
                                     "другая фотография (%2). Она оставлена как была, новая фотография "
                                     "не добавлена.")
                          .arg(id)
                          .arg(QDir::toNativeSeparators(*stored)));
    CheckCopyFile(ConvertedFile, target);
    PictureId = id;
    accept();
  } catch (const std::exception& e) {
    UserDialogs().Inform(this, TMessageKind::Error, windowTitle(),
                         QStringLiteral("Ошибка: ") + ExceptionText(e));
  }
}

std::optional<int> ShowPictureUploadDialog() {
  TPhotoSetup& setup = PhotoSetup();
  CheckDirWriteAccess(setup.GetStorePath());
  TPictureUploadForm form(DialogParent());
  // The dialog shows whatever goes wrong while its page is prepared.
  try {
    ClearBrowser(form.WB);
    const QString page = setup.GetUploadHtml();
    CheckFileExists(page);
    form.WB->NavigateFile(page);
    form.WB->WaitReadyState(rsComplete, false, 10000);
    SizeFormFromHtmlFile(&form, page);
    form.PictureId = 0;
    form.MaxWidth = GetHtmlElementInt(QStringLiteral("image-max-width"), form.WB, 320);
    form.MaxHeight = GetHtmlElementInt(QStringLiteral("image-max-height"), form.WB, 240);
  } catch (const std::exception& e) {
    LogMsg(lmtWarning, QStringLiteral("ShowPictureUploadDialog: ") + ExceptionText(e));
  }
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  return form.PictureId;
}

TConversion ConvertImageForUpload(const QString& inFile, int maxW, int maxH) {
  TConversion result;
  if (!QFileInfo(inFile).isFile()) {
    result.ErrorText = QStringLiteral("Файл ") + Quoted(inFile) + QStringLiteral(" не существует.");
    return result;
  }
  const QString extension = QFileInfo(inFile).suffix().toLower();
  const QString format = extension == QLatin1String("gif") || extension == QLatin1String("png") ||
                                 extension == QLatin1String("bmp")
                             ? QStringLiteral("png")
                             : QStringLiteral("jpeg");
  result.OutFile = PhotoSetup().GetStorePath() + QStringLiteral("temp.") + format;
  if (QFileInfo::exists(result.OutFile)) CheckDeleteFile(result.OutFile);
  const QStringList args{QStringLiteral("-out"),
                         format,
                         QStringLiteral("-resize"),
                         QString::number(maxW),
                         QString::number(maxH),
                         QStringLiteral("-rflag"),
                         QStringLiteral("decr"),
                         QStringLiteral("-ratio"),
                         QStringLiteral("-o"),
                         result.OutFile,
                         inFile};
  // Ended on every path: a failure leaves it as an error.
  TLogJob job(1, QStringLiteral("Преобразовываю файл \"%1\" в \"%2\"").arg(inFile, result.OutFile), 100);
  TConverterRun run;
  try {
    run = RunImageConverter(args);
  } catch (const std::exception& e) {
    run.ErrorText = ExceptionText(e);
  }
  if (run.Done && !IsNotImageExitCode(run.ExitCode)) {
    job.Finish(lmtSuccess, QStringLiteral("Преобразование файла \"%1\" окончено").arg(inFile));
    if (QFileInfo(result.OutFile).isFile()) {
      result.Ok = true;
      return result;
    }
    result.ErrorText = QStringLiteral("Не удается найти файл полученный в результате конвертации");
    return result;
  }
  result.ErrorText = QStringLiteral("Файл \"%1\" не опознан как изображение.").arg(inFile) +
                     QStringLiteral("\r\n") +
                     (IsNotImageExitCode(run.ExitCode) && run.Done ? QString() : run.ErrorText);
  job.Finish(lmtError, result.ErrorText);
  return result;
}

TConverterRun RunImageConverter(const QStringList& args) {
  const QString converter = PhotoSetup().GetNConvert();
  CheckFileExists(converter);
  const TProcessResult process = RunProcessAndWait(converter, args);
  TConverterRun run;
  run.ExitCode = process.ExitCode;
  const QString what = converter + u' ' + args.join(u' ') + u'.';
  if (!process.Started || process.Crashed) {
    run.ErrorText = QStringLiteral("Не удалось запустить конвертер: ") + what + QStringLiteral("\r\n") +
                    process.ErrorText;
    return run;
  }
  if (process.ExitCode <= 0) {
    run.Done = true;
    return run;
  }
  run.ErrorText = QStringLiteral("Не удалось запустить конвертер: ") + what +
                  QStringLiteral("\r\nКод ошибки:") + QString::number(process.ExitCode) + u' ' +
                  qt_error_string(process.ExitCode);
  return run;
}

TProcessResult RunProcessAndWait(const QString& program, const QStringList& args) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(args);
  process.setWorkingDirectory(ExePath());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.start();
  TProcessResult result;
  if (!process.waitForStarted(-1)) {
    result.ErrorText = process.errorString();
    return result;
  }
  result.Started = true;
  process.waitForFinished(-1);
  if (process.exitStatus() != QProcess::NormalExit) {
    result.Crashed = true;
    result.ErrorText = process.errorString();
    return result;
  }
  // An exit code is a byte here: the converter's -2 arrives as 254.
  const int code = process.exitCode();
  result.ExitCode = code > 127 && code < 256 ? code - 256 : code;
  return result;
}
