// The photo viewer in the real browser, over the loopback photo server: showing, saving, printing,
// the note area, its keys, and what it does when the server fails it.
#include "PhotoViewTestSupport.h"
#include "TestDialogs.h"

#include "common/photo/UHtmlPrintForm.h"
#include "common/photo/UPhotoPreviewForm.h"
#include "common/photo/UPhotoUtils.h"

#include "browser/UWebBrowser.h"
#include "ui/UActions.h"
#include "utils/UFileUtils.h"
#include "vantrel/UVantrelXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// Saves a picture of the window for a person to look at; nothing is checked against it. A later
// picture of the same name overwrites the file.
void Grab(QWidget* w, const QString& name) {
  // The browser draws a frame or two after the page is complete.
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 700) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  const QString dir = QDir::tempPath() + QStringLiteral("/vym-photoview/");
  QDir().mkpath(dir);
  w->grab().save(dir + name + QStringLiteral(".png"));
}

// The viewer's page is there with its pictures drawn.
bool ViewerShown(TPhotoPreviewForm* f) {
  // The order of the two waits matters: every() on an empty list is true, so a page that has no
  // images yet would pass the second test at once.
  return WaitFor([f] { return f->IsLoaded(); }) && WaitFor([f] {
           return f->WB
               ->ExecScript(
                   QStringLiteral("Array.from(document.images).every(function(i){return i.complete})"))
               .toBool();
         });
}

// The conditions have to hold at the same moment. The address alone could already be right while
// the page is still loading, or while the button is not yet shown.
bool ErrorPageShown(THTMLPreviewForm* f, int ms = 20000) {
  const QUrl page = QUrl::fromLocalFile(TPhotoViewEnvironment::Get().ErrorPage());
  return WaitFor(
      [f, page] {
        return f->RepeatButton->isVisible() && !f->IsErrorShown() && f->WB->LocationURL() == page &&
               f->WB->ReadyState() == rsComplete;
      },
      ms);
}

void SendKey(QWidget* browserView, int key, const QString& text) {
  // The browser's focus proxy is the widget that handles keys; the view itself serves only when it
  // has none.
  QWidget* target = browserView->focusProxy() ? browserView->focusProxy() : browserView;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &press);
}

// GoogleTest makes a new fixture for each test, so Page starts with its default text and no note,
// while Env points to the one environment shared by the whole process.
class PhotoViewer : public testing::Test {
 protected:
  void SetUp() override { Env = &TPhotoViewEnvironment::Get(); }
  QString Photo(int id) const { return Env->Service.PhotoViewerUrl() + QStringLiteral("/%1").arg(id); }
  TPhotoViewEnvironment* Env = nullptr;
  TFakeRecordPage Page;
};

