/*
 * Finds which earlier images and rectangles a new one overlaps on screen, over 32 layers picked by
 * bit masks. A request becomes a quad through the shared matrix and the draw origin; it is tested
 * against the layers of one mask, then copied into those of another, and the ids of the quads it
 * hit are returned. Layers are linked lists that grow until they are cleared, which moves their
 * quads to a free list for reuse. The matrix starts as all zeros, which shrinks a quad to a point,
 * so it has to be set before quads are made.
 */
#include "render2d/collision.h"

#include <array>
#include <cmath>
#include <limits>

#include "core/null_argument.h"
#include "render2d/draw_state.h"
#include "render2d/polygon_scan.h"

namespace {

constexpr int32_t kLayerCount = 32;
// The pairwise tests clear and overwrite this layer, so quads that a caller keeps in it do not
// survive them.
constexpr int32_t kScratchLayer = 31;

// Each layer is the head of a list chained through Link, as is the free list, so a quad can be in
// only one list at a time.
struct TCollisionState {
  std::array<TRef<TQuad>, kLayerCount> layers;
  TRef<TQuad> freeList;
  float xx = 0.0f, xy = 0.0f, yx = 0.0f, yy = 0.0f;
};

// Never destroyed: quads may hold pixmaps and ids until the very end of the process.
TCollisionState& State() {
  static auto* state = new TCollisionState;
  return *state;
}

// Reuses a retired quad if there is one. Its Mask and Id are already null, cleared when it was
// retired, but its corners and bounds are stale and the caller must set them.
TRef<TQuad> TakeQuad() {
  TRef<TQuad>& head = State().freeList;
  if (head == nullptr) return MakeRef<TQuad>();
  TRef<TQuad> quad = head;
  head = quad->Link;
  // Without this the quad would keep the rest of the free list attached to it.
  quad->Link = nullptr;
  return quad;
}

// Layer 31 is the sign bit, hence the unsigned shift. A mask of 5 selects layers 0 and 2.
bool Selected(int32_t mask, int32_t layer) {
  return (static_cast<uint32_t>(mask) >> layer & 1u) != 0;
}

// Grows as (count + 4) * 1.2 so that a long run of hits reallocates rarely.
void AppendId(std::vector<TRef<TObject>>& ids, const TRef<TObject>& id) {
  if (ids.size() == ids.capacity()) {
    // From empty this asks for room for 4 ids (4.8 cut down), then 9, then 15.
    ids.reserve(static_cast<size_t>(static_cast<double>(ids.size() + 4) * 1.2));
  }
  ids.push_back(id);
}

// A whole number in int32_t's range, saturating; NaN gives 0.
int32_t SaturateToInt(double value) {
  // NaN is the one value unequal to itself. It has to go first: it would pass both range checks
  // below and reach a cast that is undefined for it.
  if (!(value == value)) return 0;
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  if (value <= kMin) return std::numeric_limits<int32_t>::min();
  if (value >= kMax) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

}  // namespace

// OpenGL fills the pixels whose centres (n + 0.5) lie inside the shape; a centre exactly on an
// edge belongs to the left edge across x and, with the engine's y running down the screen
// (OpenGL's runs up), to the bottom edge across y. An image from x covers pixel n when
// x <= n + 0.5, the first being ceil(x - 0.5); from y, when y < n + 0.5, the first being
// floor(y + 0.5). Worked in double, so that no float rounding moves a position across .5.
int32_t DrawnPixelX(float x) {
  // 2.5 gives 2, as pixel 2's centre lies on the left edge and counts; 2.6 gives 3.
  return SaturateToInt(std::ceil(static_cast<double>(x) - 0.5));
}

int32_t DrawnPixelY(float y) {
  // 2.4 gives 2, but 2.5 gives 3: here a centre on the top edge does not count.
  return SaturateToInt(std::floor(static_cast<double>(y) + 0.5));
}

void CreateCollisionLayers() {
  State();
}

void SetCollisionMatrix(float xx, float xy, float yx, float yy) {
  TCollisionState& s = State();
  s.xx = xx;
  s.xy = xy;
  s.yx = yx;
  s.yy = yy;
}

void GetCollisionMatrix(float& xx, float& xy, float& yx, float& yy) {
  const TCollisionState& s = State();
  xx = s.xx;
  xy = s.xy;
  yx = s.yx;
  yy = s.yy;
}

// A mask of 0 clears every layer, whereas in CollideQuad it selects none. Retired quads drop their
// pixmap and id at once, so the free list keeps neither alive.
void ClearCollisionLayers(int32_t mask) {
  TCollisionState& s = State();
  for (int32_t i = 0; i < kLayerCount; ++i) {
    if (mask != 0 && !Selected(mask, i)) continue;
    TRef<TQuad>& layer = s.layers[static_cast<size_t>(i)];
    if (layer == nullptr) continue;
    TQuad* last = layer.Get();
    for (TQuad* q = layer.Get(); q != nullptr; q = q->Link.Get()) {
      q->Mask = nullptr;
      q->Id = nullptr;
      last = q;
    }
    // The old free list is hung on the layer's last quad before the head is replaced; the other
    // way round, it would be lost.
    last->Link = std::move(s.freeList);
    s.freeList = std::move(layer);
    layer = nullptr;
  }
}

// Builds the quad in the image's own coordinates, with the handle at 0,0, then applies the matrix
// and moves it to the position plus the draw origin. With a handle of 8, a width of 16, x = 100,
// no origin and an identity matrix, it spans 92 to 108. A null image means a plain rectangle with
// no handle.
TRef<TQuad> MakeQuad(const TRef<TImage>& image, int32_t frame, float x, float y, float w, float h,
                     const TRef<TObject>& id) {
  float x0 = 0.0f, y0 = 0.0f;
  if (image != nullptr) {
    x0 = -image->HandleX;
    y0 = -image->HandleY;
  }
  const float x1 = x0 + w;
  const float y1 = y0 + h;
  float originX = 0.0f, originY = 0.0f;
  GetDrawOrigin(originX, originY);
  const float tx = x + originX;
  const float ty = y + originY;
  const TCollisionState& s = State();
  auto screenX = [&](float cx, float cy) { return tx + cx * s.xx + cy * s.xy; };
  auto screenY = [&](float cx, float cy) { return ty + cx * s.yx + cy * s.yy; };

  TRef<TQuad> quad = TakeQuad();
  quad->Id = id;
  if (image != nullptr) {
    TRef<TPixmap> pixels = image->LockPixmap(frame, 1, 0);
    // Without alpha bits in the format, Mask stays null, just as for a rectangle.
    if (PIXFMT_ALPHA_BITS[pixels->format] != 0) quad->Mask = pixels;
  }
  // The corners go round the outline in order, so that the edges do not cross.
  quad->SetCorners(screenX(x0, y0), screenY(x0, y0), screenX(x1, y0), screenY(x1, y0),
                   screenX(x1, y1), screenY(x1, y1), screenX(x0, y1), screenY(x0, y1));
  return quad;
}

// Tests come before writes, so a quad does not hit its own copy even when a layer is in both
// masks. An id is added for each quad hit, so it can appear more than once; within a layer, the
// newest quads come first.
std::vector<TRef<TObject>> CollideQuad(const TRef<TQuad>& quad, int32_t collideMask,
                                       int32_t writeMask) {
  TCollisionState& s = State();
  std::vector<TRef<TObject>> ids;
  for (int32_t i = 0; i < kLayerCount; ++i) {
    if (!Selected(collideMask, i)) continue;
    for (TQuad* r = s.layers[static_cast<size_t>(i)].Get(); r != nullptr; r = r->Link.Get()) {
      if (QuadsOverlap(*quad, *r) != 0) AppendId(ids, r->Id);
    }
  }
  for (int32_t i = 0; i < kLayerCount; ++i) {
    if (!Selected(writeMask, i)) continue;
    // A quad has a single Link, so each layer needs a copy of its own.
    TRef<TQuad> copy = TakeQuad();
    copy->Id = quad->Id;
    copy->Mask = quad->Mask;
    copy->Corners = quad->Corners;
    copy->MinX = quad->MinX;
    copy->MinY = quad->MinY;
    copy->MaxX = quad->MaxX;
    copy->MaxY = quad->MaxY;
    TRef<TQuad>& layer = s.layers[static_cast<size_t>(i)];
    copy->Link = std::move(layer);
    layer = std::move(copy);
  }
  ids.shrink_to_fit();
  return ids;
}

int32_t QuadsOverlap(TQuad& a, TQuad& b) {
  // A cheap rejection by bounding box. Boxes that merely touch, such as one ending at 10 and one
  // starting at 10, still go on to the scan.
  if (a.MaxX < b.MinX || a.MaxY < b.MinY || a.MinX > b.MaxX || a.MinY > b.MaxY) return 0;
  const std::array<std::span<float>, 2> polygons = {a.Corners, b.Corners};
  const std::array<int32_t, 2> channels = {4, 4};
  const std::array<TRef<TPixmap>, 2> textures = {a.Mask, b.Mask};
  return ScanPolygons(polygons, channels, textures, SpanOverlapTest);
}

std::vector<TRef<TObject>> OverlapImageLayers(const TRef<TImage>& image, int32_t x, int32_t y,
                                              int32_t frame, int32_t collideMask, int32_t writeMask,
                                              const TRef<TObject>& id) {
  const TImage& i = NeedObject(image, "OverlapImageLayers", "image");
  // The size is passed unscaled: MakeQuad's matrix applies any scaling.
  TRef<TQuad> quad = MakeQuad(image, frame, static_cast<float>(x), static_cast<float>(y),
                              static_cast<float>(i.Width), static_cast<float>(i.Height), id);
  return CollideQuad(quad, collideMask, writeMask);
}

std::vector<TRef<TObject>> OverlapRectLayers(int32_t x, int32_t y, int32_t width, int32_t height,
                                             int32_t collideMask, int32_t writeMask,
                                             const TRef<TObject>& id) {
  TRef<TQuad> quad = MakeQuad(nullptr, 0, static_cast<float>(x), static_cast<float>(y),
                              static_cast<float>(width), static_cast<float>(height), id);
  return CollideQuad(quad, collideMask, writeMask);
}

// Writes the first image to the emptied scratch layer without testing it, then tests the second
// against that layer without writing it. Null ids are still added on a hit, so a non-empty result
// means overlap.
int32_t TestImagesOverlap(const TRef<TImage>& image1, int32_t x1, int32_t y1, int32_t frame1,
                          const TRef<TImage>& image2, int32_t x2, int32_t y2, int32_t frame2) {
  NeedObject(image1, "TestImagesOverlap", "first image");
  NeedObject(image2, "TestImagesOverlap", "second image");
  // Bit 31 makes this mask negative; Selected shifts it as unsigned, so it still picks that one
  // layer.
  constexpr auto kScratch = static_cast<int32_t>(1u << kScratchLayer);
  ClearCollisionLayers(kScratch);
  OverlapImageLayers(image1, x1, y1, frame1, 0, kScratch, nullptr);
  return OverlapImageLayers(image2, x2, y2, frame2, kScratch, 0, nullptr).empty() ? 0 : 1;
}

int32_t TestImagesOverlapTransformed(const TRef<TImage>& image1, int32_t x1, int32_t y1,
                                     int32_t frame1, float rotation1, float scaleX1, float scaleY1,
                                     const TRef<TImage>& image2, int32_t x2, int32_t y2,
                                     int32_t frame2, float rotation2, float scaleX2,
                                     float scaleY2) {
  NeedObject(image1, "TestImagesOverlapTransformed", "first image");
  NeedObject(image2, "TestImagesOverlapTransformed", "second image");
  constexpr auto kScratch = static_cast<int32_t>(1u << kScratchLayer);
  // The caller's rotation and scale are saved here and put back once both images have been
  // handled.
  const float rotation = GetDrawRotation();
  float scaleX = 1.0f, scaleY = 1.0f;
  GetDrawScale(scaleX, scaleY);
  ClearCollisionLayers(kScratch);
  SetDrawRotation(rotation1);
  SetDrawScale(scaleX1, scaleY1);
  OverlapImageLayers(image1, x1, y1, frame1, 0, kScratch, nullptr);
  SetDrawRotation(rotation2);
  SetDrawScale(scaleX2, scaleY2);
  // Worked out while the second image's rotation and scale are still in force.
  const bool hit = !OverlapImageLayers(image2, x2, y2, frame2, kScratch, 0, nullptr).empty();
  SetDrawRotation(rotation);
  SetDrawScale(scaleX, scaleY);
  return hit ? 1 : 0;
}

// Snaps the position to the first pixel that drawing would fill, then goes on to the integer
// overload.
std::vector<TRef<TObject>> OverlapImageLayers(const TRef<TImage>& image, float x, float y,
                                              int32_t frame, int32_t collideMask, int32_t writeMask,
                                              const TRef<TObject>& id) {
  return OverlapImageLayers(image, DrawnPixelX(x), DrawnPixelY(y), frame, collideMask, writeMask,
                            id);
}

// Rounds the edges rather than the size, so the same width can cover a different number of pixels:
// 10.2 covers 10 from x = 0 but 11 from x = 0.4. A narrow rectangle that contains no pixel centre
// gets a width of 0.
std::vector<TRef<TObject>> OverlapRectLayers(float x, float y, float width, float height,
                                             int32_t collideMask, int32_t writeMask,
                                             const TRef<TObject>& id) {
  const int32_t left = DrawnPixelX(x);
  const int32_t top = DrawnPixelY(y);
  const int32_t right = DrawnPixelX(x + width);
  const int32_t bottom = DrawnPixelY(y + height);
  return OverlapRectLayers(left, top, right - left, bottom - top, collideMask, writeMask, id);
}

int32_t TestImagesOverlap(const TRef<TImage>& image1, float x1, float y1, int32_t frame1,
                          const TRef<TImage>& image2, float x2, float y2, int32_t frame2) {
  return TestImagesOverlap(image1, DrawnPixelX(x1), DrawnPixelY(y1), frame1, image2,
                           DrawnPixelX(x2), DrawnPixelY(y2), frame2);
}

// Only the positions are snapped to pixels; rotation and scale pass through as they are.
int32_t TestImagesOverlapTransformed(const TRef<TImage>& image1, float x1, float y1, int32_t frame1,
                                     float rotation1, float scaleX1, float scaleY1,
                                     const TRef<TImage>& image2, float x2, float y2, int32_t frame2,
                                     float rotation2, float scaleX2, float scaleY2) {
  return TestImagesOverlapTransformed(image1, DrawnPixelX(x1), DrawnPixelY(y1), frame1, rotation1,
                                      scaleX1, scaleY1, image2, DrawnPixelX(x2), DrawnPixelY(y2),
                                      frame2, rotation2, scaleX2, scaleY2);
}
