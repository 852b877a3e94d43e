// What the page writes straight into its table: archive, sale state, publication mark, memo and the
// developer's test record. A failed write cancels the pending changes, so the record stays as it was.
#include "UBasePageEdFrame.h"

#include "AdvEd/MyBase/UPublicationUtils.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "utils/UVymError.h"

#include <QPlainTextEdit>

namespace {

// Runs a write on the layer; any failure cancels it and comes out as "Class.Method: text".
template <class F>
void Write(TDataLayerWrap* layer, const QString& where, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    try {
      if (layer->GetActive() && layer->DataLayer()->Editing()) layer->CancelChanges();
    } catch (const std::exception&) {
      // the first failure is the one worth telling
    }
    throw EVymError(where + QStringLiteral(": ") + ExceptionText(e), ExceptionHelpContext(e));
  }
}

// Compares two memos as the user sees them: blanks around do not count, nor the case of Latin letters.
bool SameMemo(const QString& a, const QString& b) {
  const QString x = a.trimmed(), y = b.trimmed();
  if (x.size() != y.size()) return false;
  for (qsizetype i = 0; i < x.size(); ++i) {
    QChar c = x[i], d = y[i];
    if (c.unicode() < 128) c = c.toUpper();
    if (d.unicode() < 128) d = d.toUpper();
    if (c != d) return false;
  }
  return true;
}
}  // namespace

void TBasePageEdFrame::DeleteRecToArchive(int recId) {
  if (recId < 0 || HeldByEditor(recId)) return;
  Write(DLW, ClassName() + QStringLiteral(".DeleteRecToArchive"), [&] {
    // The mark goes first: a record that leaves the list keeps no mark behind.
    if (DLW->IsMarked(recId)) DLW->ToggleMark(recId);
    const int archive = CheckFieldId(DLW->GetFieldIdByName(QStringLiteral("archive")), __LINE__);
    const int mark = CheckFieldId(DLW->GetFieldIdByName(QStringLiteral("mark_for_publication")), __LINE__);
    const std::int32_t word = DLW->GetFieldValue(recId, mark, vkInteger).value_or(0).toInt();
    DLW->EditRec(recId);
    DLW->SetFieldValue(mark, ClearPublicationMark(word));
    DLW->SetFieldValue(archive, 1);
    MarkBaseModified();
    DLW->PostChanges();
  });
}

void TBasePageEdFrame::ArchiveAll(const std::vector<int>& ids) {
  // One transaction; a failure keeps the records archived before it and is told.
  TDisabledControls batch(*DLW);
  std::optional<EVymError> failure;
  for (int id : ids) {
    try {
      DeleteRecToArchive(id);
    } catch (const std::exception& e) {
      failure.emplace(ExceptionText(e), ExceptionHelpContext(e));
      break;
    }
  }
  batch.Commit();
  if (failure) {
    DLW->Refresh();
    NotifyBaseChanged();
    throw *failure;
  }
}

void TBasePageEdFrame::ActionDeleteExecute() {
  FailedAction = ActionDelete;
  struct TFocus {
    TBasePageEdFrame* Page;
    ~TFocus() { Page->SetFocusOnGrid(); }
  } focus{this};
  WithErrorContext(ClassName() + QStringLiteral(".ActionDeleteExecute"), [&] {
    // The ids first: archived records leave the list while the walk goes on.
    std::vector<int> ids;
    for (int i = DLW->RecordCount() - 1; i >= 0; --i)
      if (const std::optional<int> id = DLW->RecIdByIdx(i); id && DLW->IsMarked(*id)) ids.push_back(*id);
    if (ids.empty()) {
      if (const std::optional<int> current = Grid->GetCurRecId()) ids.push_back(*current);
    }
    ArchiveAll(ids);
    DLW->Refresh();
    NotifyBaseChanged();
  });
}

void TBasePageEdFrame::ActionDeleteAllSoldExecute() {
  WithErrorContext(ClassName() + QStringLiteral(".ActionDeleteAllSoldExecute"), [&] {
    const int act = CheckFieldId(DLW->GetFieldIdByName(QStringLiteral("act_id")), __LINE__);
    std::vector<int> ids;
    const int count = DLW->RecordCount();
    for (int i = 0; i < count; ++i) {
      const int id = CheckFieldId(DLW->RecIdByIdx(i), __LINE__);
      if (DLW->GetFieldValue(id, act, vkInteger).value_or(0).toInt() == 4) ids.push_back(id);
    }
    ArchiveAll(ids);
    DLW->Refresh();
    NotifyBaseChanged();
  });
}

void TBasePageEdFrame::SetAct(int value) {
  Write(DLW, ClassName() + QStringLiteral(".SetAct"), [&] {
    const int act = CheckFieldId(DLW->GetFieldIdByName(QStringLiteral("act_id")), __LINE__);
    const std::optional<int> recId = Grid->GetCurRecId();
    if (!recId || HeldByEditor(*recId)) return;
    DLW->EditRec(*recId);
    DLW->SetFieldValue(act, value);
    MarkBaseModified();
    DLW->PostChanges();
    DLW->Refresh();
  });
}

