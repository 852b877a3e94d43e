/*
 * Computes the ordered record ids of a layer and answers reads from them. Compute builds ids and
 * statistics into a separate result, starting from the table's rows or from the base layer's ids,
 * and Apply then swaps that result in under the exclusive StateLock. A new filter, a new sort, a
 * refresh and the first use of a lazy layer all take this path. Fetch wraps the filter and refresh
 * runs with events and a way to stop them. EnsureComputed may take StateLock itself, so it has to
 * be called before a method locks it.
 */
#include "UDataLayer.h"

#include "URemoteTable.h"
#include "utils/UVymError.h"

#include <algorithm>
#include <functional>

namespace {

// Thrown out of a fetch that was asked to stop; the layer keeps what it had.
struct TFetchStopped {};

// Notifies first and tests the flag second, so a receiver that asks to stop from within the event
// ends the fetch at that same call. Stop refers to the layer's own flag, so this object must not
// outlive the layer.
class TLayerProgress : public TFetchProgress {
 public:
  TLayerProgress(std::function<void()> notify, const std::atomic<bool>& stop)
      : Notify(std::move(notify)), Stop(stop) {}
  void Continue() override {
    if (Notify) Notify();
    if (Stop.load()) throw TFetchStopped();
  }

 private:
  std::function<void()> Notify;
  const std::atomic<bool>& Stop;
};

QString FieldList(const TXmlNode& node, const QString& attr) {
  return node.IsNull() ? QString() : node.Attr(attr);
}

}  // namespace

TDataLayer::TDataLayer(TTablePtr table, std::shared_ptr<const TLayerFields> fields, TComPtr<IDataLayer> base,
                       const TOptions& options)
    : Tab(std::move(table)), Fields(std::move(fields)), Base(std::move(base)), Options(options) {
  VYM_ASSERT(Tab && Fields);
  if (!Options.Statistic.IsNull()) {
    TStatisticSpec spec;
    for (const QString& name :
         FieldList(Options.Statistic, QStringLiteral("fields")).split(u',', Qt::SkipEmptyParts))
      spec.Fields.push_back(FieldIdByName(name.trimmed()));
    // Looked up without an error, unlike the other statistic fields: the default name applies even
    // where the definition does not mention it, and a table without such a field just goes without
    // this count.
    const QString paid =
        Options.Statistic.Attr(QStringLiteral("spec-tariff-field"), QStringLiteral("is_spec_tariff"));
    spec.SpecTariff = Fields->FieldId(paid);
    if (Options.Statistic.HasAttr(QStringLiteral("updt-field")))
      spec.UpdateTime = FieldIdByName(Options.Statistic.Attr(QStringLiteral("updt-field")));
    StatSpec = spec;
  }
  // A new layer stands on what its base holds now, posts made since its last refresh included.
  if (TDataLayer* b = BaseLayer(); b && b->Outdated()) b->RefreshEx(lfQuiet);
  // A filter or sort that does not compile throws here, before any records are read, and no layer
  // comes into being.
  auto lim = CompileLim(Options.Lim, *Fields);
  auto sort = CompileSort(Options.Sort, *Fields);
  // Without a filter or sort of its own a layer reads its records on first use: a page that sets
  // its filter right after opening computes them once. Over a remote table opening is the fetch,
  // so that its failure is the opening's.
  const bool lazy = !lim && sort.empty() && !Tab->IsRemote();
  TResult result = lazy ? TResult() : Compute(lim.get(), sort);
  std::unique_lock lock(StateLock);
  LimText = Options.Lim;
  Sort = std::move(sort);
  SortText = Options.Sort;
  Apply(std::move(result));
  // Must follow Apply, which clears Pending; set earlier, the flag would be lost and a lazy layer
  // would stay empty.
  Pending = lazy;
}

// Computes without holding the lock, so two threads may both do the work. The second test under
// the lock lets only the first result in, and keeps this unfiltered result from replacing one that
// a new filter applied meanwhile. No filter or sort is passed because a layer with either is never
// pending.
void TDataLayer::EnsureComputed() {
  if (!Pending.load()) return;
  TResult result = Compute(nullptr, {});
  std::unique_lock lock(StateLock);
  if (!Pending.load()) return;
  Apply(std::move(result));
}

TDataLayer::~TDataLayer() = default;

