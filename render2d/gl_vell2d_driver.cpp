#include "render2d/gl_vell2d_driver.h"

#include <algorithm>
#include <cmath>

#include "graphics/current_graphics.h"
#include "graphics/gl_graphics_driver.h"
#include "pixmap/pixmap_mirror.h"
#include "platform/opengl.h"
#include "render2d/gl_driver_helpers.h"
#include "render2d/gl_image_frame.h"
#include "render2d/gl_render_state.h"

namespace {

// Draws unblended for as long as it lives and then gives the blend back, also when the pixel
// work raises.
class TOpaqueBlendScope {
 public:
  explicit TOpaqueBlendScope(TGLVell2DDriver& driver)
      : driver_(driver), remembered_(GLRenderState().blendMode) {
    driver_.ApplyBlend(BLEND_OPAQUE);
  }
  ~TOpaqueBlendScope() { driver_.ApplyBlend(remembered_); }
  TOpaqueBlendScope(const TOpaqueBlendScope&) = delete;
  TOpaqueBlendScope& operator=(const TOpaqueBlendScope&) = delete;

 private:
  TGLVell2DDriver& driver_;
  const int32_t remembered_;
};

}  // namespace

TString TGLVell2DDriver::ToString() const {
  return Str("OpenGL");
}

std::vector<TRef<TGraphicsMode>> TGLVell2DDriver::ListModes() {
  return GetGLGraphicsDriver()->ListModes();
}

TRef<TGraphics> TGLVell2DDriver::AttachToWindow(TWindowHandle window, int32_t flags) {
  TRef<TGraphics> backend = GetGLGraphicsDriver()->AttachToWindow(window, flags);
  // A failed creation is passed on as null instead of being wrapped.
  if (backend == nullptr) return nullptr;
  return TVell2DGraphics::Wrap(backend, TRef<TVell2DDriver>(this));
}

TRef<TGraphics> TGLVell2DDriver::CreateContext(int32_t width, int32_t height, int32_t depth,
                                               int32_t hertz, int32_t flags) {
  TRef<TGraphics> backend =
      GetGLGraphicsDriver()->CreateContext(width, height, depth, hertz, flags);
  if (backend == nullptr) return nullptr;
  return TVell2DGraphics::Wrap(backend, TRef<TVell2DDriver>(this));
}

void TGLVell2DDriver::MakeCurrent(const TRef<TGraphics>& graphics) {
  // The framebuffer belongs to the context current until now.
  ApplyTarget(nullptr, 0, 0);
  if (graphics == nullptr) {
    TVell2DGraphics::ForgetCurrent();
    GetGLGraphicsDriver()->MakeCurrent(nullptr);
    return;
  }
  // Anything but a wrapper made by a 2D driver is a caller error, raised by the null reference.
  TRef<TVell2DGraphics> wrapper = graphics.As<TVell2DGraphics>();
  GetGLGraphicsDriver()->MakeCurrent(wrapper->Backend);
  ResetContextState(wrapper);
  wrapper->BecomeCurrent();
}

void TGLVell2DDriver::PresentFrame(int32_t sync) {
  GetGLGraphicsDriver()->PresentFrame(sync);
}

void TGLVell2DDriver::FinishFrame() {
  GetGLGraphicsDriver()->FinishFrame();
}

void TGLVell2DDriver::ResetContextState(const TRef<TVell2DGraphics>& graphics) {
  int32_t width = 0, height = 0, depth = 0, hertz = 0, flags = 0;
  graphics->QuerySettings(width, height, depth, hertz, flags);
  TGLRenderState& s = GLRenderState();
  s.blendMode = 0;
  s.boundTexture = 0;
  s.texturing = 0;
  glDisable(GL_TEXTURE_2D);
  SetProjection(width, height);
}

void TGLVell2DDriver::SetProjection(int32_t width, int32_t height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (targetHeight_ > 0) {
    glOrtho(0, width, 0, height, -1, 1);
  } else {
    glOrtho(0, width, height, 0, -1, 1);
  }
  glMatrixMode(GL_MODELVIEW);
  glViewport(0, 0, width, height);
}

int32_t TGLVell2DDriver::TargetWidth() const {
  return targetWidth_ > 0 ? targetWidth_ : CurrentGraphicsWidth();
}

int32_t TGLVell2DDriver::TargetHeight() const {
  return targetHeight_ > 0 ? targetHeight_ : CurrentGraphicsHeight();
}

int32_t TGLVell2DDriver::WindowY(int32_t y, int32_t height) const {
  return targetHeight_ > 0 ? y : TargetHeight() - y - height;
}

int32_t TGLVell2DDriver::MaxTargetSize() {
  if (FramebufferApi() == nullptr) return 0;
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  return largest;
}

TRef<TImageFrame> TGLVell2DDriver::MakeTargetFrame(const TRef<TPixmap>& pixmap, int32_t flags) {
  TSharedContextScope shared;
  return TGLImageFrame::BuildTarget(pixmap, flags);
}

