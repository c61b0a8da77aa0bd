#include "tests/examples/example_run.h"

TEST(ImagesExample, DrawsFramesHolesTurnedImageAndPicture) {
  ExampleRun run("images");
  ASSERT_TRUE(run.Ready());
  TRef<TPixmap> shot = run.Screenshot();
  ASSERT_TRUE(shot != nullptr);
  const Rgb background{70, 70, 70};
  const Rgb frameColours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
  for (int frame = 0; frame < 4; ++frame) {
    const int left = 40 + frame * 60;
    EXPECT_PIXEL(shot, left + 4, 64, frameColours[frame].r, frameColours[frame].g,
                 frameColours[frame].b);
    EXPECT_PIXEL(shot, left + 28, 88, frameColours[frame].r, frameColours[frame].g,
                 frameColours[frame].b);
    // The hole shows the background.
    EXPECT_PIXEL(shot, left + 16, 76, background.r, background.g, background.b);
  }
  // The animated copy shows one of the four frames.
  const Rgb animated = PixelAt(shot, 404, 64);
  EXPECT_TRUE(Near(animated, frameColours[0]) || Near(animated, frameColours[1]) ||
              Near(animated, frameColours[2]) || Near(animated, frameColours[3]))
      << animated;

  // Frame 1 turned 30 degrees and scaled 3 about its centre (160, 320): the ring lies 18 to 48
  // pixels from the centre along the turned axes.
  EXPECT_PIXEL(shot, 160, 320, background.r, background.g, background.b);
  EXPECT_PIXEL(shot, 190, 320, 0, 255, 0);
  EXPECT_PIXEL(shot, 160, 290, 0, 255, 0);
  EXPECT_PIXEL(shot, 130, 320, 0, 255, 0);
  EXPECT_PIXEL(shot, 230, 320, background.r, background.g, background.b);
  // Unturned, the corner (205, 365) would be green.
  EXPECT_PIXEL(shot, 205, 365, background.r, background.g, background.b);
  EXPECT_PIXEL(shot, 160 + 26, 320 + 15, 0, 255, 0);

  // The gradient: red on the left, blue on the right, brighter green lower down.
  EXPECT_PIXEL(shot, 462, 292, 251, 4, 4);
  EXPECT_PIXEL(shot, 585, 292, 5, 4, 250);
  EXPECT_PIXEL(shot, 524, 350, 127, 120, 128);

  ChildResult result = run.PressEscape();
  EXPECT_EQ(result.exitCode, 0) << result.err;
}
