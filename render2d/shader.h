#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/object.h"
#include "core/text.h"
#include "render2d/image.h"

// Custom shaders: a game's own GLSL for what the shader 2D driver draws. The game writes one
// function in GLSL ES 1.00 syntax,
//
//   vec4 effect(vec4 color, sampler2D image, vec2 uv, vec2 pixel) {
//     return texture2D(image, uv).bgra * color;
//   }
//
// where color is the draw colour and alpha, image the texture of the frame being drawn (a plain
// white one for shapes), uv its texture coordinates and pixel the position on the current target
// in pixels, y downwards ((0, 0) the top-left of the screen or of the render image drawn into).
// The engine puts the version line, the precision and main() around it for the OpenGL it runs
// on, so one source serves desktop OpenGL and OpenGL ES; compiler messages count the game's own
// lines from 1. Leave out #version and precision statements (lowp, mediump and highp on
// declarations are fine).
//
// A shader keeps its source and its uniform values. Its program belongs to the display: after
// CloseGraphics it is compiled again, lazily, the first time it draws on the next display, with
// the values it kept.
class TShader : public TObject {
 public:
  TString ToString() const override;

  // A float uniform's value as given: Count components (1 to 4) of Values.
  struct TFloatUniform {
    std::string Name;
    float Values[4] = {0, 0, 0, 0};
    int32_t Count = 0;
  };

  std::string Source;  // the effect function, bytes as the game wrote them
  std::vector<TFloatUniform> Floats;
  // Image uniforms in the order they were first set: the first reads texture unit 1, the next 2.
  std::vector<std::pair<std::string, TRef<TImage>>> Images;
  // The 2D driver's compiled program and the ContextGeneration it was built under (0: none).
  TRef<TObject> Program;
  int32_t ProgramSeq = 0;
};

// The most image uniforms one shader may have; OpenGL ES 2.0 guarantees 8 texture units, and
// the frame drawn takes one.
inline constexpr int32_t kMaxShaderImages = 7;

// A shader from the effect function's source. Null, with one warning quoting the compiler's or
// linker's message (line numbers are the source's own), when it does not build; on the OpenGL
// 1.1 2D driver, which has no shaders, null with one warning for the process. Needs open
// graphics.
TRef<TShader> CreateShader(const TString& source);
// The same from a file or any URL LoadImageFile takes; the warning also names it. A file that
// is missing or cannot be read answers null with a warning naming it.
TRef<TShader> LoadShader(const TRef<TObject>& url);
TRef<TShader> LoadShader(const TString& url);

// Draws shapes, images and text that follow through the shader; null goes back to the built-in
// program. Part of the draw state that TDrawStateScope keeps. A shader whose program does not
// build on this display (after a close) warns once and draws as null does. The OpenGL 1.1 driver
// keeps the shader as the draw state but draws without it. Pixel copies (PutPixmap) are never
// shaded.
void SetDrawShader(const TRef<TShader>& shader);
// The current shader, null for the built-in program.
TRef<TShader> DrawShader();

// Sets a float uniform of the shader: the number of components given chooses float, vec2, vec3
// or vec4. A name the shader does not use is ignored, as OpenGL does; the values are kept and
// apply whenever the shader draws, so they may be set before or while it is current. A null
// shader raises a runtime error.
void SetShaderFloat(const TRef<TShader>& shader, const TString& name, float x);
void SetShaderFloat(const TRef<TShader>& shader, const TString& name, float x, float y);
void SetShaderFloat(const TRef<TShader>& shader, const TString& name, float x, float y, float z);
void SetShaderFloat(const TRef<TShader>& shader, const TString& name, float x, float y, float z,
                    float w);
// Sets a sampler2D uniform to frame 0 of the image (a render image too, so that a post effect
// can read a second picture), on a texture unit of its own; null unbinds it. More than
// kMaxShaderImages names on one shader raise a runtime error.
void SetShaderImage(const TRef<TShader>& shader, const TString& name, const TRef<TImage>& image);
