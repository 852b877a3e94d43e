// A host that restarts itself at once: argv[1] is its program folder, the rest its own parameters.
#include "utils/UReplaceSelfExe.h"

#include "utils/UFileUtils.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  SetExePathForProcess(app.arguments().value(1));
  try {
    RestartThruLoader(QStringLiteral("обновление"), {QStringLiteral("-after-update"), QStringLiteral("a b")});
  } catch (const std::exception& e) {
    std::fputs(e.what(), stderr);
    return 3;
  }
}