// Goes through the whole path in nested modal windows: the viewer, saving, then the report opened
// from the viewer and printed to a PDF. Each callback is queued before the call that opens its
// window, since that call blocks.
TEST_F(PhotoViewer, ShowsSavesAndPrintsThePhotosOfTheService) {
  TTestDialogs dialogs;
  // The tags, ampersand and quotes are there to show that the report treats the advert's text as
  // text and not as markup.
  Page.Text = QStringLiteral("2-комн. <b>квартира</b> & \"вид\"");
  TPageDesc desc = MakePageDesc(Page);
  TTempFolder out;
  const QString target = out.File(QStringLiteral("Фото квартиры"));
  // The first answer serves saving, the second serves printing the report; swapping them would
  // save the photos under the PDF's name.
  dialogs.AnswerFile(target);
  dialogs.AnswerFile(out.File(QStringLiteral("photos.pdf")));
  bool checked = false;
  WhenShown<TPhotoPreviewForm>([&](TPhotoPreviewForm* f) {
    // Closes the viewer even when an ASSERT leaves the lambda early; without it ShowPhotos would
    // not return.
    const auto close = qScopeGuard([f] { f->reject(); });
    ASSERT_TRUE(ViewerShown(f));
    EXPECT_EQ(f->WB->Title(), QStringLiteral("Предварительный просмотр"));
    EXPECT_FALSE(f->RepeatButton->isVisible());
    // Centred; a window manager's title bar moves the frame's centre by half its height.
    const int titleBar = f->frameGeometry().height() - f->geometry().height();
    EXPECT_LE((f->frameGeometry().center() - f->screen()->availableGeometry().center()).manhattanLength(),
              2 + titleBar);
    Grab(f, QStringLiteral("viewer"));

    ASSERT_TRUE(f->ActionSave->Execute());
    // The name given in the dialog becomes a folder, and the photos are numbered inside it from
    // photo1.jpg.
    const QString folder = target + u'/';
    ASSERT_EQ(f->SavedPhotos().size(), 3);
    for (int i = 0; i < 3; ++i) {
      const QString file = f->SavedPhotos()[i];
      EXPECT_EQ(file, folder + QStringLiteral("photo%1.jpg").arg(i + 1));
      EXPECT_EQ(QImage(file).size(), QSize(640, 480));
      EXPECT_FALSE(QFile::exists(folder + QStringLiteral("photo%1").arg(i + 1)));  // the download went
    }
    EXPECT_EQ(dialogs.Texts(TDialogKind::FolderView), QStringList{folder});
    // What is remembered is the parent of the chosen folder, written into the shared definition.
    // cleanPath puts the expected path into the same form by removing a trailing slash.
    EXPECT_EQ(NodeAsStr(Env->Definition.DocumentElement(), QStringLiteral("//photo-save-path")),
              QDir::cleanPath(out.Path()));

    WhenShown<THtmlPrintForm>([&](THtmlPrintForm* p) {
      const auto closeReport = qScopeGuard([p] { p->ActionClose->Execute(); });
      EXPECT_EQ(p->windowTitle(), QStringLiteral("Москва. Квартиры - фото"));
      // The photos have already been saved, so the report is written next to them; the next test
      // covers printing without a save.
      EXPECT_EQ(p->FileName(), folder + QStringLiteral("index.html"));
      ASSERT_TRUE(WaitFor([p] { return p->isMaximized() && p->WB->ReadyState() == rsComplete; }));
      // An image that failed to load also counts as complete, but its naturalWidth is 0. Asking
      // for 640 proves that each of the three pictures was really read.
      ASSERT_TRUE(WaitFor([p] {
        return p->WB
            ->ExecScript(QStringLiteral("document.images.length==3 && "
                                        "Array.from(document.images).every(function(i){"
                                        "return i.complete && i.naturalWidth==640})"))
            .toBool();
      }));
      EXPECT_EQ(p->WB->ExecScript(QStringLiteral("document.querySelector('h2').innerText")).toString(),
                QStringLiteral("Москва. Квартиры"));
      // The advert's text is text; the page's own line breaks stay.
      EXPECT_EQ(p->WB->ExecScript(QStringLiteral("document.querySelector('.text').innerText")).toString(),
                QStringLiteral("Раздел: Москва. Квартиры\n2-комн. <b>квартира</b> & \"вид\""));
      // No "b" element may exist in the text block: the tag in the advert must have arrived
      // escaped.
      EXPECT_EQ(p->WB->ExecScript(QStringLiteral("document.querySelectorAll('.text b').length")).toInt(), 0);
      Grab(p, QStringLiteral("report"));
      ASSERT_TRUE(p->ActionPrint->Execute());
      EXPECT_TRUE(FileToBytes(out.File(QStringLiteral("photos.pdf"))).startsWith("%PDF"));
      // Reached only if no ASSERT above has left the callback, so the check after ShowPhotos also
      // catches a report that never opened.
      checked = true;
    });
    ASSERT_TRUE(f->ActionPrint->Execute());
    // The report window of its own did not count as turning away from the viewer.
    EXPECT_TRUE(f->isVisible());
  });
  TPhotoPreviewForm::ShowPhotos(&desc, {Photo(1000001), Photo(1000002), Photo(1000003)}, QString());
  EXPECT_TRUE(checked);
}

