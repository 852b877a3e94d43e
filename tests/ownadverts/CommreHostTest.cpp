// The commercial-property pages in the sample host: each opens from the tree, adds an advert of its
// operation and area through the edit dialog, lists only those, counts it on the my-base page, and
// sends it to the recycle bin.

#include "EditDialogDriver.h"
#include "HostTestSupport.h"
#include "TestDialogs.h"
#include "TestSupport.h"
#include "UGeoSample.h"
#include "USampleData.h"

#include "AdvEd/MskCommreEd/UCommreEditFrame.h"
#include "AdvEd/MskCommreEd/UImportErrorForm.h"
#include "AdvEd/MskCommreEd/UMskCommreEdFrame.h"
#include "AdvEd/MyBase/UMyBaseFrame.h"
#include "AdvEd/MyBase/UMyBaseRecycleFrame.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelXml.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

namespace {

// Runs one scenario over four commercial-property pages, with what differs between them kept in a
// table of rows, and then one spreadsheet import on the Moscow sale page. Each scenario opens its
// page by address, sets up the answers to the coming dialogs and only then starts the action that
// shows them. Results are read from the page's own list and, for the counts, from the file the
// my-base page keeps. Expected sizes are relative to the number of adverts found at the start, so
// adverts already in the base do no harm.
const QString kMyBaseUrl = QStringLiteral("tolvar://vym5/my-base/");
const QString kRecycleUrl = QStringLiteral("tolvar://vym5/iwant/my-base/recycle/");

// One page with what it must show. The operation and the area are the values an added advert has
// to be stored with, and Class is the exact class name of the opened page.
struct TPageRow {
  const char* Url;
  const char* Class;
  const char* Count;  // the category in the my-base counts
  int Operation;
  // Areas 1 and 2 are on the Moscow pages, 5 and 6 on the St Petersburg ones, so the test tells
  // the cities apart by comparing with 5.
  int AreaId;
};

// Each city appears once with a sale and once with a let, and once with the city itself and once
// with its region, so a mix-up of either value shows.
const TPageRow kPages[] = {
    {"tolvar://vym5/iwant/msk/commre-ed/sale/", "TMskCommreEdFrame", "sale/msk/commre", 1, 1},
    {"tolvar://vym5/iwant/msk/commre-ed/let-region/", "TMskCommreEdFrame", "rent/msk/commre-region", 2, 2},
    {"tolvar://vym5/iwant/spb/commre-ed/let/", "TSpbCommreEdFrame", "rent/spb/commre", 2, 5},
    {"tolvar://vym5/iwant/spb/commre-ed/sale-region/", "TSpbCommreEdFrame", "sale/spb/commre-region", 1, 6},
};

// The parameter interface is added beside the host fixture so that both kinds of test can share
// it. GetParam may be called only in the parameterized one.
class CommreHost : public THostTest, public testing::WithParamInterface<TPageRow> {
 protected:
  void SetUp() override {
    StartHost();
    const QString data = ExePath() + QStringLiteral("data/");
    // The geography and the dictionaries are put in place before the window is asked for, since
    // the edit dialog fills its lists from such data.
    if (!SampleGeographyPresent(data)) WriteSampleGeography(data);
    EnsureSampleDictionaries(data);
    Window();
  }
  // Reads the counts file afresh on each call, so it can be polled. It gives -1 both when the page
  // is not there and when the category is missing, which can't equal an expected count of 1 or
  // more.
  int Counted(const QString& path) {
    auto* mybase = PageOf<TMyBaseFrame>(Window(), kMyBaseUrl);
    if (!mybase) return -1;
    return NodeAsInt(TXmlDocument::Load(mybase->CountsFileName()).DocumentElement(),
                     path + QStringLiteral("/@count"), -1);
  }
};

TEST_P(CommreHost, APageAddsListsCountsAndArchivesAnAdvertOfItsOperationAndArea) {
  const TPageRow& row = GetParam();
  const QString url = QString::fromLatin1(row.Url);
  Window().OpenUrl(url);
  auto* page = PageOf<TBasePageEdFrame>(Window(), url);
  ASSERT_TRUE(page);
  EXPECT_STREQ(page->metaObject()->className(), row.Class);
  // Only the Moscow page imports spreadsheets.
  EXPECT_EQ(page->ActionImportRealto->isVisible(), row.AreaId < 5);
  // St Petersburg shows no map button in the detail panel.
  auto* map = page->findChild<QWidget*>(QStringLiteral("ShowMapButton"));
  ASSERT_TRUE(map);
  // Asks whether the button would show if the page did, so the result does not depend on the page
  // being on screen.
  EXPECT_EQ(map->isVisibleTo(page), row.AreaId < 5);
  TDataLayerWrap* list = page->MainLayer();
  ASSERT_TRUE(list->GetActive()) << Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();
  const int before = list->RecordCount();

  // The handler is set before the action that opens the dialog. It fills in neither the operation
  // nor the area, so the values checked afterwards come from the page.
  OnEditDialog(page, [&](TAdvEditForm& form) {
    auto* frame = qobject_cast<TCommreEditFrame*>(form.EditFrame());
    ASSERT_TRUE(frame);
    frame->ObtpComboBox->setCurrentIndex(0);
    frame->RgnComboBox->setCurrentIndex(0);
    // The street list is not shown on every page, and it is set only where the user could see it.
    if (frame->StrComboBox->isVisibleTo(frame)) frame->StrComboBox->setCurrentIndex(0);
    frame->StrEdit->setText(QStringLiteral("Заводская"));
    frame->MinSqEdit->setText(QStringLiteral("120"));
    frame->PrcEdit->setText(QStringLiteral("2500.5"));
    frame->PrcunitComboBox->setCurrentIndex(0);
    frame->ePhones->setText(QStringLiteral("8-812-123-4567"));
    form.OKButtonClick();
  });
  ASSERT_TRUE(page->ActionAdd->Execute()) << Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
  // After an add the grid stands on the new advert, which is how the test learns its id.
  const int added = *GridOf(page)->GetCurRecId();
  EXPECT_EQ(list->RecordCount(), before + 1);
  EXPECT_EQ(list->GetFieldValue(added, QStringLiteral("optp_id"), vkInteger)->toInt(), row.Operation);
  EXPECT_EQ(list->GetFieldValue(added, QStringLiteral("area_id"), vkInteger)->toInt(), row.AreaId);
  // A sale price is typed in thousands, so 2500.5 is stored as 2500500. A rent is stored as typed
  // but without its fraction, as 2500.
  EXPECT_EQ(list->GetFieldValue(added, QStringLiteral("prc"))->toString(),
            row.Operation == 1 ? QStringLiteral("2500500") : QStringLiteral("2500"));
  // The file is written some time after the add, hence the wait. Comparing with the size of the
  // list also checks that the page and the category cover the same adverts.
  ASSERT_TRUE(WaitFor([&] { return Counted(QString::fromLatin1(row.Count)) == before + 1; }))
      << Counted(QString::fromLatin1(row.Count));

  // Deletion works on the current row, so the new advert is selected again first.
  GridOf(page)->SetCurRecId(added);
  ASSERT_TRUE(page->ActionDelete->Execute());
  EXPECT_EQ(list->RecordCount(), before);
  Window().OpenUrl(kRecycleUrl);
  auto* bin = PageOf<TMyBaseRecycleFrame>(Window(), kRecycleUrl);
  ASSERT_TRUE(bin);
  // The bin may hold adverts from elsewhere, so only a lower limit is checked.
  EXPECT_GE(bin->MainLayer()->RecordCount(), 1);
}

// The service's list may carry more than adverts; the adverts of the kind are imported all the same.
TEST_F(CommreHost, ASpreadsheetWhoseReplyCarriesMoreThanAdvertsIsImported) {
  const QString url = QStringLiteral("tolvar://vym5/iwant/msk/commre-ed/sale/");
  Window().OpenUrl(url);
  auto* page = PageOf<TBasePageEdFrame>(Window(), url);
  ASSERT_TRUE(page);
  ASSERT_TRUE(page->MainLayer()->GetActive());
  const int before = page->MainLayer()->RecordCount();
  // The user names the service in the setting's own file.
  BytesToFile(QStringLiteral("<realto-import><service-host>%1</service-host></realto-import>")
                  .arg(Service.ConversionHost())
                  .toUtf8(),
              ExePath() + QStringLiteral("setup/realto-import.xml"));
  // Beside the adverts the reply has a total and a source element, and its last advert is of type
  // 3 while this page keeps type 5. Two of the three adverts are therefore expected, whatever the
  // total says.
  Service.SetConversionReply(
      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><adverts><total>3</total>"
                     "<advert><aptp>5</aptp><area>1</area><optp_id>1</optp_id><prc>1500</prc>"
                     "<bldaddr>7</bldaddr><cm>Склад у МКАД</cm></advert>"
                     "<source file=\"offices.xls\"/>"
                     "<advert><aptp>5</aptp><area>1</area><optp_id>1</optp_id><prc>900</prc>"
                     "<bldaddr>9</bldaddr></advert>"
                     "<advert><aptp>3</aptp><area>1</area><optp_id>1</optp_id></advert></adverts>")
          .toUtf8());
  // An empty file is enough: the service answers with the reply set above, whatever is in the
  // spreadsheet.
  const QString file = ExePath() + QStringLiteral("offices.xls");
  QFile(file).open(QIODevice::WriteOnly);
  // The import's error dialog would wait for a person: it fails the test and goes.
  QTimer refused;
  // The import does not return while a modal dialog is open, but timers still fire in the dialog's
  // event loop, so only a timer can close it.
  QObject::connect(&refused, &QTimer::timeout, [] {
    if (auto* form = qobject_cast<TImportErrorForm*>(QApplication::activeModalWidget())) {
      // The texts are read before the click on Cancel, which closes the form.
      ADD_FAILURE() << form->LabelMessage->text().toStdString() << "\n"
                    << form->DetailsMemo->toPlainText().left(300).toStdString();
      form->ButtonCancel->click();
    }
  });
  refused.start(20);
  Dialogs.AnswerFile(file);
  ASSERT_TRUE(page->ActionImportRealto->Execute());
  EXPECT_TRUE(Dialogs.Texts(TDialogKind::Exception).isEmpty())
      << Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();
  const QStringList told = Dialogs.Texts(TDialogKind::Information);
  // A fatal check, because the next line reads the first message.
  ASSERT_EQ(told.size(), 1) << Dialogs.Texts(TDialogKind::Error).join(u'\n').toStdString();
  // Only the beginning is compared; the message may go on after it.
  EXPECT_TRUE(
      told[0].startsWith(QStringLiteral("Всего обработано 2 зап., из них:\r\n в Москве продать: 2 зап.")))
      << told[0].toStdString();
  // The list grows by the same two adverts that the message names.
  EXPECT_EQ(page->MainLayer()->RecordCount(), before + 2);
}

// A page by its category in the counts, in letters and digits.
std::string PageName(const TPageRow& row) {
  // GoogleTest accepts only letters, digits and underscores in these names and needs them to
  // differ. The category rent/msk/commre-region becomes rent_msk_commre_region, and no category
  // occurs twice in the table.
  std::string name = row.Count;
  // The cast matters because isalnum is undefined for negative values, which a plain char may
  // have.
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}
// GoogleTest finds this through the type's namespace and prints the address of a failing row;
// without it the row would appear as raw bytes.
void PrintTo(const TPageRow& row, std::ostream* out) {
  *out << row.Url;
}

INSTANTIATE_TEST_SUITE_P(Pages, CommreHost, testing::ValuesIn(kPages),
                         [](const testing::TestParamInfo<TPageRow>& info) { return PageName(info.param); });

}  // namespace
