/*
 * Loads table columns into memory on demand, answers lookups from them and keeps them in step with
 * writes. Columns() returns a view under the shared CacheLock once LoadMissing has read what was
 * absent, while Value() falls back to a short list of whole records guarded by RecordLock. Post()
 * checks the values, writes through the derived class's hooks and touches the cache only after
 * CommitWrite. Ids, RowOfId and the columns in Cache share row positions, so they must change
 * together under the exclusive lock. WriteLock keeps other writers out for a whole post or batch.
 */
#include "UTable.h"

#include "utils/UVymError.h"

#include <algorithm>

namespace {
// Limit of RecentRecords; past it the least recently used record is dropped.
constexpr std::size_t kRecentRecords = 256;
}

// The view keeps the table's shared lock until it is destroyed. A thread must let go of its view
// before it posts, invalidates or asks this table for values, since std::shared_mutex must not be
// locked again by a thread that holds it.
TColumnsView::TColumnsView(const TTable& table, std::shared_lock<std::shared_mutex> lock)
    : Owner(table), Lock(std::move(lock)) {}

std::size_t TColumnsView::RowCount() const {
  return Owner.Ids.size();
}
const std::int32_t* TColumnsView::RecIds() const {
  return Owner.Ids.data();
}
std::int32_t TColumnsView::RowOf(std::int32_t recId) const {
  return Owner.RowOfRecId(recId);
}
std::int32_t TTable::RowOfRecId(std::int32_t recId) const {
  return RowOfId.Find(recId);
}

void TRowIndex::Clear() {
  Dense.clear();
  Sparse.clear();
  Base = 0;
  Count = 0;
  IsSparse = false;
}

// The subtraction runs in 64 bits because ids from both ends of the int32 range would overflow 32.
// With Base 10 and Dense {0, -1, 1}, id 12 is slot 2 and gives row 1, id 11 falls in a gap and
// gives -1, and id 9 makes slot -1, outside the vector.
std::int32_t TRowIndex::Find(std::int32_t recId) const {
  if (IsSparse) {
    const auto it = Sparse.find(recId);
    return it == Sparse.end() ? -1 : it->second;
  }
  const std::int64_t slot = std::int64_t(recId) - Base;
  if (slot < 0 || std::uint64_t(slot) >= Dense.size()) return -1;
  return Dense[std::size_t(slot)];
}

bool TRowIndex::Add(std::int32_t recId, std::int32_t row) {
  if (Find(recId) >= 0) return false;
  if (!IsSparse) {
    const std::int64_t low = Dense.empty() ? recId : std::min<std::int64_t>(Base, recId);
    const std::int64_t high =
        Dense.empty() ? recId : std::max<std::int64_t>(Base + std::int64_t(Dense.size()) - 1, recId);
    // Low and high are the range with the new id included. With ids 1 to 100 held, Close allows a
    // distance below 4 * 101 + 4096 = 4500: id 4500 (distance 4499) stays in the vector, id 4501
    // moves everything to the hash. The index then stays a hash until Clear.
    if (Close(low, high)) {
      if (Dense.empty()) {
        Base = recId;
      } else if (recId < Base) {
        // A smaller id shifts the slots already there: with Base 10, adding 7 puts three -1 in
        // front and Base becomes 7, so id 10 is now slot 3.
        Dense.insert(Dense.begin(), std::size_t(Base - recId), -1);
        Base = recId;
      }
      const std::size_t slot = std::size_t(std::int64_t(recId) - Base);
      if (slot >= Dense.size()) Dense.resize(slot + 1, -1);
      Dense[slot] = row;
      ++Count;
      return true;
    }
    ToSparse();
  }
  Sparse.emplace(recId, row);
  ++Count;
  return true;
}

std::optional<std::int32_t> TRowIndex::Build(const std::vector<std::int32_t>& ids) {
  Clear();
  if (ids.empty()) return std::nullopt;
  const auto [low, high] = std::minmax_element(ids.begin(), ids.end());
  // Close counts one id on top of Count, as Add needs, so Count is one short for this call only.
  // For 1000 ids the limit comes to 4 * 1000 + 4096 = 8096.
  Count = ids.size() - 1;
  IsSparse = !Close(*low, *high);
  Count = ids.size();
  if (IsSparse) {
    Sparse.reserve(ids.size());
    for (std::size_t row = 0; row < ids.size(); ++row)
      if (!Sparse.emplace(ids[row], std::int32_t(row)).second) return ids[row];
    return std::nullopt;
  }
  Base = *low;
  Dense.assign(std::size_t(std::int64_t(*high) - Base) + 1, -1);
  for (std::size_t row = 0; row < ids.size(); ++row) {
    std::int32_t& slot = Dense[std::size_t(std::int64_t(ids[row]) - Base)];
    // A filled slot means the id came up before. The index is then only partly built, and
    // LoadMissing discards it.
    if (slot >= 0) return ids[row];
    slot = std::int32_t(row);
  }
  return std::nullopt;
}