void TBasePageEdFrame::SetSaleMark(int recId, int value) {
  FailedAction = nullptr;
  if (HeldByEditor(recId)) return;
  RunOrShowError([&] {
    Write(DLW, ClassName() + QStringLiteral(".SetSaleMark"), [&] {
      const int act = CheckFieldId(DLW->GetFieldIdByName(QStringLiteral("act_id")), __LINE__);
      DLW->EditRec(recId);
      DLW->SetFieldValue(act, value);
      MarkBaseModified();
      DLW->PostChanges();
      Grid->viewport()->update();
    });
  });
}

bool TBasePageEdFrame::IsGraySaleMark(int index) {
  return WithErrorContext(ClassName() + QStringLiteral(".IsGraySaleMark"), [&] {
    const std::optional<int> recId = DLW->RecIdByIdx(index);
    if (!recId) return false;
    const std::optional<QVariant> act = DLW->GetFieldValue(*recId, QStringLiteral("act_id"), vkInteger);
    return act && act->toInt() > 1;
  });
}

void TBasePageEdFrame::MarkForPublication(int recId, bool mark) {
  if (HeldByEditor(recId)) return;
  Write(DLW, ClassName() + QStringLiteral(".MarkForPublication"), [&] {
    const int field = CheckFieldId(DLW->GetFieldIdByName(QStringLiteral("mark_for_publication")), __LINE__);
    const std::int32_t word = DLW->GetFieldValue(recId, field, vkInteger).value_or(0).toInt();
    const std::int32_t next = mark ? SetPublicationMark(word) : ClearPublicationMark(word);
    DLW->EditRec(recId);
    DLW->SetFieldValue(field, next);
    DLW->PostChanges();
  });
}

void TBasePageEdFrame::GridToggleMark(int recId) {
  // The grid's mark is the record's bit: neither moves while the dialog holds the record.
  if (HeldByEditor(recId)) {
    DLW->ToggleMark(recId);
    return;
  }
  try {
    MarkForPublication(recId, DLW->IsMarked(recId));
  } catch (const std::exception&) {
    // The mark shows what is stored: a refused write takes it back.
    DLW->ToggleMark(recId);
    throw;
  }
  MarksChanged(true);
}

void TBasePageEdFrame::GridAllMark() {
  TDisabledControls batch(*DLW);
  const int field = CheckFieldId(DLW->GetFieldIdByName(QStringLiteral("mark_for_publication")), __LINE__);
  for (int i = 0; i < DLW->RecordCount(); ++i) {
    const std::optional<int> id = DLW->RecIdByIdx(i);
    if (!id) continue;
    const bool marked = DLW->IsMarked(*id);
    // Records whose bit already agrees are not written again.
    if (TestPublicationMark(DLW->GetFieldValue(*id, field, vkInteger).value_or(0).toInt()) != marked)
      MarkForPublication(*id, marked);
  }
  batch.Commit();
  TBasePageFrame::MarksChanged(true);
}

void TBasePageEdFrame::MarksChanged(bool fromGrid) {
  // The page's own mark commands change many marks at once: bit 0 follows them all.
  if (!fromGrid && DLW->GetActive()) {
    GridAllMark();
    return;
  }
  TBasePageFrame::MarksChanged(fromGrid);
}

void TBasePageEdFrame::SaveUserMemo() {
  if (!HasRecords() || MemoRecId < 0 || Editing) return;
  FailedAction = nullptr;
  RunOrShowError([&] {
    Write(DLW, ClassName() + QStringLiteral(".SaveUserMemo"), [&] {
      const int field = CheckFieldId(DLW->GetFieldIdByName(QStringLiteral("user_memo")), __LINE__);
      const std::optional<QVariant> stored = DLW->GetFieldValue(MemoRecId, field);
      const QString text = MemoText.left(UserMemoLimit);
      if (stored && SameMemo(stored->toString(), text)) return;
      DLW->EditRec(MemoRecId);
      DLW->SetFieldValue(field, text);
      MarkBaseModified();
      DLW->PostChanges();
      DLW->Refresh();
    });
  });
}

void TBasePageEdFrame::AddTestRecord() {
  throw EVymError(ClassName() + QStringLiteral(".AddTestRecord not implemented"));
}

void TBasePageEdFrame::ActionAddTestRecordExecute() {
  Write(DLW, ClassName() + QStringLiteral(".ActionAddTestRecordExecute"), [&] {
    DLW->EditRec(-2);
    AddTestRecord();
    MarkBaseModified();
    const int recId = DLW->PostChanges();
    DLW->Refresh();
    Grid->SetCurRecId(recId);
    NotifyBaseChanged();
  });
}
