/*
 * Drives widgets with input drawn from a seeded generator and keeps the last notes in static
 * memory for a crash or hang. Run starts a watchdog thread and an event loop; Step queues its
 * successor before it acts, so the chain goes on inside nested loops. A step aims at the newest
 * dialog or menu, else at Page's widget, and Act sends it a key, a click or a context menu. After
 * the wanted number, the chain closes what is open, and Run returns when nothing is left. Record
 * and beat are process-wide, so two monkeys at once would mix them.
 */
#include "Monkey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#include <unistd.h>

namespace {

// The record lives in plain memory: the crash handler and the watchdog read it without locks.
constexpr int kKept = 40;
constexpr int kLine = 240;
char Lines[kKept][kLine];
std::atomic<int> Written{0};
char Header[kLine];
// Only a change matters: Step raises it, the watchdog compares it with the value it saw last.
std::atomic<int> Beat{0};
std::atomic<bool> Watching{false};

void WriteOut(const char* text) {
  // Plain write, not stdio, because this runs inside a signal handler, where a lock or an
  // allocation could hang.
  const ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

void DumpRecord(const char* why) {
  WriteOut("\n=== random input: ");
  WriteOut(why);
  WriteOut(" ===\n");
  WriteOut(Header);
  WriteOut("\nlast steps:\n");
  const int end = Written.load();
  // Oldest first: with 45 lines written it prints 5 to 44, that is slots 5 to 39 and then 0 to 4;
  // with 3 written, slots 0 to 2.
  for (int i = std::max(0, end - kKept); i < end; ++i) {
    WriteOut(Lines[i % kKept]);
    WriteOut("\n");
  }
}

extern "C" void OnFatalSignal(int signal) {
  DumpRecord(signal == SIGSEGV ? "SIGSEGV" : signal == SIGABRT ? "SIGABRT" : "fatal signal");
  // The default action goes back before the raise, so that the process ends by the same signal
  // instead of coming here again.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

struct TKey {
  Qt::Key Code;
  QString Text;
  Qt::KeyboardModifiers Modifiers;
  QString Name;
};

// The pool that Key draws from evenly, so an entry put in three times comes three times as often.
// Its order and size are part of a replay: a key added or moved changes what an old seed presses.
std::vector<TKey> AllKeys() {
  std::vector<TKey> keys;
  for (char c = 'a'; c <= 'z'; ++c)
    keys.push_back({Qt::Key(Qt::Key_A + (c - 'a')), QString(QChar(c)), Qt::NoModifier, QString(QChar(c))});
  for (char16_t c = u'а'; c <= u'я'; ++c) {
    const QChar ch(c);
    // The key code of a letter is its upper-case code point, the text its lower-case one: U+0410
    // and U+0430 for the first.
    keys.push_back({Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier, QString(ch)});
  }
  for (char c = '0'; c <= '9'; ++c)
    keys.push_back({Qt::Key(Qt::Key_0 + (c - '0')), QString(QChar(c)), Qt::NoModifier, QString(QChar(c))});
  keys.push_back({Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier, QStringLiteral("Space")});
  keys.push_back({Qt::Key_Minus, QStringLiteral("-"), Qt::NoModifier, QStringLiteral("-")});
  keys.push_back({Qt::Key_Comma, QStringLiteral(","), Qt::NoModifier, QStringLiteral(",")});
  const std::vector<std::pair<Qt::Key, const char*>> named = {
      {Qt::Key_Return, "Enter"},  {Qt::Key_Escape, "Escape"},
      {Qt::Key_Tab, "Tab"},       {Qt::Key_Backtab, "Backtab"},
      {Qt::Key_Up, "Up"},         {Qt::Key_Down, "Down"},
      {Qt::Key_Left, "Left"},     {Qt::Key_Right, "Right"},
      {Qt::Key_Home, "Home"},     {Qt::Key_End, "End"},
      {Qt::Key_PageUp, "PageUp"}, {Qt::Key_PageDown, "PageDown"},
      {Qt::Key_Delete, "Delete"}, {Qt::Key_Backspace, "Backspace"},
      {Qt::Key_Insert, "Insert"}};
  for (const auto& [code, name] : named) {
    const QString text = code == Qt::Key_Return ? QStringLiteral("\r") : QString();
    // The keys that move and edit come often: they are what a person presses most in lists.
    for (int i = 0; i < 3; ++i) keys.push_back({code, text, Qt::NoModifier, QString::fromLatin1(name)});
  }
  for (int f = 1; f <= 12; ++f)
    keys.push_back({Qt::Key(Qt::Key_F1 + f - 1), QString(), Qt::NoModifier, QStringLiteral("F%1").arg(f)});
  for (char c = 'A'; c <= 'Z'; ++c) {
    const Qt::Key code = Qt::Key(Qt::Key_A + (c - 'A'));
    // The text stays empty, so a shortcut that nobody handles types no letter into an edit field.
    keys.push_back({code, QString(), Qt::ControlModifier, QStringLiteral("Ctrl+%1").arg(QChar(c))});
    keys.push_back({code, QString(), Qt::AltModifier, QStringLiteral("Alt+%1").arg(QChar(c))});
  }
  for (const auto& [code, name] : named) {
    keys.push_back(
        {code, QString(), Qt::ControlModifier, QStringLiteral("Ctrl+%1").arg(QLatin1String(name))});
    keys.push_back({code, QString(), Qt::ShiftModifier, QStringLiteral("Shift+%1").arg(QLatin1String(name))});
  }
  keys.push_back({Qt::Key_F4, QString(), Qt::AltModifier, QStringLiteral("Alt+F4")});
  return keys;
}

const std::vector<TKey>& Keys() {
  static const std::vector<TKey> keys = AllKeys();
  return keys;
}

// Gives class name, object name and up to 30 characters of a button's text, as in
// QPushButton#ButtonArea "Area". It reads the widget, so it has to run before the input that may
// delete it.
QString Describe(QWidget* w) {
  if (!w) return QStringLiteral("(none)");
  QString name = QString::fromLatin1(w->metaObject()->className());
  if (!w->objectName().isEmpty()) name += u'#' + w->objectName();
  if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty())
    name += QStringLiteral(" \"%1\"").arg(button->text().left(30));
  return name;
}

// Dialogs of Qt's own that stand for the system's: the person always cancels them.
bool IsSystemDialog(QWidget* w) {
  return qobject_cast<QPrintDialog*>(w) || qobject_cast<QPrintPreviewDialog*>(w) ||
         qobject_cast<QFileDialog*>(w);
}

// Counts modal windows alone; the window stack holds popups too, and an open menu must not add to
// the depth.
int ModalDepth() {
  int depth = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->isModal()) ++depth;
  return depth;
}

void Close(QWidget* w) {
  if (auto* dialog = qobject_cast<QDialog*>(w))
    dialog->reject();
  else
    w->close();
}

QtMessageHandler PreviousHandler = nullptr;

void MessageFilter(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // QTest delivers straight to the widget: one that ignores a key or a click says so, every time.
  if (text.contains(QLatin1String("not accepted by receiving widget"))) return;
  // The offscreen platform tells of every popup that it cannot grab or raise.
  if (text.startsWith(QLatin1String("This plugin does not support"))) return;
  // Null until the install call has returned and its result is stored; a message in between is
  // dropped.
  if (PreviousHandler) PreviousHandler(type, context, text);
}

}  // namespace

