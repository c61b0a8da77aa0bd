#pragma once

#include <cstdint>

#include "graphics/graphics.h"
#include "render2d/image_font.h"
#include "render2d/render_image.h"
#include "render2d/shader.h"
#include "render2d/vell2d_driver.h"

// A graphics context of a 2D driver: it wraps the underlying driver's context and keeps its own
// drawing state, which is replayed in full whenever the context becomes current.
class TVell2DGraphics : public TGraphics {
 public:
  int32_t ColorRed = 255;  // stored unclamped; the driver clamps
  int32_t ColorGreen = 255;
  int32_t ColorBlue = 255;
  float Alpha = 1.0f;  // stored unclamped; the driver clamps
  int32_t ClearRed = 0;
  int32_t ClearGreen = 0;
  int32_t ClearBlue = 0;
  float LineWidth = 1.0f;
  float Rotation = 0.0f;  // degrees, clockwise on screen
  float ScaleX = 1.0f;
  float ScaleY = 1.0f;
  // Rotation and scale folded together by UpdateDrawMatrix.
  float MatrixXX = 1.0f;
  float MatrixXY = 0.0f;
  float MatrixYX = 0.0f;
  float MatrixYY = 1.0f;
  int32_t ViewportX = 0;
  int32_t ViewportY = 0;
  int32_t ViewportWidth = 0;
  int32_t ViewportHeight = 0;
  float OriginX = 0.0f;  // added to every drawing position, neither scaled nor rotated
  float OriginY = 0.0f;
  float HandleOffsetX = 0.0f;  // the drawing handle negated, added before scale and rotation
  float HandleOffsetY = 0.0f;
  TRef<TImageFont> Font;  // used by DrawString, StringWidth and StringHeight
  int32_t BlendMode = BLEND_CUTOUT;
  TRef<TRenderImage> Target;    // what drawing goes into; null: the screen
  TRef<TShader> Shader;         // what drawing goes through; null: the built-in program
  int32_t ScreenViewportX = 0;  // the screen's viewport while a target has its own
  int32_t ScreenViewportY = 0;
  int32_t ScreenViewportWidth = 0;
  int32_t ScreenViewportHeight = 0;
  TRef<TGraphics> Backend;     // the underlying driver's context
  TRef<TVell2DDriver> Driver;  // the driver that made this wrapper
  int32_t Primed = 0;          // 1 once the first selection has cleared both buffers

  TRef<TGraphicsDriver> OwnerDriver() const override;
  // The backend's settings; all zeros once closed.
  void QuerySettings(int32_t& width, int32_t& height, int32_t& depth, int32_t& hertz,
                     int32_t& flags) override;
  // Closes the backend and lets go of it, of the driver, of the draw target and of the shader; a
  // second call does nothing.
  void CloseContext() override;

  // Replays the whole drawing state, font last, through the state setters; only for the
  // current context.
  virtual void PushDrawState();
  // Makes this the current 2D graphics and its driver the current 2D driver, and pushes the
  // state. The first time, clears and presents both buffers.
  virtual void BecomeCurrent();

  static void ForgetCurrent();
  static TRef<TVell2DGraphics> CurrentDrawGraphics();
  // A new context with the default state, viewport over the whole backend and the default
  // font; not made current.
  static TRef<TVell2DGraphics> Wrap(const TRef<TGraphics>& backend,
                                    const TRef<TVell2DDriver>& driver);
};

// The current 2D driver, or null.
TRef<TVell2DDriver> CurrentDrawDriver();

// The current context and driver for a public drawing call; with no graphics open, an error
// names the call and says to call OpenGraphics first.
TVell2DGraphics& DrawGraphicsFor(const char* call);
TVell2DDriver& DrawDriverFor(const char* call);

// Hands the context's draw target (or the screen) to its driver, which must be current. False,
// with the screen as the target, when the driver cannot draw into the target's frame.
bool ApplyDrawTarget(TVell2DGraphics& g);

// Recomputes the current context's matrix from its rotation and scale and hands it to the
// driver and to image collision.
void UpdateDrawMatrix();
