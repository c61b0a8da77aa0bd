// A low-resolution look: each frame the scene is drawn into a 160 by 120 render image, which is
// then drawn four times as big over the whole 640 by 480 window, every pixel of it a sharp 4 by 4
// block. Escape ends the program.
#include <quorvex/quorvex.h>

#include <array>
#include <cstdint>

constexpr int32_t kWidth = 160, kHeight = 120, kScale = 4;

// A 16 by 16 robot: a magenta body with two white eyes and a black mouth. Black is the mask
// colour, so the mouth and the corners show the scene behind it.
TRef<TPixmap> MakeRobot() {
  TRef<TPixmap> robot = AllocPixmap(16, 16, PIXFMT_RGB888, 4);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool corner = (x < 2 || x > 13) && (y < 2 || y > 13);
      const bool eye = y >= 4 && y < 7 && ((x >= 3 && x < 6) || (x >= 10 && x < 13));
      const bool mouth = y >= 10 && y < 12 && x >= 4 && x < 12;
      uint32_t colour = 0xFFFF00FF;
      if (eye) colour = 0xFFFFFFFF;
      if (corner || mouth) colour = 0xFF000000;
      SetPixmapPixel(robot, x, y, colour);
    }
  }
  return robot;
}

// Everything in the render image's own pixels: (0, 0) its top-left, 160 by 120.
void DrawScene(const TRef<TImage>& robot, int32_t frame) {
  ClearGraphics();
  SetDrawColor(255, 220, 0);  // the sun
  DrawFilledOval(120, 8, 24, 24);
  SetDrawColor(40, 160, 40);  // the ground, edged with a line one pixel thick
  DrawFilledRect(0, 100, kWidth, 20);
  SetDrawColor(255, 255, 255);
  DrawSegment(0, 100, kWidth, 100, 1);
  SetDrawColor(200, 40, 40);  // a house and its roof
  DrawFilledRect(16, 64, 40, 36);
  const std::array<float, 6> roof{12, 64, 36, 44, 60, 64};
  DrawPolygon(roof);
  SetDrawColor(255, 255, 255);
  DrawString(Str("160x120"), 4, 4);
  // The robot walks along the ground, back to the left edge when it leaves on the right.
  DrawImageFrame(robot, static_cast<float>(64 + frame % 80), 84, 0);
}

void RenderTarget() {
  SetApplicationTitle(Str("render_target example"));
  if (OpenGraphics(kWidth * kScale, kHeight * kScale, 0, 60, 0) == nullptr)
    ThrowText(Str("Cannot open a window"));
  // Flags 0: no IMAGE_SMOOTH, so the image is not filtered when scaled up, and no mask colour.
  TRef<TImage> target = CreateRenderImage(kWidth, kHeight, 0);
  TRef<TImage> robot = LoadImageFile(MakeRobot(), IMAGE_KEYED);
  if (target == nullptr || robot == nullptr) ThrowText(Str("Cannot make the images"));

  for (int32_t frame = 0; !KeyWasHit(KEY_ESCAPE) && !AppTerminateRequested(); ++frame) {
    {
      TDrawStateScope saved;  // the target and the colours stay inside this block
      SetDrawTarget(target);
      SetClearColor(24, 32, 72);
      DrawScene(robot, frame);
    }
    // Opaque: the image replaces the screen whole.
    TDrawStateScope saved;
    SetDrawBlend(BLEND_OPAQUE);
    SetDrawScale(kScale, kScale);
    DrawImageFrame(target, 0, 0, 0);
    FlipGraphics(-1);
  }
}

int main(int argc, char** argv) {
  return RunEngine(argc, argv, RenderTarget);
}
