/*
 * Shares one object per SQLite table file and reads and writes its records. Open looks the path up
 * in a pool under a lock; a file not yet open is created or connected to, and ReadSchema then
 * loads its version, settings and field list. Cells pass through Load on the way in and Store on
 * the way out, and both depend on the format version, so it has to be known before records are
 * touched. Writes go through the main connection between BeginWrite and CommitWrite or
 * RollbackWrite, which nest by a shared depth counter. Reads use the main connection on the
 * opening thread and a read-only one on another thread.
 */
#include "UTableFile.h"

#include "utils/UVymError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

#include <limits>

#include <sqlite3.h>

namespace {

// One object per file: layers over the same file must see each other's posts.
// Never destroyed: registered layers may still close their tables while the process exits.
std::recursive_mutex& PoolLock() {
  // Recursive because Open holds this lock while ReadSchema runs: if that throws, the half-made
  // table is destroyed on the same thread, and its destructor takes the lock again.
  static auto* lock = new std::recursive_mutex;
  return *lock;
}
std::map<QString, std::weak_ptr<TTableFile>>& Pool() {
  static auto* pool = new std::map<QString, std::weak_ptr<TTableFile>>;
  return *pool;
}

// Two spellings of one path, or a link to it, must give the same pool key. canonicalFilePath() is
// empty for a file that does not exist, so a missing file gets its cleaned absolute path instead.
QString Canonical(const QString& file) {
  const QFileInfo info(file);
  const QString c = info.canonicalFilePath();
  return c.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : c;
}

// The columns value and def have no declared type, so SQLite keeps numbers, texts and blobs in the
// form they were bound. The id of a fields row keeps the order in which fields were added.
const char* kSchema =
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value);"
    "CREATE TABLE fields(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, type TEXT NOT NULL, def);";

// The id must stay first: CreateFile skips index 0 when it lists the further columns. Version 2
// gives id and post_time, version 3 gives id, ruid and post_time.
std::vector<TFieldDef> SystemFields(int version) {
  std::vector<TFieldDef> f{{QStringLiteral("id"), TFieldType::Int, {}, true}};
  if (version >= 3) f.push_back({QStringLiteral("ruid"), TFieldType::Text, {}, true});
  f.push_back({QStringLiteral("post_time"), TFieldType::Int, {}, true});
  return f;
}

void CreateFile(TSqlConnection& db, const std::vector<TFieldDef>& fields, int version) {
  TSqlTransaction tr(db);
  db.Exec(kSchema);
  QString sql = QStringLiteral("CREATE TABLE records(id INTEGER PRIMARY KEY");
  std::vector<TFieldDef> all = SystemFields(version);
  // Declared fields that repeat a system name are dropped. The comparison ignores case as SQLite
  // does for column names; a second "ID" column would make CREATE TABLE fail.
  for (const TFieldDef& f : fields)
    if (f.Name.compare(u"id", Qt::CaseInsensitive) != 0 &&
        f.Name.compare(u"ruid", Qt::CaseInsensitive) != 0 &&
        f.Name.compare(u"post_time", Qt::CaseInsensitive) != 0)
      all.push_back(f);
  // The columns get no type, so a blob stays a blob and a text a text; Load tells windows-1251
  // from UTF-8 by that difference. For one declared field price, version 3 gives the columns id,
  // ruid, post_time, price.
  for (std::size_t i = 1; i < all.size(); ++i) sql += QStringLiteral(", ") + SqlName(all[i].Name);
  sql += u')';
  TSqlStatement(db, sql).Run();
  TSqlStatement add(db, QStringLiteral("INSERT INTO fields(name, type, def) VALUES (?, ?, ?)"));
  for (const TFieldDef& f : all) {
    add.Reset();
    add.Bind(1, f.Name);
    add.Bind(2, FieldTypeName(f.Type));
    add.Bind(3, f.Default);
    add.Run();
  }
  TSqlStatement meta(db, QStringLiteral("INSERT INTO meta(key, value) VALUES (?, ?)"));
  // The upper limit of bounded() is exclusive, so file_id lies between 1 and 0x7FFFFFFE: it is not
  // 0 and it fits a positive signed 32-bit number.
  const std::pair<const char*, QVariant> rows[] = {
      {"version", version},
      {"file_id", qlonglong(QRandomGenerator::global()->bounded(1u, 0x7FFFFFFFu))},
      {"synchronized", 1}};
  for (const auto& [key, value] : rows) {
    meta.Reset();
    meta.Bind(1, QString::fromLatin1(key));
    meta.Bind(2, value);
    meta.Run();
  }
  tr.Commit();
}

