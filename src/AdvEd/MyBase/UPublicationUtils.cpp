#include "UPublicationUtils.h"

#include <algorithm>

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

std::int32_t PackPublicationMark(std::int32_t flags, std::int32_t stamp) {
  const std::uint32_t bits = std::uint32_t(std::clamp(stamp, 0, kPublicationStampMax));
  // Unsigned: the top bit of the stamp is the sign bit of the word.
  return std::int32_t((bits << 4) + (std::uint32_t(flags) & 9u));
}

std::int32_t PublicationStamp(std::int32_t tableFileTime) {
  const std::int64_t since = std::int64_t(tableFileTime) - kPublicationStampBase;
  return std::int32_t(std::clamp<std::int64_t>(since, 1, kPublicationStampMax));
}

std::int32_t PublicationStampTime(std::int32_t flags) {
  const std::uint32_t stamp = std::uint32_t(flags) >> 4;
  return stamp == 0 ? 0 : std::int32_t(std::int64_t(stamp) + kPublicationStampBase);
}

std::int32_t NextForPublication(const std::int32_t* old) {
  return old ? (*old & 1) + 1 : 1;
}
