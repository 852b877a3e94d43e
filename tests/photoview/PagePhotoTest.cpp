// The photo cell of a sample advert on the Moscow flats page opens the viewer over the loopback photo
// server, with the host's own settings: the viewer shows, saves and prints the advert's photos.
#include "TestDialogs.h"
#include "TestSupport.h"

#include "PageTestSupport.h"

#include "common/photo/UHtmlPrintForm.h"
#include "common/photo/UPhotoPreviewForm.h"

#include "THostInstall.h"
#include "TLoopbackService.h"
#include "USampleData.h"

#include "VymFrameLib/VymMessages.h"
#include "browser/UWebBrowser.h"
#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UActions.h"
#include "ui/UMessages.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs F on the first visible window of type T, from a timer of the modal loop that shows it.
template <class T>
void WhenShown(std::function<void(T*)> f) {
  // The function holds a shared pointer to itself so that it lives on between timer shots. Each
  // singleShot takes a copy of it, so clearing *poll, which breaks the cycle, does not destroy the
  // copy that is running.
  auto poll = std::make_shared<std::function<void()>>();
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  *poll = [f = std::move(f), poll, started] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<T*>(w); form && form->isVisible()) {
        // No further shot is queued on this path, so f runs at most once, and it may open modal
        // windows of its own.
        f(form);
        *poll = nullptr;
        return;
      }
    if (started->elapsed() > 20000) {
      ADD_FAILURE() << "no window of " << T::staticMetaObject.className();
      *poll = nullptr;
      return;
    }
    QTimer::singleShot(50, *poll);
  };
  QTimer::singleShot(50, *poll);
}

class TMskPhotoFrame : public TTestListFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskPhotoFrame(QWidget* owner) : TTestListFrame(owner) {}
};

