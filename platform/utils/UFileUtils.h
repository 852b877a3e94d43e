#pragma once
// File functions that raise EVymError on failure. Every rewrite goes through a temporary file and a
// rename, so a file is wholly old or wholly new.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QSaveFile;

// The program folder: $VYM_HOME, else "vym" in the user's data folder. Created on first use.
QString ExePath();
void SetExePathForProcess(const QString& folder);  // tests give each run its own
// A folder name with one trailing "/".
QString NormalDir(const QString& dir);
QString GetTempDir();
// File names in definitions may use "\" and any letter case; this finds the file that is meant.
QString NormalizeFileName(const QString& name);
QString ResolveFileName(const QString& name, const QString& baseDir);

void CheckFileExists(const QString& file);
void CheckCopyFile(const QString& from, const QString& to);
void CheckDeleteFile(const QString& file);
// Moves a file, replacing the target; raises when it cannot.
void CheckMoveFile(const QString& from, const QString& to);
void CheckDirWriteAccess(const QString& dir);
void ForceDirectories(const QString& dir);
void ClearDir(const QString& dir);

QByteArray FileToBytes(const QString& file);
void BytesToFile(const QByteArray& bytes, const QString& file);
// Puts a file written through QSaveFile in place; false, leaving the old file, when any part of it
// failed to reach the disk.
bool CommitWhole(QSaveFile& file);
// Text files are UTF-8 unless they say otherwise.
QString FileToStr(const QString& file);
void StrToFile(const QString& text, const QString& file);

// Command line of the process: "-debug", "-wb".
bool GetCmdLineOption(const QString& option);
void SetCmdLineForProcess(const QStringList& arguments);
