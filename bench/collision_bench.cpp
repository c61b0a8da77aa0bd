// Pixel-exact collision of 32 by 32 masked images (a solid disc on a transparent square)
// against a layer of 1000 of them spread over an 800 by 600 screen: unrotated, and with every
// image turned by its own random angle. In the same run, solid 32 by 32 rectangles against a
// layer of 1000 rectangles show what the masks cost. Prints a Markdown table: medians of
// several rounds of 20000 probes, each probe one OverlapImageLayers (or OverlapRectLayers) call
// against the whole layer.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "graphics/current_graphics.h"
#include "platform/window_system.h"
#include "render2d/collision.h"
#include "render2d/draw_state.h"
#include "render2d/modules.h"
#include "render2d/vell2d_driver.h"
#include "render2d/vell2d_graphics.h"

namespace {

// Feeds three cases to Run, which fills a layer, counts bounding-box overlaps on its own copies of
// the quads, and only then times the probes, so the counting stays out of the measured rate.
// Seeded placements let repeated runs of one build probe the same picture. Rotation is shared
// drawing state, so it is set again before each quad is made or tested. Two stub graphics classes
// take the place of a real context, which main selects before running the cases.
constexpr int kLayerQuads = 1000;
constexpr int kProbes = 20000;
constexpr int kRounds = 7;
constexpr int kSize = 32;

// A backend context that only knows its size.
class SizeOnly : public TGraphics {
 public:
  TRef<TGraphicsDriver> OwnerDriver() const override { return nullptr; }
  void QuerySettings(int32_t& w, int32_t& h, int32_t& d, int32_t& hz, int32_t& f) override {
    w = 800, h = 600, d = 0, hz = 0, f = 0;
  }
  void CloseContext() override {}
};

// A 2D driver that draws nothing: collision needs only the drawing state.
class NullDriver : public TVell2DDriver {
 public:
  std::vector<TRef<TGraphicsMode>> ListModes() override { return {}; }
  TRef<TGraphics> AttachToWindow(TWindowHandle, int32_t) override { return nullptr; }
  TRef<TGraphics> CreateContext(int32_t, int32_t, int32_t, int32_t, int32_t) override {
    return TVell2DGraphics::Wrap(MakeRef<SizeOnly>(), TRef<TVell2DDriver>(this));
  }
  void MakeCurrent(const TRef<TGraphics>& g) override {
    if (g == nullptr) return TVell2DGraphics::ForgetCurrent();
    g.As<TVell2DGraphics>()->BecomeCurrent();
  }
  void PresentFrame(int32_t) override {}
  TRef<TImageFrame> MakeImageFrame(const TRef<TPixmap>&, int32_t) override { return nullptr; }
  void ApplyBlend(int32_t) override {}
  void ApplyAlpha(float) override {}
  void ApplyColor(int32_t, int32_t, int32_t) override {}
  void ApplyClearColor(int32_t, int32_t, int32_t) override {}
  void ApplyViewport(int32_t, int32_t, int32_t, int32_t) override {}
  void ApplyTransform(float, float, float, float) override {}
  void ApplyLineWidth(float) override {}
  void ClearViewport() override {}
  void RenderPoint(float, float) override {}
  void RenderLine(float, float, float, float, float, float) override {}
  void RenderRect(float, float, float, float, float, float) override {}
  void RenderOval(float, float, float, float, float, float) override {}
  void RenderPolygon(std::span<const float>, float, float, float, float) override {}
  void RenderPixmap(const TRef<TPixmap>&, int32_t, int32_t) override {}
  TRef<TPixmap> ReadPixmap(int32_t, int32_t, int32_t, int32_t) override { return nullptr; }
};

TRef<TImage> Disc() {
  TRef<TPixmap> p = TPixmap::Allocate(kSize, kSize, PIXFMT_RGBA8888, 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // The centre 15.5 is the midpoint of pixels 0 to 31. At the left edge, pixel (0, 12) gives
      // 240.25 + 12.25 = 252.5, within 256, and is opaque; (0, 11) gives 260.5 and is transparent,
      // as are the corners at 480.5.
      const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
      p->SetPixel(x, y, dx * dx + dy * dy <= 16.0f * 16.0f ? 0xFFFFFFFFu : 0u);
    }
  }
  TRef<TImage> image = TImage::FromSource(p, 0, 0, 0, 0);
  // The handle sits at the middle of the square, so a placement names the disc's centre instead of
  // its top left corner.
  image->HandleX = image->HandleY = 16;
  return image;
}

struct Placement {
  int32_t x, y;
  float angle;
};

// The same seed and flag give the same list. The angle is drawn from the generator only when
// rotated is set, so for one seed a rotated and an unrotated list part ways after the first
// position, while the two unrotated cases get identical places.
std::vector<Placement> Placements(int count, bool rotated, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int32_t> px(0, 799), py(0, 599);
  std::uniform_real_distribution<float> angle(0.0f, 360.0f);
  std::vector<Placement> out;
  for (int i = 0; i < count; ++i)
    out.push_back({px(random), py(random), rotated ? angle(random) : 0});
  return out;
}

