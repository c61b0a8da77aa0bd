#pragma once

#include <time.h>

#include <chrono>
#include <cstdint>
#include <vector>

// The scene the 2D drawing benchmarks draw every frame on an 800 by 600 window: N translucent
// 32 by 32 filled rectangles in varying colours, then N 32 by 32 textured frames added to the
// picture. Places and colours come from a fixed sequence, so every program draws the same frame.
// The measuring loops are here too, so that each renderer is timed by the same code.
namespace draw2d_scene {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kSide = 32;
constexpr int kRectAlpha = 128;  // of 255
constexpr int kWarmUpFrames = 3;
constexpr double kSeconds = 3.0;  // measuring time per N

// The sprite count search: from kFirstSprites the count doubles until a frame takes longer than
// 1/60 s (the answer stops at half of kMostSprites), then the bracket between the last count
// that kept up and the first that did not is halved kBisections times at most, or until it is
// within 2 % of its lower end. Each probe draws for kProbeSeconds after the warm-up frames.
constexpr int kFirstSprites = 256;
constexpr int kMostSprites = 1 << 21;
constexpr int kBisections = 10;
constexpr double kProbeSeconds = 0.5;
constexpr double kFrameBudget = 1.0 / 60.0;

struct Item {
  int x, y;
  uint8_t r, g, b;
};

inline std::vector<Item> Items(int count, uint32_t seed) {
  std::vector<Item> items;
  uint32_t s = seed;
  auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
  };
  for (int i = 0; i < count; ++i) {
    Item item;
    item.x = static_cast<int>(next() % (kWidth - kSide));
    item.y = static_cast<int>(next() % (kHeight - kSide));
    const uint32_t c = next();
    item.r = static_cast<uint8_t>(c);
    item.g = static_cast<uint8_t>(c >> 8);
    item.b = static_cast<uint8_t>(c >> 16);
    items.push_back(item);
  }
  return items;
}

// The sprites of the count search: places only, from their own sequence.
inline std::vector<Item> SpriteItems(int count) {
  return Items(count, 3);
}

// The frames' picture, RGBA bytes: a soft disc, transparent in the corners.
inline std::vector<uint8_t> Sprite() {
  std::vector<uint8_t> rgba(kSide * kSide * 4);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int dx = 2 * x - kSide + 1, dy = 2 * y - kSide + 1;
      const int d2 = dx * dx + dy * dy;
      const int a = d2 >= kSide * kSide ? 0 : 255 - d2 * 255 / (kSide * kSide);
      uint8_t* p = &rgba[(y * kSide + x) * 4];
      p[0] = static_cast<uint8_t>(x * 8);
      p[1] = static_cast<uint8_t>(y * 8);
      p[2] = 160;
      p[3] = static_cast<uint8_t>(a);
    }
  }
  return rgba;
}

// Processor time of the calling thread alone, in seconds: the renderer's rasteriser threads,
// which dominate wall time under a software OpenGL, are not in it.
inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct TFrameRate {
  double Fps = 0;
  double ThreadMsPerFrame = 0;  // processor time of the drawing thread per frame
};

// Draws kWarmUpFrames, then frames until seconds have passed (at least one).
template <class Draw>
TFrameRate MeasureFrames(Draw&& drawFrame, double seconds) {
  for (int i = 0; i < kWarmUpFrames; ++i) drawFrame();
  int drawn = 0;
  const double cpuStart = ThreadSeconds();
  const auto start = std::chrono::steady_clock::now();
  double elapsed = 0;
  while (elapsed < seconds || drawn == 0) {
    drawFrame();
    ++drawn;
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  TFrameRate rate;
  rate.Fps = drawn / elapsed;
  rate.ThreadMsPerFrame = (ThreadSeconds() - cpuStart) * 1000.0 / drawn;
  return rate;
}

// The largest sprite count at which a frame of drawSprites(count) took at most 1/60 s, by the
// bounded search above (from 0 when kFirstSprites is already too slow).
template <class DrawSprites>
int SpritesAt60(DrawSprites&& drawSprites) {
  auto fast = [&](int count) {
    return MeasureFrames([&] { drawSprites(count); }, kProbeSeconds).Fps >= 1.0 / kFrameBudget;
  };
  int low = 0, high = kFirstSprites;
  while (high < kMostSprites && fast(high)) {
    low = high;
    high *= 2;
  }
  if (high >= kMostSprites) return low;
  for (int i = 0; i < kBisections && (high - low) * 50 > low; ++i) {
    const int middle = low + (high - low) / 2;
    (fast(middle) ? low : high) = middle;
  }
  return low;
}

}  // namespace draw2d_scene
