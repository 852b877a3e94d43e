// vymsample [--folder DIR] [--flats N] [--seed S]: writes the sample tables and the geography into
// DIR/data, and their update window into DIR/Vym.ini, so that the pages of a program folder find them.
#include "UGeoSample.h"
#include "USampleData.h"

#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <iostream>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("program folder"),
                                  QStringLiteral("dir"));
  const QCommandLineOption flats(QStringLiteral("flats"), QStringLiteral("Moscow flat adverts"),
                                 QStringLiteral("n"), QStringLiteral("50000"));
  const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("random seed"), QStringLiteral("s"),
                                QStringLiteral("20240601"));
  parser.addOptions({folder, flats, seed});
  // Answers --help and unknown options itself and ends the program there, before anything is
  // written.
  parser.process(app);
  TSampleOptions options;
  options.Folder = parser.value(folder);
  // Text that is not a number reads as 0, here and for the seed.
  options.MoscowFlats = parser.value(flats).toInt();
  options.Seed = parser.value(seed).toUInt();
  // The carriage return makes each report overwrite the last on one line, which is why the later
  // messages begin with a line break.
  options.Progress = [](int done, int total) { std::cerr << "\r" << done << " / " << total << std::flush; };
  QElapsedTimer timer;
  timer.start();
  try {
    // Without --folder the tables go beside the program. The trailing slash is needed because file
    // names are joined straight to this path.
    const QString data =
        NormalDir(options.Folder.isEmpty() ? ExePath() : options.Folder) + QStringLiteral("data/");
    // Geography already in the folder is kept, not overwritten.
    if (!SampleGeographyPresent(data)) WriteSampleGeography(data);
    GenerateSampleData(options);
    WriteSampleUpdateWindow(options.Folder);
  } catch (const EVymError& e) {
    // A failure gives exit code 1, so a calling script can notice it.
    std::cerr << "\n" << e.text().toStdString() << std::endl;
    return 1;
  }
  std::cerr << "\n" << options.MoscowFlats << " adverts in " << timer.elapsed() << " ms" << std::endl;
  return 0;
}
