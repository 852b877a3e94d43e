#pragma once
// The publication flag word "mark_for_publication" of an advert of the user's base: bit 0 the user's
// mark, bit 1 waiting for the host's upload, bits 2 and 3 the host's, bits 4 to 31 the time stamp of
// the publication or of the upload.

#include <cstdint>

std::int32_t SetPublicationMark(std::int32_t flags);
std::int32_t ClearPublicationMark(std::int32_t flags);
bool TestPublicationMark(std::int32_t flags);
std::int32_t SetPendingBit(std::int32_t flags);
bool TestPendingBit(std::int32_t flags);
// (Stamp shl 4) + (Flags and 9): the user's mark and bit 3 survive, bits 1 and 2 are cleared. A stamp
// beyond the 28 bits is held at their largest value.
std::int32_t PackPublicationMark(std::int32_t flags, std::int32_t stamp);

// The 28 bits cannot hold a table-file time (seconds since 1970 need 31): the stamp counts the same
// seconds from the start of 2024, 1 for any earlier time, and stays at its largest value from the
// middle of 2032 on. It never runs backwards, so a later publication never has a smaller stamp.
constexpr std::int32_t kPublicationStampBase = 1704067200;  // 2024-01-01 00:00 UTC
constexpr std::int32_t kPublicationStampMax = 0x0FFFFFFF;
std::int32_t PublicationStamp(std::int32_t tableFileTime);
// The table-file time of the stamp in a flag word; 0 when the word has none.
std::int32_t PublicationStampTime(std::int32_t flags);
// The next value of "for_publication", which alternates between 1 and 2 on every publication.
std::int32_t NextForPublication(const std::int32_t* old);