void TRowIndex::ToSparse() {
  // One more than held, for the id that Add puts in next.
  Sparse.reserve(Count + 1);
  for (std::size_t slot = 0; slot < Dense.size(); ++slot)
    if (Dense[slot] >= 0) Sparse.emplace(std::int32_t(Base + std::int64_t(slot)), Dense[slot]);
  Dense = {};
  IsSparse = true;
}

std::size_t TRowIndex::Bytes() const {
  // An estimate: 4 bytes per vector slot and a flat 16 per hash entry.
  return Dense.capacity() * 4 + Sparse.size() * 16;
}

// The reference holds as long as the view does: columns are dropped or changed only under the
// exclusive lock, which waits for the view.
const TColumn& TColumnsView::Column(int field) const {
  const auto it = Owner.Cache.find(field);
  VYM_ASSERT(it != Owner.Cache.end());
  return *it->second;
}

// A name that repeats, letter case aside, resolves to its last field. Cache is keyed by positions
// in this list and is not cleared here, so columns already loaded would keep their old numbers.
void TTable::SetFields(std::vector<TFieldDef> fields) {
  FieldDefs = std::move(fields);
  FieldByName.clear();
  for (std::size_t i = 0; i < FieldDefs.size(); ++i) FieldByName.insert(FieldDefs[i].Name.toLower(), int(i));
}

std::optional<int> TTable::FieldIndex(const QString& name) const {
  const auto it = FieldByName.constFind(name.toLower());
  if (it == FieldByName.constEnd()) return std::nullopt;
  return *it;
}

// A shared lock can't be turned into an exclusive one, so after loading, the loop goes round and
// checks again under a new shared lock; an Invalidate from another thread in between just causes
// another load. An empty list still loads the ids, which HasRecord and RecordCount rely on.
TColumnsView TTable::Columns(const std::vector<int>& fields) const {
  if (Stale()) const_cast<TTable*>(this)->Invalidate();
  for (;;) {
    {
      std::shared_lock lock(CacheLock);
      const bool ready =
          RowsLoaded && std::all_of(fields.begin(), fields.end(), [&](int f) { return Cache.count(f) > 0; });
      if (ready) return TColumnsView(*this, std::move(lock));
    }
    std::unique_lock lock(CacheLock);
    LoadMissing(fields);
  }
}

