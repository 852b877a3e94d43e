// The publication flag word and the publication counter, apart from any table.
#include "AdvEd/MyBase/UPublicationUtils.h"

#include <gtest/gtest.h>

TEST(PublicationFlags, MarkPendingAndPacking) {
  EXPECT_EQ(SetPublicationMark(8), 9);
  EXPECT_EQ(ClearPublicationMark(11), 10);
  EXPECT_TRUE(TestPublicationMark(9));
  EXPECT_FALSE(TestPublicationMark(2));
  EXPECT_EQ(SetPendingBit(1), 3);
  EXPECT_TRUE(TestPendingBit(11));
  EXPECT_FALSE(TestPendingBit(1));
  // Bits 0 and 3 survive, 1 and 2 go, the time goes above them.
  EXPECT_EQ(PackPublicationMark(11, 100), 1609);
  EXPECT_EQ(PackPublicationMark(2, 100), 1600);
  EXPECT_EQ(PackPublicationMark(15, 0), 9);
  // A time past the word's 28 bits wraps as the 32-bit word does, without overflow.
  EXPECT_EQ(PackPublicationMark(1, 0x10000001), 0x11);
}

TEST(PublicationFlags, ForPublicationAlternates) {
  const std::int32_t values[] = {1, 2, 0, 3};
  const std::int32_t next[] = {2, 1, 1, 2};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(NextForPublication(&values[i]), next[i]) << values[i];
  EXPECT_EQ(NextForPublication(nullptr), 1);
}
