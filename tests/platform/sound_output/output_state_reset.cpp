// After each test, the sound-output state that lasts for the process goes back to how a test
// finds it in a process of its own, so that the binary's tests also pass when run one after
// another.
#include <gtest/gtest.h>

#include "platform/audio_playback.h"
#include "platform/one_shot_timer.h"

namespace {

class OutputStateReset : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override {
    SetHeadlessAudioAvailable(true);
    StallOneShotTimers(false);
    SetAudioTap(nullptr, nullptr);
  }
};

[[maybe_unused]] const bool kRegistered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new OutputStateReset);
  return true;
}();

}  // namespace
