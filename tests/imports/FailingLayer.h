/*
 * Forwards the IDataLayer calls to a wrapped layer and counts the posts on the way, so that one
 * post can throw instead of arriving. A test sets FailPost, hands this object to the code it runs,
 * and afterwards reads the outcome from the wrapped layer itself. Apart from the post counter no
 * state is kept here, so both objects show the same records and the same editing state.
 */
#pragma once
// A data layer that passes everything to another and fails one chosen post: a table that refuses a
// record, or a disk that fails half way through an import.

#include "com/UComObject.h"
#include "datalayer/IDataLayer.h"
#include "utils/UVymError.h"

class TFailingLayer : public TComObject<IDataLayer> {
 public:
  // The pointer is kept as it is, without a reference of its own, so the caller has to keep the
  // inner layer alive while this object is in use. It must not be null: the forwarding methods use
  // it unchecked.
  explicit TFailingLayer(IDataLayer* inner) : Inner(inner) {}
  // Set it before the post it names is made. The count starts at 1, so the default matches no
  // post.
  int FailPost = -1;  // the number of the post that fails, from 1; -1 none
  // Counts attempts, the failing one included, and is not reset: a second import through the same
  // object goes on from the old number.
  int Posts = 0;

  int FieldCount() override { return Inner->FieldCount(); }
  std::optional<int> GetFieldIdByName(const QString& name) override { return Inner->GetFieldIdByName(name); }
  int FieldIdByName(const QString& name) override { return Inner->FieldIdByName(name); }
  QString FieldName(int fieldId) override { return Inner->FieldName(fieldId); }
  TFieldType FieldType(int fieldId) override { return Inner->FieldType(fieldId); }
  bool FieldReadOnly(int fieldId) override { return Inner->FieldReadOnly(fieldId); }
  int RecordCount() override { return Inner->RecordCount(); }
  std::optional<int> RecIdByIdx(int index) override { return Inner->RecIdByIdx(index); }
  std::optional<int> IndexOfRecId(int recId) override { return Inner->IndexOfRecId(recId); }
  std::optional<QVariant> GetFieldValue(int recId, int fieldId, int kind) override {
    return Inner->GetFieldValue(recId, fieldId, kind);
  }
  std::optional<int> RecIdByKey(int fieldId, const QVariant& key) override {
    return Inner->RecIdByKey(fieldId, key);
  }
  QString GetLimXML() override { return Inner->GetLimXML(); }
  void SetLimXmlEx(const QString& lim, int flags) override { Inner->SetLimXmlEx(lim, flags); }
  QString GetSortXML() override { return Inner->GetSortXML(); }
  void SetSortXML(const QString& sort) override { Inner->SetSortXML(sort); }
  void Refresh() override { Inner->Refresh(); }
  void RefreshSort() override { Inner->RefreshSort(); }
  void EditRec(int recId) override { Inner->EditRec(recId); }
  void EditRecAsRead(int recId, std::optional<std::int32_t> asRead) override {
    Inner->EditRecAsRead(recId, asRead);
  }
  std::optional<std::int32_t> RereadRecord(int recId) override { return Inner->RereadRecord(recId); }
  bool Editing() override { return Inner->Editing(); }
  int EditingRecId() override { return Inner->EditingRecId(); }
  void SetFieldValue(int fieldId, const QVariant& value) override { Inner->SetFieldValue(fieldId, value); }
  int PostChanges() override {
    // The count goes up before the comparison. With FailPost = 7 six posts pass, the seventh
    // throws, and the eighth passes again because only equality fails. The throw comes before
    // Inner is called, so the record's edit stays open there until the caller cancels it.
    if (++Posts == FailPost) throw EVymError(QStringLiteral("диск переполнен"));
    return Inner->PostChanges();
  }
  void CancelChanges() override { Inner->CancelChanges(); }
  void DisableControls() override { Inner->DisableControls(); }
  void EnableControls(bool commit) override { Inner->EnableControls(commit); }
  bool IsMarked(int recId) override { return Inner->IsMarked(recId); }
  void SetMarked(int recId, bool marked) override { Inner->SetMarked(recId, marked); }
  int MarkedCount() override { return Inner->MarkedCount(); }
  std::vector<int> MarkedRecIds() override { return Inner->MarkedRecIds(); }
  void MarkAll() override { Inner->MarkAll(); }
  void ClearAllMarks() override { Inner->ClearAllMarks(); }
  void InverseMarks() override { Inner->InverseMarks(); }
  TXmlDocument GetAllMarks() override { return Inner->GetAllMarks(); }
  void SetAllMarks(const QString& marksXml) override { Inner->SetAllMarks(marksXml); }
  bool GetShowOnlyMarked() override { return Inner->GetShowOnlyMarked(); }
  void SetShowOnlyMarked(bool value) override { Inner->SetShowOnlyMarked(value); }
  QString RecordElementName() override { return Inner->RecordElementName(); }

 private:
  IDataLayer* Inner;
};
