#include "render2d/collision.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "image_test_support.h"
#include "render2d/draw_state.h"
#include "render2d/image_functions.h"
#include "render2d/polygon_scan.h"

namespace {

using Ids = std::vector<TRef<TObject>>;

constexpr auto kTopLayer = static_cast<int32_t>(1u << 31);

class Collision : public FrameDriverTest {
 protected:
  void SetUp() override {
    FrameDriverTest::SetUp();
    ClearCollisionLayers(0);
  }
};

// A one-frame image over the picture, not keyed, handle at the top-left corner.
TRef<TImage> ImageOf(const TRef<TPixmap>& picture) {
  return TImage::FromSource(picture, 0, 0, 0, 0);
}

TRef<TImage> SolidImage(int w, int h) {
  return ImageOf(MaskPicture(w, h, [](int, int) { return true; }));
}

bool RectsCollide(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2) {
  ClearCollisionLayers(1);
  OverlapRectLayers(x1, y1, w1, h1, 0, 1, nullptr);
  return !OverlapRectLayers(x2, y2, w2, h2, 1, 0, nullptr).empty();
}

TEST_F(Collision, SolidRectanglesCollideExactlyWhenTheyShareAPixel) {
  EXPECT_TRUE(RectsCollide(0, 0, 10, 10, 9, 9, 10, 10));
  EXPECT_FALSE(RectsCollide(0, 0, 10, 10, 10, 0, 10, 10));  // boxes touch, no shared pixel
  EXPECT_FALSE(RectsCollide(0, 0, 10, 10, 0, 10, 10, 10));
  EXPECT_FALSE(RectsCollide(0, 0, 10, 10, 20, 20, 5, 5));
  EXPECT_FALSE(RectsCollide(0, 0, 10, 0, 0, 0, 10, 10));  // no height: covers nothing

  // Against pixel sets: [x, x + w) by [y, y + h) for whole-number rectangles.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pos(-20, 20), size(1, 12);
  for (int i = 0; i < 500; ++i) {
    const int x1 = pos(random), y1 = pos(random), w1 = size(random), h1 = size(random);
    const int x2 = pos(random), y2 = pos(random), w2 = size(random), h2 = size(random);
    const bool shared = x1 < x2 + w2 && x2 < x1 + w1 && y1 < y2 + h2 && y2 < y1 + h1;
    ASSERT_EQ(RectsCollide(x1, y1, w1, h1, x2, y2, w2, h2), shared)
        << x1 << "," << y1 << " " << w1 << "x" << h1 << " / " << x2 << "," << y2 << " " << w2 << "x"
        << h2;
  }
}

TEST_F(Collision, TransparentPixelsDoNotCollide) {
  TRef<TImage> left = ImageOf(MaskPicture(10, 10, [](int x, int) { return x < 5; }));
  TRef<TImage> right = ImageOf(MaskPicture(10, 10, [](int x, int) { return x >= 5; }));
  EXPECT_EQ(TestImagesOverlap(left, 0, 0, 0, right, 5, 0, 0), 0);   // boxes overlap by 5
  EXPECT_EQ(TestImagesOverlap(left, 0, 0, 0, right, -1, 0, 0), 1);  // one column shared
  EXPECT_EQ(TestImagesOverlap(left, 0, 0, 0, right, 0, 0, 0), 0);
  // A single solid pixel in the middle of a transparent frame.
  TRef<TImage> dot = ImageOf(MaskPicture(9, 9, [](int x, int y) { return x == 4 && y == 4; }));
  TRef<TImage> probe = SolidImage(1, 1);
  EXPECT_EQ(TestImagesOverlap(dot, 10, 20, 0, probe, 14, 24, 0), 1);
  EXPECT_EQ(TestImagesOverlap(dot, 10, 20, 0, probe, 13, 24, 0), 0);
  EXPECT_EQ(TestImagesOverlap(dot, 10, 20, 0, probe, 14, 25, 0), 0);
}

TEST_F(Collision, ATexelIsSolidFromAlpha128) {
  const struct {
    uint32_t alpha;
    int32_t collides;
  } cases[] = {{0, 0}, {1, 0}, {127, 0}, {128, 1}, {129, 1}, {255, 1}};
  TRef<TImage> probe = SolidImage(1, 1);
  for (const auto& c : cases) {
    TRef<TPixmap> picture = TPixmap::Allocate(3, 1, PIXFMT_RGBA8888, 4);
    picture->FillPixels(0u);
    picture->SetPixel(1, 0, c.alpha << 24 | 0x00FFFFFFu);
    TRef<TImage> image = ImageOf(picture);
    EXPECT_EQ(TestImagesOverlap(image, 0, 0, 0, probe, 1, 0, 0), c.collides) << c.alpha;
    EXPECT_EQ(TestImagesOverlap(image, 0, 0, 0, probe, 0, 0, 0), 0) << c.alpha;
  }
}

// A scaled quad samples the texel under each screen pixel's centre: texel (1, 2) of a 4 by 4
// frame drawn 3 times as wide and twice as high covers exactly x 3..5 and y 4..5.
TEST_F(Collision, AScaledQuadSamplesTheTexelUnderEachPixelCentre) {
  TRef<TImage> image = ImageOf(MaskPicture(4, 4, [](int x, int y) { return x == 1 && y == 2; }));
  TRef<TImage> probe = SolidImage(1, 1);
  for (int y = -2; y < 10; ++y) {
    for (int x = -2; x < 14; ++x) {
      const int32_t expected = x >= 3 && x <= 5 && y >= 4 && y <= 5;
      ASSERT_EQ(TestImagesOverlapTransformed(image, 0, 0, 0, 0, 3, 2, probe, x, y, 0, 0, 1, 1),
                expected)
          << x << "," << y;
    }
  }
  // Shrunk to half size, the 4 by 4 frame covers 2 by 2 pixels, each the texel under its
  // centre: pixel (0, 1) samples texel (1, 3), not the solid (1, 2).
  EXPECT_EQ(TestImagesOverlapTransformed(image, 0, 0, 0, 0, 0.5f, 0.5f, probe, 0, 1, 0, 0, 1, 1),
            0);
  TRef<TImage> centre = ImageOf(MaskPicture(4, 4, [](int x, int y) { return x == 1 && y == 3; }));
  EXPECT_EQ(TestImagesOverlapTransformed(centre, 0, 0, 0, 0, 0.5f, 0.5f, probe, 0, 1, 0, 0, 1, 1),
            1);
}

TEST_F(Collision, FramesWithoutAlphaCollideAsSolidRectangles) {
  TRef<TPixmap> black = TPixmap::Allocate(10, 10, PIXFMT_RGB888, 4);
  black->FillPixels(0xFF000000u);
  TRef<TImage> image = ImageOf(black);
  TRef<TQuad> quad = MakeQuad(image, 0, 0, 0, 10, 10, nullptr);
  EXPECT_TRUE(quad->Mask == nullptr);
  EXPECT_EQ(TestImagesOverlap(image, 0, 0, 0, SolidImage(1, 1), 9, 9, 0), 1);

  TRef<TImage> masked = SolidImage(4, 4);
  EXPECT_TRUE(MakeQuad(masked, 0, 0, 0, 4, 4, nullptr)->Mask == masked->Pixmaps[0]);
}

TEST_F(Collision, QuadsFollowHandleOriginRotationAndScale) {
  TRef<TImage> image = SolidImage(20, 10);
  CentreImageHandle(image);
  SetDrawOrigin(5, 7);
  TRef<TQuad> quad = MakeQuad(image, 0, 100, 100, 20, 10, nullptr);
  EXPECT_EQ(std::vector<float>(quad->Corners.begin(), quad->Corners.end()),
            std::vector<float>({95, 102, 0, 0, 115, 102, 1, 0, 115, 112, 1, 1, 95, 112, 0, 1}));
  EXPECT_EQ(quad->MinX, 95);
  EXPECT_EQ(quad->MaxY, 112);

  SetDrawRotationScale(90, 2, 1);  // local (x, y) lands at (-y, 2x)
  quad = MakeQuad(image, 0, 100, 100, 20, 10, nullptr);
  const float expected[] = {110, 87, 110, 127, 100, 127, 100, 87};
  for (int c = 0; c < 4; ++c) {
    EXPECT_NEAR(quad->Corners[c * 4], expected[c * 2], 1e-4) << c;
    EXPECT_NEAR(quad->Corners[c * 4 + 1], expected[c * 2 + 1], 1e-4) << c;
  }
  EXPECT_NEAR(quad->MinX, 100, 1e-4);
  EXPECT_NEAR(quad->MinY, 87, 1e-4);
  EXPECT_NEAR(quad->MaxX, 110, 1e-4);
  EXPECT_NEAR(quad->MaxY, 127, 1e-4);
}

TEST_F(Collision, RotatedImagesCollideWhereTheyAreDrawn) {
  TRef<TImage> bar = SolidImage(20, 4);  // handle at its centre
  bar->HandleX = 10;
  bar->HandleY = 2;
  TRef<TImage> probe = SolidImage(2, 2);
  // Turned upright, the bar covers x 48..52 and y 40..60.
  EXPECT_EQ(TestImagesOverlapTransformed(bar, 50, 50, 0, 90, 1, 1, probe, 50, 57, 0, 0, 1, 1), 1);
  EXPECT_EQ(TestImagesOverlapTransformed(bar, 50, 50, 0, 90, 1, 1, probe, 56, 50, 0, 0, 1, 1), 0);
  EXPECT_EQ(TestImagesOverlapTransformed(bar, 50, 50, 0, 0, 1, 1, probe, 56, 50, 0, 0, 1, 1), 1);
  // Scaled by 3 along y after turning, the bar reaches down to y 80.
  EXPECT_EQ(TestImagesOverlapTransformed(bar, 50, 50, 0, 90, 3, 1, probe, 50, 75, 0, 0, 1, 1), 1);
  EXPECT_EQ(TestImagesOverlapTransformed(bar, 50, 50, 0, 90, 1, 1, probe, 50, 75, 0, 0, 1, 1), 0);
}

TEST_F(Collision, TransformedTestRestoresRotationAndScale) {
  SetDrawRotationScale(30, 2, 0.5f);
  driver->log.clear();
  TRef<TImage> a = SolidImage(4, 4);
  TestImagesOverlapTransformed(a, 0, 0, 0, 45, 3, 3, a, 1, 1, 0, 10, 1, 2);
  EXPECT_EQ(GetDrawRotation(), 30);
  float sx = 0, sy = 0;
  GetDrawScale(sx, sy);
  EXPECT_EQ(sx, 2);
  EXPECT_EQ(sy, 0.5f);
  float xx, xy, yx, yy;
  GetCollisionMatrix(xx, xy, yx, yy);
  EXPECT_EQ(std::vector<float>({xx, xy, yx, yy}),
            std::vector<float>(
                {graphics->MatrixXX, graphics->MatrixXY, graphics->MatrixYX, graphics->MatrixYY}));
  // The state changes went through the driver, the last one restoring the matrix.
  ASSERT_FALSE(driver->log.empty());
  EXPECT_EQ(driver->log.back().rfind("transform", 0), 0u);
}

TEST_F(Collision, MirroredImagesCollideWhereTheirSolidPixelsAreDrawn) {
  // Solid in its two left columns only; mirrored at x 20 they land on x 18 and 19.
  TRef<TImage> edge = ImageOf(MaskPicture(10, 10, [](int x, int) { return x < 2; }));
  TRef<TImage> probe = SolidImage(1, 1);
  EXPECT_EQ(TestImagesOverlapTransformed(edge, 20, 0, 0, 0, -1, 1, probe, 19, 5, 0, 0, 1, 1), 1);
  EXPECT_EQ(TestImagesOverlapTransformed(edge, 20, 0, 0, 0, -1, 1, probe, 18, 5, 0, 0, 1, 1), 1);
  EXPECT_EQ(TestImagesOverlapTransformed(edge, 20, 0, 0, 0, -1, 1, probe, 11, 5, 0, 0, 1, 1), 0);
  // Flipped upside down by a negative y scale as well.
  EXPECT_EQ(TestImagesOverlapTransformed(edge, 20, 20, 0, 0, -1, -1, probe, 19, 15, 0, 0, 1, 1), 1);
  EXPECT_EQ(TestImagesOverlapTransformed(edge, 20, 20, 0, 0, -1, -1, probe, 12, 15, 0, 0, 1, 1), 0);
}

TEST_F(Collision, LayersAreSelectedByMaskAndReportIdsInTheOrderFound) {
  TRef<TObject> a = BoxString(u"a"), b = BoxString(u"b"), c = BoxString(u"c");
  EXPECT_TRUE(OverlapRectLayers(0, 0, 10, 10, 0, 3, a).empty());  // layers 0 and 1
  OverlapRectLayers(5, 5, 10, 10, 0, 1, b);                       // layer 0
  OverlapRectLayers(0, 0, 10, 10, 0, 4, c);                       // layer 2

  auto names = [](const Ids& ids) {
    std::vector<TString> out;
    for (const auto& id : ids) out.push_back(UnboxString(id));
    return out;
  };
  EXPECT_EQ(names(OverlapRectLayers(6, 6, 2, 2, 1, 0, nullptr)),
            std::vector<TString>({u"b", u"a"}));  // newest first
  EXPECT_EQ(names(OverlapRectLayers(6, 6, 2, 2, 2, 0, nullptr)), std::vector<TString>({u"a"}));
  EXPECT_EQ(names(OverlapRectLayers(6, 6, 2, 2, 7, 0, nullptr)),
            std::vector<TString>({u"b", u"a", u"a", u"c"}));
  EXPECT_TRUE(OverlapRectLayers(6, 6, 2, 2, 8, 0, nullptr).empty());

  ClearCollisionLayers(4);  // only layer 2
  EXPECT_EQ(names(OverlapRectLayers(6, 6, 2, 2, 7, 0, nullptr)),
            std::vector<TString>({u"b", u"a", u"a"}));
  ClearCollisionLayers(0);  // every layer
  EXPECT_TRUE(OverlapRectLayers(6, 6, 2, 2, -1, 0, nullptr).empty());
}

TEST_F(Collision, AQuadIsTestedBeforeItIsWrittenAndNullIdsCount) {
  EXPECT_TRUE(OverlapRectLayers(0, 0, 10, 10, 1, 1, nullptr).empty());
  const Ids hits = OverlapRectLayers(0, 0, 10, 10, 1, 1, nullptr);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_TRUE(hits[0] == nullptr);
  EXPECT_EQ(OverlapRectLayers(0, 0, 10, 10, 1, 0, nullptr).size(), 2u);
  // The top layer is a layer like the others.
  OverlapRectLayers(0, 0, 10, 10, 0, kTopLayer, nullptr);
  EXPECT_EQ(OverlapRectLayers(0, 0, 10, 10, kTopLayer, 0, nullptr).size(), 1u);
}

TEST_F(Collision, ClearingLetsGoOfIdsAndMasksAndRecyclesQuads) {
  TRef<TObject> id = BoxString(u"id");
  TRef<TImage> image = SolidImage(8, 8);
  const TRef<TPixmap> mask = image->Pixmaps[0];
  const int idRefs = id->RefCount(), maskRefs = mask->RefCount();
  OverlapImageLayers(image, 0, 0, 0, 0, 1 | 2, id);
  EXPECT_EQ(id->RefCount(), idRefs + 2);
  EXPECT_EQ(mask->RefCount(), maskRefs + 2);
  ClearCollisionLayers(1 | 2);
  EXPECT_EQ(id->RefCount(), idRefs);
  EXPECT_EQ(mask->RefCount(), maskRefs);

  // Quads taken back from the free list start clean and unlinked.
  for (int i = 0; i < 3; ++i) {
    TRef<TQuad> quad = MakeQuad(nullptr, 0, 0, 0, 1, 1, nullptr);
    EXPECT_TRUE(quad->Link == nullptr && quad->Mask == nullptr && quad->Id == nullptr) << i;
  }
}

TEST_F(Collision, CollisionOriginIsReadWhenEachQuadIsMade) {
  OverlapRectLayers(0, 0, 10, 10, 0, 1, nullptr);
  SetDrawOrigin(100, 0);
  EXPECT_TRUE(OverlapRectLayers(0, 0, 10, 10, 1, 0, nullptr).empty());
  EXPECT_EQ(OverlapRectLayers(-100, 0, 10, 10, 1, 0, nullptr).size(), 1u);
}

// Records the left and right x of the first active polygon on each scanline.
std::vector<std::vector<float>> scanned;
int32_t RecordSpans(std::span<rpoly* const> active, int32_t count, int32_t y) {
  scanned.push_back({static_cast<float>(y), static_cast<float>(count), active[0]->LeftValues[0],
                     active[0]->RightValues[0]});
  return 0;
}
int32_t StopAtRow2(std::span<rpoly* const>, int32_t, int32_t y) {
  return y == 2 ? -5 : 3;
}

TEST(PolygonScan, WalksEveryScanlineWithItsLeftAndRightEdges) {
  // Clockwise on screen: left edge x = 2, right edge x = 6, rows 1 to 3.
  std::vector<float> rect = {2, 1, 6, 1, 6, 4, 2, 4};
  const std::span<float> polygons[] = {rect};
  const int32_t channels[] = {2};
  const TRef<TPixmap> textures[] = {nullptr};
  scanned.clear();
  EXPECT_EQ(ScanPolygons(polygons, channels, textures, RecordSpans), 0);
  EXPECT_EQ(scanned, (std::vector<std::vector<float>>{{1, 1, 2, 6}, {2, 1, 2, 6}, {3, 1, 2, 6}}));

  // A triangle widening downwards; values are sampled half a row below each edge's top.
  std::vector<float> triangle = {4, 0, 8, 4, 0, 4};
  const std::span<float> one[] = {triangle};
  scanned.clear();
  ScanPolygons(one, channels, textures, RecordSpans);
  EXPECT_EQ(scanned,
            (std::vector<std::vector<float>>{
                {0, 1, 3.5f, 4.5f}, {1, 1, 2.5f, 5.5f}, {2, 1, 1.5f, 6.5f}, {3, 1, 0.5f, 7.5f}}));

  // A negative callback result ends the scan at once and is returned.
  EXPECT_EQ(ScanPolygons(polygons, channels, textures, StopAtRow2), -5);
  // Nothing to scan, or a polygon without vertices, gives 0.
  std::vector<float> empty;
  const std::span<float> none[] = {empty};
  EXPECT_EQ(ScanPolygons(none, channels, textures, StopAtRow2), 0);
}

TEST(PolygonScan, WindingIsNormalisedInPlace) {
  // Counter-clockwise on screen: every fan triangle turns the same way, so it is reversed.
  std::vector<float> ccw = {0, 0, 1, 2, 0, 10, 3, 4, 10, 10, 5, 6, 10, 0, 7, 8};
  NormaliseWinding(ccw, 4);
  EXPECT_EQ(ccw, std::vector<float>({10, 0, 7, 8, 10, 10, 5, 6, 0, 10, 3, 4, 0, 0, 1, 2}));
  std::vector<float> cw = {0, 0, 10, 0, 10, 10, 0, 10};
  NormaliseWinding(cw, 2);
  EXPECT_EQ(cw, std::vector<float>({0, 0, 10, 0, 10, 10, 0, 10}));
  EXPECT_EQ(TurnValue(0, 0, 10, 0, 10, 10), -100);
  EXPECT_EQ(TurnValue(0, 0, 0, 10, 10, 10), 100);
  EXPECT_EQ(TurnValue(0, 0, 0.25f, 0, 0.5f, 0.5f), 0);  // -0.125 truncates to 0
}

}  // namespace

