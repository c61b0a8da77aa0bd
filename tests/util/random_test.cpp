/*
 * Pins down the exact output of a generator whose state x becomes x * 48271 mod 2^31 - 1 at each
 * step. Reading the seed returns the whole state and seeding restores it, so tests save it, draw,
 * rewind and compare the same draw with a formula or with a call whose bounds are swapped. The
 * state is shared by the whole process and carries over between tests: those that need exact
 * values seed first, while the range tests go on from whatever state they find.
 */
#include "util/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <vector>

namespace {

// The generator computed directly with 64-bit products, independent of Schrage's method.
int32_t ReferenceStep(int32_t state) {
  // The state is below 2^31 and the factor below 2^16, so the product stays under 2^47 and cannot
  // overflow 64 bits.
  return static_cast<int32_t>(static_cast<int64_t>(state) * 48271 % 2147483647);
}

// The unit draw the next RandomUnitDouble will return, leaving the state as it was.
double PeekUnitDouble() {
  // Rewinding works because a state from 1 to 2147483646 is stored unchanged when used as a seed.
  const int32_t saved = RandomSeed();
  const double r = RandomUnitDouble();
  SeedRandom(saved);
  return r;
}

// Read before any test runs; the tests share one generator, and each sets the state it needs.
const int32_t kStateAtStart = RandomSeed();

// The float is built from 24 bits of the state divided by 2^28. That many bits fit a float's
// precision, so the comparison can be exact.
TEST(Random, FirstFloatComesFromSteppingTheInitialSeedOnce) {
  EXPECT_EQ(kStateAtStart, 4660);
  SeedRandom(kStateAtStart);
  // 4660 * 48271 = 224942860; bits 4 to 27 of it are 224942848.
  EXPECT_EQ(RandomFloat(), 224942848.0f / 268435456.0f);
  EXPECT_EQ(RandomSeed(), 224942860);
}

TEST(Random, StepsMatchTheDirectModularProduct) {
  // 44488 is 2147483647 / 48271 rounded down, the divisor in Schrage's method. Its quotient goes
  // from 0 to 1 between 44487 and 44488, so both sides are tried, along with the smallest and
  // largest states.
  for (int32_t seed : {4660, 1, 2, 44487, 44488, 44489, 2147483646, 1073741823, 123456789}) {
    SeedRandom(seed);
    int32_t expected = seed;
    for (int i = 0; i < 20000; ++i) {
      const float f = RandomFloat();
      expected = ReferenceStep(expected);
      ASSERT_EQ(RandomSeed(), expected) << "seed " << seed << " step " << i;
      ASSERT_GE(f, 0.0f);
      ASSERT_LT(f, 1.0f);
    }
  }
}

TEST(Random, UnitDoubleCombinesTwoSteps) {
  SeedRandom(987654321);
  const int32_t first = ReferenceStep(987654321);
  const int32_t second = ReferenceStep(first);
  // The first step supplies 27 bits. The second supplies 26 more: divided by 2^27 they stay below
  // 4, the value of the lowest bit kept from the first. The 53 bits together fill a double
  // exactly, and dividing by 2^29 brings the result below 1.
  const double expected =
      ((first & 0x1FFFFFFC) + (second & 0x1FFFFFF8) / 134217728.0) / 536870912.0;
  EXPECT_EQ(RandomUnitDouble(), expected);
  EXPECT_EQ(RandomSeed(), second);
}

TEST(Random, SequencesRepeatFromTheSameState) {
  SeedRandom(4660);
  std::vector<double> first;
  for (int i = 0; i < 1000; ++i) first.push_back(RandomInt(1, 800) + RandomDouble(0, 1));
  SeedRandom(4660);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(RandomInt(1, 800) + RandomDouble(0, 1), first[i]);

  // A seed read in mid-sequence must be enough to resume it, with nothing else carried between
  // draws.
  const int32_t resume = RandomSeed();
  const float next = RandomFloat();
  SeedRandom(resume);
  EXPECT_EQ(RandomFloat(), next);
}

TEST(Random, EqualBoundsGiveThatValue) {
  EXPECT_EQ(RandomInt(5, 5), 5);
  EXPECT_EQ(RandomDouble(3.5, 3.5), 3.5);
}

TEST(Random, IntBoundsInEitherOrderGiveTheSameValue) {
  std::set<int32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const int32_t state = RandomSeed();
    const int32_t up = RandomInt(1, 10);
    // Rewinds so that the swapped call uses the same draw as the first.
    SeedRandom(state);
    ASSERT_EQ(RandomInt(10, 1), up);
    ASSERT_GE(up, 1);
    ASSERT_LE(up, 10);
    seen.insert(up);
  }
  EXPECT_EQ(seen.size(), 10u);
}

