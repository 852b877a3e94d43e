// Printing and export of Moscow flats through the page's print menu, the real dialog and the host's
// print-form component; every export is read back by readers the program did not write.
#include "TestDialogs.h"
#include "TestSupport.h"

#include "../pages/PageTestSupport.h"
#include "THostComponents.h"
#include "TPrintForm.h"
#include "TReportWriters.h"
#include "USampleData.h"

#include "common/UPrePrintForm.h"

#include "VymFrameLib/VymMessages.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UNumberFormat.h"
#include "grid/UDataLayerGrid.h"
#include "log/ULog.h"
#include "ui/ULinkLabel.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The using line makes OpenLink public here, so the link test can call it without a click in the
// grid. The class has Q_OBJECT inside a source file, which is why the moc output is included at
// the very end.
class TPrintTestFrame : public TTestListFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TPrintTestFrame(QWidget* owner) : TTestListFrame(owner) {}
  using TBasePageFrame::OpenLink;
};

// The shipped Moscow flats page over generated flats.
struct TMskPage {
  // The order matters: the shipped definitions are brought into the program folder first, because
  // vym.xml and MskHabit.xml are loaded from there, and the flats are generated before the page
  // that reads them is opened.
  explicit TMskPage(int flats) {
    RegisterHostComponents();
    UpdateVendorFiles(SourceDir() + QStringLiteral("host/definition"), ExePath());
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = flats;
    GenerateSampleData(options);
    Root = TXmlDocument::Load(ExePath() + QStringLiteral("vym.xml"));
    SetXMLDefRootNode(Root.DocumentElement());
    Def = TXmlDocument::Load(ExePath() + QStringLiteral("MskHabit/MskHabit.xml"));
    // A static shared by all frames of the class, so it must be set before the page is opened. The
    // destructor puts TestDetail back for tests that run later in the same process.
    TTestListFrame::DetailAlias = QStringLiteral("MskHabitDetail");
    Owner.resize(1200, 800);
    Desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/habit/");
    Desc.Section = QStringLiteral("Москва. Квартиры");
    Frame = OpenTestPage<TPrintTestFrame>(Owner, Def.DocumentElement(), Desc);
    Frame->SetGridActive(true, true);
  }
  ~TMskPage() {
    // The frame goes first, while the members it was opened with still exist. Deleting a child
    // widget takes it off its parent, so Owner will not delete it again.
    delete Frame;
    TTestListFrame::DetailAlias = QStringLiteral("TestDetail");
  }
  TDataLayerWrap& Content() const { return *Frame->TheGrid()->GetContent(); }
  // Turns a position in the current content into a record id; marking, editing and reading fields
  // all go by id. The result is dereferenced unchecked, so the index must be below the number of
  // records.
  int RecId(int index) const { return *Content().RecIdByIdx(index); }
  // A field without a value gives an empty string, so a wrong field name is likely to show up as
  // an empty text in a comparison.
  QString Field(int recId, const QString& name) const {
    return Content().GetFieldValue(recId, name).value_or(QVariant()).toString();
  }
  // kind is the position in the menu: 0 prints, 1 to 5 export in the order of the extensions array
  // below. The call returns only after the dialog it opens has closed, so results can be checked
  // on the next line.
  void PrintFromMenu(int kind) const {
    auto* menu = Frame->findChild<QMenu*>(QStringLiteral("pmPrint"));
    menu->actions().at(kind)->trigger();
  }

  TXmlDocument Root;
  TXmlDocument Def;
  TTestMainForm Main;
  QWidget Owner;
  TPageDesc Desc;
  TPrintTestFrame* Frame = nullptr;
};

// Runs Script on the print dialog once it is shown modally.
void WhenDialogShows(std::function<void(TPrePrintForm&)> script) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, script] {
    if (auto* form = qobject_cast<TPrePrintForm*>(QApplication::activeModalWidget())) {
      // Stopped before the script runs, since the script may process events and would otherwise be
      // started a second time. Deletion is deferred because this code runs inside the timer's own
      // signal.
      timer->stop();
      timer->deleteLater();
      script(*form);
    }
  });
  timer->start();
}