namespace {

// Float positions, rounded to the pixel drawing fills (x: .5 down, y: .5 up).
TEST(CollisionRounding, FloatPositionsLandOnThePixelDrawingFills) {
  struct Case {
    float position;
    int32_t x, y;
  };
  const Case cases[] = {
      {0.0f, 0, 0},
      {0.4f, 0, 0},
      {0.5f, 0, 1},
      {0.6f, 1, 1},
      {1.5f, 1, 2},
      {2.49f, 2, 2},
      {2.51f, 3, 3},
      {-0.4f, 0, 0},
      {-0.5f, -1, 0},
      {-0.6f, -1, -1},
      {-1.5f, -2, -1},
      {-3.0f, -3, -3},
      {100.5f, 100, 101},
      {-100.5f, -101, -100},
      {3e9f, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
      {-3e9f, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()},
      {std::numeric_limits<float>::quiet_NaN(), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(DrawnPixelX(c.position), c.x);
    EXPECT_EQ(DrawnPixelY(c.position), c.y);
  }
}

}  // namespace

namespace {

// A 4 by 4 solid image at (10, 10) against another moved by fractions across each of its
// edges, and the same around the origin with negative positions: each float form answers
// what the whole-number form answers at the rounded position, and that is the expected hit.
TEST_F(Collision, FloatFormsAnswerAsTheWholeNumberFormsAtTheDrawnPixel) {
  struct Case {
    float ax, ay, bx, by;
    bool hit;
  };
  const Case cases[] = {
      // b to the right of a: x 13.5 rounds down to 13, sharing column 13.
      {10, 10, 13.4f, 10, true},
      {10, 10, 13.5f, 10, true},
      {10, 10, 13.6f, 10, false},
      // b to the left: 6.5 rounds down to 6, covering 6..9 only.
      {10, 10, 6.4f, 10, false},
      {10, 10, 6.5f, 10, false},
      {10, 10, 6.6f, 10, true},
      // b below: y 13.5 rounds up to 14, past row 13.
      {10, 10, 10, 13.4f, true},
      {10, 10, 10, 13.5f, false},
      {10, 10, 10, 13.6f, false},
      // b above: 6.5 rounds up to 7, reaching row 10.
      {10, 10, 10, 6.4f, false},
      {10, 10, 10, 6.5f, true},
      {10, 10, 10, 6.6f, true},
      // Negative positions: a at (-0.4, -0.6) is (0, -1).
      {-0.4f, -0.6f, -3.6f, 0, false},
      {-0.4f, -0.6f, -3.5f, 0, false},
      {-0.4f, -0.6f, -3.4f, 0, true},
      {-0.4f, -0.6f, 0, -4.6f, false},
      {-0.4f, -0.6f, 0, -4.5f, true},
      {-0.4f, -0.6f, 0, 2.4f, true},
      {-0.4f, -0.6f, 0, 2.5f, false},
      // a at (-0.5, -0.5) is (-1, 0); b at (-3.5, -4.5) is (-4, -4), rows -4 to -1.
      {-0.5f, -0.5f, -3.5f, -4.5f, false},
      {-0.5f, -0.5f, -3.5f, -3.5f, true},  // b at (-4, -3): both hold pixel (-1, 0)
  };
  const TRef<TImage> a = SolidImage(4, 4);
  const TRef<TImage> b = SolidImage(4, 4);
  const auto kLayer = static_cast<int32_t>(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "a " << c.ax << "," << c.ay << " b " << c.bx << "," << c.by);
    const int32_t ax = DrawnPixelX(c.ax), ay = DrawnPixelY(c.ay);
    const int32_t bx = DrawnPixelX(c.bx), by = DrawnPixelY(c.by);
    const int32_t whole = TestImagesOverlap(a, ax, ay, 0, b, bx, by, 0);
    EXPECT_EQ(whole, c.hit ? 1 : 0);
    EXPECT_EQ(TestImagesOverlap(a, c.ax, c.ay, 0, b, c.bx, c.by, 0), whole);
    EXPECT_EQ(TestImagesOverlapTransformed(a, c.ax, c.ay, 0, 0.0f, 1.0f, 1.0f, b, c.bx, c.by, 0,
                                           0.0f, 1.0f, 1.0f),
              whole);
    ClearCollisionLayers(kLayer);
    OverlapImageLayers(a, c.ax, c.ay, 0, 0, kLayer, nullptr);
    EXPECT_EQ(OverlapImageLayers(b, c.bx, c.by, 0, kLayer, 0, nullptr).size(), whole ? 1u : 0u);
    ClearCollisionLayers(kLayer);
    OverlapRectLayers(c.ax, c.ay, 4.0f, 4.0f, 0, kLayer, nullptr);
    EXPECT_EQ(OverlapRectLayers(c.bx, c.by, 4.0f, 4.0f, kLayer, 0, nullptr).size(),
              whole ? 1u : 0u);
  }
}

// A float rectangle covers the pixels between its rounded edges, as a filled rectangle draws.
TEST_F(Collision, AFloatRectangleCoversThePixelsBetweenItsRoundedEdges) {
  struct Case {
    float x, y, w, h;
    int32_t left, top, right, bottom;  // covered: [left, right) by [top, bottom)
  };
  const Case cases[] = {
      {0.4f, 0.4f, 3.0f, 3.0f, 0, 0, 3, 3},       {0.6f, 0.6f, 3.0f, 3.0f, 1, 1, 4, 4},
      {0.5f, 0.5f, 3.0f, 3.0f, 0, 1, 3, 4},       {0.2f, 0.2f, 3.6f, 3.6f, 0, 0, 4, 4},
      {-1.2f, -1.2f, 0.6f, 0.6f, -1, -1, -1, -1},  // nothing filled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    for (int32_t py = -3; py < 6; ++py) {
      for (int32_t px = -3; px < 6; ++px) {
        const bool inside = px >= c.left && px < c.right && py >= c.top && py < c.bottom;
        ClearCollisionLayers(1);
        OverlapRectLayers(c.x, c.y, c.w, c.h, 0, 1, nullptr);
        EXPECT_EQ(!OverlapRectLayers(px, py, 1, 1, 1, 0, nullptr).empty(), inside)
            << "pixel " << px << "," << py;
      }
    }
  }
}

// Whole numbers keep the int32_t forms; mixes and other number types compile and round.
TEST_F(Collision, CallsWithWholeNumbersMixesAndDoublesAllResolve) {
  const TRef<TImage> a = SolidImage(4, 4);
  EXPECT_EQ(TestImagesOverlap(a, 10, 10, 0, a, 13, 10, 0), 1);
  EXPECT_EQ(TestImagesOverlap(a, 10, 10, 0, a, 13.6f, 10, 0), 0);
  EXPECT_EQ(TestImagesOverlap(a, 10, 10.0, 0, a, 13.4, 10, 0), 1);
  EXPECT_EQ(TestImagesOverlap(a, int64_t{10}, int64_t{10}, 0, a, int64_t{14}, int64_t{10}, 0), 0);
  EXPECT_EQ(TestImagesOverlap(a, 10.0f, 10.0f, 0, a, 13.5f, 10.0f, 0), 1);
  EXPECT_EQ(TestImagesOverlapTransformed(a, 10, 10, 0, 0, 1, 1, a, 13.6f, 10, 0, 0, 1, 1), 0);
  EXPECT_EQ(TestImagesOverlapTransformed(a, 10, 10, 0, 0, 1, 1, a, 13, 10, 0, 0, 1, 1), 1);
  ClearCollisionLayers(1);
  OverlapImageLayers(a, 10, 10.0, 0, 0, 1, nullptr);
  EXPECT_EQ(OverlapRectLayers(13.4, 10, 1, 1, 1, 0, nullptr).size(), 1u);
  EXPECT_EQ(OverlapRectLayers(short{14}, 10, 1, 1, 1, 0, nullptr).size(), 0u);
}

}  // namespace
