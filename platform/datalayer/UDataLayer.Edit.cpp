// Editing one record of a layer and posting it to the table beneath.
#include "UDataLayer.h"

#include <QScopeGuard>

#include "utils/UVymError.h"

void TDataLayer::EditRec(int recId) {
  if (recId != -2 && !Tab->HasRecord(recId))
    throw EVymError(QStringLiteral("Таблица \"%1\": запись %2 не найдена").arg(Tab->Name()).arg(recId));
  const std::optional<std::int32_t> asRead = recId >= 0 ? Tab->CheckedVersion(recId) : std::nullopt;
  std::unique_lock lock(StateLock);
  Edit = TEdit{recId, {}, asRead};
}

void TDataLayer::EditRecAsRead(int recId, std::optional<std::int32_t> asRead) {
  if (recId != -2 && !Tab->HasRecord(recId))
    throw EVymError(QStringLiteral("Таблица \"%1\": запись %2 не найдена").arg(Tab->Name()).arg(recId));
  std::unique_lock lock(StateLock);
  Edit = TEdit{recId, {}, recId >= 0 ? asRead : std::nullopt};
}

std::optional<std::int32_t> TDataLayer::RereadRecord(int recId) {
  if (recId < 0) return std::nullopt;
  return Tab->Reread(recId);
}

bool TDataLayer::Editing() {
  std::shared_lock lock(StateLock);
  return Edit.has_value();
}

int TDataLayer::EditingRecId() {
  std::shared_lock lock(StateLock);
  return Edit ? Edit->RecId : -1;
}

void TDataLayer::SetFieldValue(int fieldId, const QVariant& value) {
  CheckField(fieldId);
  // The id is written only into a new record; an existing one keeps its own, so setting that
  // same id again is no change.
  const bool isId = !Fields->IsDerived(fieldId) && Fields->FieldName(fieldId) == u"id";
  if (Fields->IsReadOnly(fieldId) && !isId)
    throw EVymError(QStringLiteral("Поле \"%1\" нельзя изменить").arg(Fields->FieldName(fieldId)));
  // Checked now, so that a wrong value is reported where it was given.
  const auto checked = CoerceValue(value, Fields->FieldType(fieldId), Fields->FieldName(fieldId));
  std::unique_lock lock(StateLock);
  if (!Edit) throw EVymError(QStringLiteral("Таблица \"%1\": запись не редактируется").arg(Tab->Name()));
  if (isId) {
    const int given = checked ? checked->toInt() : 0;
    if (Edit->RecId >= 0 && given == Edit->RecId) return;
    if (Edit->RecId >= 0 || given <= 0)
      throw EVymError(QStringLiteral("Поле \"%1\" нельзя изменить").arg(Fields->FieldName(fieldId)));
  }
  Edit->Values[fieldId] = checked;
}

int TDataLayer::PostChanges() {
  TEdit edit;
  {
    std::shared_lock lock(StateLock);
    if (!Edit) throw EVymError(QStringLiteral("Таблица \"%1\": запись не редактируется").arg(Tab->Name()));
    edit = *Edit;
  }
  TFieldChanges changes;
  for (const auto& [field, value] : edit.Values) changes.emplace_back(Fields->TableField(field), value);
  // Posted or refused, the edit ends: a refused value must not stay on screen as if the table held it.
  // Whoever asked for the post keeps what the user typed and may edit again.
  const auto endEdit = qScopeGuard([this] {
    std::unique_lock lock(StateLock);
    Edit.reset();
  });
  try {
    return Tab->Post(edit.RecId, changes, edit.AsRead);
  } catch (const EVymError& e) {
    // What is shown of the record becomes what is stored, so that the person sees the other change.
    if (e.helpContext() == hcRecordChanged) Tab->Reread(edit.RecId);
    throw;
  }
}

void TDataLayer::CancelChanges() {
  std::unique_lock lock(StateLock);
  Edit.reset();
}

void TDataLayer::DisableControls() {
  Tab->BeginBatch();
  std::unique_lock lock(StateLock);
  ++ControlsDisabled;
}

void TDataLayer::EnableControls(bool commit) {
  {
    std::unique_lock lock(StateLock);
    if (ControlsDisabled == 0) return;
    --ControlsDisabled;
  }
  Tab->EndBatch(commit);
}
