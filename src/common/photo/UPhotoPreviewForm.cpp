/*
 * Shows a record's photos in a web viewer and lets them be saved or printed. ShowPhotos builds one
 * address from the photo references and runs the window; the load cycle of the base class then
 * comes back through Navigate, WBProgressChange and DocumentLoaded. A page with the expected title
 * sets Loaded, which enables both actions. Saving and printing share SavePhotos, which takes the
 * picture addresses from the shown page, fetches and converts them one by one and lists the
 * results in Photos. Printing reuses that list when it is filled, writes a page beside the
 * pictures and opens it in the report window.
 */
#include "UPhotoPreviewForm.h"

#include "UHtmlPrintForm.h"
#include "UHtmlTemplate.h"
#include "UPhotoUtils.h"

#include "main/UVymGlobals.h"

#include "browser/UWebBrowser.h"
#include "log/ULog.h"
#include "ui/UActions.h"
#include "ui/UGuard.h"
#include "ui/USplashForm.h"
#include "ui/UUserDialogs.h"
#include "ui/UWaitCursor.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsStorage.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Both the starting height of the note pane and the amount by which a low window grows to make
// room for it.
constexpr int kNoteHeight = 61;
constexpr int kDownloadTimeoutMs = 30000;
constexpr int kConvertTimeoutMs = 120000;
}  // namespace