TEST_F(PhotoViewer, PrintingWithoutSavingPutsThePhotosIntoAPrivateFolder) {
  TTestDialogs dialogs;
  TPageDesc desc = MakePageDesc(Page);
  // Filled in by the report's callback and read again after the viewer has closed, when the file
  // should be gone.
  QString report;
  WhenShown<TPhotoPreviewForm>([&](TPhotoPreviewForm* f) {
    const auto close = qScopeGuard([f] { f->reject(); });
    ASSERT_TRUE(ViewerShown(f));
    WhenShown<THtmlPrintForm>([&](THtmlPrintForm* p) {
      report = p->FileName();
      p->reject();
    });
    ASSERT_TRUE(f->ActionPrint->Execute());
    // Nothing was saved by hand, yet printing fills SavedPhotos, because the report needs the
    // picture files on disk.
    ASSERT_EQ(f->SavedPhotos().size(), 1);
    const QFileInfo folder(QFileInfo(report).absolutePath());
    EXPECT_EQ(QFileInfo(f->SavedPhotos().first()).absolutePath(), folder.absoluteFilePath());
    // Below a folder that only the user may open.
    const QFileInfo parent(folder.absolutePath());
    // The mask picks out the read and execute bits of the group and of others, and the empty
    // Permissions value means that none of them is set.
    EXPECT_EQ(
        parent.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
        QFile::Permissions());
  });
  TPhotoPreviewForm::ShowPhotos(&desc, {Photo(1000004)}, Photo(1000004));
  ASSERT_FALSE(report.isEmpty());
  EXPECT_FALSE(QFile::exists(report));  // the private folder went with the viewer
}

// Each case pairs a good photo with a bad one to show that a failure on the second keeps the
// first. The second fails either at the download or at the conversion.
TEST_F(PhotoViewer, AFailedDownloadOrConversionFailsTheSaveAndListsOnlyRealFiles) {
  // The server does deliver these bytes, so the download succeeds and it is the converter that
  // fails.
  Env->Service.PutPhoto(2600001, "not a picture");
  struct TCase {
    QStringList Photos;
    QString Error;
  } cases[] = {
      {{Photo(1000005), Photo(2500001)}, QStringLiteral("Не удалось получить")},  // the server has none
      {{Photo(1000006), Photo(2600001)}, QStringLiteral("не преобразован, код 254")},
  };
  for (const TCase& c : cases) {
    // New for each case, so the count of recorded errors starts at zero and the answer queued for
    // one case cannot serve the other.
    TTestDialogs dialogs;
    TPageDesc desc = MakePageDesc(Page);
    TTempFolder out;
    dialogs.AnswerFile(out.File(QStringLiteral("photos")));
    WhenShown<TPhotoPreviewForm>([&](TPhotoPreviewForm* f) {
      const auto close = qScopeGuard([f] { f->reject(); });
      ASSERT_TRUE(WaitFor([f] { return f->IsLoaded(); }));
      // Execute gives true even though the save fails; the failure shows as an exception dialog,
      // so the checks below look there.
      ASSERT_TRUE(f->ActionSave->Execute());
      const QStringList errors = dialogs.Texts(TDialogKind::Exception);
      ASSERT_EQ(errors.size(), 1);
      EXPECT_TRUE(errors.first().contains(c.Error)) << errors.first().toStdString();
      // The first photo is there and listed; the second is neither.
      EXPECT_EQ(f->SavedPhotos(), QStringList{out.File(QStringLiteral("photos/photo1.jpg"))});
      // The folder itself is checked as well as the list: neither a raw download nor a half-made
      // picture may be left behind.
      EXPECT_EQ(QDir(out.File(QStringLiteral("photos"))).entryList(QDir::Files),
                QStringList{QStringLiteral("photo1.jpg")});
      EXPECT_TRUE(dialogs.Texts(TDialogKind::FolderView).isEmpty());
    });
    TPhotoPreviewForm::ShowPhotos(&desc, c.Photos, QString());
  }
}

// Listening on port 0 lets the system choose a port. The probe closes when the function returns,
// so nothing listens there and a connection is refused until the test starts a service on it.
quint16 FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

