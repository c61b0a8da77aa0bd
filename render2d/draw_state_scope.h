#pragma once

#include <cstdint>

#include "render2d/image.h"
#include "render2d/image_font.h"
#include "render2d/shader.h"

// The whole 2D drawing state: everything the draw_state.h setters set, the font, the image
// mask colour, the draw target and the shader. The drawing state belongs to the current graphics
// and stays as the last call left it, so a piece of drawing that changes it changes it for all that
// follows, collision tests included (they read the origin, rotation and scale).
struct TDrawState {
  int32_t ColorRed = 255, ColorGreen = 255, ColorBlue = 255;
  float Alpha = 1.0f;
  int32_t Blend = 0;
  int32_t ClearRed = 0, ClearGreen = 0, ClearBlue = 0;
  float LineWidth = 1.0f;
  float Rotation = 0.0f;
  float ScaleX = 1.0f, ScaleY = 1.0f;
  float HandleX = 0.0f, HandleY = 0.0f;
  float OriginX = 0.0f, OriginY = 0.0f;
  int32_t ViewportX = 0, ViewportY = 0, ViewportWidth = 0, ViewportHeight = 0;
  TRef<TImageFont> Font;
  int32_t MaskRed = 0, MaskGreen = 0, MaskBlue = 0;
  TRef<TImage> Target;   // null: the screen
  TRef<TShader> Shader;  // null: the built-in program
};

// The current graphics' drawing state, and the mask colour. Needs a current context.
TDrawState CaptureDrawState();
// Sets all of it back through the setters, so the driver is told too. Needs a current context.
void RestoreDrawState(const TDrawState& state);

// Saves the whole drawing state when made and puts it back when it goes, so that a piece of
// drawing can change colour, blend, scale, rotation, handle, origin, viewport, font, draw
// target or shader freely:
//
//   {
//     TDrawStateScope keep;
//     SetDrawBlend(BLEND_TRANSLUCENT);
//     SetDrawScale(2, 2);
//     DrawString(Str("GAME OVER"), 200, 100);
//   }  // blend and scale as before: the collision tests that follow are unscaled again
//
// Scopes nest; each puts back what it found. Made with a current graphics (else it raises the
// usual runtime error); when it ends with none current (the display was closed inside it) it
// does nothing. Not copyable or movable: it belongs to its block.
class TDrawStateScope {
 public:
  TDrawStateScope();
  ~TDrawStateScope();
  TDrawStateScope(const TDrawStateScope&) = delete;
  TDrawStateScope& operator=(const TDrawStateScope&) = delete;

  // What the scope puts back.
  const TDrawState Saved;
};