TEST(Random, IntStaysInsideItsInclusiveRange) {
  std::set<int32_t> seen;
  for (int i = 0; i < 100000; ++i) {
    const int32_t v = RandomInt(1, 800);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 800);
    seen.insert(v);
  }
  // 100000 draws average 125 for each of the 800 values, so a missing one points to a value that
  // cannot be reached, not to chance.
  EXPECT_EQ(seen.size(), 800u);
  for (int i = 0; i < 10000; ++i) {
    const int32_t v = RandomInt(-2, 2);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 2);
  }
}

TEST(Random, DoubleStaysInsideItsHalfOpenRange) {
  double lowest = 600.0;
  double highest = 0.0;
  for (int i = 0; i < 100000; ++i) {
    // The bounds are passed high first. 0 may be returned, 600 may not.
    const double v = RandomDouble(600, 0);
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 600.0);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_LT(lowest, 1.0);
  EXPECT_GT(highest, 599.0);
}

TEST(Random, SeedingMasksTheSignAndAvoidsDeadStates) {
  struct Case {
    int32_t seed;
    int32_t state;
  };
  // The sign bit is masked off, so -12345 becomes 2147483648 - 12345 = 2147471303. Masking can
  // leave 0 or 2147483647, both 0 modulo 2^31 - 1, from which multiplication would never get away;
  // the initial seed 4660 replaces them.
  const Case cases[] = {
      {0, 4660},
      {INT32_MIN, 4660},
      {INT32_MAX, 4660},
      {-1, 4660},
      {1, 1},
      {-2, 2147483646},
      {12345, 12345},
      {-12345, 2147471303},
      {INT32_MIN + 1, 1},
      {2147483646, 2147483646},
  };
  for (const Case& c : cases) {
    SeedRandom(c.seed);
    EXPECT_EQ(RandomSeed(), c.state) << "seed " << c.seed;
  }
}

// Ranges whose difference does not fit in 32 bits still give values between the bounds, and
// the full range spreads over both signs instead of sticking to one end.
TEST(Random, WideIntRangesStayBetweenTheirBounds) {
  struct Range {
    int32_t a;
    int32_t b;
  };
  const Range ranges[] = {
      {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}, {0, INT32_MAX},
      {INT32_MAX, 0},         {0, INT32_MIN},         {INT32_MIN, 0},
      {-10, INT32_MAX},       {INT32_MIN, 10},        {INT32_MIN, -1},
  };
  for (const Range& range : ranges) {
    // Held in 64 bits because the full range spans 4294967295, too much for a 32-bit difference.
    const int64_t lo = std::min(range.a, range.b);
    const int64_t hi = std::max(range.a, range.b);
    const long double width = static_cast<long double>(hi - lo) + 1;
    SeedRandom(4660);
    bool lowerHalf = false;
    bool upperHalf = false;
    for (int i = 0; i < 20000; ++i) {
      // Must directly precede the call: RandomInt then consumes this same draw, so its result can
      // be predicted. Over the full range r = 0.5 gives -2147483648 + 2147483648 = 0.
      const double r = PeekUnitDouble();
      const int32_t v = RandomInt(range.a, range.b);
      ASSERT_GE(v, lo) << range.a << ".." << range.b;
      ASSERT_LE(v, hi) << range.a << ".." << range.b;
      ASSERT_EQ(v, lo + static_cast<int64_t>(r * static_cast<double>(width)))
          << range.a << ".." << range.b;
      (v - lo < (hi - lo) / 2 ? lowerHalf : upperHalf) = true;
    }
    EXPECT_TRUE(lowerHalf && upperHalf) << range.a << ".." << range.b;
  }
}

// Where the 32-bit differences did not overflow, results are those of the 32-bit formula.
TEST(Random, NarrowerIntRangesKeepTheirThirtyTwoBitResults) {
  struct Range {
    int32_t a;
    int32_t b;
  };
  // The widest of these have a difference of 2147483646 either way, so adding the 1 for the
  // inclusive bound still fits in 32 bits.
  const Range ranges[] = {
      {1, 800},
      {800, 1},
      {-2, 2},
      {-1000000000, 1000000000},
      {1000000000, -1000000000},
      {0, INT32_MAX - 1},
      {INT32_MAX - 1, 0},
      {-1, INT32_MAX - 2},
      {INT32_MIN + 2, 0},
  };
  for (const Range& range : ranges) {
    for (int i = 0; i < 5000; ++i) {
      const double r = PeekUnitDouble();
      const int32_t d = range.b - range.a;
      // Both branches count up from the lower bound. With r = 0.5, 1 to 800 gives 1 + 400 = 401,
      // and 800 to 1, where d is -799, gives 1 + 400 as well.
      const int32_t expected = d > 0 ? range.a + static_cast<int32_t>(r * (d + 1))
                                     : range.b + static_cast<int32_t>(r * (1 - d));
      ASSERT_EQ(RandomInt(range.a, range.b), expected) << range.a << ".." << range.b;
    }
  }
}

}  // namespace
