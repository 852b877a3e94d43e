#pragma once
// A table file of the user's base on SQLite. The file keeps its own field list and a few settings
// (format version, file id for chain ids, synchronized flag). Records carry the system fields "id",
// "ruid" (the chain id as text) and "post_time" (table-file time of the last post). Format 2 kept
// texts in windows-1251 and had no ruids; it is read and written as it is until converted.

#include "USqlite.h"
#include "UTable.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class IZEBFile {
 public:
  virtual ~IZEBFile() = default;
  virtual QString FileName() const = 0;
  virtual int Version() const = 0;
  virtual std::uint32_t FileId() const = 0;
  // In place and atomic; nothing happens to a file of format 3.
  virtual void Zeb2ToZeb3() = 0;
  virtual bool Synchronized() const = 0;
  virtual void SetSynchronized(bool value) = 0;
};

class TTableFile : public TTable, public IZEBFile {
 public:
  // Opens the file, or creates it when it is missing and Create is set. Declared fields that the
  // file lacks are added. One object per file in the process, so all layers share one cache.
  static std::shared_ptr<TTableFile> Open(const QString& file, const std::vector<TFieldDef>& declared,
                                          bool create);
  // A fresh file of the old format, for conversion and its tests.
  static void CreateVersion2(const QString& file, const std::vector<TFieldDef>& fields);
  ~TTableFile() override;
  // Many new records in one transaction through one prepared statement; Next fills the values of
  // Fields for one record and answers false when there are no more. FirstId, when given, is the id of
  // the first record of an empty table and the others follow it: tables whose adverts share one
  // local-edit table keep their ids apart.
  int InsertMany(const std::vector<int>& fields, const std::function<bool(TRecordValues&)>& next,
                 std::int32_t firstId = 0);

  bool ReadOnly() const override { return Main->ReadOnly(); }
  QString FileName() const override { return File; }
  int Version() const override;
  std::uint32_t FileId() const override { return Id; }
  void Zeb2ToZeb3() override;
  bool Synchronized() const override;
  void SetSynchronized(bool value) override;

 protected:
  void ReadAll(const std::vector<int>& fields, TRowSink& sink) const override;
  void ReadColumns(const std::vector<int>& fields, std::vector<std::int32_t>& ids,
                   std::vector<TColumn*>& cols) const override;
  std::optional<TRecordValues> ReadRecord(std::int32_t recId) const override;
  std::int32_t WriteRecord(std::int32_t recId, TFieldChanges& changes) override;
  void BeginWrite() override;
  void CommitWrite() override;
  void RollbackWrite() override;
  std::optional<int> VersionField() const override { return FieldIndex(QStringLiteral("post_time")); }
  void CheckVersion(std::int32_t recId, std::int32_t asRead) override;

 private:
  TTableFile(const QString& file, std::unique_ptr<TSqlConnection> main);
  void ReadSchema(const std::vector<TFieldDef>& declared);
  // The owner thread reads through the main connection (it sees an open batch); every other thread
  // through a read connection of its own.
  TSqlConnection& ReadConnection() const;
  std::optional<QVariant> Load(const TSqlStatement& st, int col, const TFieldDef& def) const;
  QVariant Store(const std::optional<QVariant>& value, const TFieldDef& def) const;
  QString SelectList(const std::vector<int>& fields) const;

  QString File;
  std::unique_ptr<TSqlConnection> Main;
  std::thread::id OwnerThread;
  mutable std::mutex ReadersLock;
  mutable std::map<std::thread::id, std::unique_ptr<TSqlConnection>> Readers;
  std::atomic<int> FormatVersion{3};
  std::uint32_t Id = 0;
  std::atomic<bool> IsSynchronized{true};
  int SavepointDepth = 0;
};
