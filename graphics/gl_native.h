#pragma once

#include <cstdint>

#include "graphics/gl_context_record.h"
#include "platform/display_modes.h"

// The native OpenGL layer: windows, rendering contexts that all share their textures with one
// hidden shared context, the full-screen display mode, and buffer swaps. Main thread only.

// Makes the shared context once; false when there is no display to make it on (the platform
// has said so in a warning). When a display is there and the context still cannot be made, the
// process ends with a message on standard error and exit code -1, since no context could share
// textures without it.
bool EnsureSharedGLContext();
// Null when the window, its buffers or its context cannot be had.
GLContextRecord* CreateNativeContext(int32_t width, int32_t height, int32_t depth, int32_t hertz,
                                     int32_t flags);
GLContextRecord* AttachNativeContext(TWindowHandle window, int32_t flags);
// An attached context reports its window's client size as it is now.
void NativeContextSettings(GLContextRecord* record, int32_t& width, int32_t& height, int32_t& depth,
                           int32_t& hertz, int32_t& flags);
void SelectNativeContext(GLContextRecord* record);
GLContextRecord* CurrentNativeContext();
// Records not in the context list are left alone.
void CloseNativeContext(GLContextRecord* record);
// Does nothing when no context is current. A non-zero sync waits for the vertical retrace; the
// swap interval is passed to the driver only when it changes.
void SwapNativeBuffers(int32_t sync);
// Waits until the current context has drawn everything asked of it; nothing when none is current.
void FinishNativeFrame();
// The window for which the display mode is changed now, or 0.
TWindowHandle FullScreenGLWindow();
// Switches to the shared context, or back from it to the current record's context.
void ToggleNativeSharedContext();
void SetSwapInterval(int32_t interval);
// Fills the table with the display's modes of 16 bits per pixel and more; returns the count.
int32_t EnumerateDisplayModes(TDisplayMode* table, int32_t capacity);
int32_t GLWindowProc(TWindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
