#include "render2d/shader_glsl.h"

namespace {

// GLSL 1.20 has no precision qualifiers; an effect written for ES may carry them.
constexpr const char* kDesktopHeader =
    "#version 120\n"
    "#define lowp\n"
    "#define mediump\n"
    "#define highp\n";

constexpr const char* kEsVertexHeader = "#version 100\n";

// Pixel positions need more than mediump's ten bits where the hardware has highp.
constexpr const char* kEsFragmentHeader =
    "#version 100\n"
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
    "precision highp float;\n"
    "#else\n"
    "precision mediump float;\n"
    "#endif\n";

constexpr const char* kVertexBody = R"(attribute vec2 qx_position;
attribute vec2 qx_texCoord;
attribute vec4 qx_color;
uniform mat4 qx_projection;
varying vec2 qx_uv;
varying vec4 qx_colour;
void main() {
  qx_uv = qx_texCoord;
  qx_colour = qx_color;
  gl_Position = qx_projection * vec4(qx_position, 0.0, 1.0);
}
)";

// The built-in variants: QX_TEXTURED and QX_ALPHA_CUT are defined or not before the body.
constexpr const char* kBuiltInFragmentBody = R"(uniform sampler2D qx_texture;
uniform float qx_alphaCut;
varying vec2 qx_uv;
varying vec4 qx_colour;
void main() {
#ifdef QX_TEXTURED
  vec4 colour = qx_colour * texture2D(qx_texture, qx_uv);
#else
  vec4 colour = qx_colour;
#endif
#ifdef QX_ALPHA_CUT
  if (colour.a < qx_alphaCut) discard;
#endif
  gl_FragColor = colour;
}
)";

// gl_FragCoord counts rows up from the bottom of the screen but down from the top of a render
// image, drawn into flipped so that its texture's row 0 is its top row; qx_pixelY turns either
// into pixel, which counts them from the top. imageTexelSize and imageUvMax are the effect's to
// read: one texel of image in uv, and the uv of the frame's far corner, since padding makes them
// differ from the frame's own pixel size and from (1, 1).
constexpr const char* kEffectFragmentBody = R"(uniform sampler2D qx_texture;
uniform float qx_alphaCut;
uniform vec2 qx_pixelY;
uniform vec2 imageTexelSize;
uniform vec2 imageUvMax;
varying vec2 qx_uv;
varying vec4 qx_colour;
vec4 effect(vec4 color, sampler2D image, vec2 uv, vec2 pixel);
void main() {
  vec2 pixel = vec2(gl_FragCoord.x, qx_pixelY.x + qx_pixelY.y * gl_FragCoord.y);
  vec4 colour = effect(qx_colour, qx_texture, qx_uv, pixel);
  if (colour.a < qx_alphaCut) discard;
  gl_FragColor = colour;
}
)";

// So that the effect's first line is line 1: in GLSL 1.20 the line after "#line n" is n + 1, in
// GLSL ES 1.00 (as in C) it is n.
constexpr const char* kDesktopEffectLine = "#line 0\n";
constexpr const char* kEsEffectLine = "#line 1\n";

}  // namespace

std::string VertexShaderSource(bool es) {
  return std::string(es ? kEsVertexHeader : kDesktopHeader) + kVertexBody;
}

std::string BuiltInFragmentSource(bool es, bool textured, bool cut) {
  return std::string(es ? kEsFragmentHeader : kDesktopHeader) +
         (textured ? "#define QX_TEXTURED\n" : "") + (cut ? "#define QX_ALPHA_CUT\n" : "") +
         kBuiltInFragmentBody;
}

std::string EffectFragmentSource(bool es, std::string_view effect) {
  std::string source = std::string(es ? kEsFragmentHeader : kDesktopHeader) + kEffectFragmentBody;
  source += es ? kEsEffectLine : kDesktopEffectLine;
  source += effect;
  source += '\n';
  return source;
}