// A missing key gives an invalid QVariant, which the callers turn into 0. ReadSchema then refuses
// a missing version and takes a missing synchronized flag as false.
QVariant MetaValue(TSqlConnection& db, const char* key) {
  TSqlStatement st(db, QStringLiteral("SELECT value FROM meta WHERE key = ?"));
  st.Bind(1, QString::fromLatin1(key));
  return st.Step() ? st.Value(0) : QVariant();
}

// Ids are 32-bit and positive wherever records travel; another one is no record this program wrote.
std::int32_t RecordId(std::int64_t id, const QString& file) {
  // Checked before the cast: 2147483648 would otherwise become a negative number, and WriteRecord
  // takes a negative id for a new record.
  if (id < 1 || id > std::numeric_limits<std::int32_t>::max())
    throw EVymError(QStringLiteral("Таблица \"%1\": файл повреждён (номер записи %2)").arg(file).arg(id));
  return std::int32_t(id);
}

// The key is the primary key of meta, so REPLACE overwrites an existing row and a missing one is
// simply added.
void SetMeta(TSqlConnection& db, const char* key, const QVariant& value) {
  TSqlStatement st(db, QStringLiteral("INSERT OR REPLACE INTO meta(key, value) VALUES (?, ?)"));
  st.Bind(1, QString::fromLatin1(key));
  st.Bind(2, value);
  st.Run();
}

// The engine gives the journal files of a table the permissions of the table file when it makes them,
// also for a reader of a file that was read-only then. Once the user makes the file writable again,
// journal files left read-only would keep every connection from writing: give the user's own ones the
// table file's permissions back.
void MatchJournalPermissions(const QString& file) {
  const QFileInfo table(file);
  for (const char* suffix : {"-wal", "-shm"}) {
    const QFileInfo journal(file + QLatin1String(suffix));
    if (journal.exists() && !journal.isWritable() && journal.ownerId() == table.ownerId())
      QFile::setPermissions(journal.filePath(), table.permissions());
  }
}

}  // namespace

std::shared_ptr<TTableFile> TTableFile::Open(const QString& file, const std::vector<TFieldDef>& declared,
                                             bool create) {
  // Held until the table is in the pool, so two threads opening the same file cannot both create
  // it or end up with two objects.
  std::lock_guard lock(PoolLock());
  const QString key = Canonical(file);
  // A table that is already open is not extended: a declared field it lacks is an error here,
  // while the first Open of the file adds it in ReadSchema.
  if (auto open = Pool()[key].lock()) {
    for (const TFieldDef& f : declared)
      if (!open->FieldIndex(f.Name))
        throw EVymError(QStringLiteral("Таблица \"%1\": нет поля \"%2\"").arg(file, f.Name));
    return open;
  }
  const QFileInfo info(file);
  std::unique_ptr<TSqlConnection> db;
  if (!info.exists()) {
    if (!create) throw EVymError(QStringLiteral("Таблица \"%1\": файл не найден").arg(file));
    QDir().mkpath(info.absolutePath());
    db = std::make_unique<TSqlConnection>(file, TSqlConnection::TMode::ReadWriteCreate);
    CreateFile(*db, declared, 3);
  } else {
    // The folder counts too, because SQLite makes the journal files next to the table file. If
    // either is not writable, the file is opened for reading.
    const bool writable = info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
    if (writable) MatchJournalPermissions(file);
    db = std::make_unique<TSqlConnection>(
        file, writable ? TSqlConnection::TMode::ReadWrite : TSqlConnection::TMode::ReadOnly);
  }
  // The pool gets the table after ReadSchema has succeeded, so a file that fails to load is not
  // handed to a later caller. The pool holds a weak pointer and does not keep the table open.
  std::shared_ptr<TTableFile> table(new TTableFile(file, std::move(db)));
  table->ReadSchema(declared);
  Pool()[key] = table;
  return table;
}

