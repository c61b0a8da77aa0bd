#pragma once

#include <cstdint>
#include <vector>

#include "graphics/graphics.h"
#include "graphics/graphics_mode.h"

// The graphics module's driver and context selection. One driver is current; contexts are made
// through it with the default flags added, and one context is current with its settings cached
// so that reading them costs no driver call.

// Installs the driver (if it is not the current one already) and the default flags; no context
// is current afterwards.
void SetGraphicsDriverDefault(const TRef<TGraphicsDriver>& driver, int32_t flags);
TRef<TGraphicsDriver> CurrentGraphicsDriver();
int32_t DefaultContextFlags();

// The current driver's modes, fetched once per driver. ListGraphicsModes gives a copy.
std::vector<TRef<TGraphicsMode>> ListGraphicsModes();
int32_t GraphicsModeCount();
// Raises a runtime error for an index outside 0 .. GraphicsModeCount() - 1.
void GraphicsModeAt(int32_t index, int32_t& width, int32_t& height, int32_t& depth, int32_t& hertz);
// 1 when a mode matches every non-zero argument, else 0.
int32_t HasGraphicsMode(int32_t width, int32_t height, int32_t depth, int32_t hertz);

// Null when the driver cannot make the context; errors raised by the driver are swallowed.
// (AttachGraphicsContext, for a window the program made itself, is in graphics_driver.h.)
TRef<TGraphics> CreateGraphicsContext(int32_t width, int32_t height, int32_t depth, int32_t hertz,
                                      int32_t flags);
void CloseGraphicsContext(const TRef<TGraphics>& context);

// Makes the context current (switching to its driver when needed); null leaves none current.
void SelectGraphics(const TRef<TGraphics>& context);
TRef<TGraphics> CurrentGraphics();
// Raised by a call that draws or shows a frame while no graphics are open:
// "FlipGraphics: no graphics open; call OpenGraphics first".
[[noreturn]] void ThrowNoGraphicsOpen(const char* call);
int32_t CurrentGraphicsWidth();
int32_t CurrentGraphicsHeight();
int32_t CurrentGraphicsDepth();
int32_t CurrentGraphicsHertz();
int32_t CurrentGraphicsFlags();
