/*
 * Registers the own-adverts pages of the flat market with the host and decides which editor opens
 * for a record. The pages share TMskHabitEdFrame and differ mainly in the CreateEditor function
 * that their constructors put in place. The Moscow page works out the kind of advert from the
 * record or the page, stores it in the low byte of PageDesc->Kind and then calls CreateEditor,
 * which reads it there. The rental page leaves that byte as the host set it.
 */
#include "UMskHabitEdFrame.h"

#include "UMskHabitEditFrame.h"
#include "UMskHabitRentEditFrame.h"
#include "USpbHabitEditFrame.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "utils/UVymError.h"

#include <QLabel>
#include <QRandomGenerator>
#include <QTabWidget>

// The Moscow name is bound to the page with the import, not to its base class.
VYM_COCLASS(TMskHabitEdFrameClass, "MskHabitEdFrameClass", TMskHabitEdWithImportFrame)
VYM_COCLASS(TSpbHabitEdFrameClass, "SpbHabitEdFrameClass", TSpbHabitEdFrame)
VYM_COCLASS(TMskHabitRentEdFrameClass, "MskHabitRentEdFrameClass", TMskHabitRentEdFrame)

// Kaliningrad has no own-adverts page in this library: the class answers success and no page, and a
// host must not build one from it.
class TKlgdHabitEdFrameClass final : public TPageCoclassBase {
 public:
  HRESULT GetClass(const QMetaObject** result) override {
    if (!result) return E_POINTER;
    *result = nullptr;
    return S_OK;
  }
};
namespace {
// Initialising this constant does the registering when the library is loaded; nothing reads its
// value.
[[maybe_unused]] const bool RegisteredKlgdHabitEd =
    RegisterCoclassFactory("KlgdHabitEdFrameClass", "TKlgdHabitEdFrameClass",
                           []() -> IUnknown* { return static_cast<IVCLClass*>(new TKlgdHabitEdFrameClass); });
}

namespace {
constexpr int kCityArea = 1, kRegionArea = 2;
}

TMskHabitEdFrame::TMskHabitEdFrame(QWidget* owner)
    : TBasePageEdFrame(owner), CreateEditor(&TMskHabitEditFrame::CreateInstance) {
  // The page shows its list alone; its layout still names the two tabs it hides.
  PageControl->setTabText(0, QStringLiteral("Добавление объекта"));
  PageControl->setTabText(1, QStringLiteral("Мои объекты"));
}

bool TMskHabitEdFrame::ExportsMak() const {
  // Comparing meta-objects accepts exactly these two classes, whereas a cast would let derived
  // pages through. A new derived class needs Q_OBJECT, or it would count as its parent here.
  const QMetaObject* own = metaObject();
  return own == &TMskHabitEdFrame::staticMetaObject || own == &TMskHabitEdWithImportFrame::staticMetaObject;
}

TAdvKind TMskHabitEdFrame::GetAptp() {
  return WithErrorContext(ClassName() + QStringLiteral(".GetAptp"), [&] {
    const std::optional<int> recId = Grid->GetCurRecId();
    if (!HasRecords() || !recId) return TAdvKind::None;
    return GetRecordAdvKind(DLW->DataLayer(), *recId, kCityArea, kRegionArea);
  });
}

TAdvKind TMskHabitEdFrame::EditKind(int recId) {
  const auto pageKind = [&] {
    // Only the low byte holds the kind. No page description reads as 0, and a value beyond
    // RegionRoom becomes CityFlat.
    const auto kind = TAdvKind(std::uint8_t(PageDesc ? PageDesc->Kind & 0xFF : 0));
    return kind > TAdvKind::RegionRoom ? TAdvKind::CityFlat : kind;
  };
  // A negative id stands for a record that does not exist yet, so there are no fields to ask.
  if (recId < 0) return pageKind();
  // A record of no known kind opens as the page's kind instead of failing.
  const std::optional<QVariant> aptp = DLW->GetFieldValue(recId, QStringLiteral("aptp_id"), vkInteger);
  const std::optional<QVariant> area = DLW->GetFieldValue(recId, QStringLiteral("area_id"), vkInteger);
  // Only types 1 and 2 in areas 1 and 2 reach GetRecordAdvKind; a missing field or any other value
  // falls back to the page's kind.
  if (!aptp || !area || (aptp->toInt() != 1 && aptp->toInt() != 2) ||
      (area->toInt() != kCityArea && area->toInt() != kRegionArea))
    return pageKind();
  return GetRecordAdvKind(DLW->DataLayer(), recId, kCityArea, kRegionArea);
}