// The base constructor has already built the browser, the bottom panel and the layout; this one
// adds to them. The page description is kept as a bare pointer and must outlive the form.
TPhotoPreviewForm::TPhotoPreviewForm(QWidget* owner, TPageDesc* pageDesc)
    : THTMLPreviewForm(owner), PageDesc(pageDesc) {
  VYM_ASSERT(pageDesc);
  setObjectName(QStringLiteral("PhotoPreviewForm"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  resize(700, 680);
  SetPosition(TPosition::ScreenCenter);

  ActionList = new TActionList(this);
  ActionSave = ActionList->Add(QStringLiteral("ActionSave"), QStringLiteral("Сохранить"));
  ActionSave->SetShortCut(QStringLiteral("Ctrl+S"));
  ActionSave->SetHint(QStringLiteral("Сохранить все изображения"));
  ActionSave->OnExecute = [this] { ActionSaveExecute(); };
  // SavePhotos asserts Loaded, so the action is enabled under the same condition.
  ActionSave->OnUpdate = [this](TAction& action) { action.setEnabled(Loaded); };
  ActionPrint = ActionList->Add(QStringLiteral("ActionPrint"), QStringLiteral("Печать"));
  ActionPrint->SetShortCut(QStringLiteral("Ctrl+P"));
  ActionPrint->SetHint(QStringLiteral("Вывести на печать \r\nвсе изображения и текст объявления"));
  ActionPrint->OnExecute = [this] { ActionPrintExecute(); };
  // Printing saves the photos of the shown page first: there must be one.
  ActionPrint->OnUpdate = [this](TAction& action) { action.setEnabled(Loaded); };

  SaveButton = new QPushButton(BottonPanel);
  SaveButton->setObjectName(QStringLiteral("SaveButton"));
  LinkButtonToAction(SaveButton, ActionSave);
  SaveButton->move(0, 6);
  PrintButton = new QPushButton(BottonPanel);
  PrintButton->setObjectName(QStringLiteral("PrintButton"));
  LinkButtonToAction(PrintButton, ActionPrint);
  PrintButton->move(0, 6);

  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setFixedHeight(10);
  ProgressBar->setTextVisible(false);
  ProgressBar->setVisible(false);
  MainLayout->addWidget(ProgressBar);

  // WB over the note: both in the splitter, the note hidden unless the record's note asks for it.
  SplitterNote = new QSplitter(Qt::Vertical, this);
  SplitterNote->setObjectName(QStringLiteral("SplitterNote"));
  SplitterNote->setChildrenCollapsible(false);
  // The layout hands back the old widget's item, which is ours to delete.
  delete MainLayout->replaceWidget(WB, SplitterNote);
  MainLayout->setStretchFactor(SplitterNote, 1);
  // Adding the browser to the splitter also makes the splitter its parent. The order of adding
  // puts it above the note.
  SplitterNote->addWidget(WB);
  PanelWBNote = new QWidget(SplitterNote);
  PanelWBNote->setObjectName(QStringLiteral("PanelWBNote"));
  auto* noteLayout = new QVBoxLayout(PanelWBNote);
  noteLayout->setContentsMargins(0, 0, 0, 0);
  WBNote = new TWebBrowser(PanelWBNote);
  WBNote->setObjectName(QStringLiteral("WBNote"));
  noteLayout->addWidget(WBNote);
  SplitterNote->addWidget(PanelWBNote);
  WB->setMinimumHeight(51);
  PanelWBNote->setMinimumHeight(51);
  PanelWBNote->setVisible(false);

  FormStorage().SetIniFile(ExePath() + QStringLiteral("VymGUI.ini"));
  FormStorage().SetStoredProperties({QStringLiteral("WB.Height")});
  TXmlNode note;
  if (GetObjectNote(PageDesc, note) && !note.IsNull() &&
      NodeAsBoolean(note, QStringLiteral("descendant-or-self::note/@show-in-photo-preview-form"))) {
    NoteNode = note;
    // Windows with a note keep their sizes in a section of their own, so that they do not
    // overwrite those of windows without one.
    FormStorage().SetSection(FormStorage().SectionName() + QStringLiteral("WithNote"));
    // A height of 600 becomes 661, while 601 stays as it is.
    if (height() <= 600) resize(width(), height() + kNoteHeight);
    PanelWBNote->setVisible(true);
    // A window 680 high asks for 619 and 61; the splitter scales these figures to the room it
    // really has.
    SplitterNote->setSizes({height() - kNoteHeight, kNoteHeight});
  }

  // FormCreate: the keys of both browsers come to the form first.
  WB->OnKey = [this](int key, Qt::KeyboardModifiers modifiers) { return KeyHandler(key, modifiers); };
  WBNote->OnKey = WB->OnKey;
}

TPhotoPreviewForm::~TPhotoPreviewForm() {
  // Cut here as well as in the base destructor, because by then this class's part of the object is
  // gone.
  WB->disconnect(this);
  WB->OnKey = nullptr;
  WBNote->OnKey = nullptr;
  if (!NoteFile.isEmpty() && QFile::exists(NoteFile)) {
    // An exception must not leave a destructor, so a file that cannot be deleted is only logged.
    try {
      CheckDeleteFile(NoteFile);
    } catch (const std::exception& e) {
      LogMsg(lmtError, QStringLiteral("%1.FormDestroy: %2")
                           .arg(QLatin1String(metaObject()->className()), ExceptionText(e)));
    }
  }
}

std::optional<QString> TPhotoPreviewForm::FindInvalidPhotoUrl(const QStringList& list) {
  // The reference must be the server's address, a slash and at least six digits up to the end:
  // "/123456" after the address passes, "/12345" and "/123456/a" do not. The address is escaped so
  // that its dots match only dots.
  const QRegularExpression photo(
      QStringLiteral("^%1/\\d{6,}$").arg(QRegularExpression::escape(PhotoSetup().GetServerUrl())),
      QRegularExpression::CaseInsensitiveOption);
  for (const QString& entry : list)
    if (!photo.match(entry).hasMatch()) return entry;
  return std::nullopt;
}

// There are three outcomes. Without a reference that is not blank, the viewer's start page is
// returned; the first reference that is no photo of the server is returned itself as the address
// to open; otherwise all references go into one query.
QString TPhotoPreviewForm::PhotosUrl(const QStringList& photos, const QString& link) {
  QStringList references;
  for (const QString& photo : photos)
    if (!photo.trimmed().isEmpty()) references << photo.trimmed();
  if (references.isEmpty()) return PhotoSetup().GetViewerUrl() + QStringLiteral("/ufp.php?init=;;1");
  if (const std::optional<QString> invalid = FindInvalidPhotoUrl(references)) return *invalid;
  QStringList params;
  // Photos are numbered from 1, which leaves url0 for the link. The encoded text is put in by the
  // last arg, because its own percent signs, as in "%2F", would be taken for place marks by a
  // later one.
  for (int i = 0; i < references.size(); ++i)
    params << QStringLiteral("url%1=%2")
                  .arg(i + 1)
                  .arg(QString::fromLatin1(QUrl::toPercentEncoding(references[i])));
  QString query = params.join(u'&');
  if (!link.isEmpty()) query += QStringLiteral("&url0=") + QString::fromLatin1(QUrl::toPercentEncoding(link));
  return PhotoSetup().GetServerUrl() + QStringLiteral("/fpg.php?") + query;
}

void TPhotoPreviewForm::ShowPhotos(TPageDesc* pageDesc, const QStringList& photos, const QString& link) {
  TPhotoPreviewForm form(nullptr, pageDesc);
  form.ShowUrl(PhotosUrl(photos, link));
}

// The modifiers are logged but not tested, so P and S act with and without Ctrl. True tells the
// browser that the key was used.
bool TPhotoPreviewForm::KeyHandler(int key, Qt::KeyboardModifiers modifiers) {
  LogMsg(lmtInfo, QStringLiteral("CharCode = %1; KeyData = %2").arg(key).arg(int(modifiers)));
  switch (key) {
    case Qt::Key_P:
      ActionPrint->Execute();
      return true;
    case Qt::Key_S:
      ActionSave->Execute();
      return true;
    case Qt::Key_Escape:
      reject();
      return true;
    default:
      return false;
  }
}

QString TPhotoPreviewForm::PrivateFolder() {
  // Made on first use and kept, so that the note and the print pages of this form share one
  // folder.
  if (!Private) {
    // Only the user may read what the pages of this form write.
    Private = std::make_unique<QTemporaryDir>(GetTempDir() + QStringLiteral("vym-photo-XXXXXX"));
    if (!Private->isValid())
      throw EVymError(QStringLiteral("Не удалось создать временный каталог: %1").arg(Private->errorString()));
    CheckDirWriteAccess(Private->path());
  }
  return NormalDir(Private->path());
}

QString TPhotoPreviewForm::HabitTextHtml() const {
  // The lines are joined by a mark no advert text holds, so that only our own line breaks survive
  // the escaping.
  const QString mark(QChar(0xE000));
  // Escaping comes before the marks are replaced; the other way round, the break tags would be
  // escaped too.
  return HtmlEscaped(GetObjectText(PageDesc, true, false, mark)).replace(mark, QStringLiteral(" <br>"));
}

void TPhotoPreviewForm::Navigate(const QString& url) {
  // A maximum of 0 turns the bar into a busy indicator until real progress figures arrive.
  ProgressBar->setMaximum(0);
  ProgressBar->setValue(0);
  ProgressBar->setVisible(true);
  // Navigate also runs on a repeat, so the note page is then built again and written over the same
  // file.
  if (!NoteNode.IsNull()) {
    const QString templateFile = FileSpecByAlias(QStringLiteral("PhotoNote.html"));
    const QString page = FillHtmlTemplate(
        FileToStr(templateFile),
        {{QStringLiteral("%NoteTitle%"), HtmlEscaped(NodeAsStr(NoteNode, QStringLiteral("//note-title")))},
         {QStringLiteral("%NoteText%"), HtmlEscaped(NodeAsStr(NoteNode, QStringLiteral("//note-text")))},
         {QStringLiteral("%HabitText%"), HabitTextHtml()}});
    // The name is kept in a member, because the destructor deletes the file.
    NoteFile = PrivateFolder() + QFileInfo(templateFile).fileName();
    StrToFile(page, NoteFile);
    WBNote->NavigateFile(NoteFile);
  }
  // The photo page is requested last: the base class starts the time-out here, so preparing the
  // note does not use it up.
  THTMLPreviewForm::Navigate(url);
}

void TPhotoPreviewForm::DocumentLoaded() {
  // Only the viewer's own page counts; anything else the server gives is a failure.
  if (WB->Title().toLower() == QStringLiteral("предварительный просмотр"))
    StopWaiting();
  else
    ShowFailure();
}

void TPhotoPreviewForm::WBProgressChange(int progress, int progressMax) {
  THTMLPreviewForm::WBProgressChange(progress, progressMax);
  if (progress > 0 && progress < progressMax) {
    ProgressBar->setMaximum(progressMax);
    // The bar does not run backwards: after 30, a report of 20 leaves it at 30.
    ProgressBar->setValue(std::max(ProgressBar->value(), progress));
  } else {
    ProgressBar->setVisible(false);
  }
}

void TPhotoPreviewForm::showEvent(QShowEvent* event) {
  THTMLPreviewForm::showEvent(event);
  // The stored sizes come back; the place is always the middle of the screen.
  if (!std::exchange(Centred, true)) {
    if (QScreen* own = screen() ? screen() : QGuiApplication::primaryScreen()) {
      // The frame, title bar included, is centred in the area the task bar leaves free.
      QRect rect = frameGeometry();
      rect.moveCenter(own->availableGeometry().center());
      move(rect.topLeft());
    }
  }
}

void TPhotoPreviewForm::LayoutButtons() {
  // The base class places the close and repeat buttons; these two are set from the right edge. In
  // a panel 700 wide, with buttons of 80 and 90, printing stands at 692 - 80 = 612 and saving at
  // 606 - 90 = 516.
  THTMLPreviewForm::LayoutButtons();
  int right = BottonPanel->width() - 8;
  PrintButton->move(right - PrintButton->width(), PrintButton->y());
  right = PrintButton->x() - 6;
  SaveButton->move(right - SaveButton->width(), SaveButton->y());
}

void TPhotoPreviewForm::ActionSaveExecute() {
  const TXmlNode root = PhotoSetup().RootNode();
  QString dir = GetNodeAsFileName(root, QStringLiteral("//photo-save-path"));
  if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  TFileDialogOptions options;
  options.Dir = dir;
  // The dialog asks for a file, but the name chosen becomes a folder: "/photos/flat" leads to
  // "/photos/flat/" with the pictures inside.
  options.FileName = MakeTimestampedName(PageDesc);
  options.Filter = QStringLiteral("Каталог с фото (*)");
  std::optional<QString> chosen;
  {
    // The dialog takes the activation away from the form; without this guard that would count as
    // turning to another window and close the preview.
    TOwnDialog own(this);
    chosen = GetSaveFileName(options, this);
  }
  if (!chosen) return;
  TWaitCursor wait;
  const QString folder = NormalDir(QFileInfo(*chosen).absoluteFilePath());
  ForceDirectories(folder);
  // Checked before the download, so that an unusable folder is found before time is spent on the
  // pictures.
  CheckDirWriteAccess(folder);
  // The parent is remembered, so that the next save starts beside this folder. cleanPath drops a
  // closing slash first: "/photos/flat/" becomes "/photos/flat", whose absolutePath is "/photos".
  UpdateValueInStorage(root, QStringLiteral("//photo-save-path"),
                       QFileInfo(QDir::cleanPath(folder)).absolutePath());
  SavePhotos(folder);
  OpenFolder(folder);
}

void TPhotoPreviewForm::ActionPrintExecute() {
  VYM_ASSERT(PageDesc);
  QString page;
  {
    TWaitCursor wait;
    QString folder;
    // Photos that were already saved or printed are not fetched again; the page is written into
    // their folder. Otherwise they go into a new folder inside the private one.
    if (!Photos.isEmpty()) {
      folder = NormalDir(QFileInfo(Photos.first()).absolutePath());
    } else {
      folder = PrivateFolder() + MakeTimestampedName(PageDesc) + u'/';
      ForceDirectories(folder);
      CheckDirWriteAccess(folder);
      SavePhotos(folder);
    }
    QString photos;
    // The file address is percent-encoded for the browser and then escaped for the attribute, so
    // that spaces and ampersands in the path survive.
    for (const QString& photo : Photos)
      photos += QStringLiteral("<p align=\"center\"><img class=\"photo\" src=\"%1\"/><p><br>")
                    .arg(HtmlEscaped(QUrl::fromLocalFile(photo).toString(QUrl::FullyEncoded)));
    page = folder + QStringLiteral("index.html");
    // The title and the advert text are escaped, while the photo list goes in as it is, because it
    // is markup built above.
    StrToFile(FillHtmlTemplate(FileToStr(FileSpecByAlias(QStringLiteral("PhotoPrint.html"))),
                               {{QStringLiteral("%Title%"), HtmlEscaped(PageDesc->Section)},
                                {QStringLiteral("%Photo%"), photos},
                                {QStringLiteral("%HabitText%"), HabitTextHtml()}}),
              page);
  }
  // The report window runs its own modal loop, and the preview has to stay open beneath it.
  TOwnDialog own(this);
  THtmlPrintForm::ShowHtmlFile(page, PageDesc->Section + QStringLiteral(" - фото"));
}

QStringList TPhotoPreviewForm::PhotoReferences() {
  static const QRegularExpression poster(
      QStringLiteral("(loadPoster\\(\\')([\\w|\\.|\\:|\\/|\\-]+)(\\'\\))"));
  QStringList references;
  const QString body =
      WB->ExecScript(QStringLiteral("document.body ? document.body.outerHTML : ''")).toString();
  // The second group is what stands between the quotes: "loadPoster('a/b.jpg')" gives "a/b.jpg".
  // The matches keep the order of the page, and repeated ones stay in the list.
  for (QRegularExpressionMatchIterator it = poster.globalMatch(body); it.hasNext();)
    references << it.next().captured(2);
  // A page without such calls may show one picture directly. Its src property gives the full
  // address even when the attribute is relative.
  if (references.isEmpty()) {
    const QString src =
        WB->ExecScript(QStringLiteral("(function(){var i=document.getElementById('imagePoster');"
                                      "return i && i.src ? i.src : '';})()"))
            .toString();
    if (!src.isEmpty()) references << src;
  }
  return references;
}

QString TPhotoPreviewForm::FetchPhoto(const QString& reference, const QString& target) {
  const QUrl url(reference, QUrl::StrictMode);
  // The page names the files: only what it shows from the web is fetched, never a local file.
  if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
    throw EVymError(QStringLiteral("Недопустимый адрес фотографии \"%1\"").arg(reference));
  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  // This limits the time in which no data moves, so a slow but steady download is not cut off.
  request.setTransferTimeout(kDownloadTimeoutMs);
  std::unique_ptr<QNetworkReply> reply(manager.get(request));
  QEventLoop loop;
  connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // The reply reports finished after an error or a time-out too, so the loop ends in those cases
  // as well. Input is held back meanwhile, so that a click cannot close the form in the middle of
  // a save.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Only status 200 is accepted; another success code such as 204 is refused, since it may carry
  // no picture.
  if (reply->error() != QNetworkReply::NoError || status != 200)
    throw EVymError(QStringLiteral("Не удалось получить \"%1\": %2").arg(reference, reply->errorString()));
  // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write leaves
  // no half picture under the target's name.
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly) || file.write(reply->readAll()) < 0 || !CommitWhole(file))
    throw EVymError(QStringLiteral("Не удалось записать файл \"%1\": %2").arg(target, file.errorString()));
  return target;
}

