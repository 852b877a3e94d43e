#pragma once
// Restarting the host: the restart program beside it waits for this process to end and starts the
// host again with the same parameters and the extra ones.

#include <QString>
#include <QStringList>

// The restart program, "ReplaceSelfExe.bin" in the program folder.
QString RestartProgramFile();
// The restart program's arguments: the host's file, this process's id, Args, the wait in
// milliseconds (3000), "1", "--?exeparams", then the host's own parameters and ExeParams.
QStringList RestartArguments(const QString& args, const QStringList& exeParams);
// Starts the restart program and ends this process with exit code 0; raises when the restart program
// is missing or cannot be started, and the host keeps running.
[[noreturn]] void RestartThruLoader(const QString& args, const QStringList& exeParams);