// Emits the link's signal to open the unit menu and triggers the item whose data is 1. Triggering
// an action from code does not close a popup menu, hence the explicit hide, without which the menu
// would stay over the dialog.
void ChooseDollars(TPrePrintForm& form) {
  Q_EMIT form.LabelPrc1->LinkClicked(0, QString());
  for (QAction* item : form.pmPrcUnit->actions())
    if (item->data().toInt() == 1) item->trigger();
  form.pmPrcUnit->hide();
}

// Has a Python script read the export and print its rows as JSON. If the script fails or prints
// something that is not JSON, the array comes back empty, and the callers' checks on the row count
// stop the test.
QJsonArray ReadBack(const QString& kind, const QString& file) {
  const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
  EXPECT_FALSE(python.isEmpty()) << "python3 is needed to read the exports back";
  QProcess reader;
  reader.start(python, {SourceDir() + QStringLiteral("tests/print/read_export.py"), kind, file});
  EXPECT_TRUE(reader.waitForFinished(20000));
  EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
}

// A JSON value that is not a string turns into an empty one here, so the reader has to give
// numbers as strings too.
QStringList Strings(const QJsonValue& row) {
  QStringList list;
  for (const QJsonValue& v : row.toArray()) list << v.toString();
  return list;
}

// Each piece is special to some format: a leading equals sign begins a formula in spreadsheets,
// angle brackets, quotes and the ampersand are markup, and ]]> ends a CDATA section. It must come
// back unchanged from every export.
const QString kTricky = QStringLiteral("=1+2 <b>\"Звоните\"</b> & 'вечером' ]]>");

