#include "render2d/draw_state_scope.h"

#include "render2d/draw_state.h"
#include "render2d/draw_text.h"
#include "render2d/image_functions.h"
#include "render2d/render_image.h"
#include "render2d/shader.h"
#include "render2d/vell2d_graphics.h"

TDrawState CaptureDrawState() {
  TDrawState s;
  GetDrawColor(s.ColorRed, s.ColorGreen, s.ColorBlue);
  s.Alpha = GetDrawAlpha();
  s.Blend = GetDrawBlend();
  GetClearColor(s.ClearRed, s.ClearGreen, s.ClearBlue);
  s.LineWidth = GetDrawLineWidth();
  s.Rotation = GetDrawRotation();
  GetDrawScale(s.ScaleX, s.ScaleY);
  GetDrawHandle(s.HandleX, s.HandleY);
  GetDrawOrigin(s.OriginX, s.OriginY);
  GetViewportRect(s.ViewportX, s.ViewportY, s.ViewportWidth, s.ViewportHeight);
  s.Font = GetDrawFont();
  GetImageMaskColor(s.MaskRed, s.MaskGreen, s.MaskBlue);
  s.Target = DrawTarget();
  s.Shader = DrawShader();
  return s;
}

void RestoreDrawState(const TDrawState& s) {
  // First, so that the viewport set below is the one kept for the target.
  SetDrawTarget(s.Target);
  SetDrawColor(s.ColorRed, s.ColorGreen, s.ColorBlue);
  SetDrawAlpha(s.Alpha);
  SetDrawBlend(s.Blend);
  SetClearColor(s.ClearRed, s.ClearGreen, s.ClearBlue);
  SetDrawLineWidth(s.LineWidth);
  SetDrawRotationScale(s.Rotation, s.ScaleX, s.ScaleY);
  SetDrawHandle(s.HandleX, s.HandleY);
  SetDrawOrigin(s.OriginX, s.OriginY);
  SetViewportRect(s.ViewportX, s.ViewportY, s.ViewportWidth, s.ViewportHeight);
  SetDrawFont(s.Font);
  SetImageMaskColor(s.MaskRed, s.MaskGreen, s.MaskBlue);
  SetDrawShader(s.Shader);
}

// When the capture raises, the scope was never constructed, so its destructor does not run.
TDrawStateScope::TDrawStateScope() : Saved(CaptureDrawState()) {}

TDrawStateScope::~TDrawStateScope() {
  // A destructor must not raise; with nothing current there is nothing to put the state into.
  if (TVell2DGraphics::CurrentDrawGraphics() == nullptr || CurrentDrawDriver() == nullptr) return;
  // The state goes into whichever graphics is current when the block ends.
  RestoreDrawState(Saved);
}
