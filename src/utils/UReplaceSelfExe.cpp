#include "UReplaceSelfExe.h"

#include "UAppInteraction.h"

#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdlib>
#include <cstring>

QString RestartProgramFile() {
  return ExePath() + QStringLiteral("ReplaceSelfExe.bin");
}

QStringList RestartArguments(const QString& args, const QStringList& exeParams) {
  return QStringList{QCoreApplication::applicationFilePath(),
                     QString::number(QCoreApplication::applicationPid()),
                     args,
                     QStringLiteral("3000"),
                     QStringLiteral("1"),
                     QStringLiteral("--?exeparams")} +
         QCoreApplication::arguments().mid(1) + exeParams;
}

void RestartThruLoader(const QString& args, const QStringList& exeParams) {
  const QString loader = RestartProgramFile();
  CheckFileExists(loader);
  if (!RunProcessHidden(loader, RestartArguments(args, exeParams)))
    throw EVymError(QStringLiteral("RestartThruLoader: could not run process \"%1\", error: %2")
                        .arg(loader, QString::fromLocal8Bit(std::strerror(errno))));
  std::exit(0);
}
