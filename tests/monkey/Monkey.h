#pragma once
// Random input from a seed: key presses and clicks at visible, enabled widgets of a page and of
// every dialog and menu it opens, delivered through QTest. The steps run from the event loop, so
// they go on inside the modal loops that the input starts. A watchdog ends the process when a step
// does not come back, and a crash or a hang prints the seed and the last steps, for a replay.
// VYM_MONKEY_SEED and VYM_MONKEY_STEPS set the seed and the number of steps; VYM_MONKEY_TRACE prints
// every step as it runs.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QObject>

#include <functional>
#include <random>
#include <vector>

// The dialogs and menus on screen, the newest last. A dialog counts from its show event on: one
// that runs events before its own loop starts gets input then too, as it would from a person.
class TWindowStack : public QObject {
 public:
  TWindowStack();
  ~TWindowStack() override;
  QWidget* Top();
  // How many times a dialog or menu has shown: what a step's first half opened may be gone again
  // by its second half.
  int Shown() const { return ShownCount; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<QPointer<QWidget>> Windows;
  int ShownCount = 0;
};

class TMonkey {
 public:
  explicit TMonkey(quint32 seed);
  ~TMonkey();
  TMonkey(const TMonkey&) = delete;
  TMonkey& operator=(const TMonkey&) = delete;

  // Where input goes when no dialog or menu is open; a step with no page does nothing.
  std::function<QWidget*()> Page;
  // Runs before each step, on the page's own level or inside a dialog.
  std::function<void()> BeforeStep;
  // Runs Steps steps, then closes whatever dialogs and menus are still open and comes back.
  void Run(int steps);
  // A line for the record: steps, dialogs, anything a replay needs to know.
  void Note(const QString& line);
  QStringList Recent() const;
  quint32 Seed() const { return SeedValue; }
  // The newest dialog or menu on screen, if any.
  QWidget* TopWindow() { return Stack.Top(); }
  int StepsDone() const { return Done; }
  // A step that takes longer than this ends the process.
  int WatchdogMs = 20000;
  // Dialogs deeper than this are closed.
  int MaxDepth = 3;

 private:
  void Step();
  void Act(QWidget* window);
  void Key(QWidget* target);
  void Click(QWidget* target, bool twice);
  void ContextMenu(QWidget* target);
  bool Reaches(const QPointer<QWidget>& target, int shown);
  QWidget* Pick(QWidget* window);
  int Below(int n) { return int(Random() % unsigned(n)); }

  quint32 SeedValue;
  std::mt19937 Random;
  int Done = 0;
  int Wanted = 0;
  bool Closing = false;
  bool Running = false;
  TWindowStack Stack;
  // The steps still queued when the run ends go with the monkey, not into the next test.
  QObject Steps;
};

// The seed of a run: VYM_MONKEY_SEED when it is set, else the given one.
quint32 MonkeySeed(quint32 fallback);
// The number of steps: VYM_MONKEY_STEPS when it is set, else the given one.
int MonkeySteps(int fallback);
