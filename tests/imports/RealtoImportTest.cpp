// The spreadsheet import against the loopback conversion service, with replies written here.
#include "FailingLayer.h"
#include "MakTestSupport.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "AdvEd/MskCommreEd/UImportErrorForm.h"
#include "AdvEd/MskCommreEd/URealtoImport.h"

#include "THostComponents.h"
#include "TLoopbackService.h"

#include "datalayer/UDataLayerFactory.h"
#include "ui/USplashForm.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

namespace {

const QString kLayerName = QStringLiteral("MyBaseDataModule.msk-commre-ed");

// Wraps the fields in an advert of aptp 5, the kind this import takes. The advert of another kind
// in the list below is therefore written out in full.
QString Advert(const QString& inner) {
  return QStringLiteral("<advert><aptp>5</aptp>%1</advert>").arg(inner);
}

// Moscow sale (twice, the same), Moscow rent, region sale and rent, an advert of another kind and
// one of an unknown area.
const QString kAdverts =
    Advert(QStringLiteral(
        "<area>1</area><optp_id>1</optp_id><act_id>1</act_id><phs>123-45-67</phs>"
        "<max_sq>120.5</max_sq><min_sq>80</min_sq><obtp_id>3</obtp_id><prc_unit_id>2</prc_unit_id>"
        "<prc>1500</prc><rgn_id>5</rgn_id><str_id>7</str_id><str>Тверская</str>"
        "<bldaddr>1</bldaddr><cm>Офис &amp; склад</cm>")) +
    Advert(QStringLiteral(
        "<area>1</area><optp_id>1</optp_id><act_id>1</act_id><phs>123-45-67</phs>"
        "<max_sq>120.5</max_sq><min_sq>80</min_sq><obtp_id>3</obtp_id><prc_unit_id>2</prc_unit_id>"
        "<prc>1500</prc><rgn_id>5</rgn_id><str_id>7</str_id><str>Тверская</str>"
        "<bldaddr>1</bldaddr><cm>Офис &amp; склад</cm>")) +
    Advert(QStringLiteral(
        "<area>1</area><optp_id>2</optp_id><max_sq>40</max_sq><prc>30</prc><str_id>8</str_id>")) +
    Advert(QStringLiteral(
        "<area>2</area><optp_id>1</optp_id><str>Ленина</str><bldaddr>3</bldaddr><prc>900</prc>")) +
    Advert(QStringLiteral("<area>2</area><optp_id>2</optp_id><str>Мира</str><prc>20</prc>")) +
    QStringLiteral("<advert><aptp>3</aptp><area>1</area><optp_id>1</optp_id></advert>") +
    Advert(QStringLiteral("<area>3</area><optp_id>1</optp_id>"));
// Built from kAdverts during static initialisation, which is sound because kAdverts is defined
// earlier in the same file. The bytes are UTF-8 to match the XML declaration.
const QByteArray kReply = (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><adverts>") + kAdverts +
                           QStringLiteral("</adverts>"))
                              .toUtf8();

// What the tests of this file share: the registered host components and one running loopback
// service. Its request counter and its reply carry over from test to test.
struct TRealtoWorld {
  TRealtoWorld() {
    RegisterHostComponents();
    Service.Start();
  }
  TLoopbackService Service;
};
// Set by the environment below, so it is null during static initialisation and must be used from
// inside tests alone.
TRealtoWorld* World = nullptr;

// Creates the world when the test run starts, not while statics are being initialised, and
// destroys it after the last test.
class TRealtoEnvironment : public testing::Environment {
 public:
  void SetUp() override { World = new TRealtoWorld; }
  void TearDown() override {
    delete World;
    World = nullptr;
  }
};
// The variable exists to make the registration happen before main. GoogleTest takes ownership of
// the environment, so nothing here deletes it.
const auto* const kEnvironment = testing::AddGlobalTestEnvironment(new TRealtoEnvironment);

// Answers the import error dialogs in order and keeps what they said.
class TErrorAnswers {
 public:
  // The import call does not return while its error dialog is open, so the test cannot click from
  // its own code. The timer fires inside the dialog's event loop, finds the active modal form and
  // presses a button on it.
  TErrorAnswers() {
    QObject::connect(&Timer, &QTimer::timeout, [this] {
      auto* form = qobject_cast<TImportErrorForm*>(QApplication::activeModalWidget());
      // Each dialog is answered once; the next may be made at the same address.
      if (!form || form->property("answered").toBool()) return;
      // The mark is stored on the dialog object and so disappears with it. It is set before the
      // click, so a later tick that still sees this dialog leaves it alone.
      form->setProperty("answered", true);
      // Drops the text up to the first ": " and keeps all that follows, including any later ": ".
      Messages << form->LabelMessage->text().section(QStringLiteral(": "), 1);
      Details << form->DetailsMemo->toPlainText();
      DetailsShown << form->DetailsMemo->isVisible();
      // A dialog the test did not expect is reported and cancelled; left open, it would block the
      // run for good.
      if (Queue.empty()) {
        ADD_FAILURE() << "unexpected import error: " << Messages.back().toStdString();
        form->ButtonCancel->click();
        return;
      }
      // The answer is taken off the queue before the click, so the next dialog finds its own
      // answer in front.
      const int answer = Queue.front();
      Queue.pop_front();
      (answer == TImportErrorForm::kRetry ? form->ButtonRetry : form->ButtonCancel)->click();
    });
    Timer.start(10);
  }
  // Leftover answers fail the test when the object goes out of scope. Its block therefore marks
  // the imports during which the dialogs must appear.
  ~TErrorAnswers() { EXPECT_TRUE(Queue.empty()) << "error dialogs that did not come"; }
  std::deque<int> Queue;
  QStringList Messages, Details;
  QList<bool> DetailsShown;