// An empty return sends Compute down the full path. That happens when the base is narrowed to its
// marked records and this layer honours that, or when this layer needs statistics that the base
// does not count in the same way.
std::optional<TDataLayer::TResult> TDataLayer::TakeBaseResult(TDataLayer& base) const {
  base.EnsureComputed();
  std::shared_lock lock(base.StateLock);
  if (Options.LimWithMarked && base.OnlyMarked) return std::nullopt;  // a subset of the base's records
  TResult result;
  result.Ids = base.Ids;
  if (!StatSpec) return result;
  if (!base.StatSpec || !base.Stats) return std::nullopt;
  // Field ids are numbers within one layer's own field list, so the two specs are compared by
  // name. The order counts as well: "a,b" does not match "b,a".
  auto names = [](const TLayerFields& fields, const std::vector<int>& ids) {
    QStringList list;
    for (int id : ids) list << fields.FieldName(id);
    return list;
  };
  auto name = [](const TLayerFields& fields, const std::optional<int>& id) {
    return id ? fields.FieldName(*id) : QString();
  };
  const TStatisticSpec& own = *StatSpec;
  const TStatisticSpec& theirs = *base.StatSpec;
  if (names(*Fields, own.Fields) != names(*base.Fields, theirs.Fields) ||
      name(*Fields, own.SpecTariff) != name(*base.Fields, theirs.SpecTariff) ||
      name(*Fields, own.UpdateTime) != name(*base.Fields, theirs.UpdateTime))
    return std::nullopt;
  // Cloned so that the two layers do not share one document.
  result.Stats = base.Stats->Clone();
  return result;
}

// Walks down the chain of bases: a change under any of them makes this layer outdated too.
bool TDataLayer::Outdated() const {
  if (Pending.load()) return false;  // computed when first asked, from what is there then
  if (Tab->Generation() != ComputedGeneration.load() || Tab->SourceChanged()) return true;
  const TDataLayer* base = BaseLayer();
  return base && base->Outdated();
}

TDataLayer* TDataLayer::BaseLayer() const {
  return Base ? dynamic_cast<TDataLayer*>(Base.Get()) : nullptr;
}

// Returns a copy, so the caller can work on the ids after the lock is gone. The cast is needed
// because a const call may be the first use that fills a pending layer.
std::vector<std::int32_t> TDataLayer::ResultIds(bool withMarks) const {
  const_cast<TDataLayer*>(this)->EnsureComputed();
  std::shared_lock lock(StateLock);
  return withMarks && OnlyMarked ? Shown : Ids;
}

std::vector<std::int32_t> TDataLayer::SourceIds() const {
  if (TDataLayer* base = BaseLayer()) return base->ResultIds(Options.LimWithMarked);
  const TColumnsView view = Tab->Columns({});
  return std::vector<std::int32_t>(view.RecIds(), view.RecIds() + view.RowCount());
}