// The thread that first opens the file becomes the owner for the life of the object, and
// ReadConnection gives Main to that thread alone.
TTableFile::TTableFile(const QString& file, std::unique_ptr<TSqlConnection> main)
    : TTable(QFileInfo(file).completeBaseName()),
      File(file),
      Main(std::move(main)),
      OwnerThread(std::this_thread::get_id()) {}

TTableFile::~TTableFile() {
  std::lock_guard lock(PoolLock());
  const auto it = Pool().find(Canonical(File));
  // Between the release of the last reference and this lock another thread may have opened the
  // file again and put a new object under the same key. That entry is not expired and has to stay.
  if (it != Pool().end() && it->second.expired()) Pool().erase(it);
}

void TTableFile::ReadSchema(const std::vector<TFieldDef>& declared) {
  // WAL lets the read connections of other threads go on reading while Main writes, and FULL syncs
  // the log at each commit. Switching the journal mode writes to the file, so a read-only
  // connection leaves it alone.
  if (!Main->ReadOnly()) {
    Main->Exec("PRAGMA journal_mode=WAL");
    Main->Exec("PRAGMA synchronous=FULL");
  }
  const QVariant version = [&] {
    try {
      return MetaValue(*Main, "version");
    } catch (const EVymError& e) {
      throw EVymError(QStringLiteral("%1 (не таблица или файл повреждён)").arg(e.text()), e.helpContext());
    }
  }();
  // A missing or non-numeric version converts to 0 and is refused below like other unknown
  // versions, before a record is read with the wrong text encoding.
  FormatVersion = version.toInt();
  if (FormatVersion != 2 && FormatVersion != 3)
    throw EVymError(QStringLiteral("Таблица \"%1\": файл повреждён или не является таблицей (версия \"%2\")")
                        .arg(File, version.toString()));
  Id = std::uint32_t(MetaValue(*Main, "file_id").toLongLong());
  IsSynchronized = MetaValue(*Main, "synchronized").toInt() != 0;

  // The order by id makes the field indices the same at each opening. An unknown type name is read
  // as text, and the System flag is not stored but follows from the three names.
  auto readFields = [&] {
    std::vector<TFieldDef> fields;
    TSqlStatement st(*Main, QStringLiteral("SELECT name, type, def FROM fields ORDER BY id"));
    while (st.Step()) {
      TFieldDef f;
      f.Name = st.Text(0);
      f.Type = FieldTypeFromName(st.Text(1)).value_or(TFieldType::Text);
      f.Default = st.Value(2);
      f.System = f.Name == u"id" || f.Name == u"ruid" || f.Name == u"post_time";
      fields.push_back(f);
    }
    return fields;
  };
  std::vector<TFieldDef> fields = readFields();
  std::vector<TFieldDef> added;
  for (const TFieldDef& d : declared) {
    const bool known = std::any_of(fields.begin(), fields.end(), [&](const TFieldDef& f) {
      return f.Name.compare(d.Name, Qt::CaseInsensitive) == 0;
    });
    if (!known) added.push_back(d);
  }
  if (!added.empty()) {
    if (Main->ReadOnly())
      throw EVymError(QStringLiteral("Таблица \"%1\" открыта только для чтения: нельзя добавить поле \"%2\"")
                          .arg(File, added.front().Name));
    // The column and its fields row are added in one transaction, since a column without its row
    // would be invisible and a row without its column would break the SELECT. Existing records
    // hold NULL in the new column.
    TSqlTransaction tr(*Main);
    for (const TFieldDef& f : added) {
      TSqlStatement(*Main, QStringLiteral("ALTER TABLE records ADD COLUMN %1").arg(SqlName(f.Name))).Run();
      TSqlStatement st(*Main, QStringLiteral("INSERT INTO fields(name, type, def) VALUES (?, ?, ?)"));
      st.Bind(1, f.Name);
      st.Bind(2, FieldTypeName(f.Type));
      st.Bind(3, f.Default);
      st.Run();
    }
    tr.Commit();
    // Read back instead of appending, so the list is the one the next opening will see, with the
    // System flags worked out by name.
    fields = readFields();
  }
  SetFields(std::move(fields));
}

