#include "graphics/frame_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fake_graphics.h"
#include "graphics/current_graphics.h"
#include "graphics/modules.h"
#include "graphics/open_graphics.h"
#include "platform/system_clock.h"
#include "platform/window_system.h"
#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr const char* kVariable = "QUORVEX_FRAME_LOG";

std::vector<uint64_t> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<uint64_t> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(std::stoull(line));
  return lines;
}

class FrameLog : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessWindowSystem();
    InitGraphicsModule();
    SetGraphicsDriverDefault(MakeRef<FakeDriver>(), 0);
    ASSERT_FALSE(OpenGraphics(640, 480, 0, 0, 0) == nullptr);
  }
  void TearDown() override {
    UnsetEnvironment(kVariable);
    CloseGraphics();
  }

  TTempFolder folder{"frame-log"};
};

TEST_F(FrameLog, EachFlipWritesWhenItPresentedOnTheSystemClock) {
  const std::string path = folder.File("frames.txt");
  SetEnvironment(kVariable, path);
  std::vector<uint64_t> before, after;
  for (int sync : {0, 1, -1, 0}) {
    before.push_back(SystemClockNanos());
    FlipGraphics(sync);
    after.push_back(SystemClockNanos());
  }
  // Flushed at each frame: read while the program still runs.
  const std::vector<uint64_t> lines = Lines(path);
  ASSERT_EQ(lines.size(), 4u);
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_GE(lines[i], before[i]) << "frame " << i;
    EXPECT_LE(lines[i], after[i]) << "frame " << i;
  }
}

TEST_F(FrameLog, AVariableChangedNamesANewFileAndNoneOrAnUnwritableOneLogsNothing) {
  const std::string first = folder.File("first.txt");
  const std::string second = folder.File("second.txt");
  const std::string unwritable = folder.File("no such folder/frames.txt");
  UnsetEnvironment(kVariable);
  FlipGraphics(0);
  SetEnvironment(kVariable, first);
  FlipGraphics(0);
  FlipGraphics(0);
  SetEnvironment(kVariable, "");
  FlipGraphics(0);
  SetEnvironment(kVariable, unwritable);
  FlipGraphics(0);
  FlipGraphics(0);
  SetEnvironment(kVariable, second);
  FlipGraphics(0);
  EXPECT_EQ(Lines(first).size(), 2u);
  EXPECT_EQ(Lines(second).size(), 1u);
  EXPECT_FALSE(std::ifstream(unwritable).good());
  // Named again, the first file is made anew.
  SetEnvironment(kVariable, first);
  FlipGraphics(0);
  EXPECT_EQ(Lines(first).size(), 1u);
}

}  // namespace
