#include "platform/scaled_window.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
  int32_t pictureWidth, pictureHeight, areaWidth, areaHeight;
  TPictureFit expected;
};

TEST(ScaledWindow, PictureFitsWithItsAspectOnBars) {
  const FitCase cases[] = {
      {800, 600, 320, 240, {0, 0, 320, 240}},        // smaller, same shape
      {800, 600, 1024, 768, {0, 0, 1024, 768}},      // larger, same shape
      {800, 600, 1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
      {800, 600, 3840, 2160, {480, 0, 2880, 2160}},
      {320, 200, 1024, 768, {0, 64, 1024, 640}},  // bars above and below
      {640, 480, 640, 480, {0, 0, 640, 480}},     // shown as it is
      {1000, 3, 7, 5, {0, 2, 7, 0}},              // too flat for a row of its own
      {0, 600, 320, 240, {0, 0, 0, 0}},
  };
  for (const FitCase& c : cases) {
    TPictureFit fit = FitPicture(c.pictureWidth, c.pictureHeight, c.areaWidth, c.areaHeight);
    SCOPED_TRACE(testing::Message() << c.pictureWidth << "x" << c.pictureHeight << " in "
                                    << c.areaWidth << "x" << c.areaHeight);
    EXPECT_EQ(fit.X, c.expected.X);
    EXPECT_EQ(fit.Y, c.expected.Y);
    EXPECT_EQ(fit.Width, c.expected.Width);
    EXPECT_EQ(fit.Height, c.expected.Height);
  }
}

TEST(ScaledWindow, PointsMapBetweenTheAreaAndThePicture) {
  const TPictureFit wide = FitPicture(800, 600, 1920, 1080);  // 1.8 times, from x 240
  struct {
    int32_t areaX, areaY, pictureX, pictureY;
  } toPicture[] = {
      {240, 0, 0, 0},       {1679, 1079, 799, 599},
      {960, 540, 400, 300}, {239, 0, -1, 0},  // on the bar left of the picture: outside it
      {0, 0, -134, 0},      {1919, 0, 932, 0},
  };
  for (auto p : toPicture) {
    int32_t x = p.areaX, y = p.areaY;
    AreaToPicture(wide, 800, 600, x, y);
    EXPECT_EQ(x, p.pictureX) << p.areaX;
    EXPECT_EQ(y, p.pictureY) << p.areaY;
  }
  // Every picture pixel goes to an area pixel inside the picture's place; scaled up, that pixel
  // maps back to it exactly; scaled down, to one of the picture pixels that screen pixel shows.
  struct {
    int32_t pw, ph, aw, ah;
  } scales[] = {{800, 600, 1920, 1080}, {800, 600, 320, 240}, {320, 200, 1024, 768}};
  for (auto s : scales) {
    const TPictureFit fit = FitPicture(s.pw, s.ph, s.aw, s.ah);
    const int32_t slack = fit.Width >= s.pw ? 0 : s.pw / fit.Width;
    for (int32_t px = 0; px < s.pw; ++px) {
      int32_t x = px, y = s.ph - 1;
      PictureToArea(fit, s.pw, s.ph, x, y);
      ASSERT_GE(x, fit.X);
      ASSERT_LT(x, fit.X + fit.Width);
      ASSERT_LT(y, fit.Y + fit.Height);
      AreaToPicture(fit, s.pw, s.ph, x, y);
      ASSERT_NEAR(x, px, slack) << s.aw;
      ASSERT_NEAR(y, s.ph - 1, slack) << s.aw;
    }
  }
}

TEST(ScaledWindow, PictureSizesAreKeptPerWindowUntilCleared) {
  int32_t w = 0, h = 0;
  EXPECT_FALSE(ScaledPictureSize(7, w, h));
  SetScaledPictureSize(7, 800, 600);
  ASSERT_TRUE(ScaledPictureSize(7, w, h));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_FALSE(ScaledPictureSize(8, w, h));
  SetScaledPictureSize(7, 0, 0);
  EXPECT_FALSE(ScaledPictureSize(7, w, h));
}

}  // namespace
