// Pixel-exact collision between turned images: a ring with a square in its hole, two crossing
// bars, two parallel bars whose boxes overlap, and a diamond that follows the pointer (the wheel
// turns it). Whatever touches something else is red, the rest green. Escape ends the program.
#include <quorvex/quorvex.h>

#include <cmath>
#include <vector>

// A white picture where inside(x, y) holds; the rest is black, the mask colour, so it neither
// shows nor collides (the mask colour applies to pixmaps without alpha).
template <typename Inside>
TRef<TImage> MakeShape(int32_t width, int32_t height, Inside inside) {
  TRef<TPixmap> pixmap = AllocPixmap(width, height, PIXFMT_RGB888, 4);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      SetPixmapPixel(pixmap, x, y, inside(x, y) ? 0xFFFFFFFF : 0xFF000000);
  TRef<TImage> image = LoadImageFile(pixmap, IMAGE_KEYED);
  CentreImageHandle(image);
  return image;
}

struct Thing {
  TRef<TImage> image;
  float x, y, rotation;
};

bool Touch(const Thing& a, const Thing& b) {
  return TestImagesOverlapTransformed(a.image, static_cast<int32_t>(a.x), static_cast<int32_t>(a.y),
                                      0, a.rotation, 1, 1, b.image, static_cast<int32_t>(b.x),
                                      static_cast<int32_t>(b.y), 0, b.rotation, 1, 1) != 0;
}

void Collision() {
  SetApplicationTitle(Str("collision example"));
  if (OpenGraphics(640, 480, 0, 60, 0) == nullptr) ThrowText(Str("Cannot open a window"));
  HidePointer();
  TRef<TImage> ring = MakeShape(80, 80, [](int32_t x, int32_t y) {
    const float r = std::hypot(x - 39.5f, y - 39.5f);
    return r >= 24 && r <= 40;
  });
  TRef<TImage> bar = MakeShape(120, 12, [](int32_t, int32_t) { return true; });
  TRef<TImage> square = MakeShape(16, 16, [](int32_t, int32_t) { return true; });
  TRef<TImage> block = MakeShape(20, 20, [](int32_t, int32_t) { return true; });

  std::vector<Thing> things = {
      {ring, 150, 200, 0}, {square, 150, 200, 0},  // in the hole: the boxes overlap, no pixels
      {bar, 400, 200, 30}, {bar, 400, 200, -30},   // crossing in the middle
      {bar, 300, 380, 45}, {bar, 279, 401, 45},    // side by side, 30 pixels apart
      {block, 0, 0, 45},                           // the player's diamond
  };
  Thing& player = things.back();

  while (!KeyWasHit(KEY_ESCAPE) && !AppTerminateRequested()) {
    player.x = static_cast<float>(MousePosX());
    player.y = static_cast<float>(MousePosY());
    player.rotation = 45.0f + 15.0f * MouseWheelTotal();

    ClearGraphics();
    SetDrawColor(255, 255, 255);
    DrawString(Str("Move the diamond onto the shapes; the wheel turns it"), 20, 10);
    for (const Thing& thing : things) {
      bool touching = false;
      for (const Thing& other : things)
        touching = touching || (&other != &thing && Touch(thing, other));
      SetDrawColor(touching ? 255 : 0, touching ? 0 : 255, 0);
      SetDrawRotation(thing.rotation);
      DrawImageFrame(thing.image, thing.x, thing.y, 0);
    }
    SetDrawRotation(0);
    FlipGraphics(-1);
  }
}

int main(int argc, char** argv) {
  return RunEngine(argc, argv, Collision);
}
