#include "tests/examples/example_run.h"

namespace {

// The mean column of the pixels near the colour in row y between x0 and x1; -1 without any.
double RowCentre(const TRef<TPixmap>& p, int y, int x0, int x1, Rgb colour) {
  double sum = 0;
  int count = 0;
  for (int x = x0; x < x1; ++x)
    if (Near(PixelAt(p, x, y), colour, 40)) {
      sum += x;
      ++count;
    }
  return count > 0 ? sum / count : -1;
}

// How far the slanted word's rows are moved against the upright word's, top third of the
// letters minus bottom third: the same word drawn dy rows under the upright one, which lies in
// columns x0 to x0 + 300 and rows top to bottom.
double Slant(const TRef<TPixmap>& p, int x0, int top, int bottom, int dy, Rgb upright,
             Rgb slanted) {
  const int third = (bottom - top + 1) / 3;
  double upper = 0, lower = 0;
  int upperRows = 0, lowerRows = 0;
  for (int y = top; y <= bottom; ++y) {
    const double a = RowCentre(p, y, x0, x0 + 300, upright),
                 b = RowCentre(p, y + dy, x0, x0 + 300, slanted);
    if (a < 0 || b < 0) continue;
    if (y < top + third) {
      upper += b - a;
      ++upperRows;
    } else if (y > bottom - third) {
      lower += b - a;
      ++lowerRows;
    }
  }
  if (upperRows == 0 || lowerRows == 0) return 0;
  return upper / upperRows - lower / lowerRows;
}

}  // namespace

TEST(TrueTypeExample, DrawsSizesStylesCharactersBeyondAsciiAndKernedText) {
  ExampleRun run("truetype");
  ASSERT_TRUE(run.Ready());
  TRef<TPixmap> shot = run.Screenshot();
  ASSERT_TRUE(shot != nullptr);

  // One word at 14, 24 and 48 pixels, one line under the other: its width follows the size.
  const Extent small = ExtentOf(shot, {255, 255, 255}, 0, 0, 340, 32);
  const Extent medium = ExtentOf(shot, {255, 255, 0}, 0, 32, 340, 66);
  const Extent large = ExtentOf(shot, {0, 255, 255}, 0, 66, 340, 135);
  ASSERT_GT(small.Width(), 30);
  EXPECT_NEAR(double(medium.Width()) / small.Width(), 24.0 / 14, 0.2);
  EXPECT_NEAR(double(large.Width()) / medium.Width(), 2.0, 0.15);
  EXPECT_GE(large.left, 40);
  EXPECT_LT(large.bottom - large.top, 56);

  // Bold takes more ink than regular; italic leans its tops to the right, bold or not.
  const Rgb regular{0, 255, 0}, bold{255, 0, 255}, italic{255, 128, 0}, both{0, 128, 255};
  const int regularInk = CountNear(shot, 20, 135, 320, 180, regular, 40);
  ASSERT_GT(regularInk, 500);
  EXPECT_GT(CountNear(shot, 310, 135, 640, 180, bold, 40), regularInk * 1.2);
  EXPECT_GT(CountNear(shot, 310, 180, 640, 230, both, 40), regularInk * 1.2);
  const Extent upright = ExtentOf(shot, regular, 20, 135, 320, 180);
  EXPECT_GT(Slant(shot, 20, upright.top, upright.bottom, 45, regular, italic), 3.0);
  EXPECT_GT(Slant(shot, 310, upright.top, upright.bottom, 45, bold, both), 3.0);

  // Greek, Cyrillic and accented letters: the line has no ASCII letter, so all its ink is theirs.
  const Extent beyond = ExtentOf(shot, {255, 255, 128}, 0, 240, 640, 285, 30);
  EXPECT_GE(beyond.left, 40);
  EXPECT_GT(beyond.Width(), 250);
  EXPECT_GT(CountNear(shot, 0, 240, 640, 285, {255, 255, 128}, 30), 800);

  // Kerning: the text ends where the bar of its measured width ends, which is shorter than the
  // bar of its letters measured one by one.
  const Extent text = ExtentOf(shot, {255, 255, 255}, 0, 285, 640, 350, 30);
  const Extent kerned = ExtentOf(shot, {80, 220, 80}, 0, 350, 640, 358, 30);
  const Extent unkerned = ExtentOf(shot, {220, 80, 80}, 0, 360, 640, 368, 30);
  EXPECT_EQ(kerned.left, 40);
  EXPECT_EQ(unkerned.left, 40);
  EXPECT_LT(kerned.Width(), unkerned.Width() - 10);
  EXPECT_LE(text.right, kerned.right + 1);
  EXPECT_GE(text.right, kerned.right - 8);

  ChildResult result = run.PressEscape();
  EXPECT_EQ(result.exitCode, 0) << result.err;
}