void TTable::LoadMissing(const std::vector<int>& fields) const {
  std::vector<int> missing;
  for (int f : fields) {
    VYM_ASSERT(f >= 0 && std::size_t(f) < FieldDefs.size());
    // Checked before anything is read. As Cache is filled only by this method, it never holds a
    // Bin column.
    if (FieldDefs[std::size_t(f)].Type == TFieldType::Bin)
      throw EVymError(
          QStringLiteral("Поле \"%1\" таблицы \"%2\" нельзя использовать в фильтре или сортировке")
              .arg(FieldDefs[std::size_t(f)].Name, TableName));
    if (!Cache.count(f) && std::find(missing.begin(), missing.end(), f) == missing.end())
      missing.push_back(f);
  }
  // Another thread may have loaded the columns while this one waited for the exclusive lock.
  if (RowsLoaded && missing.empty()) return;

  // Built aside and swapped in whole, so a failed read leaves the cache as it was.
  std::vector<std::unique_ptr<TColumn>> owned;
  std::vector<TColumn*> cols;
  // Sized once for the records known: a million values do not grow in steps, which would map and
  // unmap memory under every other thread of the program while the load runs.
  for (int f : missing) {
    owned.push_back(std::make_unique<TColumn>(FieldDefs[std::size_t(f)].Type));
    if (RowsLoaded) owned.back()->Reserve(Ids.size());
    cols.push_back(owned.back().get());
  }
  std::vector<std::int32_t> ids;
  if (RowsLoaded) ids.reserve(Ids.size());
  ReadColumns(missing, ids, cols);

  if (!RowsLoaded) {
    TRowIndex index;
    if (const std::optional<std::int32_t> twice = index.Build(ids))
      throw EVymError(QStringLiteral("Таблица \"%1\": файл повреждён (запись %2 повторяется)")
                          .arg(TableName)
                          .arg(*twice));
    // On the first load the order of reading becomes the row order, so the columns read can be
    // kept as they are.
    Ids = std::move(ids);
    RowOfId = std::move(index);
    RowsLoaded = true;
    for (std::size_t i = 0; i < missing.size(); ++i) Cache[missing[i]] = std::move(owned[i]);
    return;
  }
  // The rows read came in id order; place them by the cache's own order. Records the cache does
  // not know are left out: a post of a new one appends it there itself.
  for (std::size_t i = 0; i < missing.size(); ++i) {
    // Starts as nulls in the cache's order, then takes values by id. If 3 was posted last, Ids may
    // be {1, 5, 3} while the source gives {1, 3, 5}: the value at k = 1 belongs to id 3 and goes
    // to row 2. A cached record the source did not return keeps its null.
    auto col = std::make_unique<TColumn>(FieldDefs[std::size_t(missing[i])].Type);
    col->Reserve(Ids.size());
    for (std::size_t row = 0; row < Ids.size(); ++row) col->AppendNull();
    for (std::size_t k = 0; k < ids.size(); ++k) {
      const std::int32_t row = RowOfRecId(ids[k]);
      if (row < 0) continue;
      col->Set(std::size_t(row), owned[i]->Get(k));
    }
    Cache[missing[i]] = std::move(col);
  }
}

// The sink turns rows into columns. The values it receives stand in the order of the requested
// fields, so values[i] belongs to fields[i], not to field i of the table.
void TTable::ReadColumns(const std::vector<int>& fields, std::vector<std::int32_t>& ids,
                         std::vector<TColumn*>& cols) const {
  struct TSink : TRowSink {
    std::vector<std::int32_t>& Ids;
    std::vector<TColumn*>& Cols;
    TSink(std::vector<std::int32_t>& ids, std::vector<TColumn*>& cols) : Ids(ids), Cols(cols) {}
    void Row(std::int32_t recId, const TRecordValues& values) override {
      Ids.push_back(recId);
      for (std::size_t i = 0; i < Cols.size(); ++i) Cols[i]->Append(values[i]);
    }
  } sink(ids, cols);
  ReadAll(fields, sink);
}

// None means either no such record or a record without a value in this field. A loaded column
// answers at once; otherwise the whole record is read and put at the front of RecentRecords, so
// further fields of the same record need no new read. Field must be a valid index, as it isn't
// checked here.
std::optional<QVariant> TTable::Value(std::int32_t recId, int field) const {
  if (Stale()) const_cast<TTable*>(this)->Invalidate();
  {
    std::shared_lock lock(CacheLock);
    const auto it = Cache.find(field);
    if (RowsLoaded && it != Cache.end()) {
      const std::int32_t row = RowOfRecId(recId);
      if (row < 0) return std::nullopt;
      return it->second->Get(std::size_t(row));
    }
  }
  std::lock_guard lock(RecordLock);
  auto it = std::find_if(RecentRecords.begin(), RecentRecords.end(),
                         [&](const auto& r) { return r.first == recId; });
  if (it == RecentRecords.end()) {
    std::optional<TRecordValues> values = ReadRecord(recId);
    if (!values) return std::nullopt;
    RecentRecords.emplace_front(recId, std::move(*values));
    if (RecentRecords.size() > kRecentRecords) RecentRecords.pop_back();
    it = RecentRecords.begin();
  } else if (it != RecentRecords.begin()) {
    RecentRecords.splice(RecentRecords.begin(), RecentRecords, it);
  }
  return it->second[std::size_t(field)];
}

bool TTable::HasRecord(std::int32_t recId) const {
  const TColumnsView view = Columns({});
  return view.RowOf(recId) >= 0;
}

std::int32_t TTable::RecordCount() const {
  return std::int32_t(Columns({}).RowCount());
}

