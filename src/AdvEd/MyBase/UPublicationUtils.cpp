#include "UPublicationUtils.h"

std::int32_t SetPublicationMark(std::int32_t flags) {
  return flags | 1;
}

std::int32_t ClearPublicationMark(std::int32_t flags) {
  return flags & ~1;
}

bool TestPublicationMark(std::int32_t flags) {
  return (flags & 1) != 0;
}

std::int32_t SetPendingBit(std::int32_t flags) {
  return flags | 2;
}

bool TestPendingBit(std::int32_t flags) {
  return (flags & 2) != 0;
}

std::int32_t PackPublicationMark(std::int32_t flags, std::int32_t time) {
  // Unsigned, so that the shift wraps as a 32-bit word instead of overflowing.
  return std::int32_t((std::uint32_t(time) << 4) + (std::uint32_t(flags) & 9u));
}

std::int32_t NextForPublication(const std::int32_t* old) {
  return old ? (*old & 1) + 1 : 1;
}
