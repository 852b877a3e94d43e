#pragma once
// Small helpers of the Vantrel layer's tests.

#include "utils/UVymError.h"

#include <QString>

#include <functional>
#include <ostream>

// Readable QString values in failure messages.
inline std::ostream& operator<<(std::ostream& os, const QString& text) {
  return os << '"' << text.toStdString() << '"';
}

// The text of the EVymError that F raises, or empty when it raises none.
inline QString ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EVymError& e) {
    return e.text();
  }
  return {};
}
