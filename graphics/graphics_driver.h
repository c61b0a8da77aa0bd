#pragma once

#include <cstdint>
#include <vector>

#include "core/data.h"
#include "graphics/graphics.h"
#include "graphics/graphics_mode.h"
#include "platform/window.h"

// Makes graphics contexts. Every driver is also the data type of its contexts: the body of a
// saved context is its width, height, depth and hertz.
class TGraphicsDriver : public TDataType {
 public:
  TString TypeId() const override;
  // Reads the four settings and opens the display with them (no flags).
  TRef<TObject> ReadNew(TStream& stream) override;
  void WriteBody(const TRef<TObject>& object, TStream& stream) override;

  virtual std::vector<TRef<TGraphicsMode>> ListModes() = 0;
  // Null when no context can be made for the window.
  virtual TRef<TGraphics> AttachToWindow(TWindowHandle window, int32_t flags) = 0;
  // Depth 0 asks for a window, any other depth for the full screen at that depth. Null when no
  // context can be made.
  virtual TRef<TGraphics> CreateContext(int32_t width, int32_t height, int32_t depth, int32_t hertz,
                                        int32_t flags) = 0;
  // Null leaves no context current.
  virtual void MakeCurrent(const TRef<TGraphics>& graphics) = 0;
  // Shows the back buffer; a non-zero sync waits for the display's vertical retrace.
  virtual void PresentFrame(int32_t sync) = 0;
  // Completes the drawing of the frame so far, so that presenting it does not wait for it. A
  // paced flip calls it before waiting for the frame's due instant.
  virtual void FinishFrame() {}
};

// A context on a window the program made itself, through the current driver with the default
// flags added; null when the driver cannot attach to it.
TRef<TGraphics> AttachGraphicsContext(TWindowHandle window, int32_t flags);