TEST(PrintExport, EveryKindOfMarkedRecordsWithAPriceChangeReadsBack) {
  TMskPage page(120);
  TTestDialogs dialogs;
  TDataLayerWrap& content = page.Content();
  const QList<int> marked = {page.RecId(3), page.RecId(10), page.RecId(42)};
  content.EditRec(marked[1]);
  content.SetFieldValue(QStringLiteral("phones"), kTricky);
  content.PostChanges();
  for (int id : marked) content.SetMarked(id, true);
  struct TExpected {
    QString Street, Price, Phones, Dollars;
  };
  std::vector<TExpected> expected;
  for (int id : marked) {
    // The raise typed into the dialog is worked out here separately. A flat of 95000 gives the
    // text 96000 in Dollars, which the mak export uses, and a formatted Price for the other kinds.
    // The same values serve all five exports, so a raise that stayed in the records would make the
    // second export 1000 too high.
    const double dollars = page.Field(id, QStringLiteral("prc_usd_calc")).toDouble() + 1000;
    expected.push_back({page.Field(id, QStringLiteral("street_name")),
                        FormatNumber(dollars, QStringLiteral("$### ### ##0")),
                        page.Field(id, QStringLiteral("phones")), QString::number(qint64(dollars))});
  }
  // Makes sure the edit reached the record; otherwise the later phone comparisons would pass on
  // ordinary text.
  ASSERT_EQ(expected[1].Phones, kTricky);

  // Indexed by menu position. Slot 0 is empty because printing writes no export file.
  const QString extensions[] = {QString(),
                                QStringLiteral("rtf"),
                                QStringLiteral("xls"),
                                QStringLiteral("html"),
                                QStringLiteral("txt"),
                                QStringLiteral("mak")};
  TTempFolder folder;
  for (int kind = 1; kind <= 5; ++kind) {
    SCOPED_TRACE(extensions[kind].toStdString());
    const QString file = folder.File(QStringLiteral("export.") + extensions[kind]);
    // Set before the menu is used, because the question for a file name comes up while
    // PrintFromMenu is still running.
    dialogs.AnswerFile(file);
    QStringList templates;
    WhenDialogShows([&](TPrePrintForm& form) {
      for (int i = 0; i < form.ReportListBox->count(); ++i) templates << form.ReportListBox->item(i)->text();
      // Ticked because records are marked, and free to change because all 120 flats are within the
      // limit of 300. The limits test has the opposite case.
      EXPECT_TRUE(form.MarkedOnlyCheckBox->isChecked());
      EXPECT_TRUE(form.MarkedOnlyCheckBox->isEnabled());
      ChooseDollars(form);
      QLineEdit* sum = form.sumIncrementComboBox->lineEdit();
      // Typing replaces the selection, so the box ends up with just +1000 whatever it held before.
      sum->selectAll();
      QTest::keyClicks(sum, QStringLiteral("+1000"));
      EXPECT_EQ(form.sumIncrementComboBox->currentText(), QStringLiteral("+1000"));
      QTest::mouseClick(form.OKButton, Qt::LeftButton);
    });
    page.PrintFromMenu(kind);
    EXPECT_FALSE(content.GetShowOnlyMarked()) << "the grid shows all records again";
    ASSERT_TRUE(QFileInfo::exists(file));
    const QJsonArray rows = ReadBack(extensions[kind], file);
    // The mak export is checked apart: it offers a single template, and its file has no header
    // row, so three flats give three rows.
    if (kind == 5) {
      EXPECT_EQ(templates, QStringList{QStringLiteral("Формат МАКЛЕР")});
      ASSERT_EQ(rows.size(), 3);
      for (int i = 0; i < 3; ++i) {
        const QStringList fields = Strings(rows[i]);  // fields 2..43
        ASSERT_EQ(fields.size(), 42);
        // Fields are numbered from 2 in the format but from 0 in the list, so field n stands at n
        // - 2: the address, field 6, is at index 4.
        EXPECT_TRUE(fields[6 - 2].startsWith(expected[size_t(i)].Street + QStringLiteral(" д.")))
            << fields[4].toStdString();
        EXPECT_EQ(fields[16 - 2], expected[size_t(i)].Dollars);
        EXPECT_EQ(fields[38 - 2], expected[size_t(i)].Phones);
      }
      continue;
    }
    EXPECT_EQ(templates,
              (QStringList{QStringLiteral("Список квартир"), QStringLiteral("Кратко, без примечаний")}));
    ASSERT_EQ(rows.size(), 4) << QJsonDocument(rows).toJson().toStdString();
    const QStringList header = Strings(rows[0]);
    // Columns are looked up by caption, so the template may reorder them. A missing caption gives
    // -1, which the check below catches before the value is used.
    const qsizetype street = header.indexOf(QStringLiteral("Улица"));
    const qsizetype price = header.indexOf(QStringLiteral("Цена"));
    const qsizetype phones = header.indexOf(QStringLiteral("Телефоны"));
    ASSERT_TRUE(street >= 0 && price >= 0 && phones >= 0) << header.join(u'|').toStdString();
    for (int i = 0; i < 3; ++i) {
      // Row 0 is the header, so flat i is in row i + 1. Reading with value gives an empty string
      // for a short row instead of going out of range.
      const QStringList row = Strings(rows[i + 1]);
      EXPECT_EQ(row.value(street), expected[size_t(i)].Street);
      EXPECT_EQ(row.value(price), expected[size_t(i)].Price);
      EXPECT_EQ(row.value(phones), expected[size_t(i)].Phones);
    }
  }
  // Nothing but the five files: every temporary file went.
  EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files).size(), 5);
}

