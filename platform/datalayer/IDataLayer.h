#pragma once
// What pages see of a data layer: its fields, its records in order, filter and sort as XML, edits,
// marks, fetch events, and a look inside (its table, the layer it is based on, its statistics).

#include "UDataTypes.h"
#include "UTable.h"
#include "com/UComObject.h"
#include "xml/UXmlDom.h"

#include <QString>
#include <QVariant>

#include <optional>

// Fetch events: 0 a request begins, 1 it ends, 2 it goes on, 3 the data settled, 4 fetch error.
enum TDataLayerEvent : std::uint8_t {
  dleBegin = 0,
  dleEnd = 1,
  dleContinue = 2,
  dleSettled = 3,
  dleError = 4
};

class IDataLayerEventReceiver : public IUnknown {
 public:
  VYM_INTERFACE_ID("{61774815-E447-455B-8903-5D396BC5401B}");
  virtual void OnDataLayerEvent(std::uint8_t event) = 0;

 protected:
  ~IDataLayerEventReceiver() = default;
};

class IDataLayerEventSource : public IUnknown {
 public:
  VYM_INTERFACE_ID("{6BB40FFC-1238-4012-8722-BFC465447786}");
  virtual void SetEventReceiver(IDataLayerEventReceiver* receiver) = 0;  // nullptr removes it
  virtual void SetFetching(bool go) = 0;                                 // false stops a running fetch

 protected:
  ~IDataLayerEventSource() = default;
};

// SetLimXmlEx flags.
enum TLimFlags { lfQuiet = 0, lfNotify = 1 };

class IDataLayer : public IUnknown {
 public:
  VYM_INTERFACE_ID("{3F0B6E21-8C47-4D59-A1E2-7B5C9D04E6A3}");

  // Fields: ids from 1; 0 is never a field.
  virtual int FieldCount() = 0;
  virtual std::optional<int> GetFieldIdByName(const QString& name) = 0;
  virtual int FieldIdByName(const QString& name) = 0;  // raises when the layer has no such field
  virtual QString FieldName(int fieldId) = 0;
  virtual TFieldType FieldType(int fieldId) = 0;
  virtual bool FieldReadOnly(int fieldId) = 0;

  // Records in the layer's order; show-only-marked narrows them.
  virtual int RecordCount() = 0;
  virtual std::optional<int> RecIdByIdx(int index) = 0;
  virtual std::optional<int> IndexOfRecId(int recId) = 0;
  // Nullopt when the record has no value there (or none that can be read as Kind).
  virtual std::optional<QVariant> GetFieldValue(int recId, int fieldId, int kind = vkString) = 0;
  // The first record whose field equals Key, among all records the layer stands on: the layer's own
  // filter, and so the last listing made through it, does not change the answer.
  virtual std::optional<int> RecIdByKey(int fieldId, const QVariant& key) = 0;
  std::optional<int> Locate(int fieldId, const QVariant& key) { return RecIdByKey(fieldId, key); }

  virtual QString GetLimXML() = 0;
  // Replaces the filter and fetches again; empty removes it. A filter that cannot be applied raises
  // and leaves the earlier filter and records as they were.
  virtual void SetLimXmlEx(const QString& lim, int flags) = 0;
  virtual QString GetSortXML() = 0;
  virtual void SetSortXML(const QString& sort) = 0;
  virtual void Refresh() = 0;      // the layers below first, then this one's filter and sort again
  virtual void RefreshSort() = 0;  // only the order

  // Edits: -2 starts a new record. One record at a time; reads of it see the pending values.
  // A post rests on what this process read of the record: EditRec refuses a record that another
  // program changed since (hcRecordChanged) and takes it afresh; EditRecAsRead, for values read
  // earlier (an editor open for a while), lets the post refuse when the record's version is no
  // longer AsRead.
  virtual void EditRec(int recId) = 0;
  virtual void EditRecAsRead(int recId, std::optional<std::int32_t> asRead) = 0;
  // Reads the record again from its table, so that what is shown of it is what is stored now.
  // Answers its version, none where the table keeps none.
  virtual std::optional<std::int32_t> RereadRecord(int recId) = 0;
  virtual bool Editing() = 0;
  virtual int EditingRecId() = 0;
  virtual void SetFieldValue(int fieldId, const QVariant& value) = 0;  // invalid variant: no value
  virtual int PostChanges() = 0;                                       // the record's id
  virtual void CancelChanges() = 0;
  // From DisableControls to EnableControls every post is one transaction.
  virtual void DisableControls() = 0;
  virtual void EnableControls(bool commit = true) = 0;

  // Marks, by record id, in the order they were made.
  virtual bool IsMarked(int recId) = 0;
  virtual void SetMarked(int recId, bool marked) = 0;
  virtual int MarkedCount() = 0;
  virtual std::vector<int> MarkedRecIds() = 0;
  virtual void MarkAll() = 0;
  virtual void ClearAllMarks() = 0;
  virtual void InverseMarks() = 0;
  // <marked><ruid>..</ruid>...</marked>: each marked record's "ruid", or its id without that field.
  virtual TXmlDocument GetAllMarks() = 0;
  virtual void SetAllMarks(const QString& marksXml) = 0;
  virtual bool GetShowOnlyMarked() = 0;
  virtual void SetShowOnlyMarked(bool value) = 0;

  // Name of the element that Record2DOMNode makes for a record.
  virtual QString RecordElementName() = 0;

 protected:
  ~IDataLayer() = default;
};

class IDataLayerInside : public IUnknown {
 public:
  VYM_INTERFACE_ID("{9A4D2C7E-5B13-4F80-8E6A-1C2F3B4D5E60}");
  virtual TTablePtr Table() = 0;
  virtual TComPtr<IDataLayer> BasedOn() = 0;
  virtual std::optional<TXmlDocument> Statistic() = 0;
  // Filter and sort are evaluated where the base layer's records live (on a remote source).
  virtual bool LimAndSortInBased() = 0;

 protected:
  ~IDataLayerInside() = default;
};