// The path must not hold such tables already, as CREATE TABLE would fail on them. The connection
// closes on return and nothing enters the pool, so the file can then be opened through Open.
void TTableFile::CreateVersion2(const QString& file, const std::vector<TFieldDef>& fields) {
  TSqlConnection db(file, TSqlConnection::TMode::ReadWriteCreate);
  CreateFile(db, fields, 2);
}

int TTableFile::Version() const {
  return FormatVersion;
}

bool TTableFile::Synchronized() const {
  return IsSynchronized;
}

void TTableFile::SetSynchronized(bool value) {
  BeginBatch();
  try {
    SetMeta(*Main, "synchronized", value ? 1 : 0);
    EndBatch(true);
  } catch (...) {
    EndBatch(false);
    throw;
  }
  // Set after the commit, so a failed write leaves the flag in memory as it was.
  IsSynchronized = value;
}

TSqlConnection& TTableFile::ReadConnection() const {
  if (std::this_thread::get_id() == OwnerThread) return *Main;
  // The lock guards the map alone. The connection sits behind a unique_ptr, so later insertions do
  // not move it, and the caller can use the reference after the lock is released.
  std::lock_guard lock(ReadersLock);
  auto& conn = Readers[std::this_thread::get_id()];
  if (!conn) conn = std::make_unique<TSqlConnection>(File, TSqlConnection::TMode::ReadOnly);
  return *conn;
}

// Turns one cell into a value of the field's type, with NULL as nullopt for all types. In format 2
// the storage class decides the encoding: a blob is windows-1251, a text is already Unicode.
std::optional<QVariant> TTableFile::Load(const TSqlStatement& st, int col, const TFieldDef& def) const {
  if (st.IsNull(col)) return std::nullopt;
  switch (def.Type) {
    case TFieldType::Int:
      return QVariant(std::int32_t(st.Int(col)));
    case TFieldType::Float:
      return QVariant(st.Float(col));
    case TFieldType::Bin:
      return QVariant(st.Bytes(col));
    case TFieldType::Text:
      if (FormatVersion == 2 && st.ColumnType(col) == SQLITE_BLOB) {
        QStringDecoder decode("windows-1251");
        return QVariant(QString(decode(st.Bytes(col))));
      }
      return QVariant(st.Text(col));
  }
  return std::nullopt;
}

// The reverse of Load. In format 2 a text becomes a byte array, which Load's blob branch decodes:
// the Cyrillic "А" is the one byte 0xC0 there and the two bytes 0xD0 0x90 in UTF-8.
QVariant TTableFile::Store(const std::optional<QVariant>& value, const TFieldDef& def) const {
  if (!value) return QVariant();
  if (def.Type == TFieldType::Text && FormatVersion == 2) {
    QStringEncoder encode("windows-1251");
    return QVariant(QByteArray(encode(value->toString())));
  }
  return *value;
}

// The id comes first whatever was asked for, so the readers find fields[i] in column i + 1. For
// fields {3, 5} column 0 is the id, column 1 is field 3 and column 2 is field 5.
QString TTableFile::SelectList(const std::vector<int>& fields) const {
  QString list = QStringLiteral("id");
  for (int f : fields) list += QStringLiteral(", ") + SqlName(Fields()[std::size_t(f)].Name);
  return list;
}

