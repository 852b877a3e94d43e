// vymhost: the sample host. vymhost [URL] [-debug] [-wb] | --list | --gallery DIR
#include "TGallery.h"
#include "THostDefinition.h"
#include "THostInstall.h"
#include "TLoopbackService.h"
#include "TVymMainWindow.h"

#include "com/UComRuntime.h"
#include "ui/UUserDialogs.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelFactory.h"

#include <QApplication>
#include <QLocale>
#include <QTextStream>

#include <unistd.h>

namespace {
struct TOptions {
  QString Url;
  bool List = false;
  QString GalleryDir;
};

TOptions ParseOptions(const QStringList& args) {
  TOptions options;
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--list"))
      options.List = true;
    else if (a == QLatin1String("--gallery") && i + 1 < args.size())
      options.GalleryDir = args[++i];
    else if (!a.startsWith(u'-'))
      options.Url = a;
  }
  return options;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The browser's sandbox cannot run as root; only then it is turned off.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("TolVAR5"));
  // Dates, numbers and the decimal point as a Russian user reads them.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  const TOptions options = ParseOptions(QCoreApplication::arguments());
  int code = 0;
  try {
    InstallVendorFiles();
    RegisterFrameLibrary();
    RegisterHostClasses();
    // The web services of the sample host are the loopback stand-in; the settings read its address.
    TLoopbackService services;
    services.Start(PublishedServicePort());
    PublishServiceAddresses(services);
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
      if (!options.Url.isEmpty()) window.OpenUrl(options.Url);
      code = options.GalleryDir.isEmpty() ? app.exec() : RunGallery(window, options.GalleryDir);
    }
    VantrelFactory()->ClearObjects();
    CoFreeUnusedLibraries();
  } catch (const std::exception& e) {
    QTextStream(stderr) << ExceptionText(e) << '\n';
    if (!options.List && options.GalleryDir.isEmpty()) ShowError(ExceptionText(e), QStringLiteral("Ошибка"));
    return 1;
  }
  return code;
}
