// The millisecond timer games read: where it starts, and differences across its wrap-around.
#include "system/timer.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/clock.h"
#include "process_age.h"

namespace {

// Stands still until a test moves it, so two readings differ by exactly what was added in between.
class ReadingsClock final : public TClock {
 public:
  uint64_t now = 0;
  uint64_t NowNanos() override { return now; }
  void SleepUntilNanos(uint64_t deadline) override {
    if (deadline > now) now = deadline;
  }
};

// Milliseconds from a to b the way callers difference two readings.
int32_t MillisFrom(int32_t a, int32_t b) {
  // Unsigned subtraction wraps where the signed one could overflow. From 2147483641 to
  // -2147483635, the readings 20 ms apart around 2^31, it gives 20.
  return static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a));
}

TEST(ElapsedMillis, AFreshProcessReadsASmallPositiveCount) {
  // Read before the age, so time passing between the two calls can only make the age larger.
  const int32_t elapsed = ElapsedMillis();
  const double age = ProcessAgeMillis();
  EXPECT_GE(elapsed, 0);
  // The process's start is read at 10 ms resolution on Linux.
  EXPECT_LE(elapsed, age + 50) << "process age " << age << " ms";
}

struct WrapCase {
  const char* name;
  uint64_t firstMillis;
  int32_t step;
};

class ElapsedMillisAcrossWrap : public testing::TestWithParam<WrapCase> {
 protected:
  void SetUp() override { UseClock(&clock); }
  void TearDown() override { UseClock(nullptr); }
  ReadingsClock clock;
};

TEST_P(ElapsedMillisAcrossWrap, DifferencesStayRight) {
  const WrapCase& c = GetParam();
  // Starts on the last nanosecond of a millisecond. Adding whole milliseconds keeps that fraction,
  // so the count still moves by exactly c.step.
  clock.now = c.firstMillis * 1000000u + 999999u;
  const int32_t first = ElapsedMillis();
  clock.now += static_cast<uint64_t>(c.step) * 1000000u;
  const int32_t second = ElapsedMillis();
  EXPECT_EQ(MillisFrom(first, second), c.step);
  EXPECT_EQ(MillisFrom(second, first), -c.step);
}

// Starting 7 ms before 2^31 or 2^32, a 20 ms step crosses the boundary; the long case starts ten
// minutes before the wrap and ends ten minutes after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElapsedMillisAcrossWrap,
    testing::Values(WrapCase{"FromZero", 0, 20}, WrapCase{"SignFlips", (1ull << 31) - 7, 20},
                    WrapCase{"CountWraps", (1ull << 32) - 7, 20},
                    WrapCase{"SecondWrap", (2ull << 32) - 1, 1},
                    WrapCase{"LongStepOverTheWrap", (1ull << 32) - 600000, 1200000}),
    [](const testing::TestParamInfo<WrapCase>& p) { return p.param.name; });

}  // namespace