QString TPhotoPreviewForm::ConvertPhoto(const QString& target) {
  const QString converter = PhotoSetup().GetNConvert();
  if (converter.isEmpty() || !QFileInfo(converter).isExecutable())
    throw EVymError(QStringLiteral("Не найден конвертер изображений \"%1\"").arg(converter));
  QProcess process;
  process.setProgram(converter);
  // The path is passed as one argument without a shell, so spaces in it need no quoting.
  process.setArguments({target});
  process.start();
  if (!process.waitForStarted() || !process.waitForFinished(kConvertTimeoutMs)) {
    // On a time-out the converter is still running. It is killed and waited for, so that it no
    // longer works on the file when the error is raised.
    process.kill();
    process.waitForFinished();
    throw EVymError(QStringLiteral("Не удалось запустить конвертер: %1 \"%2\". %3")
                        .arg(converter, target, process.errorString()));
  }
  const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    // What could not be converted is no photo of the folder.
    QFile::remove(target);
    throw EVymError(QStringLiteral("Файл \"%1\" не преобразован, код %2: %3")
                        .arg(target)
                        .arg(process.exitCode())
                        .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
  }
  // The new name is read from the converter's report. With the target "/p/photo1", the line
  // "Conversion of /p/photo1 into /p/photo1.jpg OK" gives "/p/photo1.jpg". A report without this
  // wording leaves the name empty and raises the error below.
  const QString head = QStringLiteral("Conversion of ") + target + QStringLiteral(" into ");
  const qsizetype from = output.indexOf(head);
  const qsizetype to = from < 0 ? -1 : output.indexOf(QStringLiteral(" OK"), from + head.size());
  const QString converted = to < 0 ? QString() : output.mid(from + head.size(), to - from - head.size());
  if (converted.isEmpty() || !QFile::exists(converted))
    throw EVymError(QStringLiteral("Конвертер не сообщил о файле, полученном из \"%1\"").arg(target));
  // The download is removed once a converted file stands beside it. QFileInfo compares the files,
  // not the spelling of their paths, so a result written over the target is not deleted.
  if (QFileInfo(converted) != QFileInfo(target)) CheckDeleteFile(target);
  return converted;
}

