#pragma once
// The publication flag word "mark_for_publication" of an advert of the user's base: bit 0 the user's
// mark, bit 1 waiting for the host's upload, bits 2 and 3 the host's, bits 4 to 31 a table-file time.

#include <cstdint>

std::int32_t SetPublicationMark(std::int32_t flags);
std::int32_t ClearPublicationMark(std::int32_t flags);
bool TestPublicationMark(std::int32_t flags);
std::int32_t SetPendingBit(std::int32_t flags);
bool TestPendingBit(std::int32_t flags);
// (Time shl 4) + (Flags and 9): the user's mark and bit 3 survive, bits 1 and 2 are cleared. The time
// is cut to the 28 bits the word has room for, as the word always did.
std::int32_t PackPublicationMark(std::int32_t flags, std::int32_t time);
// The next value of "for_publication", which alternates between 1 and 2 on every publication.
std::int32_t NextForPublication(const std::int32_t* old);
