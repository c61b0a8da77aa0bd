#include "tests/examples/example_run.h"

TEST(CollisionExample, ColoursWhatTouchesRedAndTheRestGreen) {
  ExampleRun run("collision");
  ASSERT_TRUE(run.Ready());
  const Rgb red{255, 0, 0}, green{0, 255, 0}, black{0, 0, 0};
  ASSERT_TRUE(run.Do({"mousemove", "40", "440"}));
  TRef<TPixmap> apart = run.ScreenshotWhen([&](const TRef<TPixmap>& shot) {
    return ShowsPixels(shot, {{40, 440, green}, {40 + 11, 440, green}});
  });
  ASSERT_TRUE(apart != nullptr);
  // The square sits in the ring's hole: their boxes overlap, their pixels do not.
  EXPECT_PIXEL(apart, 182, 200, green.r, green.g, green.b);
  EXPECT_PIXEL(apart, 150, 200, green.r, green.g, green.b);
  EXPECT_PIXEL(apart, 168, 200, black.r, black.g, black.b);
  // The crossing bars touch, along the whole of both.
  EXPECT_PIXEL(apart, 400, 200, red.r, red.g, red.b);
  EXPECT_PIXEL(apart, 435, 220, red.r, red.g, red.b);
  EXPECT_PIXEL(apart, 435, 180, red.r, red.g, red.b);
  // The parallel bars at 45 degrees do not, with a gap between them.
  EXPECT_PIXEL(apart, 300, 380, green.r, green.g, green.b);
  EXPECT_PIXEL(apart, 279, 401, green.r, green.g, green.b);
  EXPECT_PIXEL(apart, 289, 390, black.r, black.g, black.b);
  // The diamond at the pointer, touching nothing.
  EXPECT_PIXEL(apart, 40, 440, green.r, green.g, green.b);
  EXPECT_PIXEL(apart, 40 + 11, 440, green.r, green.g, green.b);
  EXPECT_PIXEL(apart, 40 + 12, 440 + 12, black.r, black.g, black.b);

  // Moved onto the ring's right side: the diamond and the ring turn red, the square stays green.
  ASSERT_TRUE(run.Do({"mousemove", "190", "200"}));
  TRef<TPixmap> touching = run.ScreenshotWhen([&](const TRef<TPixmap>& shot) {
    return ShowsPixels(shot, {{190, 200, red}, {118, 200, red}});
  });
  ASSERT_TRUE(touching != nullptr);
  EXPECT_PIXEL(touching, 190, 200, red.r, red.g, red.b);
  EXPECT_PIXEL(touching, 118, 200, red.r, red.g, red.b);
  EXPECT_PIXEL(touching, 150, 200, green.r, green.g, green.b);

  ChildResult result = run.PressEscape();
  EXPECT_EQ(result.exitCode, 0) << result.err;
}