TWindowStack::TWindowStack() {
  qApp->installEventFilter(this);
}

TWindowStack::~TWindowStack() {
  qApp->removeEventFilter(this);
}

bool TWindowStack::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || !w->isWindow() || (!w->isModal() && w->windowType() != Qt::Popup)) return false;
  // The window is taken out before it is put back, so one shown again moves to the end without a
  // double: A, B becomes B, A when A shows. On a hide it just goes, and deleted windows go along
  // with it.
  std::erase_if(Windows, [w](const QPointer<QWidget>& p) { return !p || p == w; });
  if (event->type() == QEvent::Show) {
    Windows.emplace_back(w);
    ++ShownCount;
  }
  // False on every path: the filter watches and lets the event through.
  return false;
}

QWidget* TWindowStack::Top() {
  std::erase_if(Windows, [](const QPointer<QWidget>& p) { return !p || !p->isVisible(); });
  return Windows.empty() ? nullptr : Windows.back().data();
}

quint32 MonkeySeed(quint32 fallback) {
  bool ok = false;
  const quint32 seed = qEnvironmentVariable("VYM_MONKEY_SEED").toUInt(&ok);
  // Unset, malformed and too large values give the fallback; 0 is a seed like any other, while
  // MonkeySteps turns 0 down.
  return ok ? seed : fallback;
}

int MonkeySteps(int fallback) {
  bool ok = false;
  const int steps = qEnvironmentVariableIntValue("VYM_MONKEY_STEPS", &ok);
  return ok && steps > 0 ? steps : fallback;
}

