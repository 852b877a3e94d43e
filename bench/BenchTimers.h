#pragma once
// Timing shared by the benchmarks.

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

// Milliseconds that F takes.
inline double Ms(const std::function<void()>& f) {
  QElapsedTimer t;
  t.start();
  f();
  return double(t.nsecsElapsed()) / 1e6;
}

// The middle one of some timings.
inline double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}
