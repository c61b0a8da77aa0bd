#pragma once

#include <cstdint>
#include <vector>

#include "graphics/graphics.h"
#include "graphics/graphics_driver.h"

// The OpenGL graphics driver. One instance, made on first use.
class TGLGraphicsDriver : public TGraphicsDriver {
 public:
  std::vector<TRef<TGraphicsMode>> ListModes() override;
  TRef<TGraphics> AttachToWindow(TWindowHandle window, int32_t flags) override;
  TRef<TGraphics> CreateContext(int32_t width, int32_t height, int32_t depth, int32_t hertz,
                                int32_t flags) override;
  // Anything but a TGLGraphics leaves no context current.
  void MakeCurrent(const TRef<TGraphics>& graphics) override;
  void PresentFrame(int32_t sync) override;
  void FinishFrame() override;
  // Switches to the shared context and back, around making or deleting textures.
  virtual void ToggleSharedContext();
};

TRef<TGLGraphicsDriver> GetGLGraphicsDriver();

// Installs the OpenGL driver with double buffering by default, then opens the display.
TRef<TGraphics> OpenGLGraphics(int32_t width, int32_t height, int32_t depth, int32_t hertz,
                               int32_t flags);
