/*
 * Keeps one mutex-guarded list of takers, runs them in the order they registered and folds their
 * answers into a single function that undoes them in reverse.
 */
#include "UProcessState.h"

#include <QMutex>
#include <QMutexLocker>

#include <vector>

namespace {
struct TTakers {
  QMutex Mutex;
  std::vector<TStateTaker> All;
};
// Made on first use: units register from their own static initialisers.
TTakers& Takers() {
  static TTakers takers;
  return takers;
}
}  // namespace

bool KeepProcessState(TStateTaker take) {
  TTakers& takers = Takers();
  QMutexLocker lock(&takers.Mutex);
  takers.All.push_back(std::move(take));
  return true;
}

TPutBack TakeProcessState() {
  std::vector<TStateTaker> takers;
  {
    // Only the copying is locked: the mutex is not recursive, so a taker that registered another
    // one would otherwise deadlock.
    QMutexLocker lock(&Takers().Mutex);
    takers = Takers().All;
  }
  std::vector<TPutBack> putBacks;
  putBacks.reserve(takers.size());
  for (const TStateTaker& take : takers) putBacks.push_back(take());
  return [putBacks = std::move(putBacks)] {
    for (auto it = putBacks.rbegin(); it != putBacks.rend(); ++it) (*it)();
  };
}