// The host's object for the page: gives the page's control to whoever asks for the record's text.
class TFrameContext : public IPageContext {
 public:
  // Null until the frame is there: the page description needs the context before OpenTestPage can
  // make the frame, so the test fills this in afterwards.
  IPageFrameControl* Control = nullptr;
  HRESULT QueryInterface(const TGUID& iid, void** out) override {
    *out = iid == IPageContext::IID ? static_cast<IPageContext*>(this) : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  // The object lives on the test's stack, so the counts are constant and no Release can destroy
  // it.
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  void GetPageControl(IPageFrameControl** control) override { *control = Control; }
};

// The setup order matters: the service runs before its addresses are published, and the definition
// files and sample data are in ExePath() before the XML is loaded from there. After that the
// viewer is opened in two ways, by a click on the photo cell and by the WM_SHOWPHOTOS message.
TEST(PagePhotos, ThePhotoCellOfASampleAdvertShowsSavesAndPrintsItsPhotos) {
  TTestDialogs dialogs;
  TLoopbackService service;
  service.Start();
  UpdateVendorFiles(SourceDir() + QStringLiteral("host/definition"), ExePath());
  PublishServiceAddresses(service);
  TSampleOptions options;
  options.Folder = ExePath();
  options.MoscowFlats = 300;
  options.PhotoServer = service.PhotoViewerUrl();
  GenerateSampleData(options);
  const TXmlDocument root = TXmlDocument::Load(ExePath() + QStringLiteral("vym.xml"));
  SetXMLDefRootNode(root.DocumentElement());
  const TXmlDocument def = TXmlDocument::Load(ExePath() + QStringLiteral("MskHabit/MskHabit.xml"));

  TTestMainForm main;
  // This is a static that outlives the test, so the last line sets it back to "TestDetail".
  TTestListFrame::DetailAlias = QStringLiteral("MskHabitDetail");
  QWidget owner;
  owner.resize(1200, 800);
  TFrameContext context;
  TPageDesc desc;
  desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/habit/");
  desc.Section = QStringLiteral("Москва. Квартиры");
  desc.Context = &context;
  auto* frame = OpenTestPage<TMskPhotoFrame>(owner, def.DocumentElement(), desc);
  context.Control = frame;
  frame->SetViewIndex(0);  // the main view, with the photo column
  frame->SetGridActive(true, true);
  TDataLayerGrid* grid = frame->TheGrid();

  // The column is looked up by field name over layout positions 0 to Columns().size() inclusive;
  // with 5 columns, 0 to 5 are tried. When none matches, col stays -1 and the ASSERT stops the
  // test before -1 is used as a column.
  int col = -1;
  for (int c = 0; c < int(grid->Columns().size()) + 1 && col < 0; ++c)
    if (grid->LayoutColFieldName(c) == QStringLiteral("photos")) col = c;
  ASSERT_GE(col, 0);
  // Layout rows with records start at 1 and there are 300 sample flats. The loop stops at the
  // first cell that holds at least two addresses separated by CRLF; if there is none, row ends at
  // 301 and the ASSERT below fails.
  int row = 1;
  while (row <= 300 && grid->LayoutCellData(col, row).split(QStringLiteral("\r\n")).size() < 2) ++row;
  ASSERT_LE(row, 300);
  const QStringList photos = grid->LayoutCellData(col, row).split(QStringLiteral("\r\n"));

  TTempFolder out;
  // The answers are queued in the order the test needs them: first the name for saving the photos,
  // then the PDF for printing the report.
  dialogs.AnswerFile(out.File(QStringLiteral("фото")));
  dialogs.AnswerFile(out.File(QStringLiteral("фото.pdf")));
  bool shown = false;
  // The viewer runs inside the GridMouseUp signal emitted below, so this callback has to be queued
  // before it.
  WhenShown<TPhotoPreviewForm>([&](TPhotoPreviewForm* f) {
    const auto close = qScopeGuard([f] { f->reject(); });
    ASSERT_TRUE(WaitFor([f] { return f->IsLoaded(); }));
    EXPECT_EQ(f->WB->ExecScript(QStringLiteral("document.querySelectorAll('#thumbs img').length")).toInt(),
              photos.size());
    ASSERT_TRUE(f->ActionSave->Execute());
    ASSERT_EQ(f->SavedPhotos().size(), photos.size());
    for (const QString& file : f->SavedPhotos()) EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
    // Queued before ActionPrint runs, because that call does not come back until the report window
    // is closed, which closeReport does.
    WhenShown<THtmlPrintForm>([&](THtmlPrintForm* p) {
      const auto closeReport = qScopeGuard([p] { p->ActionClose->Execute(); });
      ASSERT_TRUE(WaitFor([p] { return p->WB->ReadyState() == rsComplete; }));
      EXPECT_TRUE(p->WB->ExecScript(QStringLiteral("document.body.innerText"))
                      .toString()
                      .contains(QStringLiteral("Раздел: Москва. Квартиры")));
      ASSERT_TRUE(p->ActionPrint->Execute());
    });
    ASSERT_TRUE(f->ActionPrint->Execute());
    EXPECT_TRUE(FileToBytes(out.File(QStringLiteral("фото.pdf"))).startsWith("%PDF"));
    // Set last, so a failed ASSERT higher up, or a viewer that never opened, also fails the check
    // after the click.
    shown = true;
  });
  Q_EMIT grid->GridMouseUp(col, row, Qt::LeftButton);
  EXPECT_TRUE(shown);

  // The host asks for a record's photos by its packed chain id.
  // A failure reaches the person in the error dialog.
  auto ask = [&](const QString& packed) -> QString {
    desc.PhotoRecordId = packed;
    const std::size_t before = dialogs.Records().size();
    SendMessage(frame, WM_SHOWPHOTOS);
    return dialogs.Records().size() > before ? dialogs.Records().back().Text : QString();
  };
  // No sample record is expected under this id. The error text shows how an id is written: the
  // first part as eight hex digits, 0x7FFF as 00007FFF, and the second part in decimal.
  const QString missing = ask(PackChainId({0x7FFF, 999999}));
  EXPECT_TRUE(missing.startsWith(QStringLiteral("Невозможно показать фото, ошибка: ")))
      << missing.toStdString();
  EXPECT_TRUE(missing.contains(QStringLiteral("запись с ruid = \"00007FFF-999999\" не найдена")))
      << missing.toStdString();
  // Records count from 0 while layout rows count from 1, hence row - 1. The field has the same
  // "hex-decimal" form as the id in the error text, so below the first part is parsed with base 16
  // and the second with base 10.
  const QStringList ruid =
      grid->GetContent()
          ->GetFieldValue(*grid->GetContent()->RecIdByIdx(row - 1), QStringLiteral("ruid"))
          ->toString()
          .split(u'-');
  ASSERT_EQ(ruid.size(), 2);
  // An empty answer from ask would also come if the message did nothing; this flag proves that the
  // viewer really opened.
  bool asked = false;
  WhenShown<TPhotoPreviewForm>([&](TPhotoPreviewForm* f) {
    asked = true;
    f->reject();
  });
  EXPECT_EQ(ask(PackChainId({ruid[0].toUInt(nullptr, 16), ruid[1].toInt()})), QString());
  EXPECT_TRUE(asked);
  // Locals are destroyed in reverse order, desc and context before owner. Deleting the frame here
  // keeps it from outliving the two objects it was opened with.
  delete frame;
  TTestListFrame::DetailAlias = QStringLiteral("TestDetail");
}
}  // namespace

#include "PagePhotoTest.moc"
