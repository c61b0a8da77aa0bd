/*
 * Wraps a native context record as a graphics object: settings are read from the record, and
 * closing releases it and nulls the pointer, so a second close, including the destructor's, does
 * nothing.
 */
#include "graphics/gl_graphics.h"

#include "graphics/gl_graphics_driver.h"
#include "graphics/gl_native.h"

TGLGraphics::~TGLGraphics() {
  CloseContext();
}

TRef<TGraphicsDriver> TGLGraphics::OwnerDriver() const {
  return GetGLGraphicsDriver();
}

void TGLGraphics::QuerySettings(int32_t& width, int32_t& height, int32_t& depth, int32_t& hertz,
                                int32_t& flags) {
  width = height = depth = hertz = flags = 0;
  if (NativeContext != nullptr) {
    NativeContextSettings(NativeContext, width, height, depth, hertz, flags);
  }
}

void TGLGraphics::CloseContext() {
  if (NativeContext == nullptr) return;
  CloseNativeContext(NativeContext);
  NativeContext = nullptr;
}
