#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "core/application.h"
#include "system/modules.h"
#include "system/requesters.h"
#include "tests/support/child_process.h"

namespace {

// Our message box: a dialog window named after the application. xdotool cannot read the name
// SDL gives it (UTF-8 only), so xwininfo lists the named windows and xprop tells the dialog from
// graphics windows that other tests may have open.
std::string FindMessageBox() {
  const std::string named = "\"" + StringToBytes(ApplicationTitle()) + "\":";
  std::istringstream tree(RunChild("/usr/bin/xwininfo", {"-root", "-tree"}).out);
  for (std::string line; std::getline(tree, line);) {
    if (line.find(named) == std::string::npos) continue;
    std::istringstream fields(line);
    std::string id;
    fields >> id;
    if (RunChild("/usr/bin/xprop", {"-id", id, "_NET_WM_WINDOW_TYPE"})
            .out.find("_NET_WM_WINDOW_TYPE_DIALOG") != std::string::npos) {
      return id;
    }
  }
  return std::string();
}

// Waits for the box to show, gives it the keyboard focus and presses the key. False when no box
// showed in time.
bool PressOnMessageBox(const std::string& key) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    std::string id = FindMessageBox();
    if (!id.empty()) {
      return RunChild("/usr/bin/xdotool", {"windowfocus", "--sync", id, "key", key}).exitCode == 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Shows the box in this thread while another one finds it and presses the key.
int32_t AnswerWithKey(const std::string& key, int32_t (*ask)(const TString&, int32_t)) {
  bool pressed = false;
  std::thread presser([&] { pressed = PressOnMessageBox(key); });
  int32_t answer = ask(Str("Carry on with the test?"), 1);
  presser.join();
  EXPECT_TRUE(pressed) << key;
  return answer;
}

TEST(AskConfirmOnDisplay, ReturnConfirmsAndEscapeDoesNot) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  InitSystemModule();
  EXPECT_EQ(AnswerWithKey("Return", AskConfirm), 1);
  EXPECT_EQ(AnswerWithKey("Escape", AskConfirm), 0);
}

TEST(AskConfirmOnDisplay, ProceedAnswersYesForReturnAndCancelForEscape) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  InitSystemModule();
  EXPECT_EQ(AnswerWithKey("Return", AskProceed), 1);
  EXPECT_EQ(AnswerWithKey("Escape", AskProceed), -1);
}

}  // namespace