TEST(PrintExport, LimitsDecideBeforeTheDialogAndEmptyResultsPrintNothing) {
  TMskPage page(400);
  TTestDialogs dialogs;
  TDataLayerWrap& content = page.Content();
  // 301 is the first count above the limit of 300. No dialog script is set up, as the error has to
  // come before any dialog.
  for (int i = 0; i < 301; ++i) content.SetMarked(page.RecId(i), true);
  page.PrintFromMenu(0);
  EXPECT_TRUE(dialogs.Texts(TDialogKind::Error).value(0).contains(QStringLiteral("(больше 300)")));

  content.ClearAllMarks();
  // 150 is within the limit but enough to be asked about. The answer No ends the printing there,
  // again without a dialog.
  for (int i = 0; i < 150; ++i) content.SetMarked(page.RecId(i), true);
  dialogs.Answer(TDialogAnswer::No);
  page.PrintFromMenu(0);
  EXPECT_EQ(dialogs.Texts(TDialogKind::Question).size(), 1);

  // Two marked of 400 shown: printing all would pass the limit, so only the marked ones can go.
  content.ClearAllMarks();
  content.SetMarked(page.RecId(0), true);
  content.SetMarked(page.RecId(1), true);
  // Both flags start as the opposite of what is expected, so the test also fails if the script
  // never runs.
  bool checked = false;
  bool enabled = true;
  WhenDialogShows([&](TPrePrintForm& form) {
    checked = form.MarkedOnlyCheckBox->isChecked();
    enabled = form.MarkedOnlyCheckBox->isEnabled();
    QTest::mouseClick(form.Button2, Qt::LeftButton);
  });
  page.PrintFromMenu(0);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(enabled);

  content.ClearAllMarks();
  // No flat has 99 rooms, so the filter leaves nothing. The warning must come in place of the
  // dialog, and neither a script nor a file answer is prepared.
  content.SetLimXML(
      QStringLiteral("<lim><limit class=\"DL.IntLimit\" field=\"rooms\" eq=\"99\" "
                     "not-null-meets=\"1\"/></lim>"));
  ASSERT_EQ(content.RecordCount(), 0);
  page.PrintFromMenu(3);
  EXPECT_EQ(dialogs.Texts(TDialogKind::Warning), QStringList{QStringLiteral("Нет данных для печати")});
}

TEST(PrintExport, BannersComeInTurnAcrossDialogs) {
  TMskPage page(20);
  TTestDialogs dialogs;
  TTempFolder folder;
  const QByteArray banner =
      "<html><body><div id=\"parameters\"><input name=\"html-height\" value=\"30\"></div>"
      "Баннер</body></html>";
  const QString dic = folder.File(QStringLiteral("606.dic"));
  // Three pages with the same content: the test follows the stored index and does not look at
  // which page is shown.
  WriteZip(dic, {{"a.html", banner}, {"b.html", banner}, {"c.html", banner}});
  const QString settings = ExePath() + QStringLiteral("setup/print-banner.xml");
  // The content comes first and the path second. Index 0 makes the first page of the archive the
  // next one to show.
  BytesToFile(
      "<banner><last-file-index>0</last-file-index><file-name>" + dic.toUtf8() + "</file-name></banner>",
      settings);
  QList<int> stored;
  // Four dialogs for three pages, so that the last one shows the index going back to the start.
  for (int i = 0; i < 4; ++i) {
    bool shown = false;
    WhenDialogShows([&](TPrePrintForm& form) {
      shown = !form.WebPanel->isHidden();
      QTest::mouseClick(form.Button2, Qt::LeftButton);
    });
    page.PrintFromMenu(0);
    EXPECT_TRUE(shown);
    // The file is loaded afresh after each dialog closes, so what is compared is the index on
    // disk.
    stored << TXmlDocument::Load(settings)
                  .DocumentElement()
                  .FirstChildElement(QStringLiteral("last-file-index"))
                  .Text()
                  .toInt();
  }
  // Shown 0, 1, 2, 0: each dialog stores the next one.
  EXPECT_EQ(stored, (QList<int>{1, 2, 0, 1}));
}

