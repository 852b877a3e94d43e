/*
 * Keeps actions enabled, checked and labelled as their handlers decide, and runs them. An event
 * filter on the application starts a pass over the registered lists, at once before input that may
 * use an action and otherwise when the event queue is idle. A pass calls each list's OnUpdate and
 * then those of its actions. Running an action ends in Dispatch, where the list's OnExecute comes
 * first and may take the action over.
 */
#include "UActions.h"

#include "UGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace {

std::vector<TActionList*>& Lists() {
  static std::vector<TActionList*> lists;
  return lists;
}

// Watches the application's events and runs the update passes.
class TActionUpdater : public QObject {
 public:
  // Does nothing before the application object exists. The updater is its child, and the QPointer
  // turns null when it is deleted with the application.
  static void Ensure() {
    static QPointer<TActionUpdater> updater;
    if (!updater && QCoreApplication::instance()) updater = new TActionUpdater;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Events raised by handlers during a pass must not start another one, and the idle timer's own
    // events would otherwise schedule the next pass without end.
    if (InPass || watched == &Idle) return false;
    switch (event->type()) {
      // What opens a menu or runs a shortcut finds the actions up to date.
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::ShortcutOverride:
      case QEvent::ContextMenu:
        RunPass();
        break;
      case QEvent::Show:
        if (qobject_cast<QMenu*>(watched)) RunPass();
        Schedule();
        break;
      // After anything else that may change what is allowed, once the queue is empty.
      case QEvent::MouseButtonRelease:
      case QEvent::KeyRelease:
      case QEvent::FocusIn:
      case QEvent::Hide:
      case QEvent::WindowActivate:
      case QEvent::MetaCall:
      case QEvent::Timer:
        Schedule();
        break;
      default:
        if (event->type() >= QEvent::User) Schedule();
        break;
    }
    // False lets the event go on to its receiver; the filter only watches.
    return false;
  }

 private:
  TActionUpdater() : QObject(QCoreApplication::instance()) {
    Idle.setSingleShot(true);
    Idle.setInterval(0);
    connect(&Idle, &QTimer::timeout, this, [this] { RunPass(); });
    QCoreApplication::instance()->installEventFilter(this);
  }
  void Schedule() {
    // Events that arrive while the timer is pending share its one pass.
    if (!Idle.isActive()) Idle.start();
  }
  void RunPass() {
    InPass = true;
    TActionList::UpdateAll();
    InPass = false;
  }

  QTimer Idle;
  bool InPass = false;
};

}  // namespace

TAction::TAction(TActionList* list, const QString& name, const QString& caption)
    : QAction(list), Owner(list) {
  setObjectName(name);
  setText(caption);
  connect(this, &QAction::triggered, this, [this] { Dispatch(); });
  if (list) list->Attach(this);
}

void TAction::SetHint(const QString& hint) {
  HintText = hint;
  setToolTip(hint);
  setStatusTip(hint);
}

void TAction::SetShortCut(const QString& keys) {
  setShortcut(QKeySequence(keys, QKeySequence::PortableText));
}

void TAction::Update() {
  // The list's handler runs before the action's own. During a list update the answer is false,
  // which ends the nested call here instead of recursing.
  if (Owner && !Owner->RunListUpdate()) return;
  if (OnUpdate) GuardedCall([&] { OnUpdate(*this); });
}

bool TAction::Execute() {
  Update();
  if (!isEnabled()) return false;
  // Both ways reach Dispatch once: trigger() through the triggered signal, the other directly and
  // without that signal. True means the action was enabled, not that its handler succeeded.
  if (isCheckable())
    trigger();  // Qt flips the check before triggered
  else
    Dispatch();
  return true;
}

void TAction::Dispatch() {
  GuardedCall([&] {
    // A list handler that returns true has dealt with the action, and the action's own OnExecute
    // is skipped.
    if (Owner && Owner->OnExecute && Owner->OnExecute(*this)) return;
    if (OnExecute) OnExecute();
  });
}

TActionList::TActionList(QWidget* owner) : QObject(owner), OwnerWidget(owner) {
  Lists().push_back(this);
  TActionUpdater::Ensure();
}

TActionList::~TActionList() {
  // The registry holds plain pointers, so a list must leave it before it is gone.
  std::erase(Lists(), this);
}

void TActionList::Attach(TAction* action) {
  if (!OwnerWidget) return;
  // Anywhere in the owner's window, as long as the owner is shown: hidden pages do not compete.
  action->setShortcutContext(Qt::WindowShortcut);
  OwnerWidget->addAction(action);
}

QList<TAction*> TActionList::Actions() const {
  return findChildren<TAction*>(QString(), Qt::FindDirectChildrenOnly);
}

TAction* TActionList::Find(const QString& name) const {
  return findChild<TAction*>(name, Qt::FindDirectChildrenOnly);
}

bool TActionList::RunListUpdate() {
  if (InUpdate) return false;  // an OnUpdate that asks an action to update itself
  if (OnUpdate) {
    InUpdate = true;
    GuardedCall([&] { OnUpdate(); });
    InUpdate = false;
  }
  return true;
}

void TActionList::UpdateActions() {
  if (!RunListUpdate()) return;
  for (TAction* action : Actions())
    if (action->OnUpdate) GuardedCall([&] { action->OnUpdate(*action); });
}

void TActionList::UpdateAll() {
  // A handler may create or destroy lists: walk a copy that drops the ones gone.
  QList<QPointer<TActionList>> lists;
  for (TActionList* list : Lists()) lists << list;
  for (const QPointer<TActionList>& list : lists)
    if (list) list->UpdateActions();
}

void LinkButtonToAction(QAbstractButton* button, QAction* action) {
  auto sync = [button, action] {
    button->setText(action->text());
    button->setToolTip(action->toolTip());
    button->setEnabled(action->isEnabled());
    button->setVisible(action->isVisible());
    button->setCheckable(action->isCheckable());
    if (action->isCheckable()) button->setChecked(action->isChecked());
  };
  sync();
  // With the button as context, the connection ends when the button dies, and a destroyed action
  // sends no more signals, so the captured pointers are not used after either is gone.
  QObject::connect(action, &QAction::changed, button, sync);
  QObject::connect(action, &QAction::toggled, button, sync);
  QObject::connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
}
