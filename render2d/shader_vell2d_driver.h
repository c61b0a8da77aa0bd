#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "render2d/gl_framebuffer.h"
#include "render2d/gl_image_frame.h"
#include "render2d/shader.h"
#include "render2d/shader_effect_program.h"
#include "render2d/shader_program.h"
#include "render2d/shader_vertex_batch.h"
#include "render2d/vell2d_driver.h"
#include "render2d/vell2d_graphics.h"

// The 2D driver on shaders, over the OpenGL graphics driver like the OpenGL 1.1 one and drawing
// the same pixels: every primitive becomes triangles (or one-pixel lines) in a vertex batch,
// drawn by one program with a projection uniform, and frames are the OpenGL driver's textures.
// It needs OpenGL 2.0 and GLSL 1.20; when a context has less, or the program does not build,
// the context it makes belongs to the OpenGL 1.1 driver instead, after one warning. One
// instance for the process.
class TShaderVell2DDriver : public TVell2DDriver {
 public:
  TString ToString() const override;

  std::vector<TRef<TGraphicsMode>> ListModes() override;
  TRef<TGraphics> AttachToWindow(TWindowHandle window, int32_t flags) override;
  TRef<TGraphics> CreateContext(int32_t width, int32_t height, int32_t depth, int32_t hertz,
                                int32_t flags) override;
  // Takes a TVell2DGraphics or null.
  void MakeCurrent(const TRef<TGraphics>& graphics) override;
  void PresentFrame(int32_t sync) override;
  void FinishFrame() override;

  TRef<TImageFrame> MakeImageFrame(const TRef<TPixmap>& pixmap, int32_t flags) override;
  void ApplyBlend(int32_t mode) override;
  void ApplyAlpha(float alpha) override;
  void ApplyColor(int32_t red, int32_t green, int32_t blue) override;
  void ApplyClearColor(int32_t red, int32_t green, int32_t blue) override;
  void ApplyViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void ApplyTransform(float xx, float xy, float yx, float yy) override;
  void ApplyLineWidth(float width) override;
  void ClearViewport() override;
  void RenderPoint(float x, float y) override;
  void RenderLine(float x0, float y0, float x1, float y1, float tx, float ty) override;
  void RenderRect(float x0, float y0, float x1, float y1, float tx, float ty) override;
  void RenderOval(float x0, float y0, float x1, float y1, float tx, float ty) override;
  void RenderPolygon(std::span<const float> xy, float hx, float hy, float tx, float ty) override;
  void RenderPixmap(const TRef<TPixmap>& pixmap, int32_t x, int32_t y) override;
  TRef<TPixmap> ReadPixmap(int32_t x, int32_t y, int32_t width, int32_t height) override;
  int32_t MaxTargetSize() override;
  TRef<TImageFrame> MakeTargetFrame(const TRef<TPixmap>& pixmap, int32_t flags) override;
  // Draws what is batched first: it belongs to the target until now.
  bool ApplyTarget(const TRef<TImageFrame>& frame, int32_t width, int32_t height) override;
  TRef<TPixmap> ReadTargetFrame(const TRef<TImageFrame>& frame, int32_t width,
                                int32_t height) override;
  bool HasShaders() const override { return true; }
  // Builds in the shared context, where the built-in program is, for every context to use.
  bool BuildShader(TShader& shader, std::string& error) override;
  void ApplyShader(const TRef<TShader>& shader) override;
  void ApplyShaderUniforms(const TShader& shader) override;

  // The local rectangle through the matrix, translated, over the frame (null: untextured), in
  // the current colour.
  void EmitQuad(const TGLImageFrame* frame, float x0, float y0, float x1, float y1, float tx,
                float ty);
  // Draws what is batched over the texture, before it is deleted.
  void ForgetTexture(GLuint name);
  // Draws made so far in the process: batching keeps it low.
  int64_t DrawCount() const { return batch_.DrawCount(); }
  // How many quads one draw takes at most, on the current context's OpenGL.
  size_t QuadsPerDraw() const { return batch_.QuadCapacity(); }

