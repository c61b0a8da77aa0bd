#include "render2d/shader_vell2d_driver.h"

#include <algorithm>
#include <cmath>

#include "core/warning.h"
#include "graphics/current_graphics.h"
#include "graphics/gl_graphics_driver.h"
#include "graphics/open_graphics.h"
#include "pixmap/pixmap_mirror.h"
#include "render2d/gl_driver_helpers.h"
#include "render2d/gl_image_frame.h"
#include "render2d/gl_vell2d_driver.h"
#include "render2d/shader_image_frame.h"

namespace {

// Draws unblended for as long as it lives and then gives the blend back, also when the pixel
// work raises.
class TOpaqueBlendScope {
 public:
  TOpaqueBlendScope(TShaderVell2DDriver& driver, int32_t remembered)
      : driver_(driver), remembered_(remembered) {
    driver_.ApplyBlend(BLEND_OPAQUE);
  }
  ~TOpaqueBlendScope() { driver_.ApplyBlend(remembered_); }
  TOpaqueBlendScope(const TOpaqueBlendScope&) = delete;
  TOpaqueBlendScope& operator=(const TOpaqueBlendScope&) = delete;

 private:
  TShaderVell2DDriver& driver_;
  const int32_t remembered_;
};

// A texture of the pixmap's own size for one pixel copy, deleted with the object.
class TCopyTexture {
 public:
  explicit TCopyTexture(const TRef<TPixmap>& rgba) {
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->width, rgba->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba->pixels);
  }
  ~TCopyTexture() { glDeleteTextures(1, &name_); }
  TCopyTexture(const TCopyTexture&) = delete;
  TCopyTexture& operator=(const TCopyTexture&) = delete;
  GLuint Name() const { return name_; }

 private:
  GLuint name_ = 0;
};

// Rows packed without padding, as OpenGL ES takes them (it has no unpack row length).
TRef<TPixmap> PackedRgba(const TRef<TPixmap>& pixmap) {
  TRef<TPixmap> packed = TPixmap::Allocate(pixmap->width, pixmap->height, PIXFMT_RGBA8888, 4);
  packed->PasteFrom(pixmap, 0, 0);
  return packed;
}

}  // namespace

class TShaderVell2DDriver::TBuiltInProgramScope {
 public:
  explicit TBuiltInProgramScope(TShaderVell2DDriver& driver) : driver_(driver) {
    if (driver_.effect_ != nullptr) driver_.UseProgramOf(nullptr);
  }
  // The effect's own uniforms stay in its program, and its images on their units.
  ~TBuiltInProgramScope() {
    if (driver_.effect_ != nullptr) driver_.UseProgramOf(driver_.effect_);
  }
  TBuiltInProgramScope(const TBuiltInProgramScope&) = delete;
  TBuiltInProgramScope& operator=(const TBuiltInProgramScope&) = delete;

 private:
  TShaderVell2DDriver& driver_;
};

TString TShaderVell2DDriver::ToString() const {
  return Str("OpenGL shaders");
}

std::vector<TRef<TGraphicsMode>> TShaderVell2DDriver::ListModes() {
  return GetGLGraphicsDriver()->ListModes();
}

bool TShaderVell2DDriver::Ready(std::string& reason) {
  if (tried_ == 0) {
    tried_ = 1;
    const TShaderGLApi* gl = ShaderGLApi();
    if (gl == nullptr) {
      failure_ = "this OpenGL is older than 2.0";
    } else {
      for (int k = 0; k < 4 && failure_.empty(); ++k) {
        failure_ = builtIn_[k / 2][k % 2].Build(*gl, k / 2 == 1, k % 2 == 1);
      }
    }
  }
  reason = failure_;
  return failure_.empty();
}

