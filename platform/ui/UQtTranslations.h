#pragma once
// Qt's own texts in Russian: standard buttons, file and input dialogs, the menus of edits and of the
// browser. The sample host installs them at start; the library installs them as well when a host
// creates its first class without having done so, so that any host gets Russian pages.

#include <QStringList>

// Installs the translators for qtbase and qtwebengine from Qt's translations folder, once per
// application. Returns the catalogues loaded by this call (empty when done before, when Qt already
// speaks Russian or when there is no application yet).
QStringList InstallQtTranslations();