bool TGLVell2DDriver::ApplyTarget(const TRef<TImageFrame>& frame, int32_t width, int32_t height) {
  const bool screen = frame == nullptr;
  if (screen && targetWidth_ == 0) return true;
  TRef<TGLImageFrame> texture = frame.As<TGLImageFrame>();
  const bool bound = texture != nullptr && target_.Bind(texture->TextureName);
  if (!bound) target_.Release();
  targetWidth_ = bound ? width : 0;
  targetHeight_ = bound ? height : 0;
  // With no context current there is nothing to set up.
  if (bound || CurrentGraphicsWidth() > 0) SetProjection(TargetWidth(), TargetHeight());
  return bound || screen;
}

TRef<TPixmap> TGLVell2DDriver::ReadTargetFrame(const TRef<TImageFrame>& frame, int32_t width,
                                               int32_t height) {
  TRef<TGLImageFrame> texture = frame.As<TGLImageFrame>();
  if (texture == nullptr || FramebufferApi() == nullptr) return nullptr;
  TRef<TPixmap> pixmap = TPixmap::Allocate(width, height, PIXFMT_RGBA8888, 4);
  target_.ReadTexture(texture->TextureName, width, height, pixmap->pixels);
  return pixmap;
}

TRef<TImageFrame> TGLVell2DDriver::MakeImageFrame(const TRef<TPixmap>& pixmap, int32_t flags) {
  // Textures made in the shared context are visible to every context of the process.
  TSharedContextScope shared;
  return TGLImageFrame::BuildFromPixmap(pixmap, flags);
}

void TGLVell2DDriver::ApplyBlend(int32_t mode) {
  TGLRenderState& s = GLRenderState();
  // The cached mode must match the context's real state, so blending has to be changed through
  // this method alone.
  if (mode == s.blendMode) return;
  s.blendMode = mode;
  // Each case sets both blending and the alpha test, so the result does not depend on the mode
  // before it. An unlisted mode draws as opaque.
  switch (mode) {
    case BLEND_CUTOUT:
      glDisable(GL_BLEND);
      glEnable(GL_ALPHA_TEST);
      // Pixels are kept whole or dropped: an alpha of 128 out of 255 passes and 127 does not.
      glAlphaFunc(GL_GEQUAL, 0.5f);
      break;
    case BLEND_TRANSLUCENT:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDisable(GL_ALPHA_TEST);
      break;
    case BLEND_ADDITIVE:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      glDisable(GL_ALPHA_TEST);
      break;
    case BLEND_MULTIPLY:
      glEnable(GL_BLEND);
      // Source times destination; the source alpha has no effect on the colour in this mode.
      glBlendFunc(GL_DST_COLOR, GL_ZERO);
      glDisable(GL_ALPHA_TEST);
      break;
    default:
      glDisable(GL_BLEND);
      glDisable(GL_ALPHA_TEST);
      break;
  }
}

void TGLVell2DDriver::ApplyAlpha(float alpha) {
  if (alpha > 1.0f) alpha = 1.0f;
  if (!(alpha >= 0.0f)) alpha = 0.0f;  // below 0, or not a number
  TGLRenderState& s = GLRenderState();
  // The fraction is cut off, not rounded: an alpha of 0.5 gives 127.
  s.colour[3] = static_cast<GLubyte>(alpha * 255.0f);
  glColor4ubv(s.colour);
}

void TGLVell2DDriver::ApplyColor(int32_t red, int32_t green, int32_t blue) {
  TGLRenderState& s = GLRenderState();
  s.colour[0] = ClampColorComponent(red);
  s.colour[1] = ClampColorComponent(green);
  s.colour[2] = ClampColorComponent(blue);
  glColor4ubv(s.colour);
}

void TGLVell2DDriver::ApplyClearColor(int32_t red, int32_t green, int32_t blue) {
  glClearColor(ClampColorComponent(red) / 255.0f, ClampColorComponent(green) / 255.0f,
               ClampColorComponent(blue) / 255.0f, 1.0f);
}

void TGLVell2DDriver::ApplyViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  const int32_t contextHeight = TargetHeight();
  if (x == 0 && y == 0 && width == TargetWidth() && height == contextHeight) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, WindowY(y, height), width, height);
}

// Makes no OpenGL call; the matrix takes effect on vertices emitted afterwards.
void TGLVell2DDriver::ApplyTransform(float xx, float xy, float yx, float yy) {
  TGLRenderState& s = GLRenderState();
  s.xx = xx;
  s.xy = xy;
  s.yx = yx;
  s.yy = yy;
}

void TGLVell2DDriver::ApplyLineWidth(float width) {
  glLineWidth(width);
}

void TGLVell2DDriver::ClearViewport() {
  // glClear obeys the scissor box, so only the area set by ApplyViewport is cleared.
  glClear(GL_COLOR_BUFFER_BIT);
}