TRef<TGraphics> TShaderVell2DDriver::Adopt(const TRef<TGraphics>& backend) {
  if (backend == nullptr) return nullptr;
  std::string reason;
  bool ready = false;
  {
    batch_.Flush();
    // The program is shared by every context, as textures are; it is built where they are.
    TSharedContextScope shared;
    ready = Ready(reason);
  }
  if (ready) return TVell2DGraphics::Wrap(backend, TRef<TVell2DDriver>(this));
  static bool warned = false;
  if (!warned) {
    warned = true;
    WriteWarning("the shader 2D driver cannot draw (" + reason +
                 "); drawing with the OpenGL 1.1 driver instead");
  }
  return TVell2DGraphics::Wrap(backend, GLVell2DDriver());
}

TRef<TGraphics> TShaderVell2DDriver::AttachToWindow(TWindowHandle window, int32_t flags) {
  return Adopt(GetGLGraphicsDriver()->AttachToWindow(window, flags));
}

TRef<TGraphics> TShaderVell2DDriver::CreateContext(int32_t width, int32_t height, int32_t depth,
                                                   int32_t hertz, int32_t flags) {
  return Adopt(GetGLGraphicsDriver()->CreateContext(width, height, depth, hertz, flags));
}

void TShaderVell2DDriver::MakeCurrent(const TRef<TGraphics>& graphics) {
  // What is batched, and the framebuffer, belong to the context current until now.
  ApplyTarget(nullptr, 0, 0);
  batch_.Flush();
  shader_ = nullptr;
  effect_ = nullptr;
  drawing_ = &builtIn_[1][0];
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

void TShaderVell2DDriver::PresentFrame(int32_t sync) {
  batch_.Flush();
  GetGLGraphicsDriver()->PresentFrame(sync);
}

void TShaderVell2DDriver::FinishFrame() {
  batch_.Flush();
  GetGLGraphicsDriver()->FinishFrame();
}

void TShaderVell2DDriver::ResetContextState(const TRef<TVell2DGraphics>& graphics) {
  int32_t width = 0, height = 0, depth = 0, hertz = 0, flags = 0;
  graphics->QuerySettings(width, height, depth, hertz, flags);
  const TShaderGLApi& gl = *ShaderGLApi();
  alphaCut_ = 0.0f;
  batch_.Begin(gl, BuiltIn(true));
  drawing_ = &BuiltIn(true);
  glDisable(GL_BLEND);
  blendMode_ = 0;
  SetProjection(width, height);
}

void TShaderVell2DDriver::SetProjection(int32_t width, int32_t height) {
  // The matrix glOrtho(0, width, height, 0, -1, 1) makes on the screen and glOrtho(0, width, 0,
  // height, -1, 1) in a target, so vertices land where they do through the OpenGL 1.1 driver.
  // Column by column.
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Window y grows with pixel y in a target, against it on the screen.
  const float up = targetHeight_ > 0 ? 1.0f : -1.0f;
  const float sy = 2.0f * up / h;
  const float projection[16] = {2.0f / w, 0, 0, 0, 0, sy, 0, 0, 0, 0, -1, 0, -1, -up, 0, 1};
  std::copy(projection, projection + 16, projection_);
  pixelY_[0] = targetHeight_ > 0 ? 0.0f : h;
  pixelY_[1] = up;
  ShaderGLApi()->UniformMatrix4fv(drawing_->Projection, 1, GL_FALSE, projection_);
  ShaderGLApi()->Uniform2f(drawing_->PixelY, pixelY_[0], pixelY_[1]);
  glViewport(0, 0, width, height);
}

int32_t TShaderVell2DDriver::TargetWidth() const {
  return targetWidth_ > 0 ? targetWidth_ : CurrentGraphicsWidth();
}

int32_t TShaderVell2DDriver::TargetHeight() const {
  return targetHeight_ > 0 ? targetHeight_ : CurrentGraphicsHeight();
}

int32_t TShaderVell2DDriver::WindowY(int32_t y, int32_t height) const {
  return targetHeight_ > 0 ? y : TargetHeight() - y - height;
}

int32_t TShaderVell2DDriver::MaxTargetSize() {
  if (FramebufferApi() == nullptr) return 0;
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  return largest;
}

TRef<TImageFrame> TShaderVell2DDriver::MakeTargetFrame(const TRef<TPixmap>& pixmap, int32_t flags) {
  batch_.Flush();
  TRef<TGLImageFrame> texture;
  {
    TSharedContextScope shared;
    texture = TGLImageFrame::BuildTarget(pixmap, flags);
  }
  batch_.ForgetBoundTexture();
  return MakeRef<TShaderImageFrame>(*this, texture);
}

bool TShaderVell2DDriver::ApplyTarget(const TRef<TImageFrame>& frame, int32_t width,
                                      int32_t height) {
  const bool screen = frame == nullptr;
  if (screen && targetTexture_ == 0) return true;
  batch_.Flush();
  TRef<TShaderImageFrame> shaderFrame = frame.As<TShaderImageFrame>();
  const GLuint texture = shaderFrame == nullptr ? 0 : shaderFrame->Texture()->TextureName;
  const bool bound = texture != 0 && target_.Bind(texture);
  if (!bound) target_.Release();
  targetTexture_ = bound ? texture : 0;
  targetWidth_ = bound ? width : 0;
  targetHeight_ = bound ? height : 0;
  // With no context current there is nothing to set up.
  if (bound || CurrentGraphicsWidth() > 0) SetProjection(TargetWidth(), TargetHeight());
  return bound || screen;
}

TRef<TPixmap> TShaderVell2DDriver::ReadTargetFrame(const TRef<TImageFrame>& frame, int32_t width,
                                                   int32_t height) {
  TRef<TShaderImageFrame> shaderFrame = frame.As<TShaderImageFrame>();
  if (shaderFrame == nullptr || FramebufferApi() == nullptr) return nullptr;
  batch_.Flush();
  TRef<TPixmap> pixmap = TPixmap::Allocate(width, height, PIXFMT_RGBA8888, 4);
  target_.ReadTexture(shaderFrame->Texture()->TextureName, width, height, pixmap->pixels);
  return pixmap;
}

TRef<TImageFrame> TShaderVell2DDriver::MakeImageFrame(const TRef<TPixmap>& pixmap, int32_t flags) {
  batch_.Flush();
  TRef<TGLImageFrame> texture;
  {
    // Textures made in the shared context are visible to every context of the process.
    TSharedContextScope shared;
    texture = TGLImageFrame::BuildFromPixmap(pixmap, flags);
  }
  batch_.ForgetBoundTexture();
  return MakeRef<TShaderImageFrame>(*this, texture);
}

void TShaderVell2DDriver::ApplyBlend(int32_t mode) {
  if (mode == blendMode_) return;
  batch_.Flush();
  blendMode_ = mode;
  float cut = 0.0f;
  switch (mode) {
    case BLEND_CUTOUT:
      glDisable(GL_BLEND);
      cut = 0.5f;
      break;
    case BLEND_TRANSLUCENT:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BLEND_ADDITIVE:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
    case BLEND_MULTIPLY:
      glEnable(GL_BLEND);
      glBlendFunc(GL_DST_COLOR, GL_ZERO);
      break;
    default:
      glDisable(GL_BLEND);
      break;
  }
  alphaCut_ = cut;
  if (IsBuiltIn(drawing_)) {
    UseProgram(BuiltIn(drawing_ == &builtIn_[1][0] || drawing_ == &builtIn_[1][1]));
  } else {
    ShaderGLApi()->Uniform1f(drawing_->AlphaCut, alphaCut_);
  }
}

bool TShaderVell2DDriver::BuildShader(TShader& shader, std::string& error) {
  batch_.Flush();
  auto effect = MakeRef<TShaderEffectProgram>();
  {
    TSharedContextScope shared;
    error = effect->Program.BuildEffect(*ShaderGLApi(), shader.Source);
  }
  shader.ProgramSeq = ContextGeneration();
  shader.Program = error.empty() ? TRef<TObject>(effect) : nullptr;
  return error.empty();
}

void TShaderVell2DDriver::ApplyShader(const TRef<TShader>& shader) {
  if (shader == nullptr && shader_ == nullptr) return;
  batch_.Flush();
  if (shader != nullptr && shader->ProgramSeq != ContextGeneration()) {
    // Its program belongs to a display that has closed. The batch lets go of it first, in case
    // it is the one drawing.
    UseProgramOf(nullptr);
    shader_ = nullptr;
    effect_ = nullptr;
    std::string error;
    if (!BuildShader(*shader, error)) {
      WriteWarning(
          "SetDrawShader: the shader does not build on this display, drawing goes on "
          "without it: " +
          error);
    }
  }
  effect_ =
      shader == nullptr ? nullptr : dynamic_cast<TShaderEffectProgram*>(shader->Program.Get());
  shader_ = effect_ != nullptr ? shader : nullptr;
  UseProgramOf(effect_);
  if (effect_ != nullptr) SetShaderUniforms(*shader_, *effect_);
}

void TShaderVell2DDriver::ApplyShaderUniforms(const TShader& shader) {
  if (&shader != shader_.Get()) return;
  batch_.Flush();
  SetShaderUniforms(shader, *effect_);
}

void TShaderVell2DDriver::UseProgramOf(TShaderEffectProgram* effect) {
  UseProgram(effect != nullptr ? effect->Program : BuiltIn(true));
}

bool TShaderVell2DDriver::IsBuiltIn(const TShaderProgram* program) const {
  for (const auto& variants : builtIn_) {
    for (const TShaderProgram& variant : variants) {
      if (program == &variant) return true;
    }
  }
  return false;
}

void TShaderVell2DDriver::PrepareProgramFor(bool textured) {
  if (!IsBuiltIn(drawing_)) return;
  const TShaderProgram& wanted = BuiltIn(textured);
  if (drawing_ != &wanted) UseProgram(wanted);
}

void TShaderVell2DDriver::UseProgram(const TShaderProgram& program) {
  batch_.Flush();
  batch_.UseProgram(program, IsBuiltIn(&program) ? 0 : BlankTexture());
  drawing_ = &program;
  effectImage_ = kNoEffectImage;
  const TShaderGLApi& gl = *ShaderGLApi();
  gl.UniformMatrix4fv(program.Projection, 1, GL_FALSE, projection_);
  gl.Uniform1f(program.AlphaCut, alphaCut_);
  gl.Uniform2f(program.PixelY, pixelY_[0], pixelY_[1]);
}

void TShaderVell2DDriver::ForgetTexture(GLuint name) {
  batch_.ForgetTexture(name);
  // The name may come back for a texture of another size.
  if (effectImage_ == name) effectImage_ = kNoEffectImage;
}

void TShaderVell2DDriver::PrepareEffectImage(const TGLImageFrame* frame) {
  if (IsBuiltIn(drawing_)) return;
  const GLuint texture = frame != nullptr ? frame->TextureName : 0;
  if (texture == effectImage_) return;
  batch_.Flush();
  effectImage_ = texture;
  // Shapes sample the white texture, one texel that covers all of uv.
  float texel[2] = {1.0f, 1.0f}, uvMax[2] = {1.0f, 1.0f};
  if (frame != nullptr) {
    texel[0] = 1.0f / static_cast<float>(frame->TextureWidth);
    texel[1] = 1.0f / static_cast<float>(frame->TextureHeight);
    uvMax[0] = frame->U1;
    uvMax[1] = frame->V1;
  }
  const TShaderGLApi& gl = *ShaderGLApi();
  gl.Uniform2f(drawing_->ImageTexelSize, texel[0], texel[1]);
  gl.Uniform2f(drawing_->ImageUvMax, uvMax[0], uvMax[1]);
}

void TShaderVell2DDriver::SetShaderUniforms(const TShader& shader, TShaderEffectProgram& effect) {
  const TShaderGLApi& gl = *ShaderGLApi();
  for (const TShader::TFloatUniform& u : shader.Floats) {
    const GLint location = effect.Location(u.Name);
    const float* v = u.Values;
    switch (u.Count) {
      case 1:
        gl.Uniform1f(location, v[0]);
        break;
      case 2:
        gl.Uniform2f(location, v[0], v[1]);
        break;
      case 3:
        gl.Uniform3f(location, v[0], v[1], v[2]);
        break;
      default:
        gl.Uniform4f(location, v[0], v[1], v[2], v[3]);
        break;
    }
  }
  // Unit 0 is the frame's; the images take the units after it.
  GLint unit = 1;
  for (const auto& [name, image] : shader.Images) {
    GLuint texture = 0;
    // An image of no frames has nothing to read.
    if (image != nullptr && !image->Frames.empty()) {
      TRef<TShaderImageFrame> frame = image->ResolveFrame(0).As<TShaderImageFrame>();
      if (frame != nullptr) texture = frame->Texture()->TextureName;
    }
    gl.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.Uniform1i(effect.Location(name), unit);
    ++unit;
  }
}

GLuint TShaderVell2DDriver::BlankTexture() {
  if (blank_ != 0) return blank_;
  TSharedContextScope shared;
  const GLubyte white[4] = {255, 255, 255, 255};
  glGenTextures(1, &blank_);
  glBindTexture(GL_TEXTURE_2D, blank_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  return blank_;
}

void TShaderVell2DDriver::ApplyAlpha(float alpha) {
  if (alpha > 1.0f) alpha = 1.0f;
  if (!(alpha >= 0.0f)) alpha = 0.0f;  // below 0, or not a number
  colour_[3] = static_cast<GLubyte>(alpha * 255.0f);
}

void TShaderVell2DDriver::ApplyColor(int32_t red, int32_t green, int32_t blue) {
  colour_[0] = ClampColorComponent(red);
  colour_[1] = ClampColorComponent(green);
  colour_[2] = ClampColorComponent(blue);
}

void TShaderVell2DDriver::ApplyClearColor(int32_t red, int32_t green, int32_t blue) {
  glClearColor(ClampColorComponent(red) / 255.0f, ClampColorComponent(green) / 255.0f,
               ClampColorComponent(blue) / 255.0f, 1.0f);
}

void TShaderVell2DDriver::ApplyViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  batch_.Flush();
  const int32_t contextHeight = TargetHeight();
  if (x == 0 && y == 0 && width == TargetWidth() && height == contextHeight) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, WindowY(y, height), width, height);
}

