#pragma once
// The online table: the same engine, reached through the data server's contract. Every request of
// a layer fetches the records again from the source, in chunks: the layer reports "request goes on"
// after each, and a stop asked for meanwhile ends the fetch with the layer's records as they were.
// A source that cannot be reached fails with the server's get-data error ("getdata.fpsp" in its
// text, the reason in its help context).
//   <table class="DL.RemoteTable" source="online/msk_nova.zeb" [chunk="20000"]/>

#include "UTableFile.h"
#include "xml/UXmlDom.h"

class TRemoteTable : public TTable {
 public:
  // Help contexts of the get-data failure.
  enum { kSourceUnreachable = 503, kFetchStopped = 499 };
  static std::shared_ptr<TRemoteTable> FromXml(const TXmlNode& table, const QString& baseDir);
  bool IsRemote() const override { return true; }
  void BeginRequest() override;

 protected:
  void ReadAll(const std::vector<int>& fields, TRowSink& sink) const override;
  std::optional<TRecordValues> ReadRecord(std::int32_t recId) const override;
  std::int32_t WriteRecord(std::int32_t recId, TFieldChanges& changes) override;

 private:
  TRemoteTable(QString source, int chunk);
  std::shared_ptr<TTableFile> Source() const;
  QString SourceFile;
  int Chunk;
  mutable std::mutex SourceLock;
  mutable std::shared_ptr<TTableFile> Opened;
};

// Set by a layer while it fetches: the remote table reports progress to it and asks it whether
// to stop.
class TFetchProgress {
 public:
  virtual void Continue() = 0;  // raises when a stop was asked for
 protected:
  ~TFetchProgress() = default;
};
TFetchProgress* CurrentFetch();
class TFetchScope {
 public:
  explicit TFetchScope(TFetchProgress* progress);
  ~TFetchScope();

 private:
  TFetchProgress* Previous;
};
