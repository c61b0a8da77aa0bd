#include "tests/examples/example_run.h"

TEST(ShapesExample, DrawsEachBlendModeAndTransform) {
  ExampleRun run("shapes");
  ASSERT_TRUE(run.Ready());
  TRef<TPixmap> shot = run.Screenshot();
  ASSERT_TRUE(shot != nullptr);
  const Rgb background{16, 16, 48};
  // Translucent: red alone, half green over red, half green over the background.
  EXPECT_PIXEL(shot, 60, 60, 255, 0, 0);
  EXPECT_PIXEL(shot, 130, 100, 128, 128, 0);
  EXPECT_PIXEL(shot, 190, 140, 8, 136, 24);
  // Additive: red and blue ovals, magenta where they meet.
  EXPECT_PIXEL(shot, 280, 90, 255, 16, 48);
  EXPECT_PIXEL(shot, 340, 90, 255, 16, 255);
  EXPECT_PIXEL(shot, 400, 90, 16, 16, 255);
  // Multiply: yellow alone, cyan times yellow, cyan times the background.
  EXPECT_PIXEL(shot, 470, 60, 255, 255, 0);
  EXPECT_PIXEL(shot, 550, 110, 0, 255, 0);
  EXPECT_PIXEL(shot, 610, 160, 0, 16, 48);
  // A diamond: white at its centre, background in the corners of the unturned square.
  EXPECT_PIXEL(shot, 120, 300, 255, 255, 255);
  EXPECT_PIXEL(shot, 85, 265, background.r, background.g, background.b);
  EXPECT_PIXEL(shot, 155, 335, background.r, background.g, background.b);
  EXPECT_PIXEL(shot, 120, 250, 255, 255, 255);
  // The stretched oval is 80 wide and 40 high.
  EXPECT_PIXEL(shot, 300, 280, 255, 140, 0);
  EXPECT_PIXEL(shot, 265, 280, 255, 140, 0);
  EXPECT_PIXEL(shot, 300, 305, background.r, background.g, background.b);
  EXPECT_PIXEL(shot, 263, 263, background.r, background.g, background.b);
  // The line is about 6 thick.
  EXPECT_PIXEL(shot, 470, 260, 255, 0, 255);
  EXPECT_PIXEL(shot, 470, 268, background.r, background.g, background.b);
  // The window-sized rectangle shows only inside the viewport.
  EXPECT_EQ(CountNear(shot, 0, 0, 640, 480, {255, 255, 0}, 8) -
                CountNear(shot, 460, 40, 600, 140, {255, 255, 0}, 8),
            100 * 60);
  EXPECT_PIXEL(shot, 430, 350, 255, 255, 0);
  EXPECT_PIXEL(shot, 500, 350, background.r, background.g, background.b);
  // Labels in the built-in font.
  EXPECT_GT(CountNear(shot, 40, 10, 600, 30, {255, 255, 255}, 8), 300);

  ChildResult result = run.PressEscape();
  EXPECT_EQ(result.exitCode, 0) << result.err;
}
