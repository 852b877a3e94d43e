#pragma once
// Every slot, message handler and browser callback is entered through the guard: an exception never
// reaches the event loop, it is logged and shown in the error dialog.

#include <exception>
#include <type_traits>
#include <utility>

class QWidget;

// Logs the exception that is being handled and shows it in the error dialog.
void ShowCurrentException(QWidget* parent = nullptr) noexcept;
// The same for a browser callback, where no dialog may run: the dialog comes from the event loop.
void ShowCurrentExceptionLater() noexcept;

// Runs f; true when it ended without an exception.
template <class F>
bool GuardedCall(F&& f) noexcept {
  try {
    std::forward<F>(f)();
    return true;
  } catch (...) {
    ShowCurrentException();
    return false;
  }
}

template <class F>
bool GuardedCallback(F&& f) noexcept {
  try {
    std::forward<F>(f)();
    return true;
  } catch (...) {
    ShowCurrentExceptionLater();
    return false;
  }
}

// Wraps a handler for connect(): the signal's arguments are passed on when the handler takes them.
template <class F>
auto Guarded(F f) {
  return [f = std::move(f)](auto&&... args) mutable {
    GuardedCall([&] {
      if constexpr (std::is_invocable_v<F&, decltype(args)...>)
        f(std::forward<decltype(args)>(args)...);
      else
        f();
    });
  };
}