 private:
  // Builds the program once, with a context current; false (and the reason) when this OpenGL
  // cannot run it.
  bool Ready(std::string& reason);
  // Makes a context of this driver over the backend, or, when the shaders cannot run, of the
  // OpenGL 1.1 driver.
  TRef<TGraphics> Adopt(const TRef<TGraphics>& backend);
  void ResetContextState(const TRef<TVell2DGraphics>& graphics);
  // A pixel projection (y downwards) and viewport over width by height; into a target flipped
  // in y, so that its texture's row 0 is its top row, as a loaded image's.
  void SetProjection(int32_t width, int32_t height);
  // The size of what is drawn into: the target's, else the context's.
  int32_t TargetWidth() const;
  int32_t TargetHeight() const;
  // The window y that OpenGL takes for the rectangle's corner: rows run down a target from 0,
  // up the screen from its bottom.
  int32_t WindowY(int32_t y, int32_t height) const;
  // The local point through the matrix, translated.
  void Place(TShaderVertex& v, float x, float y, float tx, float ty) const;
  // A triangle fan, corner by corner, drawn as triangles since one batch holds many primitives.
  struct TFan {
    TShaderVertex First;
    TShaderVertex Previous;
    int64_t Corners = 0;
  };
  // The local point through the matrix, translated, as the fan's next corner: from the third on,
  // each makes a triangle with the first corner and the one before.
  void AddFanCorner(TFan& fan, float x, float y, float tx, float ty);
  // Draws what follows through the effect (null: the built-in program), with the projection,
  // alpha cut and pixel rows the driver keeps.
  void UseProgramOf(TShaderEffectProgram* effect);
  // Draws what follows through the program, given what the driver keeps.
  void UseProgram(const TShaderProgram& program);
  // Before textured or untextured vertices go into the batch: unless an effect draws, the
  // built-in variant for them and the alpha cut draws. A texture change sends the batch anyway,
  // so the switch costs no draw.
  void PrepareProgramFor(bool textured);
  // Before vertices over the frame (null: a shape) go into the batch while an effect draws:
  // imageTexelSize and imageUvMax for its texture, set when the texture changes, which sends the
  // batch anyway.
  void PrepareEffectImage(const TGLImageFrame* frame);
  // The built-in variant for textured or untextured vertices at the current alpha cut.
  const TShaderProgram& BuiltIn(bool textured) const { return builtIn_[textured][alphaCut_ > 0]; }
  bool IsBuiltIn(const TShaderProgram* program) const;
  // The shader's values into its program, which is in use, and its images onto their units.
  void SetShaderUniforms(const TShader& shader, TShaderEffectProgram& effect);
  // A plain white 1 by 1 texture that effects sample for shapes, made once in the shared
  // context.
  GLuint BlankTexture();
  // Draws through the built-in program for as long as it lives, then through the shader again.
  class TBuiltInProgramScope;

  int tried_ = 0;  // 1 once Ready has run
  std::string failure_;
  TShaderProgram builtIn_[2][2];  // by textured, then by cut
  const TShaderProgram* drawing_ = &builtIn_[1][0];
  TShaderVertexBatch batch_;
  GLubyte colour_[4] = {0, 0, 0, 0};
  float xx_ = 1.0f, xy_ = 0.0f, yx_ = 0.0f, yy_ = 1.0f;
  float lineWidth_ = 1.0f;
  int32_t blendMode_ = 0;
  TGLTargetBinding target_;
  GLuint targetTexture_ = 0;  // 0 while drawing to the screen
  int32_t targetWidth_ = 0;
  int32_t targetHeight_ = 0;
  // What the program drawing was given, for a program switched to.
  float projection_[16] = {};
  float alphaCut_ = 0.0f;
  float pixelY_[2] = {0.0f, 1.0f};  // an effect's pixel.y is [0] + [1] * gl_FragCoord.y
  // The game's shader drawing now and its program; null: the built-in program.
  TRef<TShader> shader_;
  TShaderEffectProgram* effect_ = nullptr;
  // The texture whose image uniforms the effect drawing has (0: the white one), or none yet.
  static constexpr GLuint kNoEffectImage = ~0u;
  GLuint effectImage_ = kNoEffectImage;
  GLuint blank_ = 0;
};

// The driver instance, made on first use and kept for the life of the process.
TRef<TShaderVell2DDriver> ShaderVell2DDriver();
