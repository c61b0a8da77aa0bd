#pragma once

#include <cstdint>

#include "core/data.h"

// Graphics flags: the buffers a context is made with.
enum : int32_t {
  GFX_BACKBUFFER = 2,      // double-buffered surface
  GFX_ALPHABUFFER = 4,     // destination alpha channel
  GFX_DEPTHBUFFER = 8,     // depth buffer
  GFX_STENCILBUFFER = 16,  // stencil buffer
  GFX_ACCUMBUFFER = 32,    // accumulation buffer
};

class TGraphicsDriver;

// A window or screen with a rendering surface, made by a graphics driver. Its data type is its
// driver, so saving a context saves its settings and reading one opens the display.
class TGraphics : public TData {
 public:
  TRef<TDataType> GetDataType() const override;
  virtual TRef<TGraphicsDriver> OwnerDriver() const = 0;
  virtual void QuerySettings(int32_t& width, int32_t& height, int32_t& depth, int32_t& hertz,
                             int32_t& flags) = 0;
  // Releases the native resources; calling it again does nothing.
  virtual void CloseContext() = 0;
};
