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
#include "render2d/gl_framebuffer.h"
#include "render2d/gl_image_frame.h"
#include "render2d/image_drawing.h"
#include "render2d/image_functions.h"
#include "render2d/render_image.h"
#include "render2d/shader_image_frame.h"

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

// The texels of the target's texture from its row 0 on, as OpenGL holds them.
TRef<TPixmap> TextureRows(const TRef<TImage>& target) {
  TRef<TImageFrame> frame = target->ResolveFrame(0);
  TRef<TGLImageFrame> texture = frame.As<TGLImageFrame>();
  if (TRef<TShaderImageFrame> shaded = frame.As<TShaderImageFrame>()) texture = shaded->Texture();
  TRef<TPixmap> rows =
      TPixmap::Allocate(GetImageWidth(target), GetImageHeight(target), PIXFMT_RGBA8888, 4);
  if (texture != nullptr) {
    TGLTargetBinding().ReadTexture(texture->TextureName, rows->width, rows->height, rows->pixels);
  }
  return rows;
}

// Row 0 of the texture is the top row, as in a loaded image's, so that an effect reads both
// alike.
TEST_P(RenderImagePixels, ItsTextureHoldsTheTopRowFirstAsALoadedImagesDoes) {
  TRef<TImage> target = CreateRenderImage(kSide, kSide, 0);
  ASSERT_FALSE(target == nullptr);
  SetDrawTarget(target);
  DrawMarks();
  SetDrawTarget(nullptr);
  EXPECT_TRUE(SamePicture("target-texture", TextureRows(target), MarksPicture()));
}

// Shapes of every kind, a pixel copy and a turned image over a cleared part of the viewport;
// one rectangle's edges fall on pixel centres, where the rasterizer's fill rule decides. Lines
// that run more down than across are left out: Mesa draws their first pixel on the screen but
// not in a framebuffer for one of the two directions, whichever way up the target is drawn.
void DrawScene(int width, int height, const TRef<TImage>& picture) {
  SetClearColor(0, 0, 0);
  ClearGraphics();
  SetViewportRect(3, 5, 30, 20);
  SetClearColor(0, 0, 90);
  ClearGraphics();
  SetViewportRect(0, 0, width, height);
  SetDrawColor(255, 0, 0);
  DrawFilledRect(2, 2, 7, 5);
  DrawFilledRect(10.5f, 30.5f, 5, 4);
  SetDrawColor(0, 255, 0);
  DrawFilledOval(30, 3, 11, 9);
  DrawFilledOval(45, 2, 10, 10);
  SetDrawColor(255, 255, 0);
  const float triangle[] = {2.5f, 30.0f, 20.0f, 26.5f, 9.0f, 44.0f};
  DrawPolygon(triangle);
  SetDrawColor(0, 255, 255);
  DrawSegment(0, 47, 63, 20, 1);
  DrawSegment(60, 10, 20, 16, 0);
  DrawSegment(20, 12, 40, 12, 1);
  SetDrawLineWidth(3);
  DrawSegment(24, 30, 36, 37, 1);
  SetDrawLineWidth(1);
  SetDrawColor(255, 0, 255);
  DrawPoint(0, 0);
  DrawPoint(63, 47);
  DrawPoint(40, 20);
  TRef<TPixmap> copy = SolidPicture(5, 3, 0x804020);
  PaintRect(copy, 0, 0, 5, 1, 0x2040FF);
  PutPixmap(copy, 55, 40);
  SetDrawColor(255, 255, 255);
  SetDrawRotationScale(30, 2, 2);
  DrawImageFrame(picture, 44, 26, 0);
  SetDrawRotationScale(0, 1, 1);
}

// A game sees the same picture whether it draws into a render image or onto the screen.
TEST_P(RenderImagePixels, ASceneComesOutTheSameInATargetAsOnTheScreen) {
  constexpr int kSceneWidth = 64, kSceneHeight = 48;
  TRef<TPixmap> pattern = SolidPicture(4, 3, 0xFF8000);
  PaintRect(pattern, 0, 0, 1, 3, 0x0080FF);
  PaintRect(pattern, 1, 2, 3, 1, 0xFFFFFF);
  TRef<TImage> picture = LoadImageFile(pattern, 0);
  TRef<TImage> target = CreateRenderImage(kSceneWidth, kSceneHeight, 0);
  ASSERT_FALSE(picture == nullptr || target == nullptr);
  DrawScene(kWidth, kHeight, picture);
  TRef<TPixmap> screen = Read(0, 0, kSceneWidth, kSceneHeight);
  SetDrawTarget(target);
  DrawScene(kSceneWidth, kSceneHeight, picture);
  EXPECT_TRUE(
      SamePicture("scene-captured", CapturePixmap(0, 0, kSceneWidth, kSceneHeight), screen));
  SetDrawTarget(nullptr);
  EXPECT_TRUE(SamePicture("scene-target", LockImagePixels(target, 0, 1, 0), screen));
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
  if (kDisplayLacks.SecondWindow) GTEST_SKIP() << kDisplayLacks.SecondWindow;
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