TMonkey::TMonkey(quint32 seed) : SeedValue(seed), Random(seed) {
  // Formatted now, since the signal handler should do no more than write ready text.
  std::snprintf(Header, sizeof Header, "seed %u (replay: VYM_MONKEY_SEED=%u)", seed, seed);
  Written = 0;
  std::signal(SIGSEGV, OnFatalSignal);
  std::signal(SIGABRT, OnFatalSignal);
  std::signal(SIGBUS, OnFatalSignal);
  std::signal(SIGFPE, OnFatalSignal);
  // Installed once per process. A second install would get MessageFilter itself back as the
  // previous handler, and it would then call itself without end.
  static const bool filtered = [] {
    PreviousHandler = qInstallMessageHandler(MessageFilter);
    return true;
  }();
  (void)filtered;
}

TMonkey::~TMonkey() {
  for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) std::signal(signal, SIG_DFL);
}

void TMonkey::Note(const QString& line) {
  const int at = Written.load();
  // The number goes in first, so a percent sign in the line is not taken for a place to fill.
  const QByteArray text = QStringLiteral("%1: %2").arg(Done).arg(line).toUtf8();
  // Text is cut at 239 bytes, which can split a Cyrillic letter. The count rises after the copy,
  // so a dump does not list a new line before it is there.
  std::snprintf(Lines[at % kKept], kLine, "%s", text.constData());
  Written = at + 1;
  static const bool trace = qEnvironmentVariableIsSet("VYM_MONKEY_TRACE");
  if (trace) std::fprintf(stderr, "step %s\n", text.constData());
}

QStringList TMonkey::Recent() const {
  QStringList lines;
  const int end = Written.load();
  for (int i = std::max(0, end - kKept); i < end; ++i) lines << QString::fromUtf8(Lines[i % kKept]);
  return lines;
}

void TMonkey::Run(int steps) {
  Wanted = steps;
  Done = 0;
  Closing = false;
  // Set before the thread starts, which would otherwise see false and leave at once.
  Watching = true;
  std::thread watchdog([this] {
    int last = Beat.load();
    auto since = std::chrono::steady_clock::now();
    while (Watching) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (Beat.load() != last) {
        last = Beat.load();
        since = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - since > std::chrono::milliseconds(WatchdogMs)) {
        DumpRecord("a step did not come back");
        // Ends without destructors or exit handlers: the main thread is stuck, and they could wait
        // for it.
        std::_Exit(3);
      }
    }
  });
  QEventLoop loop;
  QObject::connect(qApp, &QObject::destroyed, &loop, &QEventLoop::quit);
  QTimer finished;
  // This timer fires inside nested loops as well. Quitting from there marks the outer loop, which
  // returns after the inner ones have ended.
  QObject::connect(&finished, &QTimer::timeout, &loop, [&] {
    if (Closing && !Stack.Top()) loop.quit();
  });
  finished.start(5);
  Running = true;
  QTimer::singleShot(0, &Steps, [this] { Step(); });
  loop.exec();
  // A step may still be queued; with Running off it returns without queuing another.
  Running = false;
  Watching = false;
  // Waits for the thread's current nap, up to about 100 ms; a thread destroyed without a join
  // would terminate the process.
  watchdog.join();
}

void TMonkey::Step() {
  if (!Running) return;
  // The next step is due before this one acts: an action that opens a dialog runs its loop, and the
  // steps go on inside it.
  if (Closing) {
    QWidget* top = Stack.Top();
    // Until the run's loop is back, a dialog may still come: the rest of a step that the loops of
    // the dialogs it opened held up until they ended.
    if (!top) {
      // No beat here, so the watchdog still ends a run whose outer loops do not come back.
      QTimer::singleShot(5, &Steps, [this] { Step(); });
      return;
    }
    ++Beat;
    Note(QStringLiteral("close %1").arg(Describe(top)));
    Close(top);
    QTimer::singleShot(1, &Steps, [this] { Step(); });
    return;
  }
  ++Beat;
  if (Done >= Wanted) {
    Closing = true;
    QTimer::singleShot(1, &Steps, [this] { Step(); });
    return;
  }
  // Kept for the check after BeforeStep: if step 7 opens a dialog there and steps 8 and 9 run
  // inside it, Done is 9 and step 7 gives up.
  const int step = ++Done;
  QTimer::singleShot(0, &Steps, [this] { Step(); });
  if (BeforeStep) BeforeStep();
  // What runs before a step may run events, and later steps with them: this one is then stale.
  if (Closing || step != Done) return;
  QWidget* window = Stack.Top();
  if (window && IsSystemDialog(window)) {
    Note(QStringLiteral("cancel %1").arg(Describe(window)));
    Close(window);
    return;
  }
  // With MaxDepth 3 the fourth modal window is closed. A menu is spared, since it adds no depth.
  if (window && !qobject_cast<QMenu*>(window) && ModalDepth() > MaxDepth) {
    Note(QStringLiteral("close %1, too deep").arg(Describe(window)));
    Close(window);
    return;
  }
  if (!window && Page) window = Page();
  // A step without a visible page still counts in Done but leaves no note.
  if (!window || !window->isVisible()) return;
  Act(window);
}

