// The market pages of the user's own adverts beside the Moscow flats: St Petersburg flats, Moscow
// rentals and regional flats over the online table, and the Kaliningrad class that has no page.
#include "EditDialogDriver.h"
#include "OwnAdvertsFixture.h"

#include "AdvEd/MskHabitEd/UMskHabitEdFrame.h"
#include "AdvEd/RegnHabitEd/URegnHabitEdFrame.h"
#include "AdvEd/RegnHabitEd/URegnHabitEditFrame.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerFactory.h"
#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UActions.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The coclass's answer: S_OK with its class, which may be none.
const QMetaObject* ClassOf(const char* coclass, HRESULT* answer) {
  // Looks the coclass up by name among the registered factories and asks the instance it makes for
  // its page class. The answer and the class come back apart, so a caller can tell a coclass
  // without a page (S_OK and null) from one that failed.
  const auto& factories = ComFactories();
  const auto factory = std::find_if(
      factories.begin(), factories.end(),
      [coclass](const TComObjectFactory* f) { return f->CoclassName() == QLatin1String(coclass); });
  EXPECT_NE(factory, factories.end()) << coclass;
  // EXPECT_NE records the failure but lets the function run on, so this return keeps the end
  // iterator from being dereferenced below.
  if (factory == factories.end()) return nullptr;
  TComPtr<IVCLClass> cls;
  OleCheck(const_cast<TComObjectFactory*>(*factory)->CreateInstance(nullptr, IVCLClass::IID, cls.PutVoid()));
  // Starts as a pointer that is neither null nor a class: a null result can then only have been
  // written by GetClass itself.
  const QMetaObject* result = reinterpret_cast<const QMetaObject*>(1);
  *answer = cls->GetClass(&result);
  return result;
}

const QString kSpbUrl = QStringLiteral("tolvar://vym5/iwant/spb/habit-ed/");
const QString kRentUrl = QStringLiteral("tolvar://vym5/iwant/msk/habit-rent-ed/");
const QString kRegnUrl = QStringLiteral("tolvar://vym5/iwant/regn/habit-ed/");

// Opens up members of TBasePageFrame for the tests through using declarations and adds no state.
// It has no Q_OBJECT of its own, so metaObject() still reports TBase and its class name.
template <class TBase>
class TOpenPage : public TBase {
 public:
  using TBase::TBase;
  using TBasePageFrame::ActionShowMap;
  using TBasePageFrame::ButtonReplyGetData;
  using TBasePageFrame::Grid;
  using TBasePageFrame::LabelGetDataError;
  using TBasePageFrame::ShowMapButton;
};

// Writes one record straight into a table of the user's base and returns what PostChanges gives,
// which the tests use as the record's id. The id -2 asks EditRec for a new record. The fixture
// must exist first, because its constructor sets up the base that FindDataLayer looks in.
int AddTo(const QString& table, const QVariantMap& values) {
  const TComPtr<IDataLayer> layer = FindDataLayer(QStringLiteral("MyBaseDataModule.") + table);
  layer->EditRec(-2);
  for (auto it = values.begin(); it != values.end(); ++it)
    layer->SetFieldValue(layer->FieldIdByName(it.key()), it.value());
  return layer->PostChanges();
}

}  // namespace

TEST(MarketPages, CoclassesGiveTheirPagesAndKaliningradSucceedsWithNone) {
  const std::pair<const char*, const char*> cases[] = {{"SpbHabitEdFrameClass", "TSpbHabitEdFrame"},
                                                       {"MskHabitRentEdFrameClass", "TMskHabitRentEdFrame"},
                                                       {"RegnHabitEdFrameClass", "TRegnHabitEdFrame"}};
  for (const auto& [coclass, page] : cases) {
    // Starts as a failure, so the S_OK expected below has to come from the call.
    HRESULT answer = E_FAIL;
    const QMetaObject* cls = ClassOf(coclass, &answer);
    EXPECT_EQ(answer, S_OK);
    ASSERT_TRUE(cls) << coclass;
    EXPECT_STREQ(cls->className(), page);
  }
  // Both checks are needed here: null alone could also mean that no factory was found, in which
  // case the answer would still be E_FAIL.
  HRESULT answer = E_FAIL;
  EXPECT_EQ(ClassOf("KlgdHabitEdFrameClass", &answer), nullptr);
  EXPECT_EQ(answer, S_OK);
}

