#pragma once
// The default SQLite file system with writes that fail as on a full disk once armed.

// Installs the failing file system as the default one; tables opened after this use it. The test
// program does so before it starts.
void InstallFailingVfs();

// While alive, the write after Allowed more writes and every one after it fails with SQLITE_FULL.
class TFullDisk {
 public:
  explicit TFullDisk(int allowed = 0);
  ~TFullDisk();
  TFullDisk(const TFullDisk&) = delete;
  TFullDisk& operator=(const TFullDisk&) = delete;
  // Writes refused so far.
  int Refused() const;
};
