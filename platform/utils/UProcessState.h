#pragma once
// State a unit keeps for the whole process: registries, singletons, the program folder. A unit that
// keeps such state registers how to take it; a run of many tests in one process takes it before each
// test and puts it back after, so that no test starts from what another left behind.

#include <functional>

using TPutBack = std::function<void()>;
// Takes the unit's present state and answers how to put it back.
using TStateTaker = std::function<TPutBack()>;

// For a namespace-scope initialiser: answers true.
bool KeepProcessState(TStateTaker take);
// The state of every unit that registered; the answer puts it all back, the last taken first.
TPutBack TakeProcessState();
