#pragma once
// Sets a flag for a scope and puts back what it held, also when the scope is left by an exception.

#include <utility>

class TFlagScope {
 public:
  explicit TFlagScope(bool& flag) : Flag(flag), Old(std::exchange(flag, true)) {}
  ~TFlagScope() { Flag = Old; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& Flag;
  bool Old;
};
