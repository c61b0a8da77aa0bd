#pragma once

#include <algorithm>
#include <cstdint>

#include "graphics/gl_graphics_driver.h"
#include "platform/opengl.h"

// For the 2D drivers over OpenGL (the OpenGL 1.1 one and the shader one): what both need of the
// same kind.

inline constexpr float kGLDriverRadiansPerDegree = 0.017453292519943295f;

// A colour component as OpenGL takes it; components arrive unclamped.
inline GLubyte ClampColorComponent(int32_t value) {
  return static_cast<GLubyte>(std::clamp(value, 0, 255));
}

// Switches to the shared context, where textures and programs are made, for as long as it
// lives, also when the work raises.
class TSharedContextScope {
 public:
  TSharedContextScope() { GetGLGraphicsDriver()->ToggleSharedContext(); }
  ~TSharedContextScope() { GetGLGraphicsDriver()->ToggleSharedContext(); }
  TSharedContextScope(const TSharedContextScope&) = delete;
  TSharedContextScope& operator=(const TSharedContextScope&) = delete;
};
