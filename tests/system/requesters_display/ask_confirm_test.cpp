#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/application.h"
#include "system/modules.h"
#include "system/requesters.h"
#include "tests/support/child_process.h"

namespace {

const char* const kXdotool = "/usr/bin/xdotool";

// Waits for our message box to show (the window named after the application and made by this
// process), gives it the keyboard focus and presses the key. False when no box showed in time.
bool PressOnMessageBox(const std::string& key) {
  const std::string pid = std::to_string(getpid());
  const std::string name = "^" + StringToBytes(ApplicationTitle()) + "$";
  for (int attempt = 0; attempt < 200; ++attempt) {
    ChildResult found =
        RunChild(kXdotool, {"search", "--onlyvisible", "--pid", pid, "--name", name});
    std::string id = found.out.substr(0, found.out.find('\n'));
    if (found.exitCode == 0 && !id.empty()) {
      return RunChild(kXdotool, {"windowfocus", "--sync", id, "key", key}).exitCode == 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

struct KeyCase {
  const char* key;
  int32_t answer;
};

TEST(AskConfirmOnDisplay, ReturnConfirmsAndEscapeDoesNot) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  InitSystemModule();
  const KeyCase cases[] = {{"Return", 1}, {"Escape", 0}};
  for (const KeyCase& c : cases) {
    // The box is modal: another thread finds it and presses the key.
    bool pressed = false;
    std::thread presser([&] { pressed = PressOnMessageBox(c.key); });
    int32_t answer = AskConfirm(Str("Carry on with the test?"), 1);
    presser.join();
    EXPECT_TRUE(pressed) << c.key;
    EXPECT_EQ(answer, c.answer) << c.key;
  }
}

}  // namespace
