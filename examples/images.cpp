// Images: a four-frame strip made in code, its frames, its handle, turned and scaled, and a
// picture painted pixel by pixel. Escape ends the program.
#include <quorvex/quorvex.h>

#include <cstdint>

constexpr uint32_t kFrameColours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};

// A strip of four 32 by 32 cells side by side: each a coloured square with a black hole. Black
// is the mask colour, so in a pixmap without alpha the holes become transparent when it
// becomes an image.
TRef<TPixmap> MakeStrip() {
  TRef<TPixmap> strip = AllocPixmap(4 * 32, 32, PIXFMT_RGB888, 4);
  for (int frame = 0; frame < 4; ++frame) {
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const bool hole = x >= 10 && x < 22 && y >= 10 && y < 22;
        SetPixmapPixel(strip, frame * 32 + x, y, hole ? 0xFF000000 : kFrameColours[frame]);
      }
    }
  }
  return strip;
}

// Red fading to blue from left to right, brighter towards the bottom.
TRef<TPixmap> MakeGradient() {
  TRef<TPixmap> gradient = AllocPixmap(128, 64, PIXFMT_RGB888, 4);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 128; ++x) {
      const uint32_t red = 255 - 2 * x, blue = 2 * x, green = 2 * y;
      SetPixmapPixel(gradient, x, y, 0xFF000000 | red << 16 | green << 8 | blue);
    }
  }
  return gradient;
}

void Images() {
  SetApplicationTitle(Str("images example"));
  if (OpenGraphics(640, 480, 0, 60, 0) == nullptr) ThrowText(Str("Cannot open a window"));
  SetClearColor(70, 70, 70);
  TRef<TPixmap> strip = MakeStrip();
  TRef<TImage> frames = LoadImageStrip(strip, 32, 32, 0, 4, -1);
  // The same frames with the handle in the middle: they turn and scale about their centre.
  TRef<TImage> centred = LoadImageStrip(strip, 32, 32, 0, 4, -1);
  CentreImageHandle(centred);
  // And with the handle below the frame: it swings round that point like a clock's hand.
  TRef<TImage> hand = LoadImageStrip(strip, 32, 32, 0, 4, -1);
  PlaceImageHandle(hand, 16, 100);
  TRef<TImage> gradient = LoadImageFile(MakeGradient(), 0);
  if (frames == nullptr || gradient == nullptr) ThrowText(Str("Cannot make the images"));

  for (int32_t tick = 0; !KeyWasHit(KEY_ESCAPE) && !AppTerminateRequested(); ++tick) {
    ClearGraphics();
    SetDrawColor(255, 255, 255);
    DrawString(Str("Frames 0 to 3, then all four in turn"), 40, 20);
    for (int32_t frame = 0; frame < 4; ++frame) DrawImageFrame(frames, 40 + frame * 60, 60, frame);
    DrawImageFrame(frames, 400, 60, tick / 15 % 4);

    DrawString(Str("Turned 30 degrees, three times as big"), 40, 200);
    SetDrawRotationScale(30, 3, 3);
    DrawImageFrame(centred, 160, 320, 1);
    SetDrawRotationScale(static_cast<float>(tick * 3 % 360), 1, 1);
    DrawImageFrame(hand, 340, 340, 2);
    SetDrawRotationScale(0, 1, 1);

    DrawString(Str("A picture made in code"), 440, 200);
    DrawImageFrame(gradient, 460, 290, 0);
    FlipGraphics(-1);
  }
}

int main(int argc, char** argv) {
  return RunEngine(argc, argv, Images);
}
