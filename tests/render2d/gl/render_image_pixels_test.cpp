#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "gl_fixture.h"
#include "graphics/current_graphics.h"
#include "render2d/collision.h"
#include "render2d/draw_primitives.h"
#include "render2d/draw_state.h"
#include "render2d/draw_state_scope.h"
#include "render2d/image_drawing.h"
#include "render2d/image_functions.h"
#include "render2d/render_image.h"

namespace {

using RenderImagePixels = EachDriverDrawing;

constexpr int kSide = 16;
constexpr int kScale = 4;

// Every byte of the pixmap, alpha included, is zero.
bool AllTransparentBlack(const TRef<TPixmap>& p) {
  for (int y = 0; y < p->height; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(p->pixels) + y * p->pitch;
    for (int x = 0; x < p->width * 4; ++x) {
      if (row[x] != 0) return false;
    }
  }
  return true;
}

// Two marks in a 16 by 16 target: one at its top-left corner, one off centre, so that a
// mirrored or shifted picture shows.
void DrawMarks() {
  SetDrawColor(0, 255, 0);
  DrawFilledRect(0, 0, 1, 1);
  SetDrawColor(255, 0, 0);
  DrawFilledRect(2, 3, 5, 4);
}

TRef<TPixmap> MarksPicture() {
  TRef<TPixmap> expected = SolidPicture(kSide, kSide, 0);
  PaintRect(expected, 0, 0, 1, 1, 0x00FF00);
  PaintRect(expected, 2, 3, 5, 4, 0xFF0000);
  return expected;
}

void ExpectViewport(int x, int y, int w, int h) {
  int32_t vx, vy, vw, vh;
  GetViewportRect(vx, vy, vw, vh);
  EXPECT_EQ(std::vector<int32_t>({vx, vy, vw, vh}), std::vector<int32_t>({x, y, w, h}));
}

TEST_P(RenderImagePixels, ASceneDrawnIntoATargetShowsScaledWithSharpPixelsOnTheScreen) {
  TRef<TImage> target = CreateRenderImage(kSide, kSide, 0);
  ASSERT_FALSE(target == nullptr);
  EXPECT_EQ(GetImageWidth(target), kSide);
  EXPECT_TRUE(AllTransparentBlack(LockImagePixels(target, 0, 1, 0)));
  SetDrawTarget(target);
  EXPECT_TRUE(DrawTarget() == target);
  DrawMarks();
  SetDrawTarget(nullptr);
  EXPECT_TRUE(DrawTarget() == nullptr);
  // Nothing of the target's drawing reached the screen.
  EXPECT_TRUE(SamePicture("target-screen-untouched", Read(), SolidPicture(kWidth, kHeight, 0)));

  SetDrawColor(255, 255, 255);
  SetDrawScale(kScale, kScale);
  DrawImageFrame(target, 10, 20, 0);
  SetDrawScale(1, 1);
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
  PaintRect(expected, 10, 20, 4, 4, 0x00FF00);
  PaintRect(expected, 10 + 2 * kScale, 20 + 3 * kScale, 5 * kScale, 4 * kScale, 0xFF0000);
  EXPECT_TRUE(SamePicture("target-scaled", Read(), expected));

  // Read back for collision and locking as drawn, transparent where nothing was drawn.
  TRef<TPixmap> pixels = LockImagePixels(target, 0, 1, 0);
  EXPECT_TRUE(SamePicture("target-pixels", pixels, MarksPicture()));
  EXPECT_EQ(static_cast<const uint8_t*>(pixels->pixels)[4 * 8 + 3], 0);
  EXPECT_EQ(static_cast<const uint8_t*>(pixels->pixels)[3], 255);
}

// Turned a quarter clockwise: the target's x runs down the screen, its y to the left.
TEST_P(RenderImagePixels, ATargetTurnsAndScalesLikeAnyImage) {
  TRef<TImage> target = CreateRenderImage(kSide, kSide, 0);
  ASSERT_FALSE(target == nullptr);
  SetDrawTarget(target);
  DrawMarks();
  SetDrawTarget(nullptr);
  SetDrawColor(255, 255, 255);
  SetDrawRotationScale(90, kScale, kScale);
  DrawImageFrame(target, 100, 50, 0);
  SetDrawRotationScale(0, 1, 1);
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
  PaintRect(expected, 100 - kScale, 50, kScale, kScale, 0x00FF00);
  PaintRect(expected, 100 - 7 * kScale, 50 + 2 * kScale, 4 * kScale, 5 * kScale, 0xFF0000);
  EXPECT_TRUE(SamePicture("target-turned", Read(), expected));
}

TEST_P(RenderImagePixels, ClearingCapturingAndGrabbingGoIntoTheTargetWithItsOwnViewport) {
  TRef<TImage> target = CreateRenderImage(kSide, kSide, 0);
  ASSERT_FALSE(target == nullptr);
  SetViewportRect(5, 6, 50, 40);
  SetClearColor(0, 0, 255);
  SetDrawTarget(target);
  ExpectViewport(0, 0, kSide, kSide);
  ClearGraphics();
  SetDrawColor(255, 255, 0);
  DrawFilledRect(12, 14, 10, 10);  // cut by the target's edge
  TRef<TPixmap> expected = SolidPicture(kSide, kSide, 0x0000FF);
  PaintRect(expected, 12, 14, 4, 2, 0xFFFF00);
  EXPECT_TRUE(SamePicture("target-capture", CapturePixmap(0, 0, kSide, kSide), expected));
  TRef<TPixmap> grabbed = GrabScreen();
  EXPECT_EQ(grabbed->width, kSide);
  EXPECT_EQ(grabbed->height, kSide);
  EXPECT_TRUE(SamePicture("target-grab", ConvertPixmapFormat(grabbed, PIXFMT_RGBA8888), expected));
  SetDrawTarget(nullptr);
  ExpectViewport(5, 6, 50, 40);
  SetViewportRect(0, 0, kWidth, kHeight);
  EXPECT_TRUE(SamePicture("target-clear-screen", Read(), SolidPicture(kWidth, kHeight, 0)));
}

TEST_P(RenderImagePixels, ATargetDrawsIntoAnotherAndTheScopeKeepsTheTarget) {
  TRef<TImage> first = CreateRenderImage(kSide, kSide, 0);
  TRef<TImage> second = CreateRenderImage(kSide, kSide, 0);
  ASSERT_FALSE(first == nullptr || second == nullptr);
  {
    TDrawStateScope scope;
    SetDrawTarget(first);
    DrawMarks();
    {
      TDrawStateScope inner;
      SetDrawTarget(second);
      SetDrawColor(255, 255, 255);
      DrawImageFrame(first, 0, 0, 0);  // batched drawing into first must have landed
    }
    EXPECT_TRUE(DrawTarget() == first);
    ExpectViewport(0, 0, kSide, kSide);
  }
  EXPECT_TRUE(DrawTarget() == nullptr);
  ExpectViewport(0, 0, kWidth, kHeight);
  EXPECT_TRUE(SamePicture("second-pixels", LockImagePixels(second, 0, 1, 0), MarksPicture()));
  // State captured and restored as a whole carries the target too.
  SetDrawTarget(second);
  const TDrawState kept = CaptureDrawState();
  SetDrawTarget(nullptr);
  RestoreDrawState(kept);
  EXPECT_TRUE(DrawTarget() == second);
  SetDrawTarget(nullptr);
}

// Collision reads what was drawn into the target, again after each new drawing into it.
TEST_P(RenderImagePixels, CollisionSeesThePixelsDrawnIntoTheTarget) {
  TRef<TImage> target = CreateRenderImage(kSide, kSide, 0);
  ASSERT_FALSE(target == nullptr);
  const TRef<TImage> probe = LoadImageFile(SolidPicture(1, 1, 0xFFFFFF), 0);
  SetDrawTarget(target);
  DrawMarks();
  SetDrawTarget(nullptr);
  struct Case {
    int x, y, hit;
  };
  const Case before[] = {{0, 0, 1}, {1, 0, 0}, {2, 3, 1}, {6, 6, 1}, {7, 6, 0}, {12, 12, 0}};
  for (const Case& c : before) {
    EXPECT_EQ(TestImagesOverlap(target, 0, 0, 0, probe, c.x, c.y, 0), c.hit) << c.x << "," << c.y;
  }
  SetDrawTarget(target);
  DrawFilledRect(12, 12, 2, 2);
  // While it is the target, too.
  EXPECT_EQ(TestImagesOverlap(target, 0, 0, 0, probe, 13, 13, 0), 1);
  SetDrawTarget(nullptr);
  EXPECT_EQ(TestImagesOverlap(target, 0, 0, 0, probe, 12, 12, 0), 1);
  EXPECT_EQ(TestImagesOverlap(target, 0, 0, 0, probe, 14, 14, 0), 0);
  // Written pixels would not reach a texture being drawn into.
  SetDrawTarget(target);
  EXPECT_THROW(LockImagePixels(target, 0, 1, 1), TRuntimeException);
  SetDrawTarget(nullptr);
}

// Each context keeps its own target; another context draws the image and its own screen.
TEST_P(RenderImagePixels, AContextGetsItsTargetBackAfterAnotherWasCurrent) {
  TRef<TImage> target = CreateRenderImage(kSide, kSide, 0);
  ASSERT_FALSE(target == nullptr);
  SetDrawTarget(target);
  SetDrawColor(0, 255, 0);
  DrawFilledRect(0, 0, 1, 1);
  TRef<TGraphics> second = CreateGraphicsContext(100, 80, 0, 0, 0);
  ASSERT_FALSE(second == nullptr);
  SelectGraphics(second);
  EXPECT_TRUE(DrawTarget() == nullptr);
  DrawFilledRect(50, 40, 2, 2);
  SelectGraphics(graphics);
  EXPECT_TRUE(DrawTarget() == target);
  ExpectViewport(0, 0, kSide, kSide);
  SetDrawColor(255, 0, 0);
  DrawFilledRect(2, 3, 5, 4);
  SetDrawTarget(nullptr);
  EXPECT_TRUE(SamePicture("first-screen", Read(), SolidPicture(kWidth, kHeight, 0)));
  SelectGraphics(second);
  SetDrawColor(255, 255, 255);
  DrawImageFrame(target, 0, 0, 0);
  TRef<TPixmap> expected = SolidPicture(100, 80, 0);
  expected->PasteFrom(MarksPicture(), 0, 0);
  PaintRect(expected, 50, 40, 2, 2, 0xFFFFFF);
  EXPECT_TRUE(SamePicture("second-screen", Read(0, 0, 100, 80), expected));
  SelectGraphics(graphics);
  CloseGraphicsContext(second);
}

TEST_P(RenderImagePixels, BadSizesAnswerNullWithAWarningNamingTheSize) {
  struct Case {
    int w, h;
    const char* named;
  };
  const Case cases[] = {{0, 16, "0 by 16"}, {16, -3, "16 by -3"}, {1 << 20, 8, "1048576 by 8"}};
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    TRef<TImage> image = CreateRenderImage(c.w, c.h, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(image == nullptr) << c.named;
    EXPECT_NE(err.find(c.named), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  }
  TRef<TImage> loaded = NewImage(4, 4, 1, 0);
  EXPECT_THROW(SetDrawTarget(loaded), TRuntimeException);
  EXPECT_TRUE(DrawTarget() == nullptr);
}

TEST_P(RenderImagePixels, AfterTheDisplayClosesARenderImageIsEmptyAndDrawsAgain) {
  TRef<TImage> target = CreateRenderImage(kSide, kSide, 0);
  ASSERT_FALSE(target == nullptr);
  SetDrawTarget(target);
  DrawMarks();
  CloseGraphics();
  EXPECT_TRUE(AllTransparentBlack(LockImagePixels(target, 0, 1, 0)));
  graphics = OpenGraphics(kWidth, kHeight, 0, 0, 0);
  ASSERT_FALSE(graphics == nullptr);
  EXPECT_TRUE(DrawTarget() == nullptr);
  SetDrawColor(255, 255, 255);
  DrawImageFrame(target, 0, 0, 0);
  EXPECT_TRUE(SamePicture("reopened-screen", Read(), SolidPicture(kWidth, kHeight, 0)));
  SetDrawTarget(target);
  DrawMarks();
  SetDrawTarget(nullptr);
  EXPECT_TRUE(SamePicture("reopened-pixels", LockImagePixels(target, 0, 1, 0), MarksPicture()));
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, RenderImagePixels, ::testing::ValuesIn(kEachDrawDriver),
                         DrawDriverCaseName);

}  // namespace
