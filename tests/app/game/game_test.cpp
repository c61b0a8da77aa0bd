// The game's rules, driven frame by frame: input is posted to the real window as window
// messages, and the clock is one the test moves by hand.
#include "app/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_driver.h"
#include "audio/audio_sample_loader.h"
#include "audio/sound.h"
#include "engine/modules.h"
#include "graphics/gl_graphics.h"
#include "graphics/open_graphics.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "render2d/draw_primitives.h"
#include "render2d/draw_state.h"
#include "render2d/draw_text.h"
#include "render2d/image_drawing.h"
#include "render2d/vell2d_graphics.h"
#include "system/hooks.h"
#include "system/input.h"
#include "tests/pixmap/pixmap_compare.h"
#include "tests/support/environment.h"
#include "tests/support/program_folder.h"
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

// Keeps the back buffer of the last frame shown, read just before it is presented.
class FrameCapture : public TObject {
 public:
  TRef<TPixmap> frame;
  int flips = 0;
};

TRef<TObject> CaptureFrame(int32_t, TRef<TObject> data, TRef<TObject> context) {
  auto capture = context.As<FrameCapture>();
  capture->frame = CapturePixmap(0, 0, TGame::kScreenWidth, TGame::kScreenHeight);
  ++capture->flips;
  return data;
}

// What was drawn over the background lines in columns [x0, x1) and rows [y0, y1): each pixel
// less the pixel of its row in column lineX. A background line spans the whole width and the
// game draws additively, so the difference is what else the frame drew there.
TRef<TPixmap> OverLines(const TRef<TPixmap>& frame, int x0, int y0, int x1, int y1, int lineX) {
  TRef<TPixmap> out = TPixmap::Allocate(x1 - x0, y1 - y0, PIXFMT_RGBA8888, 4);
  for (int y = y0; y < y1; ++y) {
    const uint32_t line = frame->GetPixel(lineX, y);
    for (int x = x0; x < x1; ++x) {
      const uint32_t pixel = frame->GetPixel(x, y);
      uint32_t argb = 0xFF000000u;
      for (int shift : {16, 8, 0}) {
        const int v =
            static_cast<int>(pixel >> shift & 255) - static_cast<int>(line >> shift & 255);
        argb |= static_cast<uint32_t>(std::max(v, 0)) << shift;
      }
      out->SetPixel(x - x0, y - y0, argb);
    }
  }
  return out;
}

// Same pixels within a step or two of rounding per channel (blending rounds sums of 8-bit
// values); on a mismatch both images are written into the build folder.
testing::AssertionResult SameText(const TRef<TPixmap>& actual, const TRef<TPixmap>& expected,
                                  const std::string& name) {
  TRef<TPixmap> snapped = TPixmap::Allocate(actual->width, actual->height, PIXFMT_RGBA8888, 4);
  for (int y = 0; y < actual->height; ++y) {
    for (int x = 0; x < actual->width; ++x) {
      const uint32_t a = actual->GetPixel(x, y), e = expected->GetPixel(x, y);
      bool close = true;
      for (int shift : {16, 8, 0})
        close = close && std::abs(static_cast<int>(a >> shift & 255) -
                                  static_cast<int>(e >> shift & 255)) <= 3;
      snapped->SetPixel(x, y, close ? e : a);
    }
  }
  return SamePixels(snapped, expected, name);
}

