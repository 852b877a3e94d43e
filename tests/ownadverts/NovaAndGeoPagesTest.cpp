// The new-building page and the two pages whose editors take the address from the geography
// dictionary, over the shipped definition and a real base: the class each coclass gives, the editor
// each page opens, an advert added, reopened and archived, with the counts after each step.
#include "EditDialogDriver.h"
#include "OwnAdvertsFixture.h"
#include "PageTestSupport.h"

#include "AdvEd/MskHabitEdGeo/UMskHabitEdGeoFrame.h"
#include "AdvEd/MskHabitEdGeo/UMskHabitEditGeoFrame.h"
#include "AdvEd/MskNovaEd/UMskNovaEdFrame.h"
#include "AdvEd/common/UAdvEditForm.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerFactory.h"
#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UActions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// A complete advert in whichever editor the page opened; the address editors take a settlement
// of the dictionary.
void FillAdvert(TAdvEditForm& form, const QString& house) {
  // Fills whichever editor the page opened, telling the two sorts apart by the frame's class. A
  // failed ASSERT in choose leaves only that lambda, so the remaining fields are still filled.
  QWidget* frame = form.EditFrame();
  const auto edit = [&](const char* name, const QString& text) {
    // A line edit this editor doesn't have is passed over, while a missing combo box in choose is
    // a failure.
    if (auto* control = frame->findChild<QLineEdit*>(QString::fromLatin1(name))) control->setText(text);
  };
  const auto choose = [&](const char* name, const QString& item) {
    auto* control = frame->findChild<QComboBox*>(QString::fromLatin1(name));
    ASSERT_TRUE(control) << name;
    // An empty item means the second entry, index 1. A named item is looked up by its text; if it
    // isn't listed, findText gives -1 and the box is left with no selection.
    control->setCurrentIndex(item.isEmpty() ? 1 : control->findText(item));
  };
  // The address goes from district to settlement to street. A PlaceId above zero afterwards shows
  // that the editor has taken a settlement from the dictionary.
  if (auto* geo = qobject_cast<TMskHabitEditGeoFrame*>(frame)) {
    choose("areaComboBox", QStringLiteral("Балашихинский район"));
    choose("placeComboBox", QStringLiteral("Балашиха"));
    choose("strComboBox", QStringLiteral("Советская ул."));
    EXPECT_EQ(geo->PlaceId > 0, true);
  } else {
    choose("rgnComboBox", QString());
    choose("strComboBox", QString());
  }
  edit("tlrmqtEdit", QStringLiteral("2"));
  edit("bldaddrEdit", house);
  edit("bldflrEdit", QStringLiteral("3"));
  edit("bldhtEdit", QStringLiteral("9"));
  edit("sqtlEdit", QStringLiteral("54"));
  edit("prcEdit", QStringLiteral("12000"));
  choose("prcunitComboBox", QString());
  edit("ePhones", QStringLiteral("(495) 123-45-67"));
}

// One page under test with what is expected of it. Editor is compared with the class name of the
// dialog's frame, and Sale and Archive are category paths handed to the fixture's Count.
struct TPageRow {
  const char* Coclass;
  const char* PageClass;
  const char* Url;
  const char* Editor;
  const char* Table;
  const char* Sale;
  const char* Archive;
  bool NoMap;
};

class NovaAndGeoPages : public testing::Test {
 protected:
  // The page is closed first, so that it is gone before its layer's key is dropped. The fixture's
  // own destructor runs after this body and doesn't cover TMskNovaEdFrame, so that key has to be
  // dropped here. Every row is unregistered, though a test opens just one of the pages.
  ~NovaAndGeoPages() override {
    F.Close();
    for (const TPageRow& row : Rows) {
      QString key = QString::fromLatin1(row.PageClass) + u'_' + QString::fromLatin1(row.Url);
      // For the first row the key becomes TMskNovaEdFrame_tolvar___vym5_iwant_msk_nova_ed_, where
      // "://" has turned into three underscores.
      key.replace(u'/', u'_').replace(u':', u'_').replace(u'-', u'_');
      DataLayerFactory().Unregister(key + QStringLiteral(".DLWWithPathLim"));
    }
  }

