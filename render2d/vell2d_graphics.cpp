#include "render2d/vell2d_graphics.h"

#include <cmath>

#include "graphics/current_graphics.h"
#include "graphics/open_graphics.h"
#include "render2d/collision.h"
#include "render2d/draw_primitives.h"
#include "render2d/draw_state.h"
#include "render2d/draw_text.h"

namespace {

struct TDrawCurrent {
  TRef<TVell2DGraphics> graphics;
  TRef<TVell2DDriver> driver;
};

// Never destroyed: exit handlers may still close the current context.
TDrawCurrent& Current() {
  static TDrawCurrent* current = new TDrawCurrent;
  return *current;
}

constexpr double kRadiansPerDegree = 0.017453292519943295;

}  // namespace

TRef<TGraphicsDriver> TVell2DGraphics::OwnerDriver() const {
  return Driver;
}

void TVell2DGraphics::QuerySettings(int32_t& width, int32_t& height, int32_t& depth, int32_t& hertz,
                                    int32_t& flags) {
  if (Backend == nullptr) {
    width = height = depth = hertz = flags = 0;
    return;
  }
  Backend->QuerySettings(width, height, depth, hertz, flags);
}

void TVell2DGraphics::CloseContext() {
  if (Backend == nullptr) return;
  Target = nullptr;
  Shader = nullptr;
  Backend->CloseContext();
  Backend = nullptr;
  Driver = nullptr;
}

void TVell2DGraphics::PushDrawState() {
  if (Target != nullptr && !ApplyDrawTarget(*this)) {
    ViewportX = ScreenViewportX;
    ViewportY = ScreenViewportY;
    ViewportWidth = ScreenViewportWidth;
    ViewportHeight = ScreenViewportHeight;
  }
  SetDrawBlend(BlendMode);
  SetDrawColor(ColorRed, ColorGreen, ColorBlue);
  SetDrawAlpha(Alpha);
  SetClearColor(ClearRed, ClearGreen, ClearBlue);
  SetDrawLineWidth(LineWidth);
  SetDrawRotation(Rotation);
  SetDrawScale(ScaleX, ScaleY);
  SetViewportRect(ViewportX, ViewportY, ViewportWidth, ViewportHeight);
  SetDrawOrigin(OriginX, OriginY);
  SetDrawHandle(-HandleOffsetX, -HandleOffsetY);
  SetDrawFont(Font);
  // Last, so that the shader's program takes the projection and blend set above.
  SetDrawShader(Shader);
}

void TVell2DGraphics::BecomeCurrent() {
  // Both entries are set before the push, which is only for the current context. UpdateDrawMatrix,
  // for one, dereferences them without a null check.
  Current().graphics = TRef<TVell2DGraphics>(this);
  Current().driver = Driver;
  PushDrawState();
  if (Primed == 0) {
    // Both buffers of a fresh context start cleared, whichever one the first frame draws into.
    ClearGraphics();
    FlipGraphics(0);
    ClearGraphics();
    FlipGraphics(0);
    Primed = 1;
  }
}

void TVell2DGraphics::ForgetCurrent() {
  Current().graphics = nullptr;
  Current().driver = nullptr;
}

TRef<TVell2DGraphics> TVell2DGraphics::CurrentDrawGraphics() {
  return Current().graphics;
}

TRef<TVell2DGraphics> TVell2DGraphics::Wrap(const TRef<TGraphics>& backend,
                                            const TRef<TVell2DDriver>& driver) {
  int32_t width = 0, height = 0, depth = 0, hertz = 0, flags = 0;
  backend->QuerySettings(width, height, depth, hertz, flags);
  TRef<TImageFont> font = DefaultImageFont();
  auto graphics = MakeRef<TVell2DGraphics>();
  graphics->Font = font;
  graphics->ViewportWidth = width;
  graphics->ViewportHeight = height;
  graphics->Backend = backend;
  graphics->Driver = driver;
  return graphics;
}

TRef<TVell2DDriver> CurrentDrawDriver() {
  return Current().driver;
}

TVell2DGraphics& DrawGraphicsFor(const char* call) {
  if (Current().graphics == nullptr) ThrowNoGraphicsOpen(call);
  return *Current().graphics.Get();
}

TVell2DDriver& DrawDriverFor(const char* call) {
  if (Current().driver == nullptr) ThrowNoGraphicsOpen(call);
  return *Current().driver.Get();
}

void UpdateDrawMatrix() {
  TVell2DGraphics& g = *Current().graphics;
  // With Rotation 90, ScaleX 2 and ScaleY 3, s is 1 and c about 0, so the matrix is about (0, -3,
  // 2, 0). The local point (1, 0) then lands at (0, 2), below the origin, which is a clockwise
  // turn on a y-down screen.
  const double radians = g.Rotation * kRadiansPerDegree;
  const float s = static_cast<float>(std::sin(radians));
  const float c = static_cast<float>(std::cos(radians));
  g.MatrixXX = c * g.ScaleX;
  g.MatrixXY = -s * g.ScaleY;
  g.MatrixYX = s * g.ScaleX;
  g.MatrixYY = c * g.ScaleY;
  Current().driver->ApplyTransform(g.MatrixXX, g.MatrixXY, g.MatrixYX, g.MatrixYY);
  SetCollisionMatrix(g.MatrixXX, g.MatrixXY, g.MatrixYX, g.MatrixYY);
}
