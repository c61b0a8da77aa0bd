#pragma once

#include <string>
#include <string_view>

// The GLSL of the shader 2D driver's programs, for the kind of OpenGL a context runs: desktop
// OpenGL 2.1 (GLSL 1.20) or OpenGL ES 2.0 and WebGL 1 (GLSL ES 1.00). Every program shares one
// vertex shader and the names below, all with the engine's qx_ prefix so that a game's effect
// may use any other name.
//
// Vertex attributes: qx_position (pixels, y downwards), qx_texCoord, qx_color. Uniforms:
// qx_projection (mat4), qx_texture (sampler2D, unit 0), qx_alphaCut (float), qx_pixelY
// (vec2, pixels); effects also get imageTexelSize and imageUvMax (vec2, uv), named for the
// game to read.

std::string VertexShaderSource(bool es);
// A variant of the built-in program's fragment shader: the colour, by the texture when
// textured, with fragments below qx_alphaCut discarded when cut. Each program does only what
// its draws need, since a software rasterizer runs both sides of a test on a uniform, and a
// discard that can happen keeps it off its faster paths.
std::string BuiltInFragmentSource(bool es, bool textured, bool cut);
// The fragment shader around a game's effect function: version, precision, uniforms, main()
// calling effect(color, image, uv, pixel), then the effect with its lines counted from 1.
std::string EffectFragmentSource(bool es, std::string_view effect);
