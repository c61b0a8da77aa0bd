#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace {

// The game script on a machine without a usable display: it stops before installing or
// building anything and says how to run the game instead.
TEST(RunGameScript, WithoutADisplaySaysHowToRunTheGame) {
  struct Case {
    std::vector<std::string> env;
    const char* reason;
  };
  const Case cases[] = {
      {{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {{"DISPLAY=", "WAYLAND_DISPLAY="}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {{"-u", "WAYLAND_DISPLAY", "DISPLAY=:31999"}, "cannot open the X display \":31999\""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.env;
    args.push_back("bash");
    args.push_back(RUN_GAME_SCRIPT);
    ChildResult r = RunChild("/usr/bin/env", args);
    EXPECT_EQ(r.exitCode, 1) << c.reason;
    EXPECT_EQ(r.out, "") << c.reason;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("desktop session"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("xvfb-run -a -s \"-screen 0 800x600x24\" bash tools/run-game.sh"),
              std::string::npos)
        << r.err;
  }
}

}  // namespace