// WriteLock is recursive, so the thread that opened a batch can post inside it. Values are coerced
// before BeginWrite, so one that CoerceValue refuses by throwing leaves the source untouched.
std::int32_t TTable::Post(std::int32_t recId, const TFieldChanges& changes,
                          std::optional<std::int32_t> asRead) {
  std::lock_guard write(WriteLock);
  if (ReadOnly()) throw EVymError(QStringLiteral("Таблица \"%1\" открыта только для чтения").arg(TableName));
  const bool isNew = recId < 0;
  TFieldChanges checked;
  for (const auto& [field, value] : changes) {
    VYM_ASSERT(field >= 0 && std::size_t(field) < FieldDefs.size());
    const TFieldDef& def = FieldDefs[std::size_t(field)];
    // A new record may be given its id (a local table keyed by the ids of another); the other
    // system fields are the table's own.
    if (def.System && !(isNew && value && def.Name == u"id")) continue;
    checked.emplace_back(field, value ? CoerceValue(*value, def.Type, def.Name) : std::nullopt);
  }
  // Defaults go only to fields the caller did not name; a field passed explicitly as no value
  // stays without one.
  if (isNew) {
    for (std::size_t f = 0; f < FieldDefs.size(); ++f) {
      const TFieldDef& def = FieldDefs[f];
      if (def.System || !def.Default.isValid()) continue;
      if (std::none_of(checked.begin(), checked.end(), [&](const auto& c) { return c.first == int(f); }))
        checked.emplace_back(int(f), CoerceValue(def.Default, def.Type, def.Name));
    }
  }
  // Kept outside the try: if BeginWrite throws, there is no write to roll back.
  BeginWrite();
  std::int32_t id = 0;
  try {
    // Checked after BeginWrite, so that the check and the store belong to the same write.
    if (asRead && !isNew) CheckVersion(recId, *asRead);
    id = WriteRecord(recId, checked);
    CommitWrite();
  } catch (...) {
    RollbackWrite();
    throw;
  }
  // Runs only when the commit went through, so a failed write leaves the cache as it was. By now
  // checked also holds the system values that WriteRecord appended.
  ApplyToCache(id, checked);
  return id;
}

void TTable::ApplyToCache(std::int32_t recId, const TFieldChanges& changes) {
  {
    std::unique_lock lock(CacheLock);
    if (RowsLoaded) {
      std::int32_t row = RowOfId.Find(recId);
      if (row < 0) {
        row = std::int32_t(Ids.size());
        RowOfId.Add(recId, row);
        Ids.push_back(recId);
        // Loaded columns must stay as long as Ids, so they grow by a null first; the posted values
        // are set below.
        for (auto& [field, col] : Cache) col->Append(std::nullopt);
      }
      for (const auto& [field, value] : changes) {
        const auto it = Cache.find(field);
        if (it != Cache.end()) it->second->Set(std::size_t(row), value);
      }
    }
  }
  {
    std::lock_guard lock(RecordLock);
    // The held copy is dropped, not patched; the next Value that needs the record reads it again.
    RecentRecords.remove_if([&](const auto& r) { return r.first == recId; });
  }
  Gen.fetch_add(1, std::memory_order_acq_rel);
}

namespace {
// Values as a person sees them: an empty text is no value.
bool SameValue(const std::optional<QVariant>& a, const std::optional<QVariant>& b) {
  const auto empty = [](const std::optional<QVariant>& v) {
    return !v || (v->typeId() == QMetaType::QString && v->toString().isEmpty());
  };
  if (empty(a) || empty(b)) return empty(a) && empty(b);
  return *a == *b;
}

std::optional<std::int32_t> VersionOf(const TRecordValues& values, int field) {
  const std::optional<QVariant>& v = values[std::size_t(field)];
  if (!v) return std::nullopt;
  return std::int32_t(v->toInt());
}
}  // namespace

// Compares only what this process holds of the record: its row in the loaded columns and its copy
// in RecentRecords, if any. With neither there is nothing to contradict the source, and the answer
// is true.
bool TTable::CacheAgrees(std::int32_t recId, const TRecordValues& values) const {
  {
    std::shared_lock lock(CacheLock);
    if (RowsLoaded) {
      const std::int32_t row = RowOfRecId(recId);
      if (row >= 0)
        for (const auto& [field, col] : Cache)
          if (!SameValue(col->Get(std::size_t(row)), values[std::size_t(field)])) return false;
    }
  }
  std::lock_guard lock(RecordLock);
  for (const auto& [id, held] : RecentRecords) {
    if (id != recId) continue;
    for (std::size_t f = 0; f < held.size() && f < values.size(); ++f)
      if (!SameValue(held[f], values[f])) return false;
  }
  return true;
}