TEST_F(PhotoViewer, AnUnreachableServerGivesTheRetryPageAndRetryLoadsItOnceItAnswers) {
  TTestDialogs dialogs;
  TPageDesc desc = MakePageDesc(Page);
  const quint16 port = FreePort();
  // The encoded address is filled in last: it holds sequences such as "%2F", which a later arg
  // call would read as place markers.
  const QString url = QStringLiteral("http://127.0.0.1:%1/foto/fpg.php?url1=%2")
                          .arg(port)
                          .arg(QString::fromLatin1(QUrl::toPercentEncoding(Photo(1000007))));
  // Declared outside the callback but started only inside it, so the first load finds no server
  // and the service stays up until the viewer has closed.
  TLoopbackService late;
  bool checked = false;
  TPhotoPreviewForm form(nullptr, &desc);
  WhenShown<TPhotoPreviewForm>([&](TPhotoPreviewForm* f) {
    const auto close = qScopeGuard([f] { f->reject(); });
    ASSERT_TRUE(ErrorPageShown(f));
    EXPECT_FALSE(f->IsLoaded());
    // The actions' state is recomputed explicitly before it is read, so the checks do not depend
    // on when the event loop would next do it.
    f->ActionSave->Update();
    f->ActionPrint->Update();
    EXPECT_FALSE(f->ActionSave->isEnabled());
    EXPECT_FALSE(f->ActionPrint->isEnabled());
    EXPECT_TRUE(f->RepeatButton->isEnabled());
    EXPECT_TRUE(f->CloseButton->isVisible());
    Grab(f, QStringLiteral("retry"));
    // The service has to take the very port named in the address, because the retry button loads
    // that same address again.
    late.Start(port);
    ASSERT_EQ(late.Port(), port);
    f->RepeatButton->click();
    ASSERT_TRUE(WaitFor([f] { return f->IsLoaded(); }));
    EXPECT_FALSE(f->RepeatButton->isVisible());
    f->ActionSave->Update();
    EXPECT_TRUE(f->ActionSave->isEnabled());
    checked = true;
  });
  form.ShowUrl(url);
  EXPECT_TRUE(checked);
}

// Covers two kinds of failure: a page that loads well but is not the viewer's, and an error answer
// from a server that works. Both must end at the retry page.
TEST_F(PhotoViewer, APageThatIsNotTheViewersOrThatFailsIsAFailure) {
  TTestDialogs dialogs;
  TPageDesc desc = MakePageDesc(Page);
  TTempFolder folder;
  const QString other =
      folder.Write(QStringLiteral("other.html"), "<html><head><title>Другая страница</title></head></html>");
  // One wrong entry makes PhotosUrl return that entry by itself, so the first case opens the local
  // file and drops the photo.
  const QString cases[] = {
      TPhotoPreviewForm::PhotosUrl({Photo(1000008), other}, QString()),  // the local file alone
      Env->Service.PhotoViewerUrl() + QStringLiteral("/nothing-here"),   // 404
  };
  for (const QString& url : cases) {
    TPhotoPreviewForm form(nullptr, &desc);
    WhenShown<TPhotoPreviewForm>([&](TPhotoPreviewForm* f) {
      const auto close = qScopeGuard([f] { f->reject(); });
      ASSERT_TRUE(ErrorPageShown(f)) << url.toStdString();
      EXPECT_FALSE(f->IsLoaded());
    });
    form.ShowUrl(url);
  }
}