// A text that the frames of the game should show: drawn alone, in the drawing state the game
// left, into a cleared frame.
struct ShownText {
  const char* text;
  float x, y, scaleX, scaleY;
  int red, green, blue;
};

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sounds are written beside the test programs; the game reads them from its directory.
    SetEnvironment("SDL_AUDIODRIVER", "dummy");
    std::filesystem::current_path(ThisProgramFolder());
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
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  void TearDown() override {
    if (capture_) DeleteHook(FlipHookId(), CaptureFrame, capture_);
    CloseGraphics();
    UseClock(nullptr);
  }

  // From now on every frame shown is kept in capture_.
  void CaptureFrames() {
    capture_ = MakeRef<FrameCapture>();
    InsertHook(FlipHookId(), CaptureFrame, capture_, 0);
  }

  // The texts alone, each in its colour and place, over black, in columns [x0, x1) and rows
  // [y0, y1).
  static TRef<TPixmap> TextsAlone(std::initializer_list<ShownText> texts, int x0, int y0, int x1,
                                  int y1) {
    ClearGraphics();
    for (const ShownText& t : texts) {
      SetDrawColor(t.red, t.green, t.blue);
      SetDrawScale(t.scaleX, t.scaleY);
      DrawString(Str(t.text), t.x, t.y);
    }
    TRef<TPixmap> alone = CapturePixmap(0, 0, TGame::kScreenWidth, TGame::kScreenHeight);
    ClearGraphics();
    return OverLines(alone, x0, y0, x1, y1, TGame::kScreenWidth - 1);
  }

  void Key(int32_t key, bool down) {
    PostWindowMessage(window_, down ? WMSG_KEY_DOWN : WMSG_KEY_UP, static_cast<uint32_t>(key),
                      MakeKeyParam(0x01, false, !down, !down));
  }

  // Every item at the right of the screen, at x 600 to 780, out of the way of the texts.
  void ItemsAside() {
    for (int row = 1; row <= TGame::kItems; ++row) {
      game_.SetItem(row, TGame::KIND, TGame::GREEN);
      game_.SetItem(row, TGame::X, 600 + (row % 10) * 20);
      game_.SetItem(row, TGame::Y, 150 + (row / 10) * 40);
      game_.SetItem(row, TGame::STEP_X, 1);
      game_.SetItem(row, TGame::STEP_Y, 1);
    }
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
  TRef<FrameCapture> capture_;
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

// A driver whose sounds note the length of their sample each time they are played.
class RecordingAudioDriver : public TAudioDriver {
 public:
  class Sound : public TSound {
   public:
    Sound(RecordingAudioDriver* driver, int32_t frames) : driver_(driver), frames_(frames) {}
    TRef<TChannel> StartOn(const TRef<TChannel>& channel) override {
      driver_->played.push_back(frames_);
      return TSound::StartOn(channel);
    }

   private:
    RecordingAudioDriver* driver_;
    int32_t frames_;
  };

  TString DriverName() override { return Str("Recording"); }
  int Start() override { return 1; }
  int Stop() override { return 1; }
  TRef<TSound> MakeSound(const TRef<TAudioSample>& sample, int32_t) override {
    return MakeRef<Sound>(this, sample->frameCount);
  }

  std::vector<int32_t> played;
};

TEST_F(GameTest, TheFirstTitleShowsTheStartingBestAndLastTimes) {
  CaptureFrames();
  game_.EnterTitle();
  EXPECT_FALSE(game_.TitleFrame());
  ASSERT_TRUE(capture_->frame);
  const TRef<TPixmap> frame = capture_->frame;
  // Centred on x 400 at 5 pixels a column: 10 and 13 characters of 8 columns.
  EXPECT_TRUE(
      SameText(OverLines(frame, 0, 376, 799, 416, 799),
               TextsAlone({{"9999 secs.", 200, 380, 5, 2, 255, 255, 255}}, 0, 376, 799, 416),
               "game_title_best"));
  EXPECT_TRUE(
      SameText(OverLines(frame, 0, 446, 799, 486, 799),
               TextsAlone({{"Last: 0 secs.", 140, 450, 5, 2, 128, 255, 0}}, 0, 446, 799, 486),
               "game_title_last"));
}

// The counter and the time in their colours and places: "Time:" at 6 times size centred at
// 40, the count of red items at 30 times size centred at 120. A red item touched in a frame
// still counts in that frame; the counter drops in the next.
TEST_F(GameTest, TheCounterDropsTheFrameAfterARedItemTurnsGreen) {
  game_.EnterTitle();
  game_.StartRun();
  ItemsAside();
  for (int row = 1; row <= 10; ++row) game_.SetItem(row, TGame::KIND, TGame::RED);
  game_.SetItem(1, TGame::X, 790);
  game_.SetItem(1, TGame::Y, 300);
  clock_.AdvanceMillis(7200);
  CaptureFrames();
  // Columns 250 to 560 hold the texts (the items stay right of them); column 100 holds only
  // the background lines.
  const int x0 = 250, x1 = 560, lineX = 100;
  const ShownText time7 = {"Time:7", 256, 40, 6, 6, 80, 0, 80};

  PointerAt(kFarAway, kFarAway);
  EXPECT_FALSE(game_.RunFrame());
  EXPECT_EQ(game_.RedCount(), 10);
  EXPECT_TRUE(SameText(OverLines(capture_->frame, x0, 30, x1, 600, lineX),
                       TextsAlone({time7, {"10", 160, 120, 30, 30, 0, 0, 80}}, x0, 30, x1, 600),
                       "game_counter_10"));

  PointerAt(790, 300);
  EXPECT_FALSE(game_.RunFrame());
  EXPECT_EQ(game_.Item(1, TGame::KIND), TGame::GREEN);
  EXPECT_EQ(game_.RedCount(), 10);

  PointerAt(kFarAway, kFarAway);
  EXPECT_FALSE(game_.RunFrame());
  EXPECT_EQ(game_.RedCount(), 9);
  EXPECT_TRUE(SameText(OverLines(capture_->frame, x0, 30, x1, 600, lineX),
                       TextsAlone({time7, {"9", 280, 120, 30, 30, 0, 0, 80}}, x0, 30, x1, 600),
                       "game_counter_9"));
}

TEST_F(GameTest, TouchingAGreenItemPlaysTheFirstSoundAndARedOneTheSecond) {
  const int32_t first = LoadAudioSampleFrom(Str("1.ogg"))->frameCount;
  const int32_t second = LoadAudioSampleFrom(Str("2.ogg"))->frameCount;
  ASSERT_NE(first, second);
  static TRef<RecordingAudioDriver> driver = MakeRef<RecordingAudioDriver>();
  const TString previous = CurrentAudioDriver()->DriverName();
  ASSERT_EQ(SelectAudioDriver(Str("Recording")), 1);
  game_.LoadSounds();
  driver->played.clear();

  game_.StartRun();
  ItemsAside();
  game_.SetItem(1, TGame::X, 100);
  game_.SetItem(1, TGame::Y, 100);
  game_.SetItem(2, TGame::KIND, TGame::RED);
  game_.SetItem(2, TGame::X, 300);
  game_.SetItem(2, TGame::Y, 400);
  PointerAt(100, 100);
  game_.RunFrame();
  EXPECT_EQ(driver->played, std::vector<int32_t>{first});
  PointerAt(300, 400);
  game_.RunFrame();
  EXPECT_EQ(driver->played, (std::vector<int32_t>{first, second}));
  PointerAt(kFarAway, kFarAway);
  game_.RunFrame();
  EXPECT_EQ(driver->played.size(), 2u);

  SelectAudioDriver(previous);
}

TEST_F(GameTest, TheLastFrameOfARunStaysOnScreenForFiveSeconds) {
  PlayRun(1000);
  CaptureFrames();
  const uint64_t before = clock_.now;
  game_.EndRun();
  EXPECT_EQ(clock_.now - before, uint64_t{5000} * 1000000u);
  EXPECT_EQ(capture_->flips, 0);
}

// Escape ends the program from the title screen only in the half-seconds that show the prompt;
// a press in the other half waits for the prompt to come back.
TEST_F(GameTest, EscapeOnTheTitleIsReadOnlyWhileThePromptShows) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        game_.EnterTitle();
        Key(VKEY_ESCAPE, true);
        Key(VKEY_ESCAPE, false);
        // The clock stands at a whole 500 ms: the prompt is dark until 250 ms past.
        for (int step = 0; step <= 250; step += 50) {
          game_.TitleFrame();
          clock_.AdvanceMillis(50);
        }
        std::fprintf(stderr, "through the dark half\n");
        std::fflush(stderr);
        game_.TitleFrame();
        std::exit(3);
      },
      testing::ExitedWithCode(0), "through the dark half");
}

}  // namespace
