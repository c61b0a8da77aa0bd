#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/child_process.h"

// Without a display OpenGraphics answers null, so that the game's own check can run, after one
// line that says what is missing and how to do without it; nothing else on standard error.
TEST(NoDisplay, OpenGraphicsAnswersNullAfterOneWarning) {
  ChildResult result = RunChild(OPEN_WITHOUT_DISPLAY, {});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "OpenGraphics answered null\n");
  EXPECT_EQ(result.err,
            "warning: no display: neither DISPLAY nor WAYLAND_DISPLAY is set; run the program on "
            "a desktop, or without one under xvfb-run\n");
  EXPECT_EQ(result.err.find("XDG_RUNTIME_DIR"), std::string::npos) << result.err;
}