bool TMskHabitEdFrame::CreateEditFrame(int recId, TBaseEditFrame*& frame) {
  VYM_ASSERT(PageDesc);
  // The flat editor reads the kind from the page description.
  const TAdvKind kind = EditKind(recId);
  // Replaces the low byte and keeps the higher bits: 0x0102 with kind 1 becomes 0x0101. The new
  // value stays in the page description after the call.
  PageDesc->Kind = (PageDesc->Kind & ~0xFF) | int(kind);
  // CreateEditor takes the id by reference, so it gets a variable of its own.
  int id = recId;
  frame = CreateEditor(dlwBroker->DataLayer(), id, PageDesc, Grid);
  return true;
}

void TMskHabitEdFrame::AddTestRecord() {
  QRandomGenerator* random = QRandomGenerator::global();
  // Any negative id makes EditKind answer with the page's kind.
  const TAptpArea pair = AdvKindToAptpArea(EditKind(-2));
  // The upper bound of bounded() is exclusive: 5 to 25 floors and 1 to 4 rooms. The floor drawn
  // below uses floors + 1 for that reason and can be the top one.
  const int floors = random->bounded(5, 26);
  const int rooms = random->bounded(1, 5);
  const auto set = [&](const char* field, const QVariant& value) {
    // A field that the layer does not have is passed over, so the same list serves layers with
    // different fields.
    if (const std::optional<int> id = DLW->GetFieldIdByName(QString::fromLatin1(field)))
      DLW->SetFieldValue(*id, value);
  };
  set("aptp_id", pair.Aptp);
  set("area_id", pair.Area);
  set("tlrmqt", rooms);
  set("slrmqt", pair.Aptp == 2 ? 1 : rooms);
  set("rgn_id", random->bounded(1, 40));
  set("bldht", floors);
  set("bldflr", random->bounded(1, floors + 1));
  set("sqtl", rooms * 180 + random->bounded(200));  // tenths of a square metre
  set("sqlf", rooms * 120 + random->bounded(100));
  set("sqkt", 60 + random->bounded(60));
  set("prc", 3000 + random->bounded(20000));
  set("prcunit_id", 1);
  set("act_id", 1);
  set("phones", QStringLiteral("(495) %1-%2-%3")
                    .arg(random->bounded(100, 1000))
                    .arg(random->bounded(10, 100))
                    .arg(random->bounded(10, 100)));
  set("bldaddr", QString::number(random->bounded(1, 120)));
  QString note = QStringLiteral("Тестовая запись");
  if (PageDesc && !PageDesc->Url2.isEmpty()) note += u' ' + PageDesc->Url2;
  set("cm", note);
}

TMskHabitEdWithImportFrame::TMskHabitEdWithImportFrame(QWidget* owner) : TMskHabitEdFrame(owner) {
  ActionImportMak->setVisible(true);
  ActionImportMak->setEnabled(true);
}

TSpbHabitEdFrame::TSpbHabitEdFrame(QWidget* owner) : TMskHabitEdFrame(owner) {
  // The base constructor has already set the Moscow editor; this assignment has to come after it.
  CreateEditor = &TSpbHabitEditFrame::CreateInstance;
  HideShowMapButton();
}

QString GetDataErrorText(const std::exception& e) {
  // The person sees the help context number of the exception, not its message text.
  return QStringLiteral("При получении данных возникла ошибка:\r\nОшибка с кодом ") +
         QString::number(ExceptionHelpContext(e));
}

TMskHabitRentEdFrame::TMskHabitRentEdFrame(QWidget* owner) : TMskHabitEdFrame(owner) {
  CreateEditor = &TMskHabitRentEditFrame::CreateInstance;
  OnRetryGetData = [this] { SetGridActive(true, true); };
}

void TMskHabitRentEdFrame::OpenDLError(const std::exception& e) {
  // The label gets its text before the base class handles the error.
  LabelGetDataError->setText(GetDataErrorText(e));
  TMskHabitEdFrame::OpenDLError(e);
}

bool TMskHabitRentEdFrame::CreateEditFrame(int recId, TBaseEditFrame*& frame) {
  VYM_ASSERT(PageDesc);
  // An existing record is made the grid's current one before its editor is built; a new one leaves
  // the selection alone.
  if (recId >= 0) Grid->SetCurRecId(recId);
  int id = recId;
  frame = CreateEditor(dlwBroker->DataLayer(), id, PageDesc, Grid);
  return true;
}
