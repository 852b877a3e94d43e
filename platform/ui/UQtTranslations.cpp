#include "UQtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <vector>

#include "utils/UProcessState.h"

namespace {
// What this unit installed, so that a run of many tests can take it out again after each.
std::vector<QTranslator*>& Installed() {
  static std::vector<QTranslator*> installed;
  return installed;
}
const bool kKept = KeepProcessState([] {
  const std::size_t count = Installed().size();
  return TPutBack([count] {
    while (Installed().size() > count) {
      QTranslator* translator = Installed().back();
      Installed().pop_back();
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
  });
});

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
        QCoreApplication::installTranslator(translator)) {
      Installed().push_back(translator);
      loaded << QLatin1String(catalogue);
    } else
      delete translator;
  }
  return loaded;
}
