#include "tests/examples/example_run.h"

TEST(TextExample, DrawsTheWordAtFourScalesTurnedTextAndWhatIsTyped) {
  ExampleRun run("text");
  ASSERT_TRUE(run.Ready());
  ASSERT_TRUE(run.Do({"type", "--delay", "50", "Hi there"}));
  // Each typed character shows when drawn: wait for all eight.
  TRef<TPixmap> shot = run.ScreenshotWhen([](const TRef<TPixmap>& s) {
    return ExtentOf(s, {255, 160, 0}).right > 40 + 7 * 16;
  });
  ASSERT_TRUE(shot != nullptr);

  // The same word, its ink growing with the square of the scale.
  const int ink1 = CountNear(shot, 40, 40, 300, 60, {255, 255, 255}, 40);
  const int ink2 = CountNear(shot, 40, 80, 300, 120, {255, 255, 0}, 40);
  const int ink3 = CountNear(shot, 40, 140, 300, 200, {0, 255, 255}, 40);
  const int ink4 = CountNear(shot, 40, 220, 300, 290, {255, 0, 255}, 40);
  ASSERT_GT(ink1, 60);
  EXPECT_NEAR(double(ink2) / ink1, 4.0, 1.0);
  EXPECT_NEAR(double(ink3) / ink1, 9.0, 2.0);
  EXPECT_NEAR(double(ink4) / ink1, 16.0, 3.0);
  // Seven characters of 8 by 16 pixels at scale 4: within 40..264, 220..284.
  Extent big = ExtentOf(shot, {255, 0, 255});
  EXPECT_GE(big.left, 40);
  EXPECT_LE(big.right, 40 + 7 * 8 * 4);
  EXPECT_GT(big.right, 40 + 6 * 8 * 4);
  EXPECT_GE(big.top, 220);
  EXPECT_LE(big.bottom, 220 + 16 * 4);
  // The underline is as wide as the measured word.
  EXPECT_PIXEL(shot, 41, 220 + 64 + 3, 90, 90, 90);
  EXPECT_PIXEL(shot, 40 + 223, 220 + 64 + 3, 90, 90, 90);
  EXPECT_PIXEL(shot, 40 + 226, 220 + 64 + 3, 0, 0, 0);

  // The turned line runs downwards from (610, 40), left of x = 610.
  Extent side = ExtentOf(shot, {0, 255, 0});
  EXPECT_GE(side.top, 40);
  EXPECT_GT(side.bottom - side.top, 120);
  EXPECT_LT(side.right - side.left, 20);
  EXPECT_LE(side.right, 610);

  // What was typed shows in orange at scale 2: eight characters, 128 pixels.
  Extent typed = ExtentOf(shot, {255, 160, 0});
  EXPECT_GE(typed.left, 40);
  EXPECT_GT(typed.right, 40 + 7 * 16);
  EXPECT_LE(typed.right, 40 + 8 * 16);
  EXPECT_GE(typed.top, 410);

  ChildResult result = run.PressEscape();
  EXPECT_EQ(result.exitCode, 0) << result.err;
}
