#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace owntest {

inline void RunThenExit(const std::function<void()>& checks) {
  checks();
  std::exit(::testing::Test::HasFailure() ? 1 : 0);
}

// Runs the checks in a process of its own: the test binary started again for this test alone.
// For tests of what a process decides once for good, such as the drivers registered at start-up
// or the kind of audio output, which earlier tests of the same binary have decided. The test
// passes when every check in that process passed; call it once per test.
inline void InOwnProcess(const std::function<void()>& checks) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunThenExit(checks), ::testing::ExitedWithCode(0), "");
}

}  // namespace owntest
