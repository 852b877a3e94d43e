#pragma once
// A table: typed fields and records with integer ids. The base class keeps the column cache that all
// layers over the table share: only the fields that filters and sorts ask for are loaded, all missing
// ones in one pass, and a post updates them in place. Readers on any thread take a shared lock;
// loading and posting take it exclusively.

#include "UColumn.h"
#include "UDataTypes.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

struct TFieldDef {
  QString Name;
  TFieldType Type = TFieldType::Text;
  QVariant Default;     // a new record starts with it
  bool System = false;  // kept by the table itself: the record id, its ruid, its post time
};

using TRecordValues = std::vector<std::optional<QVariant>>;  // by field index
using TFieldChanges = std::vector<std::pair<int, std::optional<QVariant>>>;

class TTable;

// Rows by record id. Ids close together index a vector over their range; ids spread far apart (a
// damaged file, a source that numbers as it likes) go to a hash, so a gap costs no memory.
class TRowIndex {
 public:
  void Clear();
  // Ids[row] for every row, sized once; an id that repeats when one does.
  std::optional<std::int32_t> Build(const std::vector<std::int32_t>& ids);
  // False when an id is taken already; the index is left as it was then.
  bool Add(std::int32_t recId, std::int32_t row);
  std::int32_t Find(std::int32_t recId) const;  // -1 when none
  std::size_t Bytes() const;

 private:
  void ToSparse();
  bool Close(std::int64_t low, std::int64_t high) const {
    return std::uint64_t(high - low) < 4 * (Count + 1) + 4096;
  }
  std::vector<std::int32_t> Dense;  // by id less Base, -1 when none
  std::int64_t Base = 0;
  std::size_t Count = 0;
  bool IsSparse = false;
  std::unordered_map<std::int32_t, std::int32_t> Sparse;
};

// Columns of one table while a shared lock is held. Rows are cache positions; ids map to them.
class TColumnsView {
 public:
  TColumnsView(const TTable& table, std::shared_lock<std::shared_mutex> lock);
  std::size_t RowCount() const;
  const std::int32_t* RecIds() const;
  // Row of a record id, -1 when the table has no such record.
  std::int32_t RowOf(std::int32_t recId) const;
  const TColumn& Column(int field) const;  // must have been asked for
  const TTable& Table() const { return Owner; }

 private:
  const TTable& Owner;
  std::shared_lock<std::shared_mutex> Lock;
};

class TTable {
 public:
  virtual ~TTable() = default;

  const QString& Name() const { return TableName; }
  const std::vector<TFieldDef>& Fields() const { return FieldDefs; }
  std::optional<int> FieldIndex(const QString& name) const;
  virtual bool ReadOnly() const { return false; }
  virtual bool IsRemote() const { return false; }
  // A layer's request for its records; a remote table fetches them again here.
  virtual void BeginRequest() {}

  // Loads every listed field not yet in memory, in one pass, and returns them under a shared lock.
  TColumnsView Columns(const std::vector<int>& fields) const;
  // One value; fields not in memory are read with the record, by id.
  std::optional<QVariant> Value(std::int32_t recId, int field) const;
  bool HasRecord(std::int32_t recId) const;
  std::int32_t RecordCount() const;

  // Writes one record (-2: a new one) and returns its id. Values are checked against the field
  // types before anything is written; the change is durable when this returns. AsRead is the
  // record's version when it was read: a record whose version has moved on since is not written
  // (hcRecordChanged).
  std::int32_t Post(std::int32_t recId, const TFieldChanges& changes,
                    std::optional<std::int32_t> asRead = std::nullopt);
  // Versions exist where the source keeps one per record (a table file's post time, which every
  // post moves on); elsewhere none, and posts are not checked.
  bool HasVersions() const { return VersionField().has_value(); }
  // Reads the record again from the source; the cache takes it. Answers its version.
  std::optional<std::int32_t> Reread(std::int32_t recId);
  // Before a write that rests on what this process holds: the record's version when the cache
  // agrees with the source; otherwise the cache takes the source's record and the write is
  // refused (hcRecordChanged), for it would rest on values that are gone.
  std::optional<std::int32_t> CheckedVersion(std::int32_t recId);
  // Posts between BeginBatch and EndBatch(true) form one transaction. EndBatch(false) rolls back.
  void BeginBatch();
  void EndBatch(bool commit);
  bool InBatch() const { return BatchDepth > 0; }

  // Changes with every post; derived values built from a table compare it to know they are stale.
  std::uint64_t Generation() const { return Gen.load(std::memory_order_acquire); }
  // The records changed beneath the table (a part of a union, the source of a remote table).
  bool SourceChanged() const { return Stale(); }
  // Drops everything loaded: the next request reads the table again.
  void Invalidate();
  std::size_t CacheBytes() const;

 protected:
  explicit TTable(QString name) : TableName(std::move(name)) {}
  void SetFields(std::vector<TFieldDef> fields);

  // Every record in id order: its id and the values of the listed fields.
  struct TRowSink {
    virtual void Row(std::int32_t recId, const TRecordValues& values) = 0;
    virtual ~TRowSink() = default;
  };
  virtual void ReadAll(const std::vector<int>& fields, TRowSink& sink) const = 0;
  // Ids and columns of every record in id order; the base goes through ReadAll, a table file
  // fills the columns straight from its rows.
  virtual void ReadColumns(const std::vector<int>& fields, std::vector<std::int32_t>& ids,
                           std::vector<TColumn*>& cols) const;
  virtual std::optional<TRecordValues> ReadRecord(std::int32_t recId) const = 0;
  // Stores the checked values and returns the id; appends the system values it wrote itself
  // (ruid, post time) to Changes so that the cache takes them too.
  virtual std::int32_t WriteRecord(std::int32_t recId, TFieldChanges& changes) = 0;
  // Nest: a post inside a batch is a savepoint of the batch's transaction.
  virtual void BeginWrite() {}
  virtual void CommitWrite() {}
  virtual void RollbackWrite() {}
  // True when what is in memory no longer matches the source (a table made of other tables).
  virtual bool Stale() const { return false; }
  virtual std::optional<int> VersionField() const { return std::nullopt; }
  // Inside the write: raises hcRecordChanged when the record's version is no longer AsRead.
  virtual void CheckVersion(std::int32_t /*recId*/, std::int32_t /*asRead*/) {}

 private:
  friend class TColumnsView;
  void LoadMissing(const std::vector<int>& fields) const;
  void ApplyToCache(std::int32_t recId, const TFieldChanges& changes);
  bool CacheAgrees(std::int32_t recId, const TRecordValues& values) const;
  void TakeRecord(std::int32_t recId, const TRecordValues& values);

  QString TableName;
  std::vector<TFieldDef> FieldDefs;
  QHash<QString, int> FieldByName;  // lower case

  mutable std::shared_mutex CacheLock;
  mutable bool RowsLoaded = false;
  mutable std::vector<std::int32_t> Ids;
  mutable TRowIndex RowOfId;
  std::int32_t RowOfRecId(std::int32_t recId) const;  // under the cache lock
  mutable std::unordered_map<int, std::unique_ptr<TColumn>> Cache;

  // Whole records read by id for fields not in memory (the rows on screen).
  mutable std::mutex RecordLock;
  mutable std::list<std::pair<std::int32_t, TRecordValues>> RecentRecords;

  std::recursive_mutex WriteLock;
  int BatchDepth = 0;
  std::atomic<std::uint64_t> Gen{1};
};

using TTablePtr = std::shared_ptr<TTable>;
