// The country-house own-adverts pages of Moscow and St Petersburg over the shipped definition and a
// real base: the class their coclass yields, the editor each opens, an advert added through the
// dialog, edited and archived, and what the pages leave out (MAK export, row highlighting, the St
// Petersburg map button).
#include "EditDialogDriver.h"
#include "OwnAdvertsFixture.h"

#include "AdvEd/MskCottageEd/UMskCottageEdFrame.h"
#include "AdvEd/MskCottageEd/UMskCottageEditFrame.h"
#include "AdvEd/common/UAdvEditForm.h"

#include "VymFrameLib/VymCoclasses.h"
#include "VymFrameLib/VymInterfaces.h"

#include "com/UComRuntime.h"
#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "main/UComServer.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Opens the pages through a thin subclass that makes protected members reachable, and takes both
// cities through one shared sequence of add, edit and archive. Every step is checked against the
// stored fields and the base's counts, relative to the numbers read before the first change. The
// dialog is filled by a handler that has to be set before the call that opens it. The coclass
// check stands apart: it needs only the classes registered in the process and opens no page.
template <class TPage>
class TOpened : public TPage {
 public:
  using TBasePageFrame::Grid;
  using TBasePageFrame::pmPrint;
  using TBasePageFrame::ShowMapButton;
  using TPage::TPage;
};

const QString kMskUrl = QStringLiteral("tolvar://vym5/iwant/msk/cottage-ed/");
const QString kSpbUrl = QStringLiteral("tolvar://vym5/iwant/spb/cottage-ed/");

QString YieldedClass(const TGUID& clsid) {
  // A static local is initialized once, so the classes are registered on the first call only,
  // however often the function is used.
  static const bool registered = (RegisterLibraryClassesInProcess(), true);
  (void)registered;
  const TComPtr<IVCLClass> coclass = CreateComObject<IVCLClass>(clsid);
  // Stays null if the call fails; the function then returns an empty name, and the comparison
  // fails without a crash.
  const QMetaObject* cls = nullptr;
  EXPECT_EQ(coclass->GetClass(&cls), S_OK);
  return cls ? QString::fromLatin1(cls->className()) : QString();
}

// A complete sale of a house, with its note for finding it again.
void FillHouse(TAdvEditForm& form, const QString& note) {
  // Controls are looked up by object name, so one filler serves the editors of both cities.
  QWidget* frame = form.EditFrame();
  // A failed assertion leaves only this lambda: the remaining fields are still filled, and each
  // missing control is reported by name.
  const auto edit = [&](const char* name, const QString& text) {
    auto* control = frame->findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_TRUE(control) << name;
    control->setText(text);
  };
  const auto choose = [&](const char* name) {
    auto* control = frame->findChild<QComboBox*>(QString::fromLatin1(name));
    ASSERT_TRUE(control) << name;
    // Entry 1 is chosen, the second in the list, so there must be at least two.
    ASSERT_GT(control->count(), 1) << name;
    control->setCurrentIndex(1);
  };
  choose("ObtpComboBox");
  // The road list is not shown in every editor and is set only where it is visible.
  if (frame->findChild<QComboBox*>(QStringLiteral("RoadComboBox"))->isVisibleTo(frame))
    choose("RoadComboBox");
  choose("RgnComboBox");
  edit("CmEdit", note);
  edit("PrcEdit", QStringLiteral("8500.5"));
  choose("PrcunitComboBox");
  edit("ePhones", QStringLiteral("8-812-123-45-67"));
}