void TShaderVell2DDriver::ApplyTransform(float xx, float xy, float yx, float yy) {
  // Vertices are placed on the processor, so the batch goes on across a new matrix.
  xx_ = xx;
  xy_ = xy;
  yx_ = yx;
  yy_ = yy;
}

void TShaderVell2DDriver::ApplyLineWidth(float width) {
  lineWidth_ = width;
}

void TShaderVell2DDriver::ClearViewport() {
  batch_.Flush();
  glClear(GL_COLOR_BUFFER_BIT);
}

void TShaderVell2DDriver::Place(TShaderVertex& v, float x, float y, float tx, float ty) const {
  v.X = x * xx_ + y * xy_ + tx;
  v.Y = x * yx_ + y * yy_ + ty;
  std::copy(colour_, colour_ + 4, v.Color);
}

void TShaderVell2DDriver::EmitQuad(const TGLImageFrame* frame, float x0, float y0, float x1,
                                   float y1, float tx, float ty) {
  const GLuint texture = frame != nullptr ? frame->TextureName : 0;
  // The target's own texture is sampled as it stood after what was drawn into it so far.
  if (texture != 0 && texture == targetTexture_) batch_.Flush();
  PrepareProgramFor(texture != 0);
  PrepareEffectImage(frame);
  const float u0 = frame != nullptr ? frame->U0 : 0.0f, v0 = frame != nullptr ? frame->V0 : 0.0f;
  const float u1 = frame != nullptr ? frame->U1 : 0.0f, v1 = frame != nullptr ? frame->V1 : 0.0f;
  TShaderVertex v[4];
  Place(v[0], x0, y0, tx, ty);
  Place(v[1], x1, y0, tx, ty);
  Place(v[2], x1, y1, tx, ty);
  Place(v[3], x0, y1, tx, ty);
  v[0].U = v[3].U = u0;
  v[1].U = v[2].U = u1;
  v[0].V = v[1].V = v0;
  v[2].V = v[3].V = v1;
  batch_.AddQuad(texture, v[0], v[1], v[2], v[3]);
}

