/*
 * Wraps SQLite's default file system so that its writes can be made to fail on demand with
 * SQLITE_FULL. InstallFailingVfs copies the default sqlite3_vfs, swaps in its own open call and
 * registers the copy as the new default. A file opened through it carries a forwarding method
 * table, and the write alone consults the counters before passing the call on. TFullDisk sets and
 * arms these counters and disarms them when it ends; they belong to the process, so two
 * overlapping TFullDisk objects would disturb each other.
 */
#include "FailingVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace {

sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gVfs;
std::atomic<bool> gArmed{false};
// Writes still let through. While armed it keeps falling below zero, so a refused write does not
// make room for a later one.
std::atomic<int> gAllowed{0};
std::atomic<int> gRefused{0};

// Our file: the real one follows the header in the same block.
struct TFile {
  // Has to stay the first member: SQLite holds a sqlite3_file pointer, and Of casts it straight
  // back to TFile.
  sqlite3_file Base;
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
TFile* Of(sqlite3_file* f) {
  return reinterpret_cast<TFile*>(f);
}

int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  // With gAllowed at 1 the first write reads 1 and passes, the second reads 0 and is refused, and
  // later ones read negative numbers and are refused too. While disarmed the counter is not
  // touched.
  if (gArmed && gAllowed.fetch_sub(1) <= 0) {
    ++gRefused;
    return SQLITE_FULL;
  }
  return Of(f)->Real()->pMethods->xWrite(Of(f)->Real(), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return Of(f)->Real()->pMethods->xTruncate(Of(f)->Real(), size);
}
int Close(sqlite3_file* f) {
  return Of(f)->Real()->pMethods->xClose(Of(f)->Real());
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  return Of(f)->Real()->pMethods->xRead(Of(f)->Real(), data, amount, offset);
}
int Sync(sqlite3_file* f, int flags) {
  return Of(f)->Real()->pMethods->xSync(Of(f)->Real(), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Of(f)->Real()->pMethods->xFileSize(Of(f)->Real(), size);
}
int Lock(sqlite3_file* f, int level) {
  return Of(f)->Real()->pMethods->xLock(Of(f)->Real(), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Of(f)->Real()->pMethods->xUnlock(Of(f)->Real(), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Of(f)->Real()->pMethods->xCheckReservedLock(Of(f)->Real(), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Of(f)->Real()->pMethods->xFileControl(Of(f)->Real(), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Of(f)->Real()->pMethods->xSectorSize(Of(f)->Real());
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Of(f)->Real()->pMethods->xDeviceCharacteristics(Of(f)->Real());
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Of(f)->Real()->pMethods->xShmMap(Of(f)->Real(), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Of(f)->Real()->pMethods->xShmLock(Of(f)->Real(), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Of(f)->Real()->pMethods->xShmBarrier(Of(f)->Real());
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Of(f)->Real()->pMethods->xShmUnmap(Of(f)->Real(), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Of(f)->Real()->pMethods->xFetch(Of(f)->Real(), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
  return Of(f)->Real()->pMethods->xUnfetch(Of(f)->Real(), offset, p);
}

const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  TFile* f = Of(file);
  f->Base.pMethods = nullptr;
  const int rc = gReal->xOpen(gReal, name, f->Real(), flags, outFlags);
  // Methods only over a real file that opened: SQLite closes only files with methods.
  if (rc == SQLITE_OK && f->Real()->pMethods) f->Base.pMethods = &kMethods;
  return rc;
}

}  // namespace

void InstallFailingVfs() {
  // A second call must not wrap the wrapper: gReal would then lead back to Open, which would call
  // itself without end.
  if (gReal) return;
  gReal = sqlite3_vfs_find(nullptr);
  gVfs = *gReal;
  gVfs.zName = "failing";
  // SQLite allocates one block of this size per file, so it has to hold our header and the whole
  // real file behind it.
  gVfs.szOsFile = int(sizeof(TFile)) + gReal->szOsFile;
  gVfs.xOpen = Open;
  gVfs.pNext = nullptr;
  sqlite3_vfs_register(&gVfs, 1);
}

namespace {
// In place before any table opens: a connection keeps the file system it was opened with.
const bool kInstalled = (InstallFailingVfs(), true);
}  // namespace

TFullDisk::TFullDisk(int allowed) {
  // The counters are set before arming, so no write is judged by what an earlier TFullDisk left in
  // them.
  gRefused = 0;
  gAllowed = allowed;
  gArmed = true;
}

TFullDisk::~TFullDisk() {
  gArmed = false;
}

int TFullDisk::Refused() const {
  return gRefused;
}
