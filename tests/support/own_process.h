#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace owntest {

// The child's failures go to standard error, which the parent shows when the test fails;
// GoogleTest would print them to standard output, which the parent drops.
inline void RunThenExit(const std::function<void()>& checks) {
  checks();
  const ::testing::TestResult* result =
      ::testing::UnitTest::GetInstance()->current_test_info()->result();
  for (int i = 0; i < result->total_part_count(); ++i) {
    const ::testing::TestPartResult& part = result->GetTestPartResult(i);
    if (part.failed())
      std::fprintf(stderr, "%s:%d: %s\n", part.file_name() ? part.file_name() : "?",
                   part.line_number(), part.message());
  }
  std::exit(::testing::Test::HasFailure() ? 1 : 0);
}

// Runs the checks in a process of its own: the test binary started again for this test alone.
// For tests of what a process decides once for good, such as the drivers registered at start-up
// or the kind of audio output, which earlier tests of the same binary have decided. The test
// passes when every check in that process passed; call it once per test.
// Where GoogleTest cannot start processes (the web), the test is marked skipped instead.
inline void InOwnProcess(const std::function<void()>& checks) {
#if GTEST_HAS_DEATH_TEST
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunThenExit(checks), ::testing::ExitedWithCode(0), "");
#else
  static_cast<void>(checks);
  GTEST_SKIP() << "needs a process of its own, which this system cannot start";
#endif
}

}  // namespace owntest