 private:
  QTimer Timer;
};

// Gives each test a fresh table in a temporary folder, registered under the name of the real
// layer, along with a spreadsheet file and the standard reply.
class RealtoImport : public testing::Test {
 protected:
  void SetUp() override {
    SetHost(World->Service.ConversionHost());
    QString fields;
    // The areas are int fields, although the reply holds fractions such as 120.5: they are stored
    // in tenths.
    for (const char* f : {"act_id", "area_id", "max_sq", "min_sq", "obtp_id", "optp_id", "parking_id",
                          "guard_id", "prcunit_id", "prc", "rgn_id", "str_id"})
      fields += QStringLiteral("<field name=\"%1\" type=\"int\"/>").arg(QLatin1String(f));
    for (const char* f : {"phones", "str_text", "bldaddr", "cm"})
      fields += QStringLiteral("<field name=\"%1\" type=\"text\"/>").arg(QLatin1String(f));
    // Both flags default to 0, so an imported advert starts out neither dead nor archived. The
    // repeat-import test relies on this before it sets them.
    fields += QStringLiteral(
        "<field name=\"dead\" type=\"int\" default=\"0\"/>"
        "<field name=\"archive\" type=\"int\" default=\"0\"/>");
    Table = CreateDataLayer(
        TXmlDocument::Parse(QStringLiteral("<data-layer class=\"DL.DataLayer\"><table "
                                           "class=\"DL.ZEBFile\" create=\"1\"><file>%1</file>"
                                           "<fields>%2</fields></table></data-layer>")
                                .arg(Folder.File(QStringLiteral("my_msk_commre.zeb")), fields))
            .DocumentElement());
    // The factory outlives the fixture, so TearDown has to take the name out again before the next
    // test registers its own table.
    DataLayerFactory().RegisterLayer(kLayerName, Table.Get(), false);
    File = Folder.Write(QStringLiteral("adverts.xls"), "spreadsheet bytes");
    // The service is shared and a test may have replaced its reply, so the standard one is put
    // back here.
    World->Service.SetConversionReply(kReply);
  }
  void TearDown() override { DataLayerFactory().Unregister(kLayerName); }

