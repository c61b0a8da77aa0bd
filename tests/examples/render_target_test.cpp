#include <string>

#include "tests/examples/example_run.h"

namespace {

constexpr int kScale = 4;

// The colour of the render image's pixel (x, y) on the screen: the middle of its block.
Rgb Cell(const TRef<TPixmap>& shot, int x, int y) {
  return PixelAt(shot, x * kScale + kScale / 2, y * kScale + kScale / 2);
}

// The blocks of 4 by 4 screen pixels that are not all one colour, and where the first one is.
std::string MixedBlocks(const TRef<TPixmap>& shot) {
  int mixed = 0;
  std::string first;
  for (int y = 0; y < 480; y += kScale) {
    for (int x = 0; x < 640; x += kScale) {
      const uint32_t corner = shot->GetPixel(x, y);
      bool same = true;
      for (int dy = 0; dy < kScale; ++dy)
        for (int dx = 0; dx < kScale; ++dx) same = same && shot->GetPixel(x + dx, y + dy) == corner;
      if (!same && mixed++ == 0)
        first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  }
  return std::to_string(mixed) + first;
}

struct CellIs {
  int x, y;
  Rgb colour;
  const char* what;
};

}  // namespace

TEST(RenderTargetExample, ShowsTheSmallSceneFourTimesAsBigWithSharpPixels) {
  ExampleRun run("render_target");
  ASSERT_TRUE(run.Ready());
  TRef<TPixmap> shot = run.Screenshot();
  ASSERT_TRUE(shot != nullptr);
  // Unfiltered, every pixel of the image is one flat 4 by 4 block: a blurred edge would mix.
  EXPECT_EQ(MixedBlocks(shot), "0");

  const Rgb sky{24, 32, 72}, ground{40, 160, 40}, house{200, 40, 40}, white{255, 255, 255};
  const CellIs cells[] = {
      {100, 60, sky, "sky"},
      {132, 20, {255, 220, 0}, "sun"},
      {80, 110, ground, "ground"},
      {8, 99, sky, "above the ground's edge"},
      {8, 100, white, "the one-pixel edge"},
      {8, 101, ground, "below the ground's edge"},
      {15, 80, sky, "left of the house"},
      {16, 80, house, "the house's left column"},
      {55, 80, house, "the house's right column"},
      {56, 80, sky, "right of the house"},
      {36, 48, house, "the roof"},
      {36, 42, sky, "above the roof"},
  };
  for (const CellIs& c : cells) {
    EXPECT_TRUE(Near(Cell(shot, c.x, c.y), c.colour, 8))
        << c.what << ": pixel (" << c.x << ", " << c.y << ") is " << Cell(shot, c.x, c.y)
        << ", wanted " << c.colour;
  }
  // The one-pixel edge is exactly four screen rows thick (left of the robot's walk).
  EXPECT_EQ(ExtentOf(shot, white, 32, 380, 33, 420, 8).top, 400);
  EXPECT_EQ(ExtentOf(shot, white, 32, 380, 33, 420, 8).bottom, 403);
  // The text, in whole blocks.
  EXPECT_GT(CountNear(shot, 16, 16, 16 + 56 * kScale, 16 + 16 * kScale, white, 8), 100 * 16);

  // The robot: 16 by 16 image pixels, on a block boundary, walking along the ground.
  const Rgb magenta{255, 0, 255};
  const Extent robot = ExtentOf(shot, magenta, 0, 84 * kScale, 640, 100 * kScale, 8);
  EXPECT_EQ(robot.Width(), 16 * kScale);
  EXPECT_EQ(robot.bottom - robot.top + 1, 16 * kScale);
  EXPECT_EQ(robot.left % kScale, 0);
  EXPECT_EQ(robot.top, 84 * kScale);
  const TRef<TPixmap> later = run.ScreenshotWhen([&](const TRef<TPixmap>& s) {
    const Extent e = ExtentOf(s, magenta, 0, 84 * kScale, 640, 100 * kScale, 8);
    return e.Width() == 16 * kScale && e.left != robot.left;
  });
  ASSERT_TRUE(later != nullptr);
  EXPECT_NE(ExtentOf(later, magenta, 0, 84 * kScale, 640, 100 * kScale, 8).left, robot.left);
  EXPECT_EQ(MixedBlocks(later), "0");

  ChildResult result = run.PressEscape();
  EXPECT_EQ(result.exitCode, 0) << result.err;
}
