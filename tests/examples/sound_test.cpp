/*
 * Runs the sound example as a child program and judges it by its screen: lights, pan markers and
 * volume bars are sampled at the start, then again after keys have changed one channel. Escape
 * must end it with exit code 0.
 */
#include "tests/examples/example_run.h"

namespace {

// Rows of the three channels: the light, the pan marker and the volume bar.
int RowY(int channel) {
  // Channels count from 0 here, at y = 80, 200 and 320, so the one picked with key 2 is RowY(1).
  return 80 + channel * 120;
}

}  // namespace

TEST(SoundExample, ShowsEachChannelsPanVolumeAndPause) {
  ExampleRun run("sound");
  ASSERT_TRUE(run.Ready());
  const Rgb green{0, 255, 0}, grey{90, 90, 90}, marker{255, 200, 0}, bar{0, 160, 255},
      black{0, 0, 0};
  TRef<TPixmap> start = run.Screenshot();
  ASSERT_TRUE(start != nullptr);
  const int panX[3] = {160, 480, 320};
  const int volumeWidth[3] = {240, 120, 360};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_PIXEL(start, 16, RowY(i) + 8, green.r, green.g, green.b);
    EXPECT_PIXEL(start, panX[i], RowY(i) + 26, marker.r, marker.g, marker.b);
    EXPECT_PIXEL(start, panX[i] + 8, RowY(i) + 26, black.r, black.g, black.b);
    // The bar starts at x = 120, and two samples pin its end: width 240 ends at 360, so 358 is
    // blue and 362 black.
    EXPECT_PIXEL(start, 120 + volumeWidth[i] - 2, RowY(i) + 60, bar.r, bar.g, bar.b);
    EXPECT_PIXEL(start, 120 + volumeWidth[i] + 2, RowY(i) + 60, black.r, black.g, black.b);
  }

  // Channel 2: paused, panned three steps left, two steps louder.
  ASSERT_TRUE(run.Do({"key", "--delay", "80", "2", "space", "Left", "Left", "Left", "Up", "Up"}));
  // The picture may lag behind the keys. Three steps of 20 pixels take the marker from 480 to 420;
  // two of 40 widen the bar from 120 to 200.
  TRef<TPixmap> changed = run.ScreenshotWhen([&](const TRef<TPixmap>& shot) {
    return ShowsPixels(
        shot,
        {{16, RowY(1) + 8, grey}, {420, RowY(1) + 26, marker}, {120 + 200 - 2, RowY(1) + 60, bar}});
  });
  ASSERT_TRUE(changed != nullptr);
  EXPECT_PIXEL(changed, 16, RowY(1) + 8, grey.r, grey.g, grey.b);
  EXPECT_PIXEL(changed, 420, RowY(1) + 26, marker.r, marker.g, marker.b);
  EXPECT_PIXEL(changed, 480, RowY(1) + 26, black.r, black.g, black.b);
  EXPECT_PIXEL(changed, 120 + 200 - 2, RowY(1) + 60, bar.r, bar.g, bar.b);
  EXPECT_PIXEL(changed, 120 + 200 + 2, RowY(1) + 60, black.r, black.g, black.b);
  // The others still play as they were.
  EXPECT_PIXEL(changed, 16, RowY(0) + 8, green.r, green.g, green.b);
  EXPECT_PIXEL(changed, 16, RowY(2) + 8, green.r, green.g, green.b);
  EXPECT_PIXEL(changed, panX[0], RowY(0) + 26, marker.r, marker.g, marker.b);

  ChildResult result = run.PressEscape();
  EXPECT_EQ(result.exitCode, 0) << result.err;
}