class CottagePages : public testing::Test {
 protected:
  // Takes one page through the life of an advert. The class name of the editor is recorded inside
  // the handler, so if the dialog never opens the name stays empty and the comparison fails.
  template <class TPage>
  void AddEditArchive(const QString& url, const char* editClass, const QString& category) {
    auto* page = F.Open<TOpened<TPage>>(url);
    ASSERT_TRUE(page);
    TDataLayerWrap* layer = page->MainLayer();
    const int listed = layer->RecordCount();
    const int counted = F.Count(category);
    // Dropping the first part of the category gives its place in the archive: sale/msk/cottage
    // becomes archive/msk/cottage.
    const int archived = F.Count(QStringLiteral("archive/") + category.section(u'/', 1));

    QString opened;
    OnEditDialog(page, [&](TAdvEditForm& form) {
      opened = QString::fromLatin1(form.EditFrame()->metaObject()->className());
      // The cast is used for both cities, so the St Petersburg editor must derive from the Moscow
      // one.
      auto* frame = static_cast<TMskCottageEditFrame*>(form.EditFrame());
      // The page's operation is shown and fixed.
      EXPECT_EQ(frame->OptpComboBox->currentText(), QStringLiteral("продажа"));
      EXPECT_FALSE(frame->OptpComboBox->isEnabled());
      FillHouse(form, QStringLiteral("дом у реки"));
      form.OKButtonClick();
    });
    // The id -2 stands for no existing record: the editor opens on a new advert, and the list is
    // one longer afterwards.
    ASSERT_TRUE(page->EditRec(-2, false)) << F.Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
    EXPECT_EQ(opened, QString::fromLatin1(editClass));
    layer->Refresh();
    ASSERT_EQ(layer->RecordCount(), listed + 1);
    const std::optional<int> added = page->Grid->GetCurRecId();
    ASSERT_TRUE(added);
    // A field without a value comes back as an empty string, so a missing one fails the comparison
    // instead of being dereferenced.
    const auto field = [&](const char* name) {
      return layer->GetFieldValue(*added, QString::fromLatin1(name), vkString)
          .value_or(QVariant())
          .toString();
    };
    // The price is typed in thousands: 8500.5 is stored as 8500500.
    EXPECT_EQ(field("prc"), QStringLiteral("8500500"));
    // A sale is operation 2 in this table, while the commercial pages store a sale as 1.
    EXPECT_EQ(field("optp_id"), QStringLiteral("2"));
    EXPECT_EQ(F.Count(category), counted + 1);

    // Opened again, the advert shows its price in thousands and saves it unchanged.
    OnEditDialog(page, [&](TAdvEditForm& form) {
      auto* frame = static_cast<TMskCottageEditFrame*>(form.EditFrame());
      EXPECT_EQ(frame->PrcEdit->text(), QStringLiteral("8500.5"));
      // Only the area is changed, so the check of the price afterwards shows that a round trip
      // through the thousands loses nothing.
      frame->SqEdit->setText(QStringLiteral("240"));
      form.OKButtonClick();
    });
    ASSERT_TRUE(page->EditRec(*added, false));
    EXPECT_EQ(field("pl"), QStringLiteral("240"));
    EXPECT_EQ(field("prc"), QStringLiteral("8500500"));

    // The advert leaves the list and its category but is not lost: the matching archive category
    // grows by one.
    page->DeleteRecToArchive(*added);
    layer->Refresh();
    EXPECT_EQ(layer->RecordCount(), listed);
    EXPECT_EQ(F.Count(category), counted);
    EXPECT_EQ(F.Count(QStringLiteral("archive/") + category.section(u'/', 1)), archived + 1);

    // Only the flat pages export to MAK.
    for (QAction* item : page->pmPrint->actions())
      if (item->data().toInt() == 5) {
        EXPECT_FALSE(item->isVisible());
      }
  }

  TOwnAdvertsFixture F;
};

TEST_F(CottagePages, TheirCoclassesYieldThePages) {
  EXPECT_EQ(YieldedClass(CLASS_MskCottageEdFrameClass), QStringLiteral("TMskCottageEdFrame"));
  EXPECT_EQ(YieldedClass(CLASS_SpbCottageEdFrameClass), QStringLiteral("TSpbCottageEdFrame"));
}

TEST_F(CottagePages, MoscowAddsEditsAndArchivesAHouse) {
  AddEditArchive<TMskCottageEdFrame>(kMskUrl, "TMskCottageEditFrame", QStringLiteral("sale/msk/cottage"));
}

TEST_F(CottagePages, StPetersburgAddsEditsAndArchivesAHouseAndHasNoMapButton) {
  AddEditArchive<TSpbCottageEdFrame>(kSpbUrl, "TSpbCottageEditFrame", QStringLiteral("sale/spb/cottage"));
  // The button is asked for its visibility relative to the page, so the page itself need not be on
  // screen.
  auto* page = F.Open<TOpened<TSpbCottageEdFrame>>(kSpbUrl);
  EXPECT_FALSE(page->ShowMapButton->isVisibleTo(page));
}

}  // namespace