struct Result {
  double probesPerSecond = 0;
  double boxOverlapsPerProbe = 0;
  double hitsPerProbe = 0;
};

// Fills layer 0, then times the probes against it.
Result Run(const TRef<TImage>& image, bool rotated) {
  // Without this, the second case would also probe the quads that the first one left in the layer.
  ClearCollisionLayers(0);
  std::vector<TRef<TQuad>> layer;
  for (const Placement& p : Placements(kLayerQuads, rotated, 1)) {
    SetDrawRotation(p.angle);
    if (image != nullptr) {
      // The last two numbers are the layer masks to test and to write: 0, 1 adds the quad without
      // testing anything, and the timed calls pass 1, 0 to test without adding, so the layer stays
      // at 1000 quads.
      OverlapImageLayers(image, p.x, p.y, 0, 0, 1, nullptr);
      layer.push_back(MakeQuad(image, 0, static_cast<float>(p.x), static_cast<float>(p.y), kSize,
                               kSize, nullptr));
    } else {
      OverlapRectLayers(p.x, p.y, kSize, kSize, 0, 1, nullptr);
      layer.push_back(MakeQuad(nullptr, 0, static_cast<float>(p.x), static_cast<float>(p.y), kSize,
                               kSize, nullptr));
    }
  }
  const std::vector<Placement> probes = Placements(kProbes, rotated, 2);

  Result result;
  int64_t boxes = 0, hits = 0;
  for (const Placement& p : probes) {
    SetDrawRotation(p.angle);
    TRef<TQuad> q =
        MakeQuad(image, 0, static_cast<float>(p.x), static_cast<float>(p.y), kSize, kSize, nullptr);
    for (const TRef<TQuad>& r : layer) {
      // Boxes overlap unless one lies wholly to one side of the other. The comparisons are strict,
      // so a box ending at 32 and one starting at 32 count as overlapping.
      boxes += !(q->MaxX < r->MinX || q->MaxY < r->MinY || q->MinX > r->MaxX || q->MinY > r->MaxY);
    }
  }
  result.boxOverlapsPerProbe = static_cast<double>(boxes) / kProbes;

  std::vector<double> rates;
  for (int round = 0; round < kRounds; ++round) {
    int64_t found = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const Placement& p : probes) {
      SetDrawRotation(p.angle);
      // Building and freeing the returned list is part of the timed work.
      found += static_cast<int64_t>(
          image != nullptr ? OverlapImageLayers(image, p.x, p.y, 0, 1, 0, nullptr).size()
                           : OverlapRectLayers(p.x, p.y, kSize, kSize, 1, 0, nullptr).size());
    }
    const auto end = std::chrono::steady_clock::now();
    rates.push_back(kProbes / std::chrono::duration<double>(end - start).count());
    // Each round repeats the same probes on an unchanged layer, so the last round's count serves
    // for all of them.
    hits = found;
  }
  // Puts the median in place without a full sort: of 7 rates, index 3 has three no larger before
  // it and three no smaller after it.
  std::nth_element(rates.begin(), rates.begin() + kRounds / 2, rates.end());
  result.probesPerSecond = rates[kRounds / 2];
  result.hitsPerProbe = static_cast<double>(hits) / kProbes;
  SetDrawRotation(0);
  return result;
}

}  // namespace

int main() {
  UseHeadlessWindowSystem();
  InitDraw2DModule();
  TRef<NullDriver> driver = MakeRef<NullDriver>();
  SetGraphicsDriverDefault(driver, GFX_BACKBUFFER);
  SelectGraphics(driver->CreateContext(800, 600, 0, 0, 0));

  const TRef<TImage> disc = Disc();
  // A null image makes Run take its rectangle calls.
  const struct {
    const char* name;
    TRef<TImage> image;
    bool rotated;
  } cases[] = {
      {"32x32 masked image, unrotated", disc, false},
      {"32x32 masked image, each rotated at random", disc, true},
      {"32x32 solid rectangle (no mask), unrotated", nullptr, false},
  };
  std::printf(
      "| probe against 1000 quads | probes/s | quad pairs/s | us per probe |"
      " box overlaps per probe | hits per probe |\n");
  std::printf("|---|---:|---:|---:|---:|---:|\n");
  for (const auto& c : cases) {
    const Result r = Run(c.image, c.rotated);
    // At 50000 probes/s, for example, the row shows 5e+07 quad pairs/s and 20.00 us per probe.
    std::printf("| %s | %.0f | %.3g | %.2f | %.2f | %.2f |\n", c.name, r.probesPerSecond,
                r.probesPerSecond * kLayerQuads, 1e6 / r.probesPerSecond, r.boxOverlapsPerProbe,
                r.hitsPerProbe);
  }
  return 0;
}
