#pragma once

#include <cstdint>
#include <vector>

// The scene both 2D drawing benchmarks draw every frame on an 800 by 600 window: N translucent
// 32 by 32 filled rectangles in varying colours, then N 32 by 32 textured frames added to the
// picture. Places and colours come from a fixed sequence, so both programs draw the same frame.
namespace draw2d_scene {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kSide = 32;
constexpr int kRectAlpha = 128;  // of 255
constexpr int kWarmUpFrames = 3;
constexpr double kSeconds = 3.0;  // measuring time per N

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

}  // namespace draw2d_scene
