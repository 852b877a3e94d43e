/*
 * Keeps the table that turns live objects into text handles and back. An entry records the object,
 * the type it was registered under and its owner; lookup needs handle and type, removal goes by
 * owner. One mutex guards the table, the watched set and the serial number.
 */
#include "UVantrelPtr.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <map>
#include <set>

namespace {

struct TLiveEntry {
  void* Object;
  std::type_index Type;
  const void* Owner;
};

QMutex gMutex;
std::map<QString, TLiveEntry>& Entries() {
  static std::map<QString, TLiveEntry> entries;
  return entries;
}
std::set<const QObject*>& Watched() {
  static std::set<const QObject*> watched;
  return watched;
}
quint64 gNext = 1;

}  // namespace

namespace vymptr {

QString Handle(void* object, std::type_index type, const void* owner) {
  QMutexLocker lock(&gMutex);
  for (const auto& [handle, entry] : Entries())
    if (entry.Object == object && entry.Type == type) return handle;
  // A serial number never comes back, and the random part keeps made-up handles from matching.
  const QString handle = QStringLiteral("obj:%1:%2")
                             .arg(gNext++)
                             .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
  Entries().emplace(handle, TLiveEntry{object, type, owner});
  return handle;
}

// Types must match exactly: a handle made for a derived class reads as null when asked for as its
// base. The caller casts the void pointer straight to T, so a looser match would give a wrong
// pointer.
void* Lookup(const QString& handle, std::type_index type) {
  if (handle.isEmpty()) return nullptr;
  QMutexLocker lock(&gMutex);
  auto it = Entries().find(handle);
  return it != Entries().end() && it->second.Type == type ? it->second.Object : nullptr;
}

void Forget(const void* owner) {
  QMutexLocker lock(&gMutex);
  std::erase_if(Entries(), [owner](const auto& item) { return item.second.Owner == owner; });
  Watched().erase(static_cast<const QObject*>(owner));
}

void WatchDestruction(const QObject* object) {
  {
    QMutexLocker lock(&gMutex);
    // Already watched, so repeated handles for one object do not pile up connections.
    if (!Watched().insert(object).second) return;
  }
  const void* owner = object;
  // By the time this signal comes the derived parts are gone, so only the address is captured, as
  // a key.
  QObject::connect(object, &QObject::destroyed, [owner] { Forget(owner); });
}

}  // namespace vymptr