TEST(PrintExport, PriceBoxesTakeOnlySignedIntegers) {
  struct TKey {
    QString Text;
    int Cursor;
    QString Selected;
    QChar Key;
    // A sign is allowed only at the start and only if none remains there. With +1 selected in +12
    // the old sign is replaced and the text becomes -2; with just 1 selected the plus would stay,
    // so a second sign is refused.
    bool Allowed;
  } keys[] = {
      {QStringLiteral("12"), 2, QString(), u'5', true},
      {QStringLiteral("12"), 2, QString(), u'-', false},
      {QStringLiteral("12"), 0, QString(), u'-', true},
      {QStringLiteral("12"), 0, QString(), u'a', false},
      {QStringLiteral("+12"), 0, QStringLiteral("+1"), u'-', true},
      {QStringLiteral("+12"), 0, QStringLiteral("1"), u'-', false},
  };
  for (const TKey& k : keys)
    EXPECT_EQ(TPrePrintForm::PriceKeyAllowed(k.Text, k.Cursor, k.Selected, k.Key), k.Allowed)
        << k.Text.toStdString() << " " << QString(k.Key).toStdString();
  // A lone sign is kept, since a number may still follow it. Text that is not a signed integer
  // becomes 0 as a whole: 12a does not turn into 12.
  const std::pair<QString, QString> changes[] = {{QStringLiteral("-"), QStringLiteral("-")},
                                                 {QStringLiteral("+"), QStringLiteral("+")},
                                                 {QStringLiteral("12a"), QStringLiteral("0")},
                                                 {QString(), QStringLiteral("0")},
                                                 {QStringLiteral("-500"), QStringLiteral("-500")}};
  for (const auto& [text, result] : changes) EXPECT_EQ(TPrePrintForm::NormalizePriceText(text), result);
}

TEST(PrintExport, AdvertLinksOpenOnlyAsWebOrMailLinks) {
  TMskPage page(5);
  TTestDialogs dialogs;
  const std::pair<QString, QString> links[] = {
      {QStringLiteral("www.site.ru/a?b=1"), QStringLiteral("http://www.site.ru/a?b=1")},
      {QStringLiteral("ivan@mail.ru"), QStringLiteral("mailto:ivan@mail.ru")},
      {QStringLiteral("https://site.ru/"), QStringLiteral("https://site.ru/")},
      {QStringLiteral("localhost:8080/x"), QStringLiteral("http://localhost:8080/x")},
      {QStringLiteral("file:///etc/passwd"), QString()},
      {QStringLiteral("javascript:alert(1)"), QString()},
  };
  for (const auto& [link, opened] : links) {
    // Without this the link recorded in one pass would still be there in the next, and a refused
    // link would seem to have been opened.
    dialogs.ClearRecords();
    page.Frame->OpenLink(link);
    EXPECT_EQ(dialogs.Texts(TDialogKind::Link), opened.isEmpty() ? QStringList() : QStringList{opened})
        << link.toStdString();
  }
}

// ---- The component alone: cancelling and printing.

TXmlDocument PrintDocument(int records, const QString& kind) {
  // Builds the smallest document the component prints: records in a table, a view naming the
  // fields to show, and the export kind. With an empty kind the export element is left out, as the
  // PDF test needs. aptp_id is in the records but not among the view's fields.
  TXmlDocument doc = TXmlDocument::WithRoot(QStringLiteral("root"));
  TXmlNode table = doc.DocumentElement().AppendElement(QStringLiteral("table"));
  for (int i = 0; i < records; ++i) {
    TXmlNode r = table.AppendElement(QStringLiteral("record"));
    r.AppendElement(QStringLiteral("street_name"), QStringLiteral("Тверская"));
    r.AppendElement(QStringLiteral("phones"), kTricky);
    r.AppendElement(QStringLiteral("aptp_id"), QStringLiteral("1"));
  }
  TXmlNode view = doc.DocumentElement().AppendElement(QStringLiteral("view"));
  view.SetAttr(QStringLiteral("name"), QStringLiteral("Список"));
  TXmlNode def = view.AppendElement(QStringLiteral("view-def"));
  for (const char* f : {"street_name", "phones"})
    def.AppendElement(QStringLiteral("field")).SetAttr(QStringLiteral("name"), QString::fromLatin1(f));
  if (!kind.isEmpty()) doc.DocumentElement().AppendElement(QStringLiteral("export"), kind);
  return doc;
}

