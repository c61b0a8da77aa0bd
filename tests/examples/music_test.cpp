/*
 * Takes the music example through playing, paused and playing again, and judges each state by
 * pixels: a mark at (16, 88) that is green or grey, and a volume bar whose right end moves.
 */
#include "tests/examples/example_run.h"

TEST(MusicExample, StreamsTheMusicWithVolumeAndPause) {
  ExampleRun run("music");
  ASSERT_TRUE(run.Ready());
  const Rgb green{0, 255, 0}, grey{90, 90, 90}, bar{0, 160, 255}, black{0, 0, 0};
  TRef<TPixmap> start = run.Screenshot();
  ASSERT_TRUE(start != nullptr);
  EXPECT_PIXEL(start, 16, 88, green.r, green.g, green.b);
  // The bar should end at x 360, so 358 has its colour and 362 is black.
  EXPECT_PIXEL(start, 120 + 240 - 2, 208, bar.r, bar.g, bar.b);
  EXPECT_PIXEL(start, 120 + 240 + 2, 208, black.r, black.g, black.b);

  // Paused and two steps quieter.
  ASSERT_TRUE(run.Do({"key", "--delay", "80", "space", "Down", "Down"}));
  TRef<TPixmap> changed = run.ScreenshotWhen([&](const TRef<TPixmap>& shot) {
    // Two steps shorten the bar from 240 to 160 pixels; after only one, x 282 would still be
    // covered.
    return ShowsPixels(shot, {{16, 88, grey}, {120 + 160 + 2, 208, black}});
  });
  ASSERT_TRUE(changed != nullptr);
  EXPECT_PIXEL(changed, 16, 88, grey.r, grey.g, grey.b);
  EXPECT_PIXEL(changed, 120 + 160 - 2, 208, bar.r, bar.g, bar.b);
  EXPECT_PIXEL(changed, 120 + 160 + 2, 208, black.r, black.g, black.b);

  // Continued.
  ASSERT_TRUE(run.Do({"key", "space"}));
  TRef<TPixmap> again = run.ScreenshotWhen([&](const TRef<TPixmap>& shot) {
    return ShowsPixels(shot, {{16, 88, green}});
  });
  ASSERT_TRUE(again != nullptr);
  EXPECT_PIXEL(again, 16, 88, green.r, green.g, green.b);

  ChildResult result = run.PressEscape();
  EXPECT_EQ(result.exitCode, 0) << result.err;
}
