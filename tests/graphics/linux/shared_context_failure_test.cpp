#include <gtest/gtest.h>

#include "tests/support/child_process.h"

TEST(SharedContextFailure, EndsTheProcessWithAMessageAndAFailureCode) {
  ChildResult result = RunChild(OPEN_WITHOUT_DISPLAY, {});
  EXPECT_EQ(result.exitCode, 255);
  EXPECT_NE(result.err.find("GLGraphicsDriver failed to create the shared OpenGL context"),
            std::string::npos)
      << result.err;
  // First one line that says what is missing and how to do without it.
  EXPECT_EQ(result.err.find("warning: no display: DISPLAY is not set; run the program on a "
                            "desktop, or without one under xvfb-run\n"),
            0u)
      << result.err;
}