void TTableFile::ReadAll(const std::vector<int>& fields, TRowSink& sink) const {
  TSqlConnection& db = ReadConnection();
  TSqlStatement st(db, QStringLiteral("SELECT %1 FROM records ORDER BY id").arg(SelectList(fields)));
  // One buffer serves all rows and is overwritten by the next, so a sink must copy the values it
  // wants to keep.
  TRecordValues values(fields.size());
  while (st.Step()) {
    for (std::size_t i = 0; i < fields.size(); ++i)
      values[i] = Load(st, int(i) + 1, Fields()[std::size_t(fields[i])]);
    sink.Row(RecordId(st.Int(0), File), values);
  }
}

void TTableFile::ReadColumns(const std::vector<int>& fields, std::vector<std::int32_t>& ids,
                             std::vector<TColumn*>& cols) const {
  TSqlConnection& db = ReadConnection();
  TSqlStatement st(db, QStringLiteral("SELECT %1 FROM records ORDER BY id").arg(SelectList(fields)));
  // Cells are taken from the raw statement, which saves a QVariant for most of them. A row appends
  // one entry to ids and one to each column, nulls included; skipping an append would shift the
  // later rows of that column against their ids.
  sqlite3_stmt* raw = st.Raw();
  // Repeated texts (streets, agencies) become a QString once per load.
  std::vector<QHash<QByteArray, QString>> seen(fields.size());
  while (st.Step()) {
    ids.push_back(RecordId(sqlite3_column_int64(raw, 0), File));
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const int c = int(i) + 1;
      TColumn& col = *cols[i];
      // Asked before the value is read, because sqlite3_column_text may convert the cell, and its
      // type is undefined after that.
      const int type = sqlite3_column_type(raw, c);
      if (type == SQLITE_NULL) {
        col.AppendNull();
        continue;
      }
      switch (col.Type()) {
        case TFieldType::Int:
          col.AppendInt(std::int32_t(sqlite3_column_int64(raw, c)));
          break;
        case TFieldType::Float:
          col.AppendFloat(sqlite3_column_double(raw, c));
          break;
        default: {
          if (FormatVersion == 2 && type == SQLITE_BLOB) {
            col.Append(Load(st, c, Fields()[std::size_t(fields[i])]));
            break;
          }
          // The text call comes first so that the byte count is that of the UTF-8 form.
          // fromRawData copies nothing and points into memory that SQLite reuses at the next step,
          // so these bytes serve for the lookup, and the key put into the hash is a real copy.
          const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(raw, c));
          const QByteArray bytes = QByteArray::fromRawData(p, sqlite3_column_bytes(raw, c));
          auto it = seen[i].constFind(bytes);
          if (it != seen[i].constEnd()) {
            col.AppendText(*it);
          } else if (seen[i].size() < 65536) {
            col.AppendText(
                *seen[i].insert(QByteArray(bytes.constData(), bytes.size()), QString::fromUtf8(bytes)));
          } else {
            col.AppendText(QString::fromUtf8(bytes));  // a field of mostly distinct texts
          }
        }
      }
    }
  }
}

