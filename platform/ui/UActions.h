#pragma once
// Actions of a frame or form. An update pass runs the list's OnUpdate and then each action's own
// when the application falls idle after an event, before a menu shows and before a key or a click
// is handled, so that what is shown enabled is what may run. The list's OnExecute sees every action
// first and can swallow it (a page that is not activated runs nothing).

#include <QAction>
#include <QList>
#include <QPointer>

#include <functional>

class QAbstractButton;
class TActionList;

class TAction : public QAction {
  Q_OBJECT
 public:
  TAction(TActionList* list, const QString& name, const QString& caption = QString());

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
  const QString& Hint() const { return HintText; }
  void SetHint(const QString& hint);
  // Portable key text: "Ctrl+O", "Shift+Ins", "Space", "F4".
  void SetShortCut(const QString& keys);
  TActionList* List() const { return Owner; }

  int Tag = 0;
  std::function<void()> OnExecute;
  std::function<void(TAction&)> OnUpdate;

  // Brings the action up to date and runs it when it is enabled. True when it ran or was
  // swallowed by the list.
  bool Execute();
  void Update();

 private:
  void Dispatch();

  TActionList* Owner;
  QString HintText;
};

class TActionList : public QObject {
  Q_OBJECT
 public:
  // The shortcuts of the actions work in the owner's window while the owner is visible.
  explicit TActionList(QWidget* owner);
  ~TActionList() override;

  QWidget* Owner() const { return OwnerWidget; }
  TAction* Add(const QString& name, const QString& caption = QString()) {
    return new TAction(this, name, caption);
  }
  QList<TAction*> Actions() const;
  TAction* Find(const QString& name) const;

  // Runs once a pass, before the actions' own OnUpdate.
  std::function<void()> OnUpdate;
  // True: the action counts as handled and its own OnExecute does not run.
  std::function<bool(TAction&)> OnExecute;

  void UpdateActions();
  // One pass over every list of the process.
  static void UpdateAll();

 private:
  friend class TAction;
  void Attach(TAction* action);
  bool RunListUpdate();

  QPointer<QWidget> OwnerWidget;
  bool InUpdate = false;
};

// A button that shows an action's caption, hint, enabled, visible and checked state and runs it
// when clicked.
void LinkButtonToAction(QAbstractButton* button, QAction* action);
