#include "tests/examples/example_run.h"

TEST(InputExample, ShowsHeldKeysHitCountsPointerAndWheel) {
  ExampleRun run("input");
  ASSERT_TRUE(run.Ready());
  // Three left clicks, two right clicks and four Space presses, each counted once.
  ASSERT_TRUE(run.Do({"mousemove", "100", "420", "click", "--repeat", "3", "--delay", "80", "1"}));
  ASSERT_TRUE(run.Do({"click", "--repeat", "2", "--delay", "80", "3"}));
  ASSERT_TRUE(run.Do({"key", "--delay", "80", "space", "space", "space", "space"}));
  // Two wheel steps away from the player.
  ASSERT_TRUE(run.Do({"click", "--repeat", "2", "--delay", "80", "4"}));
  // Right held for half a second moves the box; the pointer ends at (450, 200).
  ASSERT_TRUE(run.Do({"keydown", "Right", "sleep", "0.5", "keyup", "Right"}));
  ASSERT_TRUE(run.Do({"mousemove", "450", "200"}));
  // The pointer's move comes last: once the cross shows there, the program has read every input.
  TRef<TPixmap> shot = run.ScreenshotWhen([](const TRef<TPixmap>& s) {
    return ShowsPixels(s, {{450, 200, {255, 255, 255}}, {441, 200, {255, 255, 255}}});
  });
  ASSERT_TRUE(shot != nullptr);

  // Tallies: a square per press, none after the last.
  const int tallyX[] = {165, 165 + 14, 165 + 28, 165 + 42, 165 + 56};
  auto tally = [&](int y, Rgb colour, int presses) {
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Near(PixelAt(shot, tallyX[i], y + 8), colour), i < presses)
          << "tally at y " << y << ", square " << i << " found " << PixelAt(shot, tallyX[i], y + 8);
    }
  };
  tally(300, {255, 255, 0}, 4);
  tally(330, {0, 255, 0}, 3);
  tally(360, {0, 120, 255}, 2);

  // The wheel gauge: 20 pixels above the middle.
  EXPECT_PIXEL(shot, 610, 225, 0, 255, 255);
  EXPECT_PIXEL(shot, 610, 235, 0, 255, 255);
  EXPECT_PIXEL(shot, 610, 215, 0, 0, 0);
  EXPECT_PIXEL(shot, 610, 245, 0, 0, 0);

  // The box started at x 300 and moved right while the key was held.
  EXPECT_PIXEL(shot, 302, 170, 0, 0, 0);
  EXPECT_GT(CountNear(shot, 330, 150, 640, 190, {255, 140, 0}), 30 * 40);
  // The cross is at the pointer, white with no button held.
  EXPECT_PIXEL(shot, 450, 200, 255, 255, 255);
  EXPECT_PIXEL(shot, 441, 200, 255, 255, 255);
  EXPECT_PIXEL(shot, 450, 209, 255, 255, 255);
  EXPECT_PIXEL(shot, 444, 194, 0, 0, 0);

  ChildResult result = run.PressEscape();
  EXPECT_EQ(result.exitCode, 0) << result.err;
}
