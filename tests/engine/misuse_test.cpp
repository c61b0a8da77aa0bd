// What a game that uses the engine wrongly shows its player: the uncaught error names the call
// and the cause, and the program ends with the uncaught-error exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/child_process.h"

namespace {

ChildResult RunMisuse(const std::string& mode) {
  TChildProcess child(MISUSE_PROBE, {mode}, "", {{"SDL_AUDIODRIVER", "dummy"}});
  ChildResult r = child.Wait(30000);
  std::erase(r.out, '\r');
  std::erase(r.err, '\r');
  return r;
}

TEST(Misuse, UncaughtErrorsNameTheCallAndTheCause) {
  const struct {
    const char* mode;
    const char* message;
  } cases[] = {
      {"null-image",
       "Attempt to access field or method of Null object (DrawImageFrame: the image is null)\n"},
      {"before-open", "DrawFilledRect: no graphics open; call OpenGraphics first\n"},
  };
  for (const auto& c : cases) {
    ChildResult r = RunMisuse(c.mode);
    EXPECT_TRUE(r.exited) << c.mode;
    EXPECT_EQ(r.exitCode, kExitCodeOfMinusOne) << c.mode << "\n" << r.err;
    // The error is the last line; a warning about the file that did not load may come first.
    const std::string message = c.message;
    EXPECT_TRUE(r.err.size() >= message.size() &&
                r.err.compare(r.err.size() - message.size(), message.size(), message) == 0)
        << c.mode << "\n"
        << r.err;
  }
}

#ifndef _WIN32
// A Windows program always has its desktop.
TEST(Misuse, OpenGraphicsWithoutADisplayAnswersNullAfterOneWarning) {
  ChildResult r = RunMisuse("no-display");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "no window\n");
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(r.err.rfind("warning: no display: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("XDG_RUNTIME_DIR"), std::string::npos) << r.err;
}
#endif

}  // namespace
