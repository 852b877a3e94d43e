#include "TGallery.h"

#include "THostPageTab.h"
#include "TVymMainWindow.h"

#include "utils/UVymError.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

namespace {
void Settle(int ms = 300) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

QString FileNameOf(QString name) {
  name.remove(QStringLiteral("tolvar://"));
  for (QChar& c : name)
    if (!c.isLetterOrNumber() && c != u'-') c = u'_';
  while (name.endsWith(u'_')) name.chop(1);
  return name;
}

int Shots = 0;
void Save(QWidget* widget, const QString& dir, const QString& name) {
  const QString file = QDir(dir).filePath(FileNameOf(name) + QStringLiteral(".png"));
  if (widget->grab().save(file)) {
    ++Shots;
    QTextStream(stdout) << file << '\n';
  }
}

// Every tab of every tab widget in the page, shown in turn.
void ShootTabs(QWidget* page, const QString& dir, const QString& name) {
  int n = 0;
  for (QTabWidget* tabs : page->findChildren<QTabWidget*>()) {
    // Only what a person can reach: a page held inside another shows its result panel alone.
    if (!tabs->isVisibleTo(page)) continue;
    const int was = tabs->currentIndex();
    auto* bar = tabs->findChild<QTabBar*>();
    for (int i = 0; i < tabs->count(); ++i) {
      // As the person does it: a click on the tab, so that a page runs its own steps for the change.
      if (bar && bar->isVisible() && i != tabs->currentIndex()) {
        const QPointF at = bar->tabRect(i).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
        QApplication::sendEvent(bar, &release);
      }
      if (tabs->currentIndex() != i) tabs->setCurrentIndex(i);
      Settle();
      Save(page->window(), dir, QStringLiteral("%1-%2-%3").arg(name).arg(n).arg(i));
    }
    tabs->setCurrentIndex(was);
    ++n;
  }
}

// The dialog an action opens, shot and closed unchanged.
void ShootModal(QAction* action, const QString& dir, const QString& name) {
  QTimer::singleShot(600, [dir, name] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      Save(dialog, dir, name);
      dialog->reject();
    }
  });
  action->trigger();
  Settle(200);
}

// A page of the user's own adverts: its editor for a new advert and for the current one.
void ShootEditors(QWidget* page, const QString& dir, const QString& name) {
  for (const char* actionName : {"ActionAdd", "ActionEdit"}) {
    auto* action = page->findChild<QAction*>(QString::fromLatin1(actionName));
    if (!action) continue;
    if (!action->isEnabled()) continue;
    ShootModal(action, dir, QStringLiteral("%1-%2").arg(name, QString::fromLatin1(actionName)));
  }
}

// The host's own dialogs: opened by their menu item, shot, closed.
void ShootDialog(TVymMainWindow& window, const QString& menuText, const QString& dir, const QString& name) {
  for (QAction* action : window.findChildren<QAction*>())
    if (action->text() == menuText) {
      QTimer::singleShot(400, [dir, name] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
          Save(dialog, dir, name);
          dialog->reject();
        }
      });
      action->trigger();
      return;
    }
}
}  // namespace

int RunGallery(TVymMainWindow& window, const QString& dir) {
  QDir().mkpath(dir);
  window.resize(1280, 860);
  Settle(500);
  Save(&window, dir, QStringLiteral("host-main"));
  int failures = 0;
  for (const THostPage* page : window.Definition().Pages()) {
    try {
      THostPageTab* tab = window.OpenUrl(page->Url);
      Settle(800);
      Save(&window, dir, page->Url);
      ShootTabs(tab, dir, page->Url);
      ShootEditors(tab, dir, page->Url);
      window.CloseTab(window.Tabs()->indexOf(tab));
    } catch (const std::exception& e) {
      ++failures;
      QTextStream(stderr) << page->Url << ": " << ExceptionText(e) << '\n';
    }
  }
  ShootDialog(window, QStringLiteral("Учётная запись..."), dir, QStringLiteral("host-account-dialog"));
  Settle(600);
  // Qt's standard buttons: in Russian only through its translations.
  ShootDialog(window, QStringLiteral("Открыть страницу..."), dir, QStringLiteral("host-open-url-dialog"));
  Settle(600);
  QTextStream(stdout) << Shots << " pictures\n";
  return failures == 0 ? 0 : 1;
}