TEST(PrintForm, CancelledExportKeepsTheOlderFileAndLeavesNoOther) {
  for (const QString& kind : {QStringLiteral("rtf"), QStringLiteral("xls"), QStringLiteral("html"),
                              QStringLiteral("txt"), QStringLiteral("mak")}) {
    SCOPED_TRACE(kind.toStdString());
    TTempFolder folder;
    const QString file = folder.Write(QStringLiteral("report.") + kind, "older");
    TPrintForm form;
    // 20000 records keep the export busy long enough for the cancel message to arrive while it is
    // still writing.
    const TReport report = ReadPrintDocument(PrintDocument(20000, kind), QString());
    int progressed = 0;
    const auto connection = QObject::connect(&TLogger::Instance(), &TLogger::JobProgressed,
                                             [&](int job, int pos, const QString&) {
                                               // Posts the cancel once, at the first progress above
                                               // 0, when work has really begun. The counter is
                                               // raised only if the first two conditions hold. The
                                               // message is posted and so waits in the queue until
                                               // the running export processes events.
                                               if (job == 3 && pos > 0 && progressed++ == 0)
                                                 PostMessage(&form, WM_CANCELPRINT);
                                             });
    EXPECT_FALSE(form.ExportReport(report, file));
    // The logger outlives this pass, while the lambda refers to its form and counter, so the
    // connection must be cut before they go.
    QObject::disconnect(connection);
    EXPECT_TRUE(form.IsCancelled());
    EXPECT_EQ(FileToBytes(file), QByteArray("older"));
    // Hidden files are listed too, so a temporary file left under a hidden name would also be
    // noticed.
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("report.") + kind});
  }
}

TEST(PrintForm, PrintsTheReportToPdf) {
  TTempFolder folder;
  TPrintForm form;
  QPrinter printer(QPrinter::HighResolution);
  // The printer is set up by hand and handed to the form, so no dialog or real printer is
  // involved. The check is only that a file with the PDF signature came out.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(folder.File(QStringLiteral("report.pdf")));
  EXPECT_TRUE(form.PrintReport(ReadPrintDocument(PrintDocument(50, QString()), QString()), printer));
  EXPECT_TRUE(FileToBytes(folder.File(QStringLiteral("report.pdf"))).startsWith("%PDF"));
}

TEST(PrintForm, MakStaysWellFormedForAnyText) {
  TXmlDocument doc = PrintDocument(1, QStringLiteral("mak"));
  TXmlNode record = doc.DocumentElement()
                        .FirstChildElement(QStringLiteral("table"))
                        .FirstChildElement(QStringLiteral("record"));
  // Holds a line that is just ##, between Windows line breaks, along with characters outside
  // Windows-1251.
  record.AppendElement(QStringLiteral("cm_fmt"), QStringLiteral("«Уют»\r\n##\r\nкитайский 中文 😀"));
  const TReport report = ReadPrintDocument(doc, QString());
  const QStringList lines = MakRecordLines(report, report.Records.front());
  ASSERT_EQ(lines.size(), 42);
  // Each line break becomes one space, so the value stays on its own line, field 43 at index 41.
  // Characters are still intact here; they are replaced only on conversion to bytes.
  EXPECT_EQ(lines[43 - 2], QStringLiteral("«Уют» ## китайский 中文 😀"));
  // Ё and ж have codes in Windows-1251, A8 and E6. The emoji takes two UTF-16 units but gives a
  // single question mark, so the two foreign characters give two.
  EXPECT_EQ(ToWindows1251(QStringLiteral("Ёж 中😀")), QByteArray("\xA8\xE6 ??"));
  // A value of its own "##" does not start a record.
  record.FirstChildElement(QStringLiteral("cm_fmt")).SetText(QStringLiteral("##"));
  // The record was changed after the report was read, and the report sees it, because its records
  // refer to the document's own nodes. The added leading space is what keeps the line from being
  // exactly ##.
  EXPECT_EQ(MakRecordLines(report, report.Records.front())[43 - 2], QStringLiteral(" ##"));
}

}  // namespace

#include "PrintExportTest.moc"
