#include <gtest/gtest.h>

#include <string>

#include "gl_fixture.h"
#include "render2d/draw_primitives.h"
#include "render2d/draw_state.h"
#include "render2d/driver_choice.h"
#include "render2d/shader_vertex_batch.h"

namespace {

class ShaderDrawing : public DrawingOn {
 protected:
  TRef<TVell2DDriver> Driver() const override { return ShaderVell2DDriver(); }
  // Draws what is batched, and answers how many draws were made so far.
  static int64_t Draws() {
    Read(0, 0, 1, 1);
    return ShaderVell2DDriver()->DrawCount();
  }
};

TEST_F(ShaderDrawing, ShapesOfAnyColourPlaceAndMatrixShareOneDrawUntilTheBlendChanges) {
  EXPECT_EQ(ShaderVell2DDriver()->ToString(), Str("OpenGL shaders"));
  SetDrawBlend(BLEND_OPAQUE);
  const int64_t before = Draws();
  for (int i = 0; i < 100; ++i) {
    SetDrawColor(i, 255 - i, 7);
    SetDrawRotation(static_cast<float>(i));
    DrawFilledRect(static_cast<float>(i), 50, 2, 2);
  }
  SetDrawRotation(0);
  DrawFilledOval(0, 0, 20, 10);
  DrawPoint(150, 100);
  const float triangle[] = {0, 100, 10, 100, 0, 110};
  DrawPolygon(triangle);
  EXPECT_EQ(Draws() - before, 1);

  SetDrawBlend(BLEND_TRANSLUCENT);
  DrawFilledRect(0, 0, 5, 5);
  SetDrawBlend(BLEND_OPAQUE);
  DrawFilledRect(10, 0, 5, 5);
  // A line is another kind of primitive: one more draw.
  DrawSegment(0, 20, 10, 20, 0);
  EXPECT_EQ(Draws() - before, 4);
}

TEST_F(ShaderDrawing, AFullBatchGoesOutAndTheRestFollowsInTheNextDraw) {
  SetDrawBlend(BLEND_OPAQUE);
  const int64_t before = Draws();
  // One quad more than the batch holds, a pixel each, row by row.
  const int quads = static_cast<int>(ShaderVell2DDriver()->QuadsPerDraw()) + 1;
  for (int i = 0; i < quads; ++i) {
    DrawFilledRect(static_cast<float>(i % kWidth), static_cast<float>(i / kWidth), 1, 1);
  }
  EXPECT_EQ(Draws() - before, 2);
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
  PaintRect(expected, 0, 0, kWidth, quads / kWidth, 0xFFFFFF);
  PaintRect(expected, 0, quads / kWidth, quads % kWidth, 1, 0xFFFFFF);
  EXPECT_TRUE(SamePicture("full-batch", Read(), expected));
}

TEST_F(ShaderDrawing, AShapeWithMoreTrianglesThanTheBatchHoldsIsDrawnWhole) {
  SetDrawBlend(BLEND_OPAQUE);
  const int64_t before = Draws();
  // About 20000 corners, three vertices each: several batches, every one a part of the fan.
  DrawFilledOval(-10000 + kWidth / 2, -10000 + kHeight / 2, 20000, 20000);
  EXPECT_GT(Draws() - before, 3);
  EXPECT_TRUE(SamePicture("large-oval", Read(), SolidPicture(kWidth, kHeight, 0xFFFFFF)));
}

// A wide line covers the rectangle of its rounded width centred on it, its first pixel and not
// its last, as a one-pixel line does. OpenGL's own wide lines do so too, except those drawn
// leftwards or downwards, where its rasterizer covers one pixel more or less at an end (see
// docs/api.md); on the OpenGL driver those cases leave out the pixels at the two ends.
using WideLines = EachDriverDrawing;

TEST_P(WideLines, CoverTheirWidthCentredOnTheLineFromTheFirstPixelToBeforeTheLast) {
  struct Case {
    const char* name;
    float width;
    float x0, y0, x1, y1;
    int ex, ey, ew, eh;
    bool openGLEndsDiffer;
  };
  const Case cases[] = {
      {"right-3", 3, 10, 20, 30, 20, 10, 19, 20, 3, false},
      {"left-3", 3, 40, 100, 10, 100, 11, 99, 30, 3, true},
      {"right-2.6-rounds-to-3", 2.6f, 10, 40, 30, 40, 10, 39, 20, 3, false},
      // An even width is centred on the pixel's lower edge.
      {"right-4", 4, 10, 80, 40, 80, 10, 79, 30, 4, false},
      {"right-5", 5, 10, 60, 40, 60, 10, 58, 30, 5, false},
      {"up-3", 3, 160, 40, 160, 10, 159, 11, 3, 30, false},
      {"down-2", 2, 120, 10, 120, 40, 119, 10, 2, 30, true},
      {"down-3", 3, 50, 10, 50, 30, 49, 10, 3, 20, true},
      {"down-5", 5, 100, 10, 100, 40, 98, 10, 5, 30, true},
  };
  const bool openGL = std::string(GetParam().Name) == "OpenGL";
  for (const Case& c : cases) {
    ClearGraphics();
    SetDrawLineWidth(c.width);
    DrawSegment(c.x0, c.y0, c.x1, c.y1, 0);
    TRef<TPixmap> actual = Read();
    TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
    PaintRect(expected, c.ex, c.ey, c.ew, c.eh, 0xFFFFFF);
    if (openGL && c.openGLEndsDiffer) {
      const bool across = c.y0 == c.y1;
      for (const TRef<TPixmap>& picture : {actual, expected}) {
        if (across) {
          PaintRect(picture, c.ex - 1, c.ey, 2, c.eh, 0);
          PaintRect(picture, c.ex + c.ew - 1, c.ey, 2, c.eh, 0);
        } else {
          PaintRect(picture, c.ex, c.ey - 1, c.ew, 2, 0);
          PaintRect(picture, c.ex, c.ey + c.eh - 1, c.ew, 2, 0);
        }
      }
    }
    EXPECT_TRUE(SamePicture(c.name, actual, expected));
  }
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, WideLines, ::testing::ValuesIn(kEachDrawDriver),
                         DrawDriverCaseName);

TEST(DriverChoice, TheVariableNamesADriverOrLeavesTheDefault) {
  struct Case {
    const char* value;
    T2DDriverChoice choice;
  };
  const Case cases[] = {
      {nullptr, T2DDriverChoice::Default},  {"", T2DDriverChoice::Default},
      {"gl", T2DDriverChoice::GL},          {"shader", T2DDriverChoice::Shader},
      {"Shader", T2DDriverChoice::Default}, {"vulkan", T2DDriverChoice::Default},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse2DDriverChoice(c.value), c.choice) << (c.value ? c.value : "(unset)");
  }
}

}  // namespace