void TShaderVell2DDriver::AddFanCorner(TFan& fan, float x, float y, float tx, float ty) {
  TShaderVertex corner;
  Place(corner, x, y, tx, ty);
  if (fan.Corners >= 2) {
    PrepareProgramFor(false);
    PrepareEffectImage(nullptr);
    batch_.AddTriangle(fan.First, fan.Previous, corner);
  }
  if (fan.Corners == 0) fan.First = corner;
  fan.Previous = corner;
  ++fan.Corners;
}

// Points and lines sit on pixel centres, so that they cover the pixel they name.
void TShaderVell2DDriver::RenderPoint(float x, float y) {
  PrepareProgramFor(false);
  PrepareEffectImage(nullptr);
  const float corners[4][2] = {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}};
  TShaderVertex v[4];
  for (int k = 0; k < 4; ++k) {
    v[k].X = corners[k][0];
    v[k].Y = corners[k][1];
    std::copy(colour_, colour_ + 4, v[k].Color);
  }
  batch_.AddQuad(0, v[0], v[1], v[2], v[3]);
}

void TShaderVell2DDriver::RenderLine(float x0, float y0, float x1, float y1, float tx, float ty) {
  PrepareProgramFor(false);
  PrepareEffectImage(nullptr);
  TShaderVertex a, b;
  Place(a, x0, y0, tx + 0.5f, ty + 0.5f);
  Place(b, x1, y1, tx + 0.5f, ty + 0.5f);
  // OpenGL rounds the width of a line that is not smoothed to a whole number of pixels.
  const float width = std::max(1.0f, std::round(lineWidth_));
  if (width <= 1.0f) {
    TShaderVertex* v = batch_.Reserve(GL_LINES, 0, 2);
    v[0] = a;
    v[1] = b;
    return;
  }
  // A wide line spreads across its minor axis, as OpenGL's does: its ends stay vertical on a
  // line that runs more across than down, horizontal otherwise.
  const float half = width * 0.5f;
  const float dx = b.X - a.X, dy = b.Y - a.Y;
  const bool acrossMajor = std::fabs(dx) >= std::fabs(dy);
  // Both ends go half a pixel back along the line, so that the ends fall between pixel centres
  // and the line covers its first pixel and not its last, as a one-pixel line does.
  const float major = std::max(std::fabs(dx), std::fabs(dy));
  if (major > 0.0f) {
    const float back = 0.5f / major;
    a.X -= dx * back, a.Y -= dy * back;
    b.X -= dx * back, b.Y -= dy * back;
  }
  const float ox = acrossMajor ? 0.0f : half;
  const float oy = acrossMajor ? half : 0.0f;
  // Around the line: both ends on one side, then back on the other.
  const TShaderVertex* ends[4] = {&a, &b, &b, &a};
  const float sides[4] = {-1, -1, 1, 1};
  TShaderVertex v[4];
  for (int k = 0; k < 4; ++k) {
    v[k] = *ends[k];
    v[k].X += sides[k] * ox;
    v[k].Y += sides[k] * oy;
  }
  batch_.AddQuad(0, v[0], v[1], v[2], v[3]);
}