// Checks both ends of the waiting: the retry page comes only after about the time-out, and a
// person who closes the window earlier does not have to sit it out.
TEST_F(PhotoViewer, AServerThatNeverAnswersGivesTheRetryPageAfterTheTimeOut) {
  TTestDialogs dialogs;
  TPageDesc desc = MakePageDesc(Page);
  QTcpServer silent;  // takes the connection and says nothing
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  std::vector<QTcpSocket*> held;
  // Accepted sockets are kept and never answered. They are children of the server, so they are
  // closed together with it.
  QObject::connect(&silent, &QTcpServer::newConnection, [&] {
    while (QTcpSocket* s = silent.nextPendingConnection()) held.push_back(s);
  });
  QElapsedTimer timer;
  TPhotoPreviewForm form(nullptr, &desc);
  WhenShown<TPhotoPreviewForm>([&](TPhotoPreviewForm* f) {
    const auto close = qScopeGuard([f] { f->reject(); });
    // Started when the poll first sees the window, which is a little after loading began; the
    // second subtracted below allows for that delay.
    timer.start();
    // This wait has to be longer than the viewer's own time-out, or it would give up before the
    // retry page could appear.
    ASSERT_TRUE(ErrorPageShown(f, 30000));
    EXPECT_GE(timer.elapsed(), THTMLPreviewForm::kPreviewTimeoutMs - 1000);
    EXPECT_FALSE(f->IsLoaded());
  });
  form.ShowUrl(QStringLiteral("http://127.0.0.1:%1/foto/fpg.php?url1=x").arg(silent.serverPort()));

  // Closed while it waits: the browser stops and the window goes at once.
  {
    TPhotoPreviewForm waiting(nullptr, &desc);
    WhenShown<TPhotoPreviewForm>([&](TPhotoPreviewForm* f) {
      // Closing before the browser is busy would not show that a load in progress gets stopped.
      ASSERT_TRUE(WaitFor([f] { return f->WB->Busy(); }));
      f->CloseButton->click();
      EXPECT_FALSE(f->isVisible());
    });
    timer.restart();
    waiting.ShowUrl(QStringLiteral("http://127.0.0.1:%1/foto/fpg.php?url1=y").arg(silent.serverPort()));
    // If closing waited for the pending load, ShowUrl would take at least the whole time-out.
    EXPECT_LT(timer.elapsed(), THTMLPreviewForm::kPreviewTimeoutMs);
    EXPECT_FALSE(waiting.IsLoaded());
  }
}

TEST_F(PhotoViewer, TheNoteAreaShowsOnlyWhenTheNoteAsksForIt) {
  TTestDialogs dialogs;
  for (const bool show : {true, false}) {
    Page.Text = QStringLiteral("Квартира <i>у парка</i>");
    // The XML parser turns "&lt;" and "&amp;" back into plain characters, so the form receives
    // "<объявление>" and has to escape it again for the page.
    Page.Note = TXmlDocument::Parse(
        QStringLiteral(
            "<note show-in-photo-preview-form='%1'><note-title>Платное &lt;объявление&gt;</note-title>"
            "<note-text>Показано первым &amp; выделено</note-text></note>")
            .arg(show ? QStringLiteral("true") : QStringLiteral("false")));
    TPageDesc desc = MakePageDesc(Page);
    QString noteFile;
    {
      TPhotoPreviewForm form(nullptr, &desc);
      // Checked before ShowUrl: the form settles on a layout with or without the note while it is
      // constructed, so Page.Note has to be set before that. The two layouts are stored under
      // different section names.
      EXPECT_EQ(form.FormStorage().SectionName(),
                show ? QStringLiteral("PhotoPreviewFormWithNote") : QStringLiteral("PhotoPreviewForm"));
      // isVisibleTo is used because the form is not on screen yet, and isVisible would be false in
      // both cases.
      EXPECT_EQ(form.PanelWBNote->isVisibleTo(&form), show);
      WhenShown<TPhotoPreviewForm>([&](TPhotoPreviewForm* f) {
        const auto close = qScopeGuard([f] { f->reject(); });
        ASSERT_TRUE(ViewerShown(f));
        noteFile = f->NoteFileName();
        if (!show) return;
        ASSERT_TRUE(WaitFor([f] { return f->WBNote->ReadyState() == rsComplete; }));
        // simplified() folds line breaks and runs of spaces into single spaces, so the check
        // depends on the words and their order, not on the template's layout.
        EXPECT_EQ(f->WBNote->ExecScript(QStringLiteral("document.body.innerText")).toString().simplified(),
                  QStringLiteral("Платное <объявление> Показано первым & выделено "
                                 "Раздел: Москва. Квартиры Квартира <i>у парка</i>"));
        EXPECT_GE(f->WB->height(), 51);
        Grab(f, QStringLiteral("note"));
      });
      form.ShowUrl(TPhotoPreviewForm::PhotosUrl({Photo(1000009)}, QString()));
    }
    // By now the form's block has ended: without a note no file was ever named, and with one the
    // file must have been removed along with the form.
    EXPECT_EQ(noteFile.isEmpty(), !show);
    if (show) {
      EXPECT_FALSE(QFile::exists(noteFile));
    }
  }
  Page.Note = TXmlDocument();
}

