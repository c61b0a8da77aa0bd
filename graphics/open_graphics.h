#pragma once

#include <cstdint>

#include "graphics/graphics.h"

// The display the application opens, and frame pacing for it.

// Closes the display opened before, makes a context through the current driver and selects it.
// Depth 0 opens a window of width by height pixels (its client area); any other depth (16, 24 or
// 32) the full screen in that mode. Flags are GFX_ buffer flags (graphics/graphics.h) added to the
// driver's defaults; 0 asks for the defaults. The window's caption is ApplicationTitle(), so call
// SetApplicationTitle first. A non-zero hertz paces FlipGraphics(-1) to that rate, unless the
// context is full screen and the display's vertical retrace turns out to pace it already. Null when
// no context can be made.
TRef<TGraphics> OpenGraphics(int32_t width, int32_t height, int32_t depth, int32_t hertz,
                             int32_t flags);
// Closes the context OpenGraphics made, if any. Also runs at exit.
void CloseGraphics();

// Runs the hooks of FlipHookId, then shows the frame: sync 0 at once, 1 on the vertical retrace,
// -1 paced to the opened display's refresh rate.
void FlipGraphics(int32_t sync);

// When the phases of the last FlipGraphics happened, in nanoseconds of the monotonic clock, for
// diagnostics and benchmarks. deadline is the instant the frame was due, 0 when the flip was not
// paced; then finished, slept and reached equal entered.
struct TFlipTiming {
  uint64_t entered = 0;    // after the flip hooks ran
  uint64_t finished = 0;   // when the frame's drawing was complete
  uint64_t deadline = 0;   // the paced frame's due instant
  uint64_t slept = 0;      // when the sleep before the deadline ended
  uint64_t reached = 0;    // when the wait for the deadline ended
  uint64_t presented = 0;  // when presenting the frame returned
};
const TFlipTiming& LastFlipTiming();

// Generation number of the opened display: changes with every OpenGraphics and CloseGraphics
// and is never 0, so textures can tell whether they belong to the living context.
int32_t ContextGeneration();
int32_t FlipHookId();

// The context made by the last OpenGraphics, or null.
TRef<TGraphics> PacedGraphics();
// Used when a context is closed: it is paced no longer.
void ForgetPacedContext(const TRef<TGraphics>& context);

// Allocates FlipHookId; run once by the graphics module at start-up.
void InitFlipHook();
