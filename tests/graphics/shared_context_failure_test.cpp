/*
 * Runs a program without a display and checks that failing to create the shared OpenGL context
 * ends it with code 255 and a message.
 */
#include <gtest/gtest.h>

#include "tests/support/child_process.h"

TEST(SharedContextFailure, EndsTheProcessWithAMessageAndAFailureCode) {
  ChildResult result = RunChild(OPEN_WITHOUT_DISPLAY, {});
  EXPECT_EQ(result.exitCode, 255);
  EXPECT_NE(result.err.find("GLGraphicsDriver failed to create the shared OpenGL context"),
            std::string::npos)
      << result.err;
}
