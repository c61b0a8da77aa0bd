/*
 * Checks the rounding of sizes up to a power of two, where zero and negative sizes give 1.
 */
#include <gtest/gtest.h>

#include "graphics/gl_texture.h"

TEST(NextPowerOfTwo, SmallestPowerAtLeastN) {
  struct Case {
    int32_t n, expected;
  };
  // Above 1 << 30 no larger power fits in int32, so the result stays there.
  for (const Case& c :
       {Case{-5, 1}, Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 4}, Case{600, 1024},
        Case{1024, 1024}, Case{1025, 2048}, Case{(1 << 30) + 1, 1 << 30}}) {
    EXPECT_EQ(NextPowerOfTwo(c.n), c.expected) << c.n;
  }
}
