#pragma once

#include <cstdint>

#include "platform/window.h"

// OpenGL rendering contexts for windows made with WINDOW_FLAG_OPENGL.

// The buffers to ask for; each request means "at least some", and the window system picks the
// closest configuration it has.
struct TGLBufferRequest {
  bool DoubleBuffer = false;
  bool Alpha = false;
  bool Depth = false;
  bool Stencil = false;
  bool Accum = false;
};

// The window system fixes a window's buffers when it makes the window, so the request applies
// to the OpenGL windows created after it, and to the contexts made for them.
void RequestGLBuffers(const TGLBufferRequest& request);

// One rendering context, drawing into the window it was made for; deleted with the object.
class TGLContext {
 public:
  TGLContext() = default;
  // A context for the window that shares its textures and display lists with share (when
  // given). Empty when the window cannot carry one. The context current before stays current.
  TGLContext(TWindowHandle window, const TGLContext* share);
  TGLContext(const TGLContext&) = delete;
  TGLContext& operator=(const TGLContext&) = delete;
  TGLContext(TGLContext&& o) noexcept;
  TGLContext& operator=(TGLContext&& o) noexcept;
  ~TGLContext();

  explicit operator bool() const noexcept { return context_ != nullptr; }
  TWindowHandle Window() const noexcept { return window_; }
  // Makes it the thread's current context; false when the window system refuses.
  bool MakeCurrent() const;
  bool IsCurrent() const;

 private:
  void Reset();

  TWindowHandle window_ = 0;
  void* context_ = nullptr;
};

// Leaves no context current on this thread.
void ClearCurrentGLContext();

// Shows the back buffer of the window's current context.
void SwapGLBuffers(TWindowHandle window);

// Where the current context's frame is drawn: the one place that says which framebuffer stands
// for the screen. It is 0, the window's own, unless the window shows its picture scaled (a
// full-screen size the display cannot switch to); then it is an off-screen framebuffer of exactly
// the size asked for, bound for drawing and reading whenever the context is current, so drawing
// and reading back stay pixel-exact. SwapGLBuffers shows it scaled.
uint32_t ScreenFramebuffer();
// The colour buffer of that framebuffer holding the frame being drawn, for glReadBuffer.
uint32_t ScreenDrawnColorBuffer();

// The driver's entry point of that name (an OpenGL function past 1.1), or null when it has
// none. Ask with a context current.
void* LookUpGLFunction(const char* name);

// Sets how many display retraces a buffer swap waits for (0: none), for the current context.
// False when the driver offers no swap control.
bool SetGLSwapInterval(int32_t interval);
// How many times SetGLSwapInterval has been called in this process.
int32_t GLSwapIntervalRequests();