TEST(MarketPages, TheStPetersburgPageOffersNoMap) {
  TOwnAdvertsFixture f;
  // The advert is added before the page opens, so the hidden map button can't be put down to an
  // empty list.
  AddTo(QStringLiteral("spb_habit"), TOwnAdvertsFixture::Flat());
  auto* page = f.Open<TOpenPage<TSpbHabitEdFrame>>(kSpbUrl);
  ASSERT_GE(page->MainLayer()->RecordCount(), 1);
  // isVisibleTo(page) asks whether the button would show if the page did, so the result doesn't
  // depend on the owner window being on screen.
  EXPECT_FALSE(page->ShowMapButton->isVisibleTo(page));
  // The action is run directly, past the hidden button, as its shortcut would do. An unchanged
  // number of top-level windows, after pending events have run, shows that no map window came up.
  const auto windows = QApplication::topLevelWidgets().size();
  page->ActionShowMap->Execute();  // Ctrl+M
  QApplication::processEvents();
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

TEST(MarketPages, OnlyTheMoscowFlatPagesExportToMak) {
  TOwnAdvertsFixture f;
  const auto exports = [](TBasePageFrame* page) {
    const auto actions = page->findChild<QMenu*>(QStringLiteral("pmPrint"))->actions();
    // The print menu's item is known by its data, 5, not by its caption. It counts as offered only
    // when it is both visible and enabled.
    return std::any_of(actions.begin(), actions.end(),
                       [](QAction* a) { return a->data().toInt() == 5 && a->isVisible() && a->isEnabled(); });
  };
  EXPECT_TRUE(
      exports(f.Open<TMskHabitEdWithImportFrame>(QStringLiteral("tolvar://vym5/iwant/msk/habit-ed/"))));
  EXPECT_FALSE(exports(f.Open<TSpbHabitEdFrame>(kSpbUrl)));
}

// In a narrow window every command keeps its whole caption: the row grows rather than cut them.
TEST(MarketPages, TheCommandButtonsShowTheirWholeCaptions) {
  TOwnAdvertsFixture f;
  const auto open = [&](int i) -> TBasePageFrame* {
    if (i == 0) return f.Open<TMskHabitRentEdFrame>(kRentUrl);
    return f.Open<TMskHabitEdWithImportFrame>(QStringLiteral("tolvar://vym5/iwant/msk/habit-ed/"));
  };
  for (int i = 0; i < 2; ++i) {
    TBasePageFrame* page = open(i);  // the fixture's owner holds one page at a time
    // The window is shown and its events are run before measuring, because the layout gives the
    // buttons their widths only then.
    page->window()->resize(800, 700);
    page->window()->show();
    QApplication::processEvents();
    auto* panel = page->findChild<QFrame*>(QStringLiteral("PanelModify"));
    ASSERT_TRUE(panel);
    for (QAbstractButton* button : panel->findChildren<QAbstractButton*>()) {
      // A hidden button takes no part in the layout, so its width says nothing.
      if (!button->isVisibleTo(page)) continue;
      EXPECT_GE(button->width(), button->sizeHint().width())
          << page->metaObject()->className() << " " << button->objectName().toStdString();
    }
  }
}

// Gives each test its own fixture and the path of a file in the online store. Tests stand in for a
// server that is down by moving such a file away.
class OnlinePages : public testing::Test {
 protected:
  QString Store(const char* file) {
    return F.Home.File(QStringLiteral("data/online/%1").arg(QLatin1String(file)));
  }
  TOwnAdvertsFixture F;
};

TEST_F(OnlinePages, AnUnreachableServerShowsItsCodeAndTheRetryListsTheAdverts) {
  AddTo(QStringLiteral("msk_habit_rent"),
        TOwnAdvertsFixture::Flat({{QStringLiteral("cm"), QStringLiteral("аренда")}}));
  AddTo(QStringLiteral("msk_habit_rent"), TOwnAdvertsFixture::Flat({{QStringLiteral("aptp_id"), 2}}));
  const QString store = Store("my_msk_habit_rent.zeb");
  // The file has to be gone before the page opens, since opening the page is what asks for the
  // data.
  ASSERT_TRUE(QFile::rename(store, store + QStringLiteral(".away")));
  auto* page = F.Open<TOpenPage<TMskHabitRentEdFrame>>(kRentUrl);
  ASSERT_TRUE(page->LabelGetDataError->isVisibleTo(page));
  EXPECT_EQ(page->LabelGetDataError->text(),
            QStringLiteral("При получении данных возникла ошибка:\r\nОшибка с кодом 503"));
  // Put back before the click: the retry reads the same file, and the error label must then go and
  // both adverts be listed.
  ASSERT_TRUE(QFile::rename(store + QStringLiteral(".away"), store));
  page->ButtonReplyGetData->click();
  QApplication::processEvents();
  EXPECT_FALSE(page->LabelGetDataError->isVisibleTo(page));
  ASSERT_GE(page->MainLayer()->RecordCount(), 2);
  // An advert edited becomes the current one; the page's kind stays the host's, whatever its kind.
  IDataLayer& listed = *page->MainLayer()->DataLayer();
  // The last record is edited while the first is made current. With at least two records these
  // differ, so the current id can equal room only if EditRec moved it.
  const int room = *listed.RecIdByIdx(listed.RecordCount() - 1);
  page->Grid->SetCurRecId(*listed.RecIdByIdx(0));
  // Stays empty if the dialog does not appear, and the comparison with room then fails.
  std::optional<int> current;
  OnEditDialog(page, [&](TAdvEditForm&) { current = page->Grid->GetCurRecId(); });
  // The answer above only looks and leaves the dialog open, so OnEditDialog rejects it and EditRec
  // returns false.
  EXPECT_FALSE(page->EditRec(room, false));
  EXPECT_EQ(current, room);
  EXPECT_EQ(F.Desc.Kind, 0);
}

TEST_F(OnlinePages, TheRegionalPageOpensARoomAsARoomAndKeepsThatKind) {
  const int room =
      AddTo(QStringLiteral("regn_habit"), {{QStringLiteral("aptp_id"), 2},
                                           {QStringLiteral("tlrmqt"), 3},
                                           {QStringLiteral("slrmqt"), 1},
                                           {QStringLiteral("geo_okrug_id"), 1},
                                           {QStringLiteral("geo_okrug_name"), QStringLiteral("Центральный")},
                                           {QStringLiteral("phones"), QStringLiteral("8-495-123-4567")}});
  auto* page = F.Open<TOpenPage<TRegnHabitEdFrame>>(kRegnUrl);
  // The page starts with kind 1, so the 2 expected after the room is opened comes from the
  // record's aptp_id of 2.
  ASSERT_EQ(F.Desc.Kind, 1);
  ASSERT_GE(page->MainLayer()->RecordCount(), 1);
  bool roomShown = false;
  OnEditDialog(page, [&](TAdvEditForm& form) {
    // A failed ASSERT inside the lambda leaves only the lambda. roomShown then stays false, and
    // the check after EditRec fails as well.
    auto* editor = qobject_cast<TRegnHabitEditFrame*>(form.EditFrame());
    ASSERT_TRUE(editor);
    roomShown = editor->slrmqtEdit->isVisibleTo(editor) && editor->LabelTlrmqt->text() == u"Комнат в кв-ре";
  });
  EXPECT_FALSE(page->EditRec(room, false));
  EXPECT_TRUE(roomShown);
  EXPECT_EQ(F.Desc.Kind, 2);
  // A new advert now starts as a room too.
  bool newIsRoom = false;
  // Relies on the room opened above: the kind 2 it left in the page's description is what the new
  // advert starts from.
  OnEditDialog(page, [&](TAdvEditForm& form) {
    newIsRoom = static_cast<TRegnHabitEditFrame*>(form.EditFrame())->IsRoom();
  });
  page->EditRec(-2, false);
  EXPECT_TRUE(newIsRoom);
  EXPECT_FALSE(page->ShowMapButton->isVisibleTo(page));
}
