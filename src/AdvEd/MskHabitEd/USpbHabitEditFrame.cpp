/*
 * Reuses the Moscow flat and room forms unchanged and replaces the phone check in both. The kind
 * picks the class, and the base's CreateInstanceOf builds the frame and names this class in its
 * errors.
 */
#include "USpbHabitEditFrame.h"

#include <QLineEdit>

namespace {

template <class T>
TMskHabitEditFrame* Make(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents) {
  return new T(pageDesc, grid, agents);
}

}  // namespace

TSpbHabitEditFrame::TSpbHabitEditFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents)
    : TMskHabitEditFrame(pageDesc, grid, agents) {}

TEditFrameClass TSpbHabitEditFrame::GetEditFrameClass(TAdvKind kind) {
  // City and region rooms share one frame; other kinds get the flat frame.
  if (kind == TAdvKind::CityRoom || kind == TAdvKind::RegionRoom) return &Make<TSpbHabitEditRoomFrame>;
  return &Make<TSpbHabitEditFrame>;
}

TMskHabitEditFrame* TSpbHabitEditFrame::CreateInstance(IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                                       TDataLayerGrid* grid) {
  return CreateInstanceOf(&TSpbHabitEditFrame::GetEditFrameClass, "TSpbHabitEditFrame", agents, recId,
                          pageDesc, grid);
}

bool TSpbHabitEditFrame::CheckContactPhones() {
  return CheckPhoneList(ePhones, QStringLiteral("Телефоны для связи"), true);
}

TSpbHabitEditRoomFrame::TSpbHabitEditRoomFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents)
    : TMskHabitEditRoomFrame(pageDesc, grid, agents) {}

bool TSpbHabitEditRoomFrame::CheckContactPhones() {
  // Repeated from the flat frame because this class derives from the Moscow room frame, not from
  // TSpbHabitEditFrame. A change to one check must be made in both.
  return CheckPhoneList(ePhones, QStringLiteral("Телефоны для связи"), true);
}