TDataLayer::TResult TDataLayer::Compute(const TLimit* lim, const std::vector<TSortKey>& sort) const {
  std::vector<int> needed;
  if (lim) lim->CollectFields(needed);
  CollectSortFields(sort, needed);
  if (StatSpec) {
    needed.insert(needed.end(), StatSpec->Fields.begin(), StatSpec->Fields.end());
    if (StatSpec->SpecTariff) needed.push_back(*StatSpec->SpecTariff);
    if (StatSpec->UpdateTime) needed.push_back(*StatSpec->UpdateTime);
  }
  // Read before the columns, so that a change during the scan is not missed. If 5 is read here and
  // the table moves to 6 meanwhile, the result carries 5 and Outdated reports the difference; read
  // afterwards, 6 would hide it.
  const std::uint64_t generation = Tab->Generation();
  std::vector<std::int32_t> baseIds;
  TDataLayer* base = BaseLayer();
  if (base && !lim && sort.empty())
    if (std::optional<TResult> taken = TakeBaseResult(*base)) {
      taken->Generation = generation;
      return std::move(*taken);
    }
  if (base)
    baseIds = base->ResultIds(Options.LimWithMarked);
  else
    Tab->BeginRequest();
  const auto eval = Fields->Prepare(needed);
  const TColumnsView& view = eval->View();

  std::vector<std::int32_t> rows;
  if (base) {
    // Keeps the base's order, so this layer's sort starts from it. Ids that no longer have a row
    // in the view are left out.
    rows.reserve(baseIds.size());
    for (std::int32_t id : baseIds)
      if (const std::int32_t row = view.RowOf(id); row >= 0) rows.push_back(row);
    if (lim) rows = FilterRows(*lim, *eval, rows.data(), rows.size());
  } else if (lim) {
    rows = FilterRows(*lim, *eval, nullptr, view.RowCount());
  } else {
    rows.resize(view.RowCount());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = std::int32_t(i);
  }
  // Up to here rows holds row numbers of the view, which the columns are indexed by. They become
  // record ids only after sorting: rows 2, 0 over ids 10, 20, 30 give 30, 10.
  SortRows(sort, *eval, rows);

  TResult result;
  result.Generation = generation;
  result.Ids.resize(rows.size());
  const std::int32_t* recIds = view.RecIds();
  for (std::size_t i = 0; i < rows.size(); ++i) result.Ids[i] = recIds[rows[i]];

  if (StatSpec) {
    TXmlDocument doc = TXmlDocument::WithRoot(QStringLiteral("statistic"));
    TXmlNode root = doc.DocumentElement();
    root.AppendElement(QStringLiteral("rec-count"), QString::number(rows.size()));
    // Only values over zero enter the total and the count: 100, -5, 0, no value and 50 give a
    // total of 150 and a count of 2. The total is written without decimals.
    for (int f : StatSpec->Fields) {
      const TColumn& col = eval->Column(f);
      double total = 0;
      std::int64_t count = 0;
      for (std::int32_t row : rows)
        if (const auto v = col.Get(std::size_t(row)); v && v->toDouble() > 0) {
          total += v->toDouble();
          ++count;
        }
      root.AppendElement(QStringLiteral("total-") + Fields->FieldName(f), QString::number(total, 'f', 0));
      root.AppendElement(QStringLiteral("rec-count-with-") + Fields->FieldName(f), QString::number(count));
    }
    if (StatSpec->SpecTariff) {
      const TColumn& col = eval->Column(*StatSpec->SpecTariff);
      std::int64_t paid = 0;
      for (std::int32_t row : rows)
        if (const auto v = col.Get(std::size_t(row)); v && v->toInt() == 1) ++paid;
      root.AppendElement(QStringLiteral("rec-count-with-") + Fields->FieldName(*StatSpec->SpecTariff),
                         QString::number(paid));
    }
    if (StatSpec->UpdateTime) {
      const TColumn& col = eval->Column(*StatSpec->UpdateTime);
      // Stay empty when no record has a time, and then the min and max elements are left out
      // rather than written as zero.
      std::optional<std::int64_t> lo, hi;
      for (std::int32_t row : rows)
        if (const auto v = col.Get(std::size_t(row))) {
          const std::int64_t t = v->toLongLong();
          lo = lo ? std::min(*lo, t) : t;
          hi = hi ? std::max(*hi, t) : t;
        }
      if (lo) root.AppendElement(QStringLiteral("min-updt"), QString::number(*lo));
      if (hi) root.AppendElement(QStringLiteral("max-updt"), QString::number(*hi));
    }
    result.Stats = doc;
  }
  return result;
}

// The single place where computed records enter the layer. Marks are not touched, but the marked
// subset has to be rebuilt because it depends on Ids. The filter and sort texts are the caller's
// to set under the same lock.
void TDataLayer::Apply(TResult result) {
  Pending = false;
  ComputedGeneration = result.Generation;
  Ids = std::move(result.Ids);
  Stats = std::move(result.Stats);
  RebuildShown();
}

// Shown follows the order of Ids, not the order of marking. It stays empty while show-only-marked
// is off, and readers then use Ids. The index is dropped each time because its positions refer to
// whichever of the two lists is in use.
void TDataLayer::RebuildShown() {
  Shown.clear();
  if (OnlyMarked)
    for (std::int32_t id : Ids)
      if (Marks.count(id)) Shown.push_back(id);
  std::lock_guard lock(IndexLock);
  IndexBuilt = false;
  IndexOf.clear();
}

// The receiver is called outside ReceiverLock, so its handler may set another receiver without a
// deadlock. The local pointer holds its own reference during the call.
void TDataLayer::Notify(std::uint8_t event) {
  TComPtr<IDataLayerEventReceiver> receiver;
  {
    std::lock_guard lock(ReceiverLock);
    receiver = Receiver;
  }
  if (receiver) receiver->OnDataLayerEvent(event);
}

