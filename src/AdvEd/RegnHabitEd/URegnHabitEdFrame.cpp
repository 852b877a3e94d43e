/*
 * Chooses the flat or room editor for a record of the own-adverts page. EditorKindOf finds the
 * kind, and CreateEditFrame stores it in the shared page description before the editor is built
 * from that description.
 */
#include "URegnHabitEdFrame.h"

#include "AdvEd/MskHabitEd/UMskHabitEdFrame.h"
#include "URegnHabitEditFrame.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "utils/UVymError.h"

#include <QLabel>

VYM_COCLASS(TRegnHabitEdFrameClass, "RegnHabitEdFrameClass", TRegnHabitEdFrame)

TRegnHabitEdFrame::TRegnHabitEdFrame(QWidget* owner) : TBasePageEdFrame(owner) {
  HideShowMapButton();
  LabelGetDataError->setAlignment(Qt::AlignCenter);
  OnRetryGetData = [this] { SetGridActive(true, true); };
}

void TRegnHabitEdFrame::OpenDLError(const std::exception& e) {
  LabelGetDataError->setText(GetDataErrorText(e));
  TBasePageEdFrame::OpenDLError(e);
}

int TRegnHabitEdFrame::EditorKindOf(int recId) {
  VYM_ASSERT(PageDesc);
  // Here 4 means that no kind was found, as for a new advert (-2) or a record without the field.
  // With a stored 2 the result is 2; with nothing stored and a page kind of 1 it is 1.
  std::uint8_t kind = 4;
  if (recId != -2)
    if (const std::optional<QVariant> aptp = DLW->GetFieldValue(recId, QStringLiteral("aptp_id"), vkInteger))
      kind = std::uint8_t(aptp->toInt() & 0xFF);
  return kind == 4 ? std::uint8_t(PageDesc->Kind & 0xFF) : kind;
}

bool TRegnHabitEdFrame::CreateEditFrame(int recId, TBaseEditFrame*& frame) {
  // The editor reads the kind from the page description, and the page keeps it.
  PageDesc->Kind = EditorKindOf(recId);
  int id = recId;
  frame = TRegnHabitEditFrame::CreateInstance(dlwBroker->DataLayer(), id, PageDesc, Grid);
  return true;
}
