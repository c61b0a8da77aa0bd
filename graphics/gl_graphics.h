#pragma once

#include <cstdint>

#include "graphics/gl_context_record.h"
#include "graphics/graphics.h"

// An OpenGL graphics context: a window (or a caller's window) with a rendering context that
// shares its textures with every other one.
class TGLGraphics : public TGraphics {
 public:
  explicit TGLGraphics(GLContextRecord* record) : NativeContext(record) {}
  ~TGLGraphics() override;

  TRef<TGraphicsDriver> OwnerDriver() const override;
  // All zeros once closed.
  void QuerySettings(int32_t& width, int32_t& height, int32_t& depth, int32_t& hertz,
                     int32_t& flags) override;
  void CloseContext() override;

  // Null once closed.
  GLContextRecord* NativeContext;
};