void TShaderVell2DDriver::RenderRect(float x0, float y0, float x1, float y1, float tx, float ty) {
  EmitQuad(nullptr, x0, y0, x1, y1, tx, ty);
}

void TShaderVell2DDriver::RenderOval(float x0, float y0, float x1, float y1, float tx, float ty) {
  const float rx = (x1 - x0) * 0.5f;
  const float ry = (y1 - y0) * 0.5f;
  // The OpenGL 1.1 driver's outline: about one segment per pixel of the two radii, at least 12,
  // a multiple of 4 so that the extreme points are vertices.
  int32_t n = static_cast<int32_t>(std::fabs(rx) + std::fabs(ry));
  n = std::max(n, 12) & ~3;
  const float cx = x0 + rx;
  const float cy = y0 + ry;
  TFan fan;
  for (int32_t i = 0; i < n; ++i) {
    const float a =
        static_cast<float>(i) * 360.0f / static_cast<float>(n) * kGLDriverRadiansPerDegree;
    AddFanCorner(fan, cx + rx * std::cos(a), cy - ry * std::sin(a), tx, ty);
  }
}

void TShaderVell2DDriver::RenderPolygon(std::span<const float> xy, float hx, float hy, float tx,
                                        float ty) {
  if (xy.size() < 6 || xy.size() % 2 != 0) return;
  TFan fan;
  for (size_t i = 0; i < xy.size(); i += 2) AddFanCorner(fan, xy[i] + hx, xy[i + 1] + hy, tx, ty);
}