TEST_F(PhotoViewer, PAndSInEitherBrowserPrintAndSaveEscCloses) {
  TTestDialogs dialogs;
  // The value '1' asks for the note area just as 'true' does in the test above. The note needs
  // neither title nor text for its browser to be there to receive keys.
  Page.Note = TXmlDocument::Parse(QStringLiteral("<note show-in-photo-preview-form='1'/>"));
  TPageDesc desc = MakePageDesc(Page);
  dialogs.AnswerFile(std::nullopt);  // "S": the save dialog, cancelled
  bool printed = false;
  TPhotoPreviewForm form(nullptr, &desc);
  WhenShown<TPhotoPreviewForm>([&](TPhotoPreviewForm* f) {
    ASSERT_TRUE(ViewerShown(f));
    ASSERT_TRUE(WaitFor([f] { return f->WBNote->ReadyState() == rsComplete; }));
    SendKey(f->WBNote->View(), Qt::Key_S, QStringLiteral("s"));
    // SendKey delivers the event at once, so the save dialog has already come and gone here. One
    // record means that cancelling brought up neither an error nor a folder.
    EXPECT_EQ(dialogs.Records().size(), 1u);
    // Queued before the key is sent, because "P" opens the report in a modal loop inside SendKey.
    WhenShown<THtmlPrintForm>([&](THtmlPrintForm* p) {
      printed = true;
      p->reject();
    });
    SendKey(f->WB->View(), Qt::Key_P, QStringLiteral("p"));
    EXPECT_TRUE(printed);
    EXPECT_TRUE(f->isVisible());
    SendKey(f->WB->View(), Qt::Key_A, QStringLiteral("a"));  // the page's: the viewer stays
    EXPECT_TRUE(f->isVisible());
    SendKey(f->WBNote->View(), Qt::Key_Escape, QString());
    EXPECT_FALSE(f->isVisible());
  });
  form.ShowUrl(TPhotoPreviewForm::PhotosUrl({Photo(1000010)}, QString()));
  // Esc was sent to the note's browser, and closing that way counts as a rejection of the whole
  // form.
  EXPECT_EQ(form.result(), QDialog::Rejected);
  Page.Note = TXmlDocument();
}

TEST_F(PhotoViewer, TurningToAnotherWindowClosesTheViewer) {
  TTestDialogs dialogs;
  TPageDesc desc = MakePageDesc(Page);
  // A window the viewer does not block, as another program's is: the viewer is modal.
  QWidget other;
  // Being modal itself and shown later, this window is not blocked by the viewer and can become
  // the active one.
  other.setWindowModality(Qt::ApplicationModal);
  other.resize(200, 100);
  TPhotoPreviewForm form(nullptr, &desc);
  WhenShown<TPhotoPreviewForm>([&](TPhotoPreviewForm* f) {
    // The viewer has to be active first, since there must be an activation to lose when the other
    // window comes up.
    ASSERT_TRUE(WaitFor([f] { return f->isActiveWindow(); }));
    other.show();
    other.activateWindow();
    if (!WaitFor([f] { return !f->isVisible(); }, 5000)) {
      ADD_FAILURE() << "the viewer stayed open";
      // Ends the modal loop after a failure; otherwise ShowUrl would go on waiting.
      f->reject();
    }
  });
  // No photos are needed here: an empty list gives the server's start page, which is enough to
  // keep the viewer open.
  form.ShowUrl(TPhotoPreviewForm::PhotosUrl({}, QString()));
}
}  // namespace