// With lfNotify the events run begin, any number of continues, then end and settled. A failure
// gives error and end, and the exception goes on to the caller. A stop is not a failure: it ends
// like a success and returns normally, and since the bodies apply their result last, the earlier
// records stay.
template <class F>
void TDataLayer::Fetch(int flags, F&& body) {
  const bool notify = flags & lfNotify;
  // A stop asked for before this fetch began does not carry over into it.
  StopRequested = false;
  if (notify) Notify(dleBegin);
  TLayerProgress progress(notify ? std::function<void()>([this] { Notify(dleContinue); }) : nullptr,
                          StopRequested);
  // Declared after progress, so the scope is destroyed first and never points to a dead object.
  TFetchScope scope(&progress);
  try {
    body();
  } catch (const TFetchStopped&) {
    if (notify) {
      Notify(dleEnd);
      Notify(dleSettled);
    }
    return;
  } catch (...) {
    if (notify) {
      Notify(dleError);
      Notify(dleEnd);
    }
    throw;
  }
  if (notify) {
    Notify(dleEnd);
    Notify(dleSettled);
  }
}

void TDataLayer::CheckField(int fieldId) const {
  if (!Fields->Valid(fieldId)) throw EVymError(QStringLiteral("Нет поля с номером %1").arg(fieldId));
}

int TDataLayer::FieldIdByName(const QString& name) {
  const auto id = Fields->FieldId(name);
  if (!id) throw EVymError(QStringLiteral("Поле \"%1\" не найдено в таблице \"%2\"").arg(name, Tab->Name()));
  return *id;
}

QString TDataLayer::FieldName(int fieldId) {
  CheckField(fieldId);
  return Fields->FieldName(fieldId);
}

TFieldType TDataLayer::FieldType(int fieldId) {
  CheckField(fieldId);
  return Fields->FieldType(fieldId);
}

bool TDataLayer::FieldReadOnly(int fieldId) {
  CheckField(fieldId);
  return Fields->IsReadOnly(fieldId);
}

int TDataLayer::RecordCount() {
  EnsureComputed();
  std::shared_lock lock(StateLock);
  return int(OnlyMarked ? Shown.size() : Ids.size());
}

std::optional<int> TDataLayer::RecIdByIdx(int index) {
  EnsureComputed();
  std::shared_lock lock(StateLock);
  const auto& v = OnlyMarked ? Shown : Ids;
  if (index < 0 || std::size_t(index) >= v.size()) return std::nullopt;
  return v[std::size_t(index)];
}

// The index is built under the shared StateLock, where several readers may arrive together, so
// IndexLock lets one of them build it. RebuildShown takes the two locks in the same order,
// StateLock first; keep it so. An id that is not among the listed records gives no index.
std::optional<int> TDataLayer::IndexOfRecId(int recId) {
  EnsureComputed();
  std::shared_lock lock(StateLock);
  std::lock_guard index(IndexLock);
  if (!IndexBuilt) {
    const auto& v = OnlyMarked ? Shown : Ids;
    IndexOf.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) IndexOf.emplace(v[i], std::int32_t(i));
    IndexBuilt = true;
  }
  const auto it = IndexOf.find(recId);
  if (it == IndexOf.end()) return std::nullopt;
  return it->second;
}

// Values typed into the open edit win over stored ones, and a field emptied in the edit reads as
// no value instead of falling back to the table. StateLock is released before the stored value is
// read.
std::optional<QVariant> TDataLayer::GetFieldValue(int recId, int fieldId, int kind) {
  CheckField(fieldId);
  {
    std::shared_lock lock(StateLock);
    if (Edit && Edit->RecId == recId) {
      const auto it = Edit->Values.find(fieldId);
      if (it != Edit->Values.end()) return it->second ? ValueAsKind(*it->second, kind) : std::nullopt;
      // A new record has nothing stored yet, so an untouched field shows the default from the
      // table's definition. Derived fields have no such default.
      if (recId < 0) {
        if (Fields->IsDerived(fieldId)) return std::nullopt;
        const TFieldDef& def = Tab->Fields()[std::size_t(Fields->TableField(fieldId))];
        if (!def.Default.isValid()) return std::nullopt;
        const auto v = CoerceValue(def.Default, def.Type, def.Name);
        return v ? ValueAsKind(*v, kind) : std::nullopt;
      }
    }
  }
  if (recId < 0) return std::nullopt;
  const auto v = Fields->Value(recId, fieldId);
  return v ? ValueAsKind(*v, kind) : std::nullopt;
}

