// The edit dialog on one record of the page, and the web map window of its advert.
#include "UBasePageEdFrame.h"

#include "UAdvEditForm.h"
#include "UBaseEditFrame.h"

#include "VymFrameLib/VymMessages.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UMessages.h"
#include "utils/UVymError.h"

#include <memory>

void TBasePageEdFrame::ShowWebMap(const QString& strId, const QString& bldAddr) {
  // The list has the whole page: the map shows in a window of its own.
  QString habit;
  GetHabitText(habit);
  ShowGoogleMapForm(strId, bldAddr, habit);
}

QWidget* TBasePageEdFrame::PageWidget() {
  return this;
}

bool TBasePageEdFrame::HeldByEditor(int recId) const {
  return OpenEditForm && OpenEditForm->isVisible() && OpenEditForm->EditFrame() &&
         OpenEditForm->EditFrame()->RecId == recId;
}

TBaseEditFrame* TBasePageEdFrame::CreateEditorFor(int recId) {
  TBaseEditFrame* frame = nullptr;
  return CreateEditFrame(recId, frame) ? frame : nullptr;
}

bool TBasePageEdFrame::EditRec(int recId, bool addPhoto) {
  // Input that reaches the page while a dialog runs events must not open a second one over it.
  if (Editing) return false;
  return WithErrorContext(ClassName() + QStringLiteral(".EditRec"), [&] {
    FlushUserMemo();
    const bool was = std::exchange(Editing, true);
    struct TRestore {
      bool& Flag;
      bool Old;
      ~TRestore() { Flag = Old; }
    } restore{Editing, was};
    StepLog(QStringLiteral("EditRec"), QStringLiteral("1"));
    TBaseEditFrame* made = nullptr;
    if (!CreateEditFrame(recId, made)) return false;
    std::unique_ptr<TBaseEditFrame> frame(made);
    StepLog(QStringLiteral("EditRec"), QStringLiteral("2"));
    auto form = std::make_unique<TAdvEditForm>(this, frame.get(), PageDesc, Grid);
    OpenEditForm = form.get();
    if (addPhoto) PostMessage(frame.get(), WM_ADDNEXTPHOTO);
    StepLog(QStringLiteral("EditRec"), QStringLiteral("3"));
    const bool ok = form->exec() == QDialog::Accepted;
    // What the dialog saved is in the table whether it ended with OK or not.
    if (ok || form->SavedAny()) {
      DLW->Refresh();
      // A new record's id is the one the frame posted.
      const int current = recId == -2 ? form->EditFrame()->RecId : recId;
      if (current >= 0) Grid->SetCurRecId(current);
      NotifyBaseChanged();
      MarkBaseModified();
    }
    SetFocusOnGrid();
    form.reset();
    frame.reset();
    return ok;
  });
}
