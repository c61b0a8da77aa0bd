#include "tests/examples/example_run.h"

TEST(PixmapsExample, ShowsThePictureScaledMaskedMirroredAndCut) {
  ExampleRun run("pixmaps");
  ASSERT_TRUE(run.Ready());
  TRef<TPixmap> shot = run.Screenshot();
  ASSERT_TRUE(shot != nullptr);
  const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255},
      magenta{255, 0, 255}, black{0, 0, 0}, background{40, 40, 40};
  struct Case {
    int x, y;
    Rgb colour;
  };
  // The picture (assets/picture.txt): red, green, blue and white quarters, black dots in the top
  // two, a magenta square in the middle. Scaled 8 times at (120, 60).
  const Case cases[] = {
      // As loaded, 16 by 16 at (40, 60).
      {41, 61, red},
      {54, 61, green},
      {41, 74, blue},
      {54, 74, white},
      {47, 67, magenta},
      {42, 62, black},
      // Scaled.
      {132, 72, red},
      {236, 72, green},
      {132, 176, blue},
      {236, 176, white},
      {180, 120, magenta},
      {140, 80, black},
      // Masked: the middle shows the background.
      {292, 72, red},
      {396, 72, green},
      {340, 120, background},
      {396, 176, white},
      // Mirrored left to right.
      {452, 72, green},
      {556, 72, red},
      {452, 176, white},
      {556, 176, blue},
      {500, 120, background},
      // Mirrored top to bottom.
      {132, 272, blue},
      {236, 272, white},
      {132, 376, red},
      {236, 376, green},
      {180, 320, background},
      // The top right quarter of the scaled picture, 64 by 64 at (280, 260).
      {284, 264, green},
      {320, 284, black},
      {284, 316, magenta},
      {340, 316, green},
      {346, 300, background},
  };
  for (const Case& c : cases) EXPECT_PIXEL(shot, c.x, c.y, c.colour.r, c.colour.g, c.colour.b);

  ChildResult result = run.PressEscape();
  EXPECT_EQ(result.exitCode, 0) << result.err;
}