// Searches what the layer stands on, before its own filter, so the id found may be missing from
// the layer's list. The first match wins: in row order over a table, in the base's order over a
// base.
std::optional<int> TDataLayer::RecIdByKey(int fieldId, const QVariant& key) {
  CheckField(fieldId);
  const TFieldType type = Fields->FieldType(fieldId);
  std::optional<QVariant> wanted;
  try {
    wanted = CoerceValue(key, type == TFieldType::Bin ? TFieldType::Text : type, Fields->FieldName(fieldId));
  } catch (const EVymError&) {
    return std::nullopt;  // a key that cannot be in this field is simply not there
  }
  if (!wanted) return std::nullopt;
  std::vector<std::int32_t> source;
  TDataLayer* base = BaseLayer();
  if (base) source = base->ResultIds(Options.LimWithMarked);
  const auto eval = Fields->Prepare({fieldId});
  const TColumnsView& view = eval->View();
  const TColumn& col = eval->Column(fieldId);
  auto matches = [&](std::size_t row) {
    switch (col.Type()) {
      case TFieldType::Int:
        return col.IntData()[row] == wanted->toInt();
      case TFieldType::Float:
        return col.FloatData()[row] == wanted->toDouble();
      default:
        return false;
    }
  };
  // A text is looked up in the pool once. The result -1 means no row can hold it, so the scan is
  // skipped; a code from 0 up is compared as an integer; -2 marks a field that is not text and
  // leaves the test to matches.
  const std::int32_t code = col.Type() == TFieldType::Text ? col.CodeOf(wanted->toString()) : -2;
  if (code == -1) return std::nullopt;
  auto test = [&](std::size_t row) { return code >= 0 ? col.IntData()[row] == code : matches(row); };
  if (!base) {
    for (std::size_t row = 0; row < view.RowCount(); ++row)
      if (test(row)) return view.RecIds()[row];
    return std::nullopt;
  }
  for (std::int32_t id : source)
    if (const std::int32_t row = view.RowOf(id); row >= 0 && test(std::size_t(row))) return id;
  return std::nullopt;
}

QString TDataLayer::GetLimXML() {
  std::shared_lock lock(StateLock);
  return LimText;
}

QString TDataLayer::GetSortXML() {
  std::shared_lock lock(StateLock);
  return SortText;
}

// Compiled outside Fetch, so a malformed filter throws before any event is sent. The text and the
// records then change under one exclusive lock, and no reader sees the new filter with the old
// records.
void TDataLayer::SetLimXmlEx(const QString& lim, int flags) {
  std::unique_ptr<TLimit> compiled = CompileLim(lim, *Fields);
  Fetch(flags, [&] {
    std::vector<TSortKey> sort;
    {
      std::shared_lock lock(StateLock);
      sort = Sort;
    }
    TResult result = Compute(compiled.get(), sort);
    std::unique_lock lock(StateLock);

    LimText = lim;
    Apply(std::move(result));
  });
}

void TDataLayer::SetSortXML(const QString& sort) {
  // Sorted afresh from the sources' order, so that equal keys always come in that order.
  std::vector<TSortKey> keys = CompileSort(sort, *Fields);
  // The current filter is compiled again from its text, because a new sort recomputes the whole
  // result. This path does not go through Fetch, so it sends no events.
  std::unique_ptr<TLimit> lim;
  {
    std::shared_lock lock(StateLock);
    lim = CompileLim(LimText, *Fields);
  }
  TResult result = Compute(lim.get(), keys);
  std::unique_lock lock(StateLock);
  Sort = std::move(keys);
  SortText = sort;
  Apply(std::move(result));
}

void TDataLayer::RefreshSort() {
  SetSortXML(GetSortXML());
}

// The base goes first because Compute draws on its records. Each layer sends its own events with
// the same flags. A base whose fetch was stopped returns normally, and this layer then computes
// from the records the base kept.
void TDataLayer::RefreshEx(int flags) {
  if (TDataLayer* base = BaseLayer()) base->RefreshEx(flags);
  Fetch(flags, [&] {
    std::unique_ptr<TLimit> lim;
    std::vector<TSortKey> sort;
    {
      std::shared_lock lock(StateLock);
      lim = CompileLim(LimText, *Fields);
      sort = Sort;
    }
    TResult result = Compute(lim.get(), sort);
    std::unique_lock lock(StateLock);
    Apply(std::move(result));
  });
}

std::optional<TXmlDocument> TDataLayer::Statistic() {
  EnsureComputed();
  std::shared_lock lock(StateLock);
  if (!Stats) return std::nullopt;
  return Stats->Clone();
}

void TDataLayer::SetEventReceiver(IDataLayerEventReceiver* receiver) {
  std::lock_guard lock(ReceiverLock);
  Receiver = TComPtr<IDataLayerEventReceiver>(receiver);
}

// Only raises a flag, without any lock, so it can be called while a fetch runs. The fetch ends at
// its next progress call; passing true does nothing.
void TDataLayer::SetFetching(bool go) {
  if (!go) StopRequested = true;
}