void TPhotoPreviewForm::SavePhotos(const QString& folder) {
  VYM_ASSERT(Loaded);
  VYM_ASSERT(WB->HasView() && !WB->LocationURL().isEmpty());
  const QString target = NormalDir(folder);
  const QStringList references = PhotoReferences();
  // The list describes one folder at a time, and printing takes its folder from the first entry.
  Photos.clear();
  // The splash window is cleared however the job ends.
  struct TSplashClear {
    ~TSplashClear() {
      TSplashForm::Clear();
      QCoreApplication::processEvents();
    }
  } clear;
  TLogJob job(252, QStringLiteral("Сохранение %1 фото...").arg(references.size()), int(references.size()));
  for (int i = 0; i < references.size(); ++i) {
    // The files are numbered from 1 and have no suffix at first; the final name comes from
    // ConvertPhoto.
    const QString file = target + QStringLiteral("photo%1").arg(i + 1);
    job.Progress(i + 1);
    LogMsg(lmtInfo, QStringLiteral("Получение \"%1\" в \"%2\"...").arg(references[i], file));
    // Only what was really saved is listed; a failure ends the job.
    Photos << ConvertPhoto(FetchPhoto(references[i], file));
  }
  // Reached only when no photo failed, so the number of references is also the number of files.
  job.Finish(lmtSuccess, QStringLiteral("Получено %1 файлов").arg(references.size()));
}