// Values must cover all the table's fields by index, as ReadRecord returns them. The record
// replaces its old copy in RecentRecords, and a row known to the cache is overwritten; an id not
// among the rows gets no row here.
void TTable::TakeRecord(std::int32_t recId, const TRecordValues& values) {
  {
    std::unique_lock lock(CacheLock);
    if (RowsLoaded) {
      const std::int32_t row = RowOfId.Find(recId);
      if (row >= 0)
        for (auto& [field, col] : Cache) col->Set(std::size_t(row), values[std::size_t(field)]);
    }
  }
  {
    std::lock_guard lock(RecordLock);
    RecentRecords.remove_if([&](const auto& r) { return r.first == recId; });
    RecentRecords.emplace_front(recId, values);
    if (RecentRecords.size() > kRecentRecords) RecentRecords.pop_back();
  }
  Gen.fetch_add(1, std::memory_order_acq_rel);
}

// None comes back when the table has no version field (then nothing is read), when the record is
// gone, or when its version is empty.
std::optional<std::int32_t> TTable::Reread(std::int32_t recId) {
  const std::optional<int> field = VersionField();
  if (!field) return std::nullopt;
  const std::optional<TRecordValues> values = ReadRecord(recId);
  if (!values) return std::nullopt;
  TakeRecord(recId, *values);
  return VersionOf(*values, *field);
}

std::optional<std::int32_t> TTable::CheckedVersion(std::int32_t recId) {
  const std::optional<int> field = VersionField();
  if (!field || recId < 0) return std::nullopt;
  const std::optional<TRecordValues> values = ReadRecord(recId);
  if (!values) return std::nullopt;  // the write itself tells that the record is gone
  if (!CacheAgrees(recId, *values)) {
    // The cache takes the new values before the refusal, so a repeated call compares against them
    // and passes unless the record has changed once more.
    TakeRecord(recId, *values);
    throw EVymError(RecordChangedText(), hcRecordChanged);
  }
  return VersionOf(*values, *field);
}

// WriteLock stays locked until the matching EndBatch, which must therefore run on the same thread.
// Batches may nest, and only the outermost one calls BeginWrite. If that throws, depth and lock
// are put back, so no EndBatch should follow.
void TTable::BeginBatch() {
  WriteLock.lock();
  if (BatchDepth++ == 0) {
    try {
      BeginWrite();
    } catch (...) {
      --BatchDepth;
      WriteLock.unlock();
      throw;
    }
  }
}

void TTable::EndBatch(bool commit) {
  VYM_ASSERT(BatchDepth > 0);
  // Gives back the lock BeginBatch took on every way out, including a throw, and only after
  // Invalidate has run.
  struct TUnlock {
    std::recursive_mutex& M;
    ~TUnlock() { M.unlock(); }
  } unlock{WriteLock};
  // Inner batches only lower the depth; commit or rollback is decided by the outermost call.
  if (--BatchDepth > 0) return;
  if (commit) {
    try {
      CommitWrite();
      return;
    } catch (...) {
      // A failed commit ends like a rollback: cached posts from the batch no longer match the
      // source and are dropped before the error goes on.
      RollbackWrite();
      Invalidate();
      throw;
    }
  }
  RollbackWrite();
  // The cache took the posts in place; after a rollback it must be read again.
  Invalidate();
}

// CacheLock and RecordLock are taken one after the other, not nested, as elsewhere in this class.
// Gen rises last, so whoever sees the new number finds the old data already gone.
void TTable::Invalidate() {
  {
    std::unique_lock lock(CacheLock);
    Cache.clear();
    Ids.clear();
    RowOfId.Clear();
    RowsLoaded = false;
  }
  {
    std::lock_guard lock(RecordLock);
    RecentRecords.clear();
  }
  Gen.fetch_add(1, std::memory_order_acq_rel);
}

// Counts ids, the row index and loaded columns; the records in RecentRecords are not included.
std::size_t TTable::CacheBytes() const {
  std::shared_lock lock(CacheLock);
  std::size_t bytes = Ids.capacity() * 4 + RowOfId.Bytes();
  for (const auto& [field, col] : Cache) bytes += col->MemoryBytes();
  return bytes;
}
