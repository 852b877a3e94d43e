/*
 * Passes reads and writes on to a TTableFile that Source opens on first use and then shares.
 * BeginRequest, ReadAll, ReadRecord and WriteRecord all go through Source, so each of them finds
 * out when the file is gone. While reading, ReadAll reports to whichever TFetchProgress a
 * TFetchScope has set on the current thread.
 */
#include "URemoteTable.h"

#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QFileInfo>

namespace {
// One pointer per thread, so a fetch sees only the progress object set on its own thread.
thread_local TFetchProgress* Current = nullptr;

EVymError GetDataError(const QString& source, const QString& why, int code) {
  return EVymError(QStringLiteral("Ошибка получения данных getdata.fpsp: источник \"%1\" недоступен (%2)")
                       .arg(source, why),
                   code);
}
}  // namespace

TFetchProgress* CurrentFetch() {
  return Current;
}
TFetchScope::TFetchScope(TFetchProgress* progress) : Previous(Current) {
  Current = progress;
}
// Putting back the previous pointer lets scopes nest; they must end in reverse order of their
// creation.
TFetchScope::~TFetchScope() {
  Current = Previous;
}

// The base class is initialised first, so it reads source before the move empties it. Chunk is at
// least 1 because ReadAll divides by it; a chunk text that is not a number gives 0 and so becomes
// 1.
TRemoteTable::TRemoteTable(QString source, int chunk)
    : TTable(QFileInfo(source).completeBaseName()),
      SourceFile(std::move(source)),
      Chunk(std::max(1, chunk)) {}

std::shared_ptr<TRemoteTable> TRemoteTable::FromXml(const TXmlNode& table, const QString& baseDir) {
  const QString source = table.Attr(QStringLiteral("source"));
  if (source.isEmpty()) throw EVymError(QStringLiteral("DL.RemoteTable: не указан источник"));
  std::shared_ptr<TRemoteTable> t(
      new TRemoteTable(ResolveFileName(source, baseDir),
                       table.Attr(QStringLiteral("chunk"), QStringLiteral("20000")).toInt()));
  // Opens the source at once to learn its fields, so an unreachable one already fails here.
  t->SetFields(t->Source()->Fields());
  return t;
}

// The file is checked on each call, even when already open. If it has vanished, the handle is
// dropped, and a later call opens the file anew once it is back. Callers hold a shared_ptr, so a
// reset on another thread does not destroy the table under them.
std::shared_ptr<TTableFile> TRemoteTable::Source() const {
  std::lock_guard lock(SourceLock);
  if (!QFileInfo::exists(SourceFile)) {
    Opened.reset();
    throw GetDataError(SourceFile, QStringLiteral("нет ответа"), kSourceUnreachable);
  }
  if (!Opened) {
    try {
      Opened = TTableFile::Open(SourceFile, {}, false);
    } catch (const EVymError& e) {
      throw GetDataError(SourceFile, e.text(), kSourceUnreachable);
    }
  }
  return Opened;
}

void TRemoteTable::BeginRequest() {
  Source();  // fails at once when the server cannot be reached
  // Not reached when Source throws.
  Invalidate();
}

void TRemoteTable::ReadAll(const std::vector<int>& fields, TRowSink& sink) const {
  const auto source = Source();
  std::vector<int> own;
  // Field numbers are translated by name into the source's own.
  for (int f : fields) own.push_back(*source->FieldIndex(Fields()[std::size_t(f)].Name));
  // The server's answer is taken whole before it is handed on, so that a stop leaves nothing half.
  std::vector<std::pair<std::int32_t, TRecordValues>> answer;
  {
    // Makes the source read its records afresh instead of answering from what it has cached.
    source->Invalidate();
    const TColumnsView view = source->Columns(own);
    answer.reserve(view.RowCount());
    for (std::size_t row = 0; row < view.RowCount(); ++row) {
      TRecordValues values(own.size());
      for (std::size_t i = 0; i < own.size(); ++i) values[i] = view.Column(own[i]).Get(row);
      answer.emplace_back(view.RecIds()[row], std::move(values));
      // With a chunk of 20000 and 45000 rows, Continue runs after rows 20000 and 40000, and once
      // more after the loop. If it throws, the sink has received nothing.
      if ((row + 1) % std::size_t(Chunk) == 0)
        if (TFetchProgress* p = CurrentFetch()) p->Continue();
    }
  }
  if (TFetchProgress* p = CurrentFetch()) p->Continue();
  for (const auto& [id, values] : answer) sink.Row(id, values);
}

std::optional<TRecordValues> TRemoteTable::ReadRecord(std::int32_t recId) const {
  const auto source = Source();
  if (!source->HasRecord(recId)) return std::nullopt;
  TRecordValues values(Fields().size());
  for (std::size_t f = 0; f < values.size(); ++f) values[f] = source->Value(recId, int(f));
  return values;
}

std::int32_t TRemoteTable::WriteRecord(std::int32_t recId, TFieldChanges& changes) {
  const auto source = Source();
  // Post gets a copy, so changes keeps the caller's entries and gains only the system fields
  // below.
  TFieldChanges own = changes;
  // For a new record the id comes from Post, so the values are read back under it, not under
  // recId.
  const std::int32_t id = source->Post(recId, own);
  // What the server set by itself (ruid, post time) comes back with the record.
  for (std::size_t f = 0; f < Fields().size(); ++f)
    if (Fields()[f].System) changes.emplace_back(int(f), source->Value(id, int(f)));
  return id;
}