QWidget* TMonkey::Pick(QWidget* window) {
  // Most of the time a control that takes input: labels and frames are many and do little.
  std::vector<QWidget*> shown, controls;
  if (window->isEnabled()) shown.push_back(window);
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->isVisible() && w->isEnabled() && w->width() > 0 && w->height() > 0 && !w->isWindow()) {
      // Children without width or height stay out: Click and ContextMenu take a remainder by both.
      shown.push_back(w);
      // Buttons count even when they take no focus, as tool buttons often do not.
      if (w->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton*>(w)) controls.push_back(w);
    }
  // Three draws in four use the controls. Below(4) is drawn just when there are some, so a replay
  // needs the same widgets on screen to stay in step.
  const std::vector<QWidget*>& from = !controls.empty() && Below(4) != 0 ? controls : shown;
  return from.empty() ? nullptr : from[size_t(Below(int(from.size())))];
}

void TMonkey::Act(QWidget* window) {
  // Out of 100: 50 keys, 38 clicks, 8 double-clicks and 4 context menus.
  const int kind = Below(100);
  if (kind < 50) {
    // Keys go where the focus is, as a person's do, when it is in this window.
    QWidget* focus = QApplication::focusWidget();
    // Top-level windows are compared because a page sits inside one; focus elsewhere in that
    // window also counts.
    QWidget* target = focus && focus->window() == window->window() && Below(4) != 0 ? focus : Pick(window);
    if (target) Key(target);
  } else if (QWidget* target = Pick(window); !target) {
    return;
  } else if (kind < 88) {
    Click(target, false);
  } else if (kind < 96) {
    Click(target, true);
  } else {
    ContextMenu(target);
  }
}

void TMonkey::Key(QWidget* target) {
  const TKey& key = Keys()[size_t(Below(int(Keys().size())))];
  // Noted before the event goes out, so the last line of a crash record names the input that
  // caused it.
  Note(QStringLiteral("key %1 at %2").arg(key.Name, Describe(target)));
  // The press may delete the target or run a whole dialog before it returns; this pointer and the
  // count let Reaches tell.
  QPointer<QWidget> alive(target);
  const int shown = Stack.Shown();
  QTest::sendKeyEvent(QTest::Press, target, key.Code, key.Text, key.Modifiers);
  if (Reaches(alive, shown)) QTest::sendKeyEvent(QTest::Release, alive, key.Code, key.Text, key.Modifiers);
}

bool TMonkey::Reaches(const QPointer<QWidget>& target, int shown) {
  // QTest hands events straight to the widget; the system would not once a dialog or menu opened
  // over it, so the rest of a click or a key goes nowhere then, even when that dialog has closed
  // again by the time its loop gives the step back.
  return target && Stack.Shown() == shown;
}

void TMonkey::Click(QWidget* target, bool twice) {
  const QPoint at(Below(target->width()), Below(target->height()));
  const Qt::MouseButton button = Below(10) == 0 ? Qt::RightButton : Qt::LeftButton;
  Note(QStringLiteral("%1%2 at %3 (%4,%5)")
           .arg(twice ? QStringLiteral("double-click") : QStringLiteral("click"),
                button == Qt::RightButton ? QStringLiteral(" right") : QString(), Describe(target))
           .arg(at.x())
           .arg(at.y()));
  QPointer<QWidget> alive(target);
  const int shown = Stack.Shown();
  QTest::mousePress(target, button, Qt::NoModifier, at);
  if (Reaches(alive, shown)) QTest::mouseRelease(alive, button, Qt::NoModifier, at);
  if (!twice) return;
  // Press, release, double-click, release is the order Qt gives a real one. Reaches is asked
  // before each part, as each may open a window.
  if (Reaches(alive, shown)) QTest::mouseDClick(alive, button, Qt::NoModifier, at);
  if (Reaches(alive, shown)) QTest::mouseRelease(alive, button, Qt::NoModifier, at);
}

void TMonkey::ContextMenu(QWidget* target) {
  const QPoint at(Below(target->width()), Below(target->height()));
  Note(QStringLiteral("context menu at %1 (%2,%3)").arg(Describe(target)).arg(at.x()).arg(at.y()));
  // QTest's right click brings no context menu event with it, so one is sent here, with the point
  // in both widget and screen coordinates.
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
  QApplication::sendEvent(target, &event);
}
