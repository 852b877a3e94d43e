#pragma once
// A thin RAII layer over SQLite: connections, prepared statements with bound values, transactions.
// Every failure becomes EVymError with the file's name and a reason a person can act on.

#include <QString>
#include <QVariant>

#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

class TSqlConnection {
 public:
  enum class TMode { ReadWrite, ReadWriteCreate, ReadOnly };
  TSqlConnection(const QString& file, TMode mode);
  ~TSqlConnection();
  TSqlConnection(const TSqlConnection&) = delete;
  TSqlConnection& operator=(const TSqlConnection&) = delete;

  sqlite3* Raw() const { return Db; }
  const QString& File() const { return FileName; }
  bool ReadOnly() const { return Mode == TMode::ReadOnly; }
  void Exec(const char* sql);
  // Raises with the reason for the last failing call.
  [[noreturn]] void Fail(int rc, const QString& doing) const;

 private:
  friend class TSqlStatement;
  // Statements are kept prepared for their next use: a post or a read of one record runs the same
  // text again and again. A statement in use is out of the cache, so the same text may run nested.
  sqlite3_stmt* TakeStatement(const QByteArray& sql);
  void GiveStatement(const QByteArray& sql, sqlite3_stmt* statement);
  std::unordered_multimap<QByteArray, sqlite3_stmt*> Idle;
  sqlite3* Db = nullptr;
  QString FileName;
  TMode Mode;
};

class TSqlStatement {
 public:
  TSqlStatement(TSqlConnection& db, const QString& sql);
  ~TSqlStatement();
  TSqlStatement(const TSqlStatement&) = delete;
  TSqlStatement& operator=(const TSqlStatement&) = delete;

  void Bind(int index, const QVariant& value);  // from 1; an invalid variant binds NULL
  // True while a row is there.
  bool Step();
  void Reset();
  void Run() {
    Reset();
    while (Step()) {
    }
  }

  int ColumnCount() const;
  bool IsNull(int col) const;
  int ColumnType(int col) const;
  std::int64_t Int(int col) const;
  double Float(int col) const;
  QString Text(int col) const;
  QByteArray Bytes(int col) const;
  QVariant Value(int col) const;
  sqlite3_stmt* Raw() const { return Stmt; }

 private:
  TSqlConnection& Db;
  QByteArray Sql;
  sqlite3_stmt* Stmt = nullptr;
  bool Done = false;
};

// Commits in Commit(); rolls back when it leaves scope without.
class TSqlTransaction {
 public:
  explicit TSqlTransaction(TSqlConnection& db);
  ~TSqlTransaction();
  TSqlTransaction(const TSqlTransaction&) = delete;
  TSqlTransaction& operator=(const TSqlTransaction&) = delete;
  void Commit();

 private:
  TSqlConnection& Db;
  bool Open = true;
};

// Identifiers (field names) are always quoted; values are always bound.
QString SqlName(const QString& name);