  // The page as the host makes it, one advert through its dialog, then reopened and archived.
  template <class TPage>
  void AddEditArchive(const TPageRow& row) {
    const QMetaObject* cls = ClassOf(row.Coclass);
    ASSERT_TRUE(cls) << row.Coclass;
    EXPECT_STREQ(cls->className(), row.PageClass);
    // TPage and the row must name the same class: the row gives the expected names and the URL,
    // TPage what is really built.
    TPage* page = F.Open<TPage>(QString::fromLatin1(row.Url));
    ASSERT_TRUE(page);
    // Only the Moscow flat pages export the MAK format.
    auto* print = page->template findChild<QMenu*>(QStringLiteral("pmPrint"));
    ASSERT_TRUE(print);
    // A menu without such an item passes too; only a visible one fails.
    for (QAction* item : print->actions())
      if (item->data().toInt() == 5) {
        EXPECT_FALSE(item->isVisible());
      }
    // The dictionary pages show no map, not even once their list is open.
    auto* map = page->template findChild<QPushButton*>(QStringLiteral("ShowMapButton"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->isVisibleTo(page), !row.NoMap);
    // Later checks are relative to these two. With s on sale and a archived, adding gives s + 1,
    // and archiving then gives s and a + 1.
    const int sale = F.Count(QString::fromLatin1(row.Sale));
    const int archive = F.Count(QString::fromLatin1(row.Archive));

    QString editor;
    // Set up before EditRec, which holds the test in the dialog's modal loop until it closes; the
    // answer runs from a timer inside that loop.
    OnEditDialog(page, [&](TAdvEditForm& form) {
      editor = QString::fromLatin1(form.EditFrame()->metaObject()->className());
      FillAdvert(form, QStringLiteral("77"));
      form.OKButtonClick();
    });
    // A refused advert shows up as a false result, and the warnings the dialog gave are printed
    // with the failure.
    ASSERT_TRUE(page->EditRec(-2, false)) << F.Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
    EXPECT_EQ(editor, QString::fromLatin1(row.Editor));
    EXPECT_EQ(F.Count(QString::fromLatin1(row.Sale)), sale + 1);
    IDataLayer& layer = *page->MainLayer()->DataLayer();
    // The new advert is found again by the house number 77 that FillAdvert typed. If no record has
    // it, id stays empty and the ASSERT stops the test before id is used.
    std::optional<int> id;
    for (int i = 0; i < layer.RecordCount(); ++i)
      if (const int rec = *layer.RecIdByIdx(i);
          layer.GetFieldValue(rec, *layer.GetFieldIdByName(QStringLiteral("bldaddr"))).value_or(QVariant()) ==
          QStringLiteral("77"))
        id = rec;
    ASSERT_TRUE(id);

    // Reopened, it is its own kind again and saves.
    OnEditDialog(page, [&](TAdvEditForm& form) {
      // Overwrites the name taken when adding, so the comparison below is about the reopened
      // advert.
      editor = QString::fromLatin1(form.EditFrame()->metaObject()->className());
      form.EditFrame()->findChild<QLineEdit*>(QStringLiteral("cmEdit"))->setText(QStringLiteral("у парка"));
      form.OKButtonClick();
    });
    EXPECT_TRUE(page->EditRec(*id, false)) << F.Dialogs.Texts(TDialogKind::Warning).join(u'\n').toStdString();
    EXPECT_EQ(editor, QString::fromLatin1(row.Editor));
    EXPECT_EQ(layer.GetFieldValue(*id, *layer.GetFieldIdByName(QStringLiteral("cm"))).value_or(QVariant()),
              QStringLiteral("у парка"));
    EXPECT_TRUE(F.Dialogs.Texts(TDialogKind::Exception).isEmpty())
        << F.Dialogs.Texts(TDialogKind::Exception).join(u'\n').toStdString();

    page->MainLayer()->Refresh();
    // ActionDelete works on the grid's current record, so the advert is made current after the
    // refresh and before the command.
    static_cast<TDataLayerGrid*>(page->template findChild<TDataLayerGrid*>())->SetCurRecId(*id);
    ASSERT_TRUE(page->ActionDelete->Execute());
    EXPECT_EQ(F.Count(QString::fromLatin1(row.Sale)), sale);
    EXPECT_EQ(F.Count(QString::fromLatin1(row.Archive)), archive + 1);
  }

  // The tests pick rows by index, so a new row belongs at the end. The first two share a table and
  // both count paths and differ in the editor and the map.
  static constexpr TPageRow Rows[] = {
      {"MskNovaEdFrameClass", "TMskNovaEdFrame", "tolvar://vym5/iwant/msk/nova-ed/", "TMskNovaEditFrame",
       "msk_nova", "sale/msk/nova", "archive/msk/nova", false},
      {"MskNovaEdGeoFrameClass", "TMskNovaEdGeoFrame", "tolvar://vym5/iwant/msk/nova-ed-geo/",
       "TMskNovaEditGeoFrame", "msk_nova", "sale/msk/nova", "archive/msk/nova", true},
      {"MskHabitEdGeoFrameClass", "TMskHabitEdGeoFrame", "tolvar://vym5/iwant/msk/habit-ed-geo/",
       "TMskHabitEditGeoFrame", "msk_habit", "sale/msk/flats", "archive/msk/all", true},
  };
  // Destroyed only after the destructor's body above has run, which is why that body closes the
  // page explicitly.
  TOwnAdvertsFixture F;
};

// The one row whose map button must be visible, as its NoMap is false.
TEST_F(NovaAndGeoPages, TheNewBuildingPageAddsReopensAndArchivesAnAdvertWithoutAFlatKind) {
  AddEditArchive<TMskNovaEdFrame>(Rows[0]);
}

// Uses the same table as the test before. The counts don't mix, because the fixture removes the
// my_* tables each time it is built.
TEST_F(NovaAndGeoPages, TheNewBuildingPageOverTheDictionaryReopensItsAdverts) {
  AddEditArchive<TMskNovaEdGeoFrame>(Rows[1]);
}

// Archived flats are counted under archive/msk/all, whereas the new-building rows have an archive
// category of their own.
TEST_F(NovaAndGeoPages, TheFlatPageOverTheDictionaryKeepsTheFlatsCounts) {
  AddEditArchive<TMskHabitEdGeoFrame>(Rows[2]);
}

}  // namespace