// Points and lines sit on pixel centres, so that they cover the pixel they name.
void TGLVell2DDriver::RenderPoint(float x, float y) {
  DisableTexturing();
  glBegin(GL_POINTS);
  // The matrix is not applied here, so x and y must already be the final position.
  glVertex2f(x + 0.5f, y + 0.5f);
  glEnd();
}

void TGLVell2DDriver::RenderLine(float x0, float y0, float x1, float y1, float tx, float ty) {
  const TGLRenderState& s = GLRenderState();
  DisableTexturing();
  glBegin(GL_LINES);
  // The half pixel is added to the translation, after the matrix, so rotation and scaling leave it
  // unchanged.
  EmitVertex(s, x0, y0, tx + 0.5f, ty + 0.5f);
  EmitVertex(s, x1, y1, tx + 0.5f, ty + 0.5f);
  glEnd();
}

void TGLVell2DDriver::RenderRect(float x0, float y0, float x1, float y1, float tx, float ty) {
  const TGLRenderState& s = GLRenderState();
  DisableTexturing();
  glBegin(GL_QUADS);
  EmitVertex(s, x0, y0, tx, ty);
  EmitVertex(s, x1, y0, tx, ty);
  EmitVertex(s, x1, y1, tx, ty);
  EmitVertex(s, x0, y1, tx, ty);
  glEnd();
}

void TGLVell2DDriver::RenderOval(float x0, float y0, float x1, float y1, float tx, float ty) {
  const float rx = (x1 - x0) * 0.5f;
  const float ry = (y1 - y0) * 0.5f;
  // About one segment per pixel of the two radii, at least 12, a multiple of 4 so that the
  // extreme points are vertices.
  int32_t n = static_cast<int32_t>(std::fabs(rx) + std::fabs(ry));
  n = std::max(n, 12) & ~3;
  const float cx = x0 + rx;
  const float cy = y0 + ry;
  const TGLRenderState& s = GLRenderState();
  DisableTexturing();
  glBegin(GL_POLYGON);
  for (int32_t i = 0; i < n; ++i) {
    const float a =
        static_cast<float>(i) * 360.0f / static_cast<float>(n) * kGLDriverRadiansPerDegree;
    EmitVertex(s, cx + rx * std::cos(a), cy - ry * std::sin(a), tx, ty);
  }
  glEnd();
}

void TGLVell2DDriver::RenderPolygon(std::span<const float> xy, float hx, float hy, float tx,
                                    float ty) {
  // Coordinates come in x, y pairs, and fewer than three points enclose no area.
  if (xy.size() < 6 || xy.size() % 2 != 0) return;
  const TGLRenderState& s = GLRenderState();
  DisableTexturing();
  glBegin(GL_POLYGON);
  // hx and hy are added before the matrix and so turn and scale with the shape; tx and ty are
  // added after it.
  for (size_t i = 0; i < xy.size(); i += 2) EmitVertex(s, xy[i] + hx, xy[i + 1] + hy, tx, ty);
  glEnd();
}

void TGLVell2DDriver::RenderPixmap(const TRef<TPixmap>& pixmap, int32_t x, int32_t y) {
  DisableTexturing();
  TOpaqueBlendScope opaque(*this);
  // OpenGL takes rows in window order: up the screen, bottom first, but down a target.
  const bool target = targetHeight_ > 0;
  TRef<TPixmap> rows = target ? pixmap : MirrorPixmapY(pixmap);
  if (rows->format != PIXFMT_RGBA8888) rows = ConvertPixmapFormat(rows, PIXFMT_RGBA8888);
  // The raster position starts valid at the top-left corner; a bitmap of no pixels then moves
  // it to the destination's corner of lowest window y, even outside the context.
  glRasterPos2i(0, 0);
  const int32_t moveY = target ? y : -y - rows->height;
  glBitmap(0, 0, 0, 0, static_cast<float>(x), static_cast<float>(moveY), nullptr);
  glDrawPixels(rows->width, rows->height, GL_RGBA, GL_UNSIGNED_BYTE, rows->pixels);
}

TRef<TPixmap> TGLVell2DDriver::ReadPixmap(int32_t x, int32_t y, int32_t width, int32_t height) {
  // A rectangle of negative size holds no pixels; it must not size the pixmap.
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Unlike drawing, reading is untouched by the blend and the alpha test.
  TRef<TPixmap> pixmap = TPixmap::Allocate(width, height, PIXFMT_RGBA8888, 4);
  glReadPixels(x, WindowY(y, height), width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixmap->pixels);
  return targetHeight_ > 0 ? pixmap : MirrorPixmapY(pixmap);
}

TRef<TGLVell2DDriver> GLVell2DDriver() {
  // The data-type registry keeps the instance alive for the life of the process.
  static TGLVell2DDriver* driver = new TGLVell2DDriver;
  return TRef<TGLVell2DDriver>(driver);
}
