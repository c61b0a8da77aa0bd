#pragma once

#include <cstdint>
#include <vector>

#include "platform/window.h"

// Display modes of the main display and the full-screen mode change.

struct TDisplayMode {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t BitsPerPixel = 0;  // as stored: 32 for 8 bits of each of red, green and blue
  int32_t Hertz = 0;         // 0 when the display does not tell
};

// Every mode the display offers, in the window system's order; empty without a display.
std::vector<TDisplayMode> ListDisplayModes();

// Switches the display to a mode of the requested size (and refresh rate, unless it is 0) with
// the window covering it. Displays here do not change their depth, so a depth they do not offer
// is served by the desktop's. False when no such mode exists or the switch fails.
bool EnterFullScreenMode(TWindowHandle window, const TDisplayMode& mode);
// Gives the display its desktop mode back and takes the window out of full screen.
void LeaveFullScreenMode(TWindowHandle window);
