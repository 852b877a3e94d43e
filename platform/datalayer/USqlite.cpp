/*
 * Opens a database file, runs SQL on it and turns SQLite result codes into EVymError with a
 * Russian reason. A TSqlStatement borrows a prepared statement from the connection's idle pool, or
 * prepares one, and hands it back when destroyed, so the connection must outlive its statements
 * and transactions. The usual order is Bind, Step until it is false while reading columns, then
 * Reset before binding again. Connections open without SQLite's own mutex, so two threads must not
 * use one at the same time.
 */
#include "USqlite.h"

#include "utils/UVymError.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace {

// The low byte holds the primary code: SQLITE_BUSY_SNAPSHOT is 517 = 5 + 2 * 256, and 517 & 0xFF
// gives 5, SQLITE_BUSY. The default text is the connection's last error, so it must be read before
// another call on the connection replaces it.
QString Reason(int rc, sqlite3* db) {
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return QStringLiteral("файл занят другой программой");
    case SQLITE_READONLY:
      return QStringLiteral("файл открыт только для чтения");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return QStringLiteral("файл повреждён");
    case SQLITE_CANTOPEN:
      return QStringLiteral("файл не удалось открыть");
    case SQLITE_FULL:
      return QStringLiteral("нет места на диске");
    case SQLITE_IOERR:
      return QStringLiteral("ошибка чтения или записи");
    default:
      return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  }
}

}  // namespace

TSqlConnection::TSqlConnection(const QString& file, TMode mode) : FileName(file), Mode(mode) {
  int flags = SQLITE_OPEN_NOMUTEX;
  switch (mode) {
    case TMode::ReadWrite:
      flags |= SQLITE_OPEN_READWRITE;
      break;
    case TMode::ReadWriteCreate:
      flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
      break;
    case TMode::ReadOnly:
      flags |= SQLITE_OPEN_READONLY;
      break;
  }
  const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &Db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite may hand out a handle even when opening fails. Its message must be read before the
    // close, and the close must happen here, since the destructor does not run when a constructor
    // throws.
    const QString why = Reason(rc, Db);
    sqlite3_close(Db);
    Db = nullptr;
    throw EVymError(QStringLiteral("Таблица \"%1\": %2").arg(file, why));
  }
  sqlite3_extended_result_codes(Db, 1);
  // A call that meets another connection's lock may retry for about 2000 ms before it reports
  // SQLITE_BUSY.
  sqlite3_busy_timeout(Db, 2000);
}

TSqlConnection::~TSqlConnection() {
  for (const auto& [sql, statement] : Idle) sqlite3_finalize(statement);
  // Unlike sqlite3_close, close_v2 does not refuse while a statement is unfinalized; it puts the
  // real close off until then.
  if (Db) sqlite3_close_v2(Db);
}

sqlite3_stmt* TSqlConnection::TakeStatement(const QByteArray& sql) {
  const auto it = Idle.find(sql);
  if (it == Idle.end()) return nullptr;
  sqlite3_stmt* statement = it->second;
  Idle.erase(it);
  return statement;
}

void TSqlConnection::GiveStatement(const QByteArray& sql, sqlite3_stmt* statement) {
  constexpr std::size_t kKept = 64;
  // Reset ends the run and its hold on the file, but keeps bound values; clearing them makes the
  // next user of the same text start from NULLs.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  // With 64 idle already, the returned statement is the one to go; those in the pool stay.
  if (Idle.size() >= kKept) {
    sqlite3_finalize(statement);
    return;
  }
  Idle.emplace(sql, statement);
}

void TSqlConnection::Exec(const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(Db, sql, nullptr, nullptr, &message);
  if (message) sqlite3_free(message);
  if (rc != SQLITE_OK) Fail(rc, QString::fromUtf8(sql));
}

void TSqlConnection::Fail(int rc, const QString& doing) const {
  Q_UNUSED(doing);
  throw EVymError(QStringLiteral("Таблица \"%1\": %2").arg(FileName, Reason(rc, Db)), rc & 0xFF);
}

