#include "UQtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
// Some translation of qtbase is in place, the host's own or ours.
bool QtSpeaksRussian() {
  return QCoreApplication::translate("QPlatformTheme", "Cancel") != QLatin1String("Cancel");
}
}  // namespace

QStringList InstallQtTranslations() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QtSpeaksRussian()) return {};
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  QStringList loaded;
  for (const char* catalogue : {"qtbase", "qtwebengine"}) {
    auto* translator = new QTranslator(app);
    if (translator->load(russian, QLatin1String(catalogue), QStringLiteral("_"), folder) &&
        QCoreApplication::installTranslator(translator))
      loaded << QLatin1String(catalogue);
    else
      delete translator;
  }
  return loaded;
}
