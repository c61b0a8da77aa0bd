// The game's rules, driven frame by frame: input is posted to the real window as window
// messages, and the clock is one the test moves by hand.
#include "app/game.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/modules.h"
#include "graphics/gl_graphics.h"
#include "graphics/open_graphics.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "render2d/vell2d_graphics.h"
#include "system/input.h"
#include "util/random.h"

namespace {

class ManualClock : public TClock {
 public:
  uint64_t NowNanos() override { return now; }
  void SleepUntilNanos(uint64_t deadline) override {
    if (deadline > now) now = deadline;
  }
  void AdvanceMillis(int64_t millis) { now += static_cast<uint64_t>(millis) * 1000000u; }

  uint64_t now = 5000000000000u;
};

constexpr int kFarAway = -100;

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sounds are written beside the test programs; the game reads them from its directory.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(chdir(std::filesystem::canonical("/proc/self/exe").parent_path().c_str()), 0);
    InitAllModules();
    UseClock(&clock_);
    game_.LoadSounds();
    // A window of the game's size without pacing, so frames run as fast as they draw.
    graphics_ = OpenGraphics(TGame::kScreenWidth, TGame::kScreenHeight, 0, 0, 0);
    ASSERT_TRUE(graphics_ != nullptr);
    // The 2D layer wraps the OpenGL context, whose window gets the messages.
    window_ =
        graphics_.As<TVell2DGraphics>()->Backend.As<TGLGraphics>()->NativeContext->windowHandle;
    // Whatever the window system reports about a new window arrives before the test's input.
    for (int i = 0; i < 5; ++i) {
      ClearMouseHits();
      usleep(10000);
    }
  }

  void TearDown() override {
    CloseGraphics();
    UseClock(nullptr);
  }

  void PointerAt(int x, int y) {
    pointerX_ = x;
    pointerY_ = y;
    PostWindowMessage(window_, WMSG_MOUSE_MOVE, 0, MakePointParam(x, y));
  }
  void Button(bool down) {
    PostWindowMessage(window_, down ? WMSG_LBUTTON_DOWN : WMSG_LBUTTON_UP,
                      down ? uint32_t{MK_LBUTTON} : uint32_t{0},
                      MakePointParam(pointerX_, pointerY_));
  }

  // Puts every item where the pointer cannot reach, moving right and down by one.
  void ClearTheField(TGame::Kind kind) {
    for (int row = 1; row <= TGame::kItems; ++row) {
      game_.SetItem(row, TGame::KIND, kind);
      game_.SetItem(row, TGame::X, 100 + (row % 20) * 30);
      game_.SetItem(row, TGame::Y, 100 + (row / 20) * 30);
      game_.SetItem(row, TGame::STEP_X, 1);
      game_.SetItem(row, TGame::STEP_Y, 1);
    }
  }

  // A point from which the pointer touches one green item and nothing else (a red item is
  // reached from 7 pixels away, a green one from 5); false when every green item has another
  // item too close to it.
  bool LoneTouchPoint(int& px, int& py) {
    for (int row = 1; row <= TGame::kItems; ++row) {
      if (game_.Item(row, TGame::KIND) != TGame::GREEN) continue;
      for (int oy = -5; oy <= 5; ++oy) {
        for (int ox = -5; ox <= 5; ++ox) {
          px = game_.Item(row, TGame::X) + ox;
          py = game_.Item(row, TGame::Y) + oy;
          bool alone = true;
          for (int other = 1; other <= TGame::kItems && alone; ++other) {
            if (other == row) continue;
            const int reach = game_.Item(other, TGame::KIND) == TGame::RED ? 8 : 6;
            alone = std::abs(game_.Item(other, TGame::X) - px) >= reach ||
                    std::abs(game_.Item(other, TGame::Y) - py) >= reach;
          }
          if (alone) return true;
        }
      }
    }
    return false;
  }

  // Chases the green items one by one until a frame counts all 100 red; the run's time is set
  // by the clock before the first frame. Items too close to another wait until they drift
  // apart, since touching both would flip both.
  void PlayRun(int64_t runMillis) {
    game_.StartRun();
    clock_.AdvanceMillis(runMillis);
    for (int frame = 0; frame < 5000; ++frame) {
      int x = kFarAway;
      int y = kFarAway;
      if (!LoneTouchPoint(x, y)) x = y = kFarAway;
      PointerAt(x, y);
      if (game_.RunFrame()) return;
    }
    FAIL() << "the run never ended";
  }

  ManualClock clock_;
  TGame game_;
  TRef<TGraphics> graphics_;
  TWindowHandle window_ = 0;
  int pointerX_ = 0;
  int pointerY_ = 0;
};

TEST_F(GameTest, VisitingEveryGreenItemEndsWithANewBestAndATieIsTooSlow) {
  PlayRun(3500);
  EXPECT_EQ(game_.RedCount(), 100);
  EXPECT_EQ(game_.RunSeconds(), 3);
  EXPECT_STREQ(game_.Verdict(), "NEW BEST!");
  game_.EndRun();
  EXPECT_EQ(game_.BestSeconds(), 3);

  PlayRun(3999);
  EXPECT_EQ(game_.RunSeconds(), 3);
  EXPECT_STREQ(game_.Verdict(), "TOO SLOW!");
  game_.EndRun();
  EXPECT_EQ(game_.BestSeconds(), 3);

  PlayRun(2000);
  EXPECT_STREQ(game_.Verdict(), "NEW BEST!");
  game_.EndRun();
  EXPECT_EQ(game_.BestSeconds(), 2);
}