  // Replaces the whole definition root, so a test can change the host halfway. An empty host
  // leaves an empty service-host element. The document is kept in a member and so lives on after
  // this call.
  void SetHost(const QString& host) {
    Root = TXmlDocument::Parse(
        QStringLiteral("<vym><realto-import><service-host>%1</service-host></realto-import>"
                       "<http-transport class=\"VymHost.HTTPTransport\" timeout-ms=\"5000\"/>"
                       "</vym>")
            .arg(host.toHtmlEscaped()));
    SetXMLDefRootNode(Root.DocumentElement());
  }
  // Without an argument the import writes to the fixture's table; a test passes a wrapper to make
  // writes fail. The callbacks count into the fixture, so a target must not outlive it.
  TRealtoImportTarget Target(IDataLayer* layer = nullptr) {
    TRealtoImportTarget t;
    t.MainLayer = layer ? layer : Table.Get();
    t.MarkBaseModified = [this] { ++Modified; };
    t.NotifyBaseChanged = [this] { ++Notified; };
    t.FocusGrid = [this] { ++Focused; };
    return t;
  }
  // Takes a position in the table, not a record id; the position must be below RecordCount().
  QString Value(int index, const char* field) {
    return Table
        ->GetFieldValue(*Table->RecIdByIdx(index), Table->FieldIdByName(QString::fromLatin1(field)), vkString)
        .value_or(QVariant())
        .toString();
  }
  // The order matters: the record is opened for editing, then the field is set, then the change is
  // posted. The refresh comes last, so the layer is up to date for the next import.
  void Set(int index, const char* field, int value) {
    Table->EditRec(*Table->RecIdByIdx(index));
    Table->SetFieldValue(Table->FieldIdByName(QString::fromLatin1(field)), value);
    Table->PostChanges();
    Table->Refresh();
  }

