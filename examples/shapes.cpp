// Shapes, blend modes and the drawing state: rectangles, ovals, lines and polygons mixed with the
// screen in each blend mode, then turned, scaled, moved and clipped. Escape ends the program.
#include <quorvex/quorvex.h>

#include <array>

// The drawing state is process-wide: whatever a piece of drawing changes stays changed. A
// TDrawStateScope saves it all first and puts it back when the block ends, so that each piece
// keeps its changes to itself.

void DrawBlendModes() {
  TDrawStateScope saved;
  // Translucent: half of the green over the red and the background.
  SetDrawColor(255, 0, 0);
  DrawFilledRect(40, 40, 120, 80);
  SetDrawBlend(BLEND_TRANSLUCENT);
  SetDrawAlpha(0.5f);
  SetDrawColor(0, 255, 0);
  DrawFilledRect(100, 80, 120, 80);
  // Additive: light adds up, red and blue make magenta where they meet.
  SetDrawBlend(BLEND_ADDITIVE);
  SetDrawAlpha(1);
  SetDrawColor(255, 0, 0);
  DrawFilledOval(260, 40, 100, 100);
  SetDrawColor(0, 0, 255);
  DrawFilledOval(320, 40, 100, 100);
  // Multiply: a filter, cyan over yellow leaves green.
  SetDrawBlend(BLEND_OPAQUE);
  SetDrawColor(255, 255, 0);
  DrawFilledRect(460, 40, 140, 100);
  SetDrawBlend(BLEND_MULTIPLY);
  SetDrawColor(0, 255, 255);
  DrawFilledRect(500, 80, 120, 100);
}

void DrawTransforms(int32_t frame) {
  {
    TDrawStateScope saved;  // a square turned 45 degrees about its centre: a diamond
    SetDrawColor(255, 255, 255);
    SetDrawHandle(40, 40);
    SetDrawRotation(45);
    DrawFilledRect(120, 300, 80, 80);
  }
  {
    TDrawStateScope saved;  // a circle stretched twice as wide, placed through the origin
    SetDrawColor(255, 140, 0);
    SetDrawOrigin(260, 260);
    SetDrawScale(2, 1);
    DrawFilledOval(0, 0, 40, 40);
  }
  {
    TDrawStateScope saved;  // a thick line
    SetDrawColor(255, 0, 255);
    SetDrawLineWidth(6);
    DrawSegment(380, 260, 560, 260, 1);
  }
  {
    TDrawStateScope saved;  // a rectangle over the whole window, clipped to the viewport
    SetViewportRect(380, 320, 100, 60);
    SetDrawColor(255, 255, 0);
    DrawFilledRect(0, 0, 640, 480);
  }
  {
    TDrawStateScope saved;  // a triangle that keeps turning
    SetDrawColor(0, 200, 255);
    SetDrawOrigin(570, 400);
    SetDrawRotation(static_cast<float>(frame * 2 % 360));
    const std::array<float, 6> triangle{0, -40, 35, 20, -35, 20};
    DrawPolygon(triangle);
  }
}

void Shapes() {
  SetApplicationTitle(Str("shapes example"));
  if (OpenGraphics(640, 480, 0, 60, 0) == nullptr) ThrowText(Str("Cannot open a window"));
  SetClearColor(16, 16, 48);
  for (int32_t frame = 0; !KeyWasHit(KEY_ESCAPE) && !AppTerminateRequested(); ++frame) {
    ClearGraphics();
    SetDrawColor(255, 255, 255);
    DrawString(Str("Translucent        Additive           Multiply"), 40, 12);
    DrawString(Str("Rotation, handle   Scale, origin      Line width, viewport"), 40, 212);
    DrawBlendModes();
    DrawTransforms(frame);
    FlipGraphics(-1);
  }
}

int main(int argc, char** argv) {
  return RunEngine(argc, argv, Shapes);
}