TEST_F(GameTest, TheRunStartsFromTheGeneratorState) {
  SeedRandom(777);
  game_.StartRun();
  int32_t first[TGame::kItems + 1][5];
  for (int row = 1; row <= TGame::kItems; ++row) {
    for (int c = 0; c < 5; ++c) first[row][c] = game_.Item(row, TGame::Column(c));
    EXPECT_EQ(first[row][TGame::KIND], TGame::GREEN);
    EXPECT_GE(first[row][TGame::X], 1);
    EXPECT_LE(first[row][TGame::X], 800);
    EXPECT_GE(first[row][TGame::Y], 1);
    EXPECT_LE(first[row][TGame::Y], 600);
    for (auto step : {first[row][TGame::STEP_X], first[row][TGame::STEP_Y]}) {
      EXPECT_NE(step, 0);
      EXPECT_LE(step < 0 ? -step : step, 2);
    }
  }
  SeedRandom(777);
  game_.StartRun();
  for (int row = 1; row <= TGame::kItems; ++row)
    for (int c = 0; c < 5; ++c)
      EXPECT_EQ(game_.Item(row, TGame::Column(c)), first[row][c]) << row << "," << c;
}

TEST_F(GameTest, AnItemIsCountedBeforeItsHitTest) {
  game_.StartRun();
  ClearTheField(TGame::GREEN);
  game_.SetItem(1, TGame::X, 400);
  game_.SetItem(1, TGame::Y, 300);
  PointerAt(400, 300);
  EXPECT_FALSE(game_.RunFrame());
  EXPECT_EQ(game_.Item(1, TGame::KIND), TGame::RED);
  EXPECT_EQ(game_.RedCount(), 0);
  PointerAt(kFarAway, kFarAway);
  game_.RunFrame();
  EXPECT_EQ(game_.RedCount(), 1);
}

TEST_F(GameTest, ARedItemTouchedInTheCompletingFrameStillCounts) {
  game_.StartRun();
  ClearTheField(TGame::RED);
  PointerAt(game_.Item(50, TGame::X), game_.Item(50, TGame::Y));
  EXPECT_TRUE(game_.RunFrame());
  EXPECT_EQ(game_.RedCount(), 100);
  EXPECT_EQ(game_.Item(50, TGame::KIND), TGame::GREEN);
}

TEST_F(GameTest, TouchingARedItemTurnsItGreenAndThrowsItAcross) {
  game_.StartRun();
  ClearTheField(TGame::GREEN);
  game_.SetItem(7, TGame::KIND, TGame::RED);
  game_.SetItem(7, TGame::X, 200);
  game_.SetItem(7, TGame::Y, 450);
  // A red item is reached from 7 pixels away, a green one only from 5.
  PointerAt(207, 443);
  game_.RunFrame();
  EXPECT_EQ(game_.Item(7, TGame::KIND), TGame::GREEN);
  EXPECT_EQ(game_.Item(7, TGame::X), 600 + 1);
  EXPECT_EQ(game_.Item(7, TGame::Y), 150 + 1);
}

TEST_F(GameTest, BouncingUsesThePositionReadBeforeTheJump) {
  game_.StartRun();
  ClearTheField(TGame::GREEN);
  // Item 1 is hit at the right edge: it jumps to x = 1 and steps to 3, but its step turns
  // because the position read before the jump plus the step is beyond 800.
  game_.SetItem(1, TGame::X, 799);
  game_.SetItem(1, TGame::Y, 300);
  game_.SetItem(1, TGame::STEP_X, 2);
  // Item 2 is not hit: it takes its step past the edge, and only then turns.
  game_.SetItem(2, TGame::X, 3);
  game_.SetItem(2, TGame::Y, 599);
  game_.SetItem(2, TGame::STEP_X, -2);
  game_.SetItem(2, TGame::STEP_Y, 2);
  PointerAt(799, 300);
  game_.RunFrame();
  EXPECT_EQ(game_.Item(1, TGame::X), 3);
  EXPECT_EQ(game_.Item(1, TGame::STEP_X), -2);
  EXPECT_EQ(game_.Item(1, TGame::Y), 301);
  EXPECT_EQ(game_.Item(1, TGame::STEP_Y), 1);
  EXPECT_EQ(game_.Item(2, TGame::X), 1);
  EXPECT_EQ(game_.Item(2, TGame::STEP_X), -2);
  EXPECT_EQ(game_.Item(2, TGame::Y), 601);
  EXPECT_EQ(game_.Item(2, TGame::STEP_Y), -2);
  PointerAt(kFarAway, kFarAway);
  game_.RunFrame();
  EXPECT_EQ(game_.Item(2, TGame::X), -1);
  EXPECT_EQ(game_.Item(2, TGame::STEP_X), 2);
}

TEST_F(GameTest, ClicksDuringThePauseAreForgotten) {
  PlayRun(1000);
  game_.EndRun();
  Button(true);
  Button(false);
  game_.EnterTitle();
  EXPECT_FALSE(game_.TitleFrame());
  Button(true);
  Button(false);
  EXPECT_TRUE(game_.TitleFrame());
}

TEST_F(GameTest, AHeldButtonDoesNotStartARun) {
  Button(true);
  game_.EnterTitle();
  for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(game_.TitleFrame());
  Button(false);
  EXPECT_FALSE(game_.TitleFrame());
  Button(true);
  EXPECT_TRUE(game_.TitleFrame());
}

}  // namespace
