// Marks of a layer: record ids in the order they were marked.
#include "UDataLayer.h"

#include "utils/UVymError.h"

bool TDataLayer::IsMarked(int recId) {
  std::shared_lock lock(StateLock);
  return Marks.count(recId) > 0;
}

// The set answers membership and the vector keeps the order, so both change together under the
// exclusive lock. EnsureComputed comes before the lock because it may take StateLock itself, and
// that mutex cannot be taken twice by one thread.
void TDataLayer::SetMarked(int recId, bool marked) {
  EnsureComputed();
  std::unique_lock lock(StateLock);
  if (marked == (Marks.count(recId) > 0)) return;
  if (marked) {
    Marks.insert(recId);
    MarkOrder.push_back(recId);
  } else {
    Marks.erase(recId);
    // The search cannot miss: the id was just in Marks, and each id in Marks has one place in
    // MarkOrder.
    MarkOrder.erase(std::find(MarkOrder.begin(), MarkOrder.end(), recId));
  }
  if (OnlyMarked) RebuildShown();
}

int TDataLayer::MarkedCount() {
  std::shared_lock lock(StateLock);
  return int(Marks.size());
}

std::vector<int> TDataLayer::MarkedRecIds() {
  std::shared_lock lock(StateLock);
  return std::vector<int>(MarkOrder.begin(), MarkOrder.end());
}

// Goes over Ids rather than Shown, so records hidden by show-only-marked are marked too. Earlier
// marks keep their place: with MarkOrder 7, 3 and Ids 3, 5, 7 the result is 7, 3, 5.
void TDataLayer::MarkAll() {
  EnsureComputed();
  std::unique_lock lock(StateLock);
  for (std::int32_t id : Ids)
    if (Marks.insert(id).second) MarkOrder.push_back(id);
  if (OnlyMarked) RebuildShown();
}

void TDataLayer::ClearAllMarks() {
  std::unique_lock lock(StateLock);
  Marks.clear();
  MarkOrder.clear();
  if (OnlyMarked) RebuildShown();
}

// The new set is built from Ids alone, so a mark on a record outside the current filter is
// dropped. With Ids 1, 2, 3 and marks 2, 9 the result is 1, 3.
void TDataLayer::InverseMarks() {
  EnsureComputed();
  std::unique_lock lock(StateLock);
  std::vector<std::int32_t> order;
  std::unordered_set<std::int32_t> marks;
  for (std::int32_t id : Ids)
    if (!Marks.count(id)) {
      marks.insert(id);
      order.push_back(id);
    }
  Marks.swap(marks);
  MarkOrder.swap(order);
  if (OnlyMarked) RebuildShown();
}

// Works on a copy of the ids, so StateLock is not held while field values are read. A record
// without a ruid value is written by its record id.
TXmlDocument TDataLayer::GetAllMarks() {
  const std::vector<int> ids = MarkedRecIds();
  const auto ruid = Fields->FieldId(QStringLiteral("ruid"));
  TXmlDocument doc = TXmlDocument::WithRoot(QStringLiteral("marked"));
  TXmlNode root = doc.DocumentElement();
  for (int id : ids) {
    QString key = QString::number(id);
    if (ruid)
      if (const auto v = Fields->Value(id, *ruid)) key = ValueToText(*v);
    root.AppendElement(QStringLiteral("ruid"), key);
  }
  return doc;
}

// Keys are resolved before the old marks are cleared, so a parse error leaves the marks alone.
// Keys that match nothing are skipped, and a repeated key keeps its first place.
void TDataLayer::SetAllMarks(const QString& marksXml) {
  const TXmlDocument doc = TXmlDocument::Parse(marksXml, QStringLiteral("marked"));
  const TXmlNode root = doc.DocumentElement();
  const TXmlNodeList keys = root.Name() == u"marked" ? root.ChildElements(QStringLiteral("ruid"))
                                                     : root.SelectNodes(QStringLiteral(".//marked/ruid"));
  const auto ruid = Fields->FieldId(QStringLiteral("ruid"));
  std::vector<std::int32_t> found;
  for (const TXmlNode& k : keys) {
    const QString text = k.Text().trimmed();
    std::optional<int> id;
    if (ruid) {
      id = RecIdByKey(*ruid, text);
    } else {
      bool ok = false;
      const int v = text.toInt(&ok);
      if (ok && Tab->HasRecord(v)) id = v;
    }
    if (id) found.push_back(*id);
  }
  EnsureComputed();
  std::unique_lock lock(StateLock);
  Marks.clear();
  MarkOrder.clear();
  for (std::int32_t id : found)
    if (Marks.insert(id).second) MarkOrder.push_back(id);
  if (OnlyMarked) RebuildShown();
}

bool TDataLayer::GetShowOnlyMarked() {
  std::shared_lock lock(StateLock);
  return OnlyMarked;
}

void TDataLayer::SetShowOnlyMarked(bool value) {
  EnsureComputed();
  std::unique_lock lock(StateLock);
  OnlyMarked = value;
  RebuildShown();
}