  TTempFolder Folder;
  TXmlDocument Root;
  TComPtr<IDataLayer> Table;
  QString File;
  int Modified = 0, Notified = 0, Focused = 0;
};

// The report is one dialog text, so the expected lines are joined into a single string.
QString Summary(const QStringList& lines) {
  return lines.join(QString());
}

TEST_F(RealtoImport, TheSameSpreadsheetTwiceImportsNothingTheSecondTime) {
  TTestDialogs dialogs;
  TLogCapture log;
  // The counter runs on across tests, so requests are checked as a difference from this value.
  const int requests = World->Service.ConversionRequests();
  ImportRealtoFile(Target(), File);
  EXPECT_EQ(World->Service.ConversionRequests(), requests + 1);
  EXPECT_EQ(World->Service.LastConversion()->FileBytes, QByteArray("spreadsheet bytes"));
  // Seven adverts give five records. The two identical Moscow sales are both stored: a repeat
  // within one spreadsheet is not skipped, unlike one from an earlier import. The advert of
  // another kind and the one of area 3 are left out.
  ASSERT_EQ(Table->RecordCount(), 5);
  // The total of 6 is 2 + 1 + 1 + 1 imported and 1 unrecognised, the advert of area 3. The advert
  // of another kind is not counted at all.
  EXPECT_EQ(dialogs.Texts(TDialogKind::Information),
            QStringList(Summary({QStringLiteral("Всего обработано 6 зап., из них:\r\n"),
                                 QStringLiteral(" в Москве продать: 2 зап.\r\n"),
                                 QStringLiteral(" в Москве сдать: 1 зап.\r\n"),
                                 QStringLiteral(" в Московской области продать: 1 зап.\r\n"),
                                 QStringLiteral(" в Московской области сдать: 1 зап.\r\n"),
                                 QStringLiteral("\r\n1 записей неопознано\r\n")})));
  EXPECT_EQ(Focused, 1);
  EXPECT_EQ(Modified, 1);
  EXPECT_FALSE(TSplashForm::IsActive());
  ASSERT_FALSE(log.JobEnds.empty());
  EXPECT_EQ(log.JobEnds.back().first, lmtSuccess);
  EXPECT_TRUE(log.JobEnds.back().second.contains(QStringLiteral("; ")))
      << log.JobEnds.back().second.toStdString();

  // Areas in tenths, a fraction too; a Moscow advert keeps no street text.
  EXPECT_EQ(Value(0, "max_sq"), QStringLiteral("1205"));
  // A whole number is scaled too: 80 is stored as 800.
  EXPECT_EQ(Value(0, "min_sq"), QStringLiteral("800"));
  EXPECT_EQ(Value(0, "str_text"), QString());
  EXPECT_EQ(Value(0, "str_id"), QStringLiteral("7"));
  EXPECT_EQ(Value(0, "phones"), QStringLiteral("123-45-67"));
  EXPECT_EQ(Value(0, "cm"), QStringLiteral("Офис & склад"));
  EXPECT_EQ(Value(0, "prcunit_id"), QStringLiteral("2"));
  // Records follow the order of the reply: 0 and 1 are the twin sales, 2 the Moscow rent, 3 the
  // region sale, 4 the region rent. The region advert has no str_id and keeps its street as text.
  EXPECT_EQ(Value(3, "str_text"), QStringLiteral("Ленина"));

  // Forgets the first report, so the next check sees the second one alone.
  dialogs.ClearRecords();
  ImportRealtoFile(Target(), File);
  EXPECT_EQ(Table->RecordCount(), 5);
  // Now 5 skipped and 1 unrecognised make up the 6, and the lines for kinds with nothing imported
  // are left out.
  EXPECT_EQ(dialogs.Texts(TDialogKind::Information),
            QStringList(Summary({QStringLiteral("Всего обработано 6 зап., из них:\r\n"),
                                 QStringLiteral(" пропущено: 5 зап., (были импортированы ранее)\r\n"),
                                 QStringLiteral("\r\n1 записей неопознано\r\n")})));

  // An archived advert is still there; a dead one is not.
  Set(2, "archive", 1);
  // Record 4 is the region rent. Being dead, it no longer counts as imported and comes in again,
  // while the archived Moscow rent at 2 is still skipped. The table grows to 6 because the dead
  // record stays in it: 1 new, 4 skipped, 1 unrecognised.
  Set(4, "dead", 1);
  dialogs.ClearRecords();
  ImportRealtoFile(Target(), File);
  EXPECT_EQ(Table->RecordCount(), 6);
  EXPECT_EQ(dialogs.Texts(TDialogKind::Information),
            QStringList(Summary({QStringLiteral("Всего обработано 6 зап., из них:\r\n"),
                                 QStringLiteral(" в Московской области сдать: 1 зап.\r\n"),
                                 QStringLiteral(" пропущено: 4 зап., (были импортированы ранее)\r\n"),
                                 QStringLiteral("\r\n1 записей неопознано\r\n")})));
}

TEST_F(RealtoImport, AfterAFailureHalfWayTheNextRunImportsOnlyTheRest) {
  TFailingLayer failing(Table.Get());
  // The third post fails, so the two identical Moscow sales are already stored when the error
  // dialog appears.
  failing.FailPost = 3;
  {
    // The block ends the dialog helpers before the second run, which must pass without any error
    // dialog.
    TTestDialogs dialogs;
    TErrorAnswers answers;
    answers.Queue = {TImportErrorForm::kCancel};
    ImportRealtoFile(Target(&failing), File);
    EXPECT_EQ(answers.Messages,
              QStringList(QStringLiteral("В процессе обработки файла \"%1\" возникла ошибка").arg(File)));
    EXPECT_EQ(answers.Details, QStringList(QStringLiteral("диск переполнен")));
    // The import shows the dialog with its details folded, although a form created on its own
    // starts with them open.
    EXPECT_EQ(answers.DetailsShown, QList<bool>{false});
    EXPECT_TRUE(dialogs.Records().empty());
  }
  // What was posted stays, is announced, and marks the base.
  EXPECT_EQ(Table->RecordCount(), 2);
  // The record whose post failed must not be left open for editing, or it would get in the way of
  // the next import.
  EXPECT_FALSE(Table->Editing());
  EXPECT_EQ(Modified, 1);
  EXPECT_EQ(Notified, 1);
  EXPECT_FALSE(TSplashForm::IsActive());

  TTestDialogs dialogs;
  ImportRealtoFile(Target(), File);
  EXPECT_EQ(Table->RecordCount(), 5);
  // The two stored sales are recognised and skipped, the other three adverts are added: 2 + 3 = 5.
  EXPECT_TRUE(
      dialogs.Texts(TDialogKind::Information).value(0).contains(QStringLiteral(" пропущено: 2 зап.")));
  dialogs.ClearRecords();
  ImportRealtoFile(Target(), File);
  EXPECT_EQ(Table->RecordCount(), 5);
  EXPECT_TRUE(
      dialogs.Texts(TDialogKind::Information).value(0).contains(QStringLiteral(" пропущено: 5 зап.")));
}

// Retry starts from the upload, not from the failed record, hence two requests for one call. The
// second pass skips the two records posted before the failure and adds three. The grid is focused
// once for the whole call, not once per attempt.
TEST_F(RealtoImport, RetryRunsTheWholeImportAgain) {
  TFailingLayer failing(Table.Get());
  failing.FailPost = 3;
  TTestDialogs dialogs;
  TErrorAnswers answers;
  answers.Queue = {TImportErrorForm::kRetry};
  const int requests = World->Service.ConversionRequests();
  ImportRealtoFile(Target(&failing), File);
  EXPECT_EQ(World->Service.ConversionRequests(), requests + 2);
  EXPECT_EQ(Table->RecordCount(), 5);
  EXPECT_TRUE(
      dialogs.Texts(TDialogKind::Information).value(0).contains(QStringLiteral(" пропущено: 2 зап.")));
  EXPECT_EQ(Focused, 1);
}

// Goes through the failures in order of how far the import gets: no host, an empty answer, a
// script error, a page without adverts. Every block ends with Cancel, and nothing may reach the
// table.
TEST_F(RealtoImport, ServiceFailuresEndInTheErrorDialog) {
  TTestDialogs dialogs;
  TLogCapture log;
  const int requests = World->Service.ConversionRequests();
  {
    // No host set: nothing is posted, and the dialog says why.
    SetHost(QString());
    TErrorAnswers answers;
    answers.Queue = {TImportErrorForm::kCancel};
    ImportRealtoFile(Target(), File);
    EXPECT_EQ(answers.Messages,
              QStringList(QStringLiteral("В процессе импорта файла \"%1\" возникла ошибка").arg(File)));
    EXPECT_TRUE(answers.Details.value(0).contains(QStringLiteral("realto-import/service-host")))
        << answers.Details.value(0).toStdString();
    // The missing host is noticed before any upload, so the counter has not moved.
    EXPECT_EQ(World->Service.ConversionRequests(), requests);
    ASSERT_FALSE(log.JobEnds.empty());
    EXPECT_EQ(log.JobEnds.back().first, lmtError);
  }
  SetHost(World->Service.ConversionHost());
  // Read after the host is set again, since the address is made from the definition root. The
  // error details below begin with it.
  const QString url = RealtoServiceUrl();
  EXPECT_EQ(url, World->Service.BaseUrl() + QStringLiteral("/cgi-bin/dip/virtdip.pl"));
  {
    // An empty answer; "Повторить" uploads again.
    World->Service.SetConversionReply(QByteArray());
    TErrorAnswers answers;
    // One call, two dialogs: the retry uploads again and gets the same empty answer, and then
    // Cancel ends it. The details checked below are those of the second dialog.
    answers.Queue = {TImportErrorForm::kRetry, TImportErrorForm::kCancel};
    ImportRealtoFile(Target(), File);
    EXPECT_EQ(World->Service.ConversionRequests(), requests + 2);
    EXPECT_EQ(answers.Details.value(1), url + QStringLiteral(": Скрипт вернул пустой ответ"));
  }
  {
    // A script error page is reported as a file of the wrong format. The details quote the text of
    // the pre element and leave out the heading and the help paragraph.
    World->Service.SetConversionReply(
        "<h1>Software error:</h1>\n<pre>Can't read spreadsheet at virtdip.pl line 42.</pre>\n<p>For "
        "help...</p>");
    TErrorAnswers answers;
    answers.Queue = {TImportErrorForm::kCancel};
    ImportRealtoFile(Target(), File);
    EXPECT_EQ(answers.Messages,
              QStringList(QStringLiteral("Файл \"%1\" не является файлом \"REALTO\"").arg(File)));
    EXPECT_EQ(
        answers.Details,
        QStringList(url + QStringLiteral(" вернул ответ: Can't read spreadsheet at virtdip.pl line 42.")));
  }
  {
    // A page that is no advert list is no success.
    World->Service.SetConversionReply("<p>Сервис временно недоступен</p>");
    TErrorAnswers answers;
    answers.Queue = {TImportErrorForm::kCancel};
    ImportRealtoFile(Target(), File);
    // The upload itself worked here, so the message speaks of processing the file, as it does for
    // a failed post, and not of importing it as with the missing host.
    EXPECT_EQ(answers.Messages,
              QStringList(QStringLiteral("В процессе обработки файла \"%1\" возникла ошибка").arg(File)));
  }
  EXPECT_EQ(Table->RecordCount(), 0);
  EXPECT_TRUE(dialogs.Records().empty());
  EXPECT_FALSE(TSplashForm::IsActive());
  // Four calls, four focus changes: the grid gets the focus after a cancelled failure too, and the
  // retry adds none.
  EXPECT_EQ(Focused, 4);
}

// The reply holds a single advert of another kind. Such adverts are not counted, so there is
// nothing to report and no dialog appears, yet the grid is still focused.
TEST_F(RealtoImport, AnEmptyListIsSilentAndAMissingFileRaises) {
  TTestDialogs dialogs;
  World->Service.SetConversionReply(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><adverts><advert><aptp>3</aptp></advert></adverts>");
  ImportRealtoFile(Target(), File);
  EXPECT_TRUE(dialogs.Records().empty());
  EXPECT_EQ(Focused, 1);
  EXPECT_EQ(Table->RecordCount(), 0);

  // The page's command: nothing when the dialog is cancelled, else the import and the file kept.
  QStringList kept;
  // No file stands for a cancelled open dialog: the import does not run and the callback is not
  // called. That is why Focused rises from 1 to 2 over the two commands, and one file is kept.
  dialogs.AnswerFile(std::nullopt);
  ExecuteImportRealto(Target(), Folder.Path(), [&](const QString& file) { kept << file; });
  dialogs.AnswerFile(File);
  ExecuteImportRealto(Target(), Folder.Path(), [&](const QString& file) { kept << file; });
  EXPECT_EQ(kept, QStringList(File));
  EXPECT_EQ(Focused, 2);
  EXPECT_EQ(dialogs.Records().size(), 2u);  // the two open dialogs
  EXPECT_EQ(dialogs.Records().back().Kind, TDialogKind::OpenFile);

  // Created after the earlier imports, so the single job end below belongs to the missing file.
  TLogCapture log;
  // A file that cannot be read raises to the caller instead of opening the error dialog, so no
  // answers are queued. The job must still end with an error and the splash must be closed on the
  // way out.
  EXPECT_THROW(ImportRealtoFile(Target(), Folder.File(QStringLiteral("missing.xls"))), EVymError);
  ASSERT_EQ(log.JobEnds.size(), 1u);
  EXPECT_EQ(log.JobEnds[0].first, lmtError);
  EXPECT_FALSE(TSplashForm::IsActive());
}

TEST(ImportErrorForm, DetailsToggleAndGrowTheDialog) {
  TImportErrorForm form;
  form.show();
  EXPECT_TRUE(form.DetailsMemo->isVisible());
  // The height with details open is the baseline: folding must make the dialog lower, and
  // unfolding must bring back exactly this height.
  const int tall = form.height();
  form.ButtonDetails->click();
  EXPECT_FALSE(form.DetailsMemo->isVisible());
  // The arrows tell what a click will do: ">>" while the details are hidden, "<<" while they are
  // shown.
  EXPECT_EQ(form.ButtonDetails->text(), QStringLiteral("Подробности >>"));
  EXPECT_LT(form.height(), tall);
  form.ButtonDetails->click();
  EXPECT_EQ(form.ButtonDetails->text(), QStringLiteral("Подробности <<"));
  EXPECT_EQ(form.height(), tall);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Ошибка импорта"));
  // Enter in the dialog therefore means retry, not cancel.
  EXPECT_TRUE(form.ButtonRetry->isDefault());
}

}  // namespace
