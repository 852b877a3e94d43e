// vymhost: the sample host. vymhost [URL] [-debug] [-wb] [--startup-report] | --list | --gallery DIR
#include "TGallery.h"
#include "THostDefinition.h"
#include "THostInstall.h"
#include "THostPageTab.h"
#include "TLoopbackService.h"
#include "TVymMainWindow.h"

#include "com/UComRuntime.h"
#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UQtTranslations.h"
#include "ui/UUserDialogs.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelFactory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLocale>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {
struct TOptions {
  QString Url;
  bool List = false;
  QString GalleryDir;
  // The start figure: the time from main() to the first painted rows of the opened page on stdout, then quit.
  bool StartupReport = false;
};

TOptions ParseOptions(const QStringList& args) {
  TOptions options;
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--list"))
      options.List = true;
    else if (a == QLatin1String("--gallery") && i + 1 < args.size())
      options.GalleryDir = args[++i];
    else if (a == QLatin1String("--startup-report"))
      options.StartupReport = true;
    else if (!a.startsWith(u'-'))
      options.Url = a;
  }
  return options;
}

// Reports once the grid has painted rows of an open result: "first-rows <ms>" from main(), and quits.
class TFirstRowsReport : public QObject {
 public:
  TFirstRowsReport(TDataLayerGrid* grid, const QElapsedTimer& clock) : Grid(grid), Clock(clock) {
    grid->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (Done || event->type() != QEvent::Paint) return false;
    const TDataLayerWrap* content = Grid->GetContent();
    if (!content || !content->GetActive() || content->RecordCount() <= 0) return false;
    Done = true;
    // Reported after this paint has been done.
    QTimer::singleShot(0, this, [this] {
      std::printf("first-rows %.1f\n", double(Clock.nsecsElapsed()) / 1e6);
      std::fflush(stdout);
      QCoreApplication::quit();
    });
    return false;
  }

 private:
  TDataLayerGrid* Grid;
  const QElapsedTimer& Clock;
  bool Done = false;
};
}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The browser's sandbox cannot run as root; only then it is turned off.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("TolVAR5"));
  // Dates, numbers and the decimal point as a Russian user reads them.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  InstallQtTranslations();
  const TOptions options = ParseOptions(QCoreApplication::arguments());
  int code = 0;
  try {
    InstallVendorFiles();
    RegisterFrameLibrary();
    RegisterHostClasses();
    // The web services of the sample host are the loopback stand-in; the settings read its address.
    TLoopbackService services;
    StartLoopbackService(services);
    auto definition = LoadHostDefinition();
    if (!options.List) EnsureSampleData();
    if (options.List) {
      QTextStream out(stdout);
      for (const THostPage* page : definition->Pages()) out << page->Url << '\t' << page->Title << '\n';
      return 0;
    }
    {
      TVymMainWindow window(definition);
      window.show();
      THostPageTab* opened = nullptr;
      try {
        if (!options.Url.isEmpty()) opened = window.OpenUrl(options.Url);
      } catch (const std::exception& e) {
        // A page that fails to open is one page: the host stays, as when it is opened from the tree.
        if (options.StartupReport || !options.GalleryDir.isEmpty()) throw;
        ShowError(ExceptionText(e), QStringLiteral("Ошибка"), &window);
      }
      if (options.Url.isEmpty() && options.GalleryDir.isEmpty() && !options.StartupReport)
        window.OfferToOpenLastTabs();
      std::unique_ptr<TFirstRowsReport> report;
      if (options.StartupReport) {
        auto* grid = opened ? opened->findChild<TDataLayerGrid*>(QStringLiteral("Grid")) : nullptr;
        if (!grid) throw EVymError(QStringLiteral("--startup-report: no result page opened"));
        report = std::make_unique<TFirstRowsReport>(grid, clock);
        // A page that opens on its conditions shows rows once the person presses "Найти".
        if (auto* find = opened->findChild<QAbstractButton*>(QStringLiteral("OkBtn")))
          QTimer::singleShot(0, find, &QAbstractButton::click);
        // A page that never shows rows must not hold the figure forever.
        QTimer::singleShot(30000, &app, [] {
          QTextStream(stderr) << "--startup-report: no rows painted in 30 s\n";
          QCoreApplication::exit(1);
        });
      }
      code = options.GalleryDir.isEmpty() ? app.exec() : RunGallery(window, options.GalleryDir);
    }
    VantrelFactory()->ClearObjects();
    CoFreeUnusedLibraries();
  } catch (const std::exception& e) {
    QTextStream(stderr) << ExceptionText(e) << '\n';
    if (!options.List && options.GalleryDir.isEmpty() && !options.StartupReport)
      ShowError(ExceptionText(e), QStringLiteral("Ошибка"));
    return 1;
  }
  return code;
}