std::optional<TRecordValues> TTableFile::ReadRecord(std::int32_t recId) const {
  // Loads all fields, so the result is indexed directly by field number. An id that is not in the
  // table gives nullopt, not an error.
  std::vector<int> all(Fields().size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = int(i);
  TSqlStatement st(ReadConnection(),
                   QStringLiteral("SELECT %1 FROM records WHERE id = ?").arg(SelectList(all)));
  st.Bind(1, recId);
  if (!st.Step()) return std::nullopt;
  TRecordValues values(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) values[i] = Load(st, int(i) + 1, Fields()[i]);
  return values;
}

void TTableFile::BeginWrite() {
  // IMMEDIATE takes the write lock at the start, so no other connection can write between a
  // version check and the write that follows. The first call opens the transaction and moves the
  // depth from 0 to 1; the next sets a savepoint and moves it to 2. Equal savepoint names are
  // fine, as SQLite uses the most recent one.
  Main->Exec(SavepointDepth++ == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT post");
}

void TTableFile::CommitWrite() {
  const bool outer = SavepointDepth == 1;
  Main->Exec(outer ? "COMMIT" : "RELEASE post");
  // Lowered after the statement: if COMMIT throws, the depth is still 1 and RollbackWrite picks a
  // full ROLLBACK.
  --SavepointDepth;
}

void TTableFile::RollbackWrite() {
  const bool outer = SavepointDepth == 1;
  // The result is ignored, because SQLite may have ended the transaction itself after a serious
  // error, and a second error would hide the first. ROLLBACK TO undoes the changes but keeps the
  // savepoint, so RELEASE has to remove it.
  sqlite3_exec(Main->Raw(), outer ? "ROLLBACK" : "ROLLBACK TO post; RELEASE post", nullptr, nullptr, nullptr);
  --SavepointDepth;
}

// A record read with post_time 1000 and since posted by another program holds at least 1001, so
// the comparison fails; a null post_time counts as changed too. The answer holds just as long as
// the write transaction is open.
void TTableFile::CheckVersion(std::int32_t recId, std::int32_t asRead) {
  TSqlStatement st(
      *Main, QStringLiteral("SELECT %1 FROM records WHERE id = ?").arg(SqlName(QStringLiteral("post_time"))));
  st.Bind(1, recId);
  if (!st.Step()) return;  // the write tells that the record is gone
  if (st.IsNull(0) || std::int32_t(st.Int(0)) != asRead)
    throw EVymError(RecordChangedText(), hcRecordChanged);
}

// A negative recId inserts a record, another one updates it, and the id is returned. Values set by
// the write itself (post_time, and for a new record id and ruid) are appended to changes, so the
// caller learns them without reading the record again.
std::int32_t TTableFile::WriteRecord(std::int32_t recId, TFieldChanges& changes) {
  const std::int32_t now = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());
  const int postTime = *FieldIndex(QStringLiteral("post_time"));
  std::int32_t id = recId;
  if (recId < 0) {
    QString names = SqlName(QStringLiteral("post_time")), marks = QStringLiteral("?");
    for (const auto& [field, value] : changes) {
      names += QStringLiteral(", ") + SqlName(Fields()[std::size_t(field)].Name);
      marks += QStringLiteral(", ?");
    }
    TSqlStatement st(*Main, QStringLiteral("INSERT INTO records(%1) VALUES (%2)").arg(names, marks));
    st.Bind(1, now);
    int i = 2;
    for (const auto& [field, value] : changes) st.Bind(i++, Store(value, Fields()[std::size_t(field)]));
    st.Run();
    // Read straight after the insert, since SetMeta below inserts a row as well and would change
    // the last row id. The id column is SQLite's row id, and the ruid contains it, so the ruid
    // needs a second statement.
    id = std::int32_t(sqlite3_last_insert_rowid(Main->Raw()));
    if (const auto ruid = FieldIndex(QStringLiteral("ruid"))) {
      const QString text = ChainIdAsString({Id, id});
      TSqlStatement set(*Main, QStringLiteral("UPDATE records SET ruid = ? WHERE id = ?"));
      set.Bind(1, text);
      set.Bind(2, id);
      set.Run();
      changes.emplace_back(*ruid, QVariant(text));
    }
    changes.emplace_back(*FieldIndex(QStringLiteral("id")), QVariant(id));
  } else {
    // The post time moves on with every post, even two in one second: it is the record's version,
    // by which a program sees that another one wrote the record after it read it.
    const QString time = SqlName(QStringLiteral("post_time"));
    // With 700 as the current time, a stored 500 becomes 700, a stored 700 becomes 701, and a
    // stored 900, left by a clock that was ahead, becomes 901. RETURNING brings back the number
    // chosen.
    QString sets = QStringLiteral("%1 = MAX(?, COALESCE(%1, 0) + 1)").arg(time);
    for (const auto& [field, value] : changes)
      sets += QStringLiteral(", %1 = ?").arg(SqlName(Fields()[std::size_t(field)].Name));
    TSqlStatement st(*Main,
                     QStringLiteral("UPDATE records SET %1 WHERE id = ? RETURNING %2").arg(sets, time));
    st.Bind(1, now);
    int i = 2;
    for (const auto& [field, value] : changes) st.Bind(i++, Store(value, Fields()[std::size_t(field)]));
    st.Bind(i, recId);
    // No returned row means that no record has this id, for example because it was deleted after
    // it was read.
    if (!st.Step())
      throw EVymError(QStringLiteral("Таблица \"%1\": запись %2 не найдена").arg(File).arg(recId));
    const auto written = std::int32_t(st.Int(0));
    // The id matches one row at most, so this just runs the statement to its end before more is
    // written on the connection.
    while (st.Step()) {
    }
    changes.emplace_back(postTime, QVariant(written));
    if (IsSynchronized) {
      SetMeta(*Main, "synchronized", 0);
      IsSynchronized = false;
    }
    return id;
  }
  changes.emplace_back(postTime, QVariant(now));
  if (IsSynchronized) {
    SetMeta(*Main, "synchronized", 0);
    IsSynchronized = false;
  }
  return id;
}

int TTableFile::InsertMany(const std::vector<int>& fields, const std::function<bool(TRecordValues&)>& next,
                           std::int32_t firstId) {
  const auto ruid = FieldIndex(QStringLiteral("ruid"));
  QString names = SqlName(QStringLiteral("post_time")), marks = QStringLiteral("?");
  for (int f : fields) {
    // System fields are refused because they are filled here: post_time and ruid are set below,
    // and SQLite gives the id.
    VYM_ASSERT(!Fields()[std::size_t(f)].System);
    names += QStringLiteral(", ") + SqlName(Fields()[std::size_t(f)].Name);
    marks += QStringLiteral(", ?");
  }
  const std::int32_t now = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());
  int count = 0;
  BeginBatch();
  try {
    TSqlStatement insert(*Main, QStringLiteral("INSERT INTO records(%1) VALUES (%2)").arg(names, marks));
    TSqlStatement setRuid(*Main, QStringLiteral("UPDATE records SET ruid = ? WHERE id = ?"));
    // With firstId 1000 the placeholder is 999, and the records get 1000, 1001 and so on. For 1
    // none is needed, as an empty table starts there, and in a table that has records firstId has
    // no effect.
    const bool reserved = firstId > 1 && RecordCount() == 0;
    if (reserved) {
      // A placeholder just below the first id, gone again before the end: the table numbers new
      // records after its largest id.
      TSqlStatement reserve(*Main, QStringLiteral("INSERT INTO records(id) VALUES (?)"));
      reserve.Bind(1, firstId - 1);
      reserve.Run();
    }
    TRecordValues values(fields.size());
    // The buffer is not cleared between calls, so next must set every element, also the empty
    // ones; otherwise the previous record's value is written again.
    while (next(values)) {
      insert.Reset();
      insert.Bind(1, now);
      for (std::size_t i = 0; i < fields.size(); ++i) {
        const TFieldDef& def = Fields()[std::size_t(fields[i])];
        insert.Bind(int(i) + 2,
                    Store(values[i] ? CoerceValue(*values[i], def.Type, def.Name) : std::nullopt, def));
      }
      insert.Run();
      if (ruid) {
        const auto id = std::int32_t(sqlite3_last_insert_rowid(Main->Raw()));
        setRuid.Reset();
        setRuid.Bind(1, ChainIdAsString({Id, id}));
        setRuid.Bind(2, id);
        setRuid.Run();
      }
      ++count;
    }
    if (reserved) {
      // Removed in the same transaction, so other connections do not see the placeholder.
      TSqlStatement drop(*Main, QStringLiteral("DELETE FROM records WHERE id = ?"));
      drop.Bind(1, firstId - 1);
      drop.Run();
    }
    SetMeta(*Main, "synchronized", 0);
    IsSynchronized = false;
    EndBatch(true);
  } catch (...) {
    EndBatch(false);
    throw;
  }
  // The rows did not pass through WriteRecord, so whatever was read from the table earlier is out
  // of date.
  Invalidate();
  return count;
}
