#pragma once

#include <cstdint>

#include "platform/window.h"

// The pointer (mouse cursor) of the window system.

// The display counter: the pointer shows over our windows while it is 0 or above. Adds 1 when
// show is true, else takes 1 away; returns the new count.
int32_t ShowPointerCount(bool show);
// Whether the pointer currently shows over our windows.
bool IsPointerShown();

// Pointer position in screen coordinates; false when the window system cannot tell.
bool GetPointerPosition(int32_t& x, int32_t& y);
void SetPointerPosition(int32_t x, int32_t y);

// While a window holds the capture, pointer messages go to it even outside its client area.
// Returns the previous capture.
TWindowHandle CapturePointer(TWindowHandle window);
void ReleasePointerCapture();
TWindowHandle PointerCapture();

// Asks for one WMSG_MOUSE_LEAVE when the pointer next leaves the window (at once when it is not
// over it now). Each call arms one notice.
void TrackPointerLeave(TWindowHandle window);
