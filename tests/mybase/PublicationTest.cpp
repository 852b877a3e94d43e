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
  // A stamp past the word's 28 bits is held at their top instead of wrapping to a small one.
  EXPECT_EQ(std::uint32_t(PackPublicationMark(1, 0x10000001)), 0xFFFFFFF1u);
}

// Table-file times, seconds since 1970, from long ago to after the stamp's end: the stamps never fall.
TEST(PublicationFlags, TheStampOfALaterTimeIsNeverSmaller) {
  const std::int32_t times[] = {0,          100,        1704067199, 1704067200, 1704067300, 1799000000,
                                1879048000, 1879049000, 1972502655, 1972502656, 2147483647};
  std::uint32_t last = 0;
  for (const std::int32_t t : times) {
    const std::uint32_t stamp = std::uint32_t(PackPublicationMark(0, PublicationStamp(t))) >> 4;
    EXPECT_GE(stamp, last) << t;
    EXPECT_GE(stamp, 1u) << t;  // a stamped word always shows that it was stamped
    last = stamp;
  }
  // Inside the stamp's years the time comes back to the second.
  for (const std::int32_t t : {1704067300, 1799000000, 1879048000, 1879049000, 1972502655})
    EXPECT_EQ(PublicationStampTime(PackPublicationMark(9, PublicationStamp(t))), t);
  EXPECT_EQ(PublicationStampTime(9), 0);
}

TEST(PublicationFlags, ForPublicationAlternates) {
  const std::int32_t values[] = {1, 2, 0, 3};
  const std::int32_t next[] = {2, 1, 1, 2};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(NextForPublication(&values[i]), next[i]) << values[i];
  EXPECT_EQ(NextForPublication(nullptr), 1);
}
