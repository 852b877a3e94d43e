#pragma once
// A layer: an ordered vector of record ids over a table, or over the records of another layer.
// Filter and sort run over the table's shared columns; the result is swapped in only when
// everything succeeded, so a failure leaves the earlier filter and records as they were.
// Readers on any thread take the layer's shared lock; changes of state take it exclusively.

#include "IDataLayer.h"
#include "ULayerFields.h"
#include "ULimits.h"
#include "USort.h"

#include <optional>
#include <shared_mutex>
#include <unordered_map>
#include <unordered_set>

struct TStatisticSpec {
  std::vector<int> Fields;  // totals and counts with a value over 0
  std::optional<int> SpecTariff, UpdateTime;
};

class TDataLayer : public TComObject<IDataLayer, IDataLayerInside, IDataLayerEventSource> {
 public:
  struct TOptions {
    bool LimAndSortInBased = false;
    bool LimWithMarked = true;
    QString RecordElement = QStringLiteral("record");
    QString Lim, Sort;
    TXmlNode Statistic;  // "statistic" element: fields, spec-tariff-field, updt-field
  };
  // Over a table (Base null) or over the records of Base, which then supplies the table.
  TDataLayer(TTablePtr table, std::shared_ptr<const TLayerFields> fields, TComPtr<IDataLayer> base,
             const TOptions& options);
  ~TDataLayer() override;

  const std::shared_ptr<const TLayerFields>& LayerFields() const { return Fields; }
  // The layers below first, then this one; events only with lfNotify.
  void RefreshEx(int flags);
  // The layer's records before show-only-marked narrows them (WithMarks false) or after.
  std::vector<std::int32_t> ResultIds(bool withMarks) const;

  // IDataLayer
  int FieldCount() override { return Fields->Count(); }
  std::optional<int> GetFieldIdByName(const QString& name) override { return Fields->FieldId(name); }
  int FieldIdByName(const QString& name) override;
  QString FieldName(int fieldId) override;
  TFieldType FieldType(int fieldId) override;
  bool FieldReadOnly(int fieldId) override;
  int RecordCount() override;
  std::optional<int> RecIdByIdx(int index) override;
  std::optional<int> IndexOfRecId(int recId) override;
  std::optional<QVariant> GetFieldValue(int recId, int fieldId, int kind = vkString) override;
  std::optional<int> RecIdByKey(int fieldId, const QVariant& key) override;
  QString GetLimXML() override;
  void SetLimXmlEx(const QString& lim, int flags) override;
  QString GetSortXML() override;
  void SetSortXML(const QString& sort) override;
  void Refresh() override { RefreshEx(lfNotify); }
  void RefreshSort() override;
  void EditRec(int recId) override;
  void EditRecAsRead(int recId, std::optional<std::int32_t> asRead) override;
  std::optional<std::int32_t> RereadRecord(int recId) override;
  bool Editing() override;
  int EditingRecId() override;
  void SetFieldValue(int fieldId, const QVariant& value) override;
  int PostChanges() override;
  void CancelChanges() override;
  void DisableControls() override;
  void EnableControls(bool commit = true) override;
  bool IsMarked(int recId) override;
  void SetMarked(int recId, bool marked) override;
  int MarkedCount() override;
  std::vector<int> MarkedRecIds() override;
  void MarkAll() override;
  void ClearAllMarks() override;
  void InverseMarks() override;
  TXmlDocument GetAllMarks() override;
  void SetAllMarks(const QString& marksXml) override;
  bool GetShowOnlyMarked() override;
  void SetShowOnlyMarked(bool value) override;
  QString RecordElementName() override { return Options.RecordElement; }

  // IDataLayerInside
  TTablePtr Table() override { return Tab; }
  TComPtr<IDataLayer> BasedOn() override { return Base; }
  std::optional<TXmlDocument> Statistic() override;
  bool LimAndSortInBased() override { return Options.LimAndSortInBased; }
  const TXmlNode& StatisticDefinition() const { return Options.Statistic; }

  // IDataLayerEventSource
  void SetEventReceiver(IDataLayerEventReceiver* receiver) override;
  void SetFetching(bool go) override;

 private:
  struct TResult {
    std::vector<std::int32_t> Ids;
    std::optional<TXmlDocument> Stats;
    std::uint64_t Generation = 0;  // of the table when the records were read
  };
  // Computes the records for a filter and sort without touching the layer's state.
  TResult Compute(const TLimit* lim, const std::vector<TSortKey>& sort) const;
  TXmlDocument ComputeStatistic(const std::vector<std::int32_t>& ids) const;
  void Apply(TResult result);  // under the exclusive lock
  // A layer straight over a table with nothing to filter reads its records on first use, so that
  // opening it and filtering it at once reads the table once.
  void EnsureComputed();
  std::atomic<bool> Pending{false};
  // The table's generation that the records were computed from; a layer whose table has not changed
  // since (nor any base's) holds what a refresh would give.
  std::atomic<std::uint64_t> ComputedGeneration{0};
  bool Outdated() const;
  // A layer over a base without a filter or sort of its own holds the base's records: it takes them,
  // and the base's statistics when they count the same fields.
  std::optional<TResult> TakeBaseResult(TDataLayer& base) const;
  void RebuildShown();  // under the exclusive lock
  void Notify(std::uint8_t event);
  template <class F>
  void Fetch(int flags, F&& body);
  TDataLayer* BaseLayer() const;
  std::vector<std::int32_t> SourceIds() const;  // what the layer stands on, before its own filter
  void CheckField(int fieldId) const;

  TTablePtr Tab;
  std::shared_ptr<const TLayerFields> Fields;
  TComPtr<IDataLayer> Base;
  TOptions Options;
  std::optional<TStatisticSpec> StatSpec;

  mutable std::shared_mutex StateLock;
  QString LimText, SortText;
  // The filter is kept as its text and compiled again where it is used: compiling is cheap.
  std::vector<TSortKey> Sort;
  std::vector<std::int32_t> Ids;    // filtered and sorted
  std::vector<std::int32_t> Shown;  // Ids narrowed to the marked ones, while that is on
  bool OnlyMarked = false;
  std::optional<TXmlDocument> Stats;
  mutable std::mutex IndexLock;
  mutable std::unordered_map<std::int32_t, std::int32_t> IndexOf;  // built on first request
  mutable bool IndexBuilt = false;

  std::vector<std::int32_t> MarkOrder;
  std::unordered_set<std::int32_t> Marks;

  struct TEdit {
    std::int32_t RecId = -2;
    std::map<int, std::optional<QVariant>> Values;
    std::optional<std::int32_t> AsRead;  // the record's version the edit rests on
  };
  std::optional<TEdit> Edit;
  int ControlsDisabled = 0;

  std::mutex ReceiverLock;
  TComPtr<IDataLayerEventReceiver> Receiver;
  std::atomic<bool> StopRequested{false};
};