void TShaderVell2DDriver::RenderPixmap(const TRef<TPixmap>& pixmap, int32_t x, int32_t y) {
  if (pixmap->width <= 0 || pixmap->height <= 0) return;
  batch_.Flush();
  TBuiltInProgramScope unshaded(*this);
  TOpaqueBlendScope opaque(*this, blendMode_);
  PrepareProgramFor(true);
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  largest = std::max(largest, 64);
  const GLubyte white[4] = {255, 255, 255, 255};
  // Pieces no larger than the largest texture, each copied texel for pixel.
  for (int32_t top = 0; top < pixmap->height; top += largest) {
    for (int32_t left = 0; left < pixmap->width; left += largest) {
      const int32_t w = std::min(largest, pixmap->width - left);
      const int32_t h = std::min(largest, pixmap->height - top);
      TCopyTexture texture(PackedRgba(pixmap->SubWindow(left, top, w, h)));
      batch_.ForgetBoundTexture();
      const float x0 = static_cast<float>(x + left), y0 = static_cast<float>(y + top);
      const float x1 = x0 + static_cast<float>(w), y1 = y0 + static_cast<float>(h);
      const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
      TShaderVertex v[4];
      for (int k = 0; k < 4; ++k) {
        v[k].X = corners[k][0];
        v[k].Y = corners[k][1];
        v[k].U = corners[k][2];
        v[k].V = corners[k][3];
        std::copy(white, white + 4, v[k].Color);
      }
      batch_.AddQuad(texture.Name(), v[0], v[1], v[2], v[3]);
      batch_.Flush();
      batch_.ForgetTexture(texture.Name());
    }
  }
}

TRef<TPixmap> TShaderVell2DDriver::ReadPixmap(int32_t x, int32_t y, int32_t width, int32_t height) {
  batch_.Flush();
  // A rectangle of negative size holds no pixels; it must not size the pixmap.
  width = std::max(width, 0);
  height = std::max(height, 0);
  TRef<TPixmap> pixmap = TPixmap::Allocate(width, height, PIXFMT_RGBA8888, 4);
  glReadPixels(x, WindowY(y, height), width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixmap->pixels);
  return targetHeight_ > 0 ? pixmap : MirrorPixmapY(pixmap);
}

TRef<TShaderVell2DDriver> ShaderVell2DDriver() {
  // The data-type registry keeps the instance alive for the life of the process.
  static TShaderVell2DDriver* driver = new TShaderVell2DDriver;
  return TRef<TShaderVell2DDriver>(driver);
}