TSqlStatement::TSqlStatement(TSqlConnection& db, const QString& sql) : Db(db), Sql(sql.toUtf8()) {
  Stmt = db.TakeStatement(Sql);
  if (Stmt) return;
  const int rc = sqlite3_prepare_v3(db.Raw(), Sql.constData(), int(Sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    &Stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(Stmt);
    Stmt = nullptr;
    db.Fail(rc, sql);
  }
}

TSqlStatement::~TSqlStatement() {
  if (Stmt) Db.GiveStatement(Sql, Stmt);
}

void TSqlStatement::Bind(int index, const QVariant& value) {
  int rc = SQLITE_OK;
  if (!value.isValid() || value.isNull()) {
    rc = sqlite3_bind_null(Stmt, index);
  } else {
    switch (value.typeId()) {
      case QMetaType::Int:
      case QMetaType::LongLong:
      case QMetaType::UInt:
      case QMetaType::Bool:
        rc = sqlite3_bind_int64(Stmt, index, value.toLongLong());
        break;
      case QMetaType::Double:
        rc = sqlite3_bind_double(Stmt, index, value.toDouble());
        break;
      case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        // The bytes sit in a local that dies with this case, so SQLite has to take its own copy.
        rc = sqlite3_bind_blob64(Stmt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
        break;
      }
      default: {
        const QByteArray t = value.toString().toUtf8();
        rc = sqlite3_bind_text64(Stmt, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
      }
    }
  }
  if (rc != SQLITE_OK) Db.Fail(rc, QStringLiteral("bind"));
}

bool TSqlStatement::Step() {
  // Stepping a finished statement again would start it from the first row, so Done holds it at the
  // end until Reset.
  if (Done) return false;
  const int rc = sqlite3_step(Stmt);
  if (rc == SQLITE_ROW) return true;
  Done = true;
  if (rc != SQLITE_DONE) {
    sqlite3_reset(Stmt);
    Db.Fail(rc, QStringLiteral("step"));
  }
  return false;
}

void TSqlStatement::Reset() {
  sqlite3_reset(Stmt);
  Done = false;
}

int TSqlStatement::ColumnCount() const {
  return sqlite3_column_count(Stmt);
}
bool TSqlStatement::IsNull(int col) const {
  return sqlite3_column_type(Stmt, col) == SQLITE_NULL;
}
int TSqlStatement::ColumnType(int col) const {
  return sqlite3_column_type(Stmt, col);
}
std::int64_t TSqlStatement::Int(int col) const {
  return sqlite3_column_int64(Stmt, col);
}
double TSqlStatement::Float(int col) const {
  return sqlite3_column_double(Stmt, col);
}
QString TSqlStatement::Text(int col) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(Stmt, col));
  // Pointer first, length second: sqlite3_column_bytes measures the form the column was last
  // converted to.
  return p ? QString::fromUtf8(p, sqlite3_column_bytes(Stmt, col)) : QString();
}
QByteArray TSqlStatement::Bytes(int col) const {
  const auto* p = static_cast<const char*>(sqlite3_column_blob(Stmt, col));
  // SQLite gives no pointer for an empty blob either, so it and NULL both come back as a null
  // array; IsNull tells them apart.
  return p ? QByteArray(p, sqlite3_column_bytes(Stmt, col)) : QByteArray();
}
QVariant TSqlStatement::Value(int col) const {
  switch (sqlite3_column_type(Stmt, col)) {
    case SQLITE_INTEGER:
      return QVariant(qlonglong(Int(col)));
    case SQLITE_FLOAT:
      return QVariant(Float(col));
    case SQLITE_TEXT:
      return QVariant(Text(col));
    case SQLITE_BLOB:
      return QVariant(Bytes(col));
    default:
      return QVariant();
  }
}

TSqlTransaction::TSqlTransaction(TSqlConnection& db) : Db(db) {
  // IMMEDIATE takes the write lock at once, so a file busy with another writer is reported here
  // and not halfway through the work.
  Db.Exec("BEGIN IMMEDIATE");
}

TSqlTransaction::~TSqlTransaction() {
  if (Open) sqlite3_exec(Db.Raw(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void TSqlTransaction::Commit() {
  Db.Exec("COMMIT");
  // Reached only when COMMIT succeeded; if Exec throws, Open stays true and the destructor rolls
  // back.
  Open = false;
}

// Doubling inner quotes keeps the name a single identifier: a"b becomes "a""b".
QString SqlName(const QString& name) {
  QString quoted = name;
  quoted.replace(u'"', QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}
