#pragma once

#include <cstdint>

#include "core/text.h"

// Top-level windows of the window system. A window is named by a handle, a small number that is
// never reused while the process runs; 0 names no window. Every call accepts a stale handle and
// then does nothing (queries answer false or 0).
using TWindowHandle = uint32_t;

// The window procedure: every message for the window is handed to it, on the main thread, by
// DispatchWindowMessage and SendWindowMessage. Messages it does not handle go on to
// DefaultWindowProcedure.
using TWindowProcedure = int32_t (*)(TWindowHandle window, uint32_t message, uint32_t wParam,
                                     int32_t lParam);

enum : uint32_t {
  WINDOW_FLAG_OPENGL = 1,      // the window can carry OpenGL contexts
  WINDOW_FLAG_FULLSCREEN = 2,  // covers its display; the display mode follows the client size
  WINDOW_FLAG_BORDERLESS = 4,  // no caption and no frame
};

struct TWindowDesc {
  TString Title;  // each character is taken as its low 8 bits (Latin-1)
  int32_t X = 0;  // screen position of the client area's top-left corner
  int32_t Y = 0;
  int32_t Width = 1;  // exact client size in pixels
  int32_t Height = 1;
  uint32_t Flags = 0;
  TWindowProcedure Procedure = nullptr;  // null: DefaultWindowProcedure only
};

// Whether there is a display to show windows on; the first call connects to it. Without one,
// the first call writes one warning line that says what is missing and how to do without it.
bool PlatformDisplayAvailable();
// Creates a hidden window; returns 0 when the window system cannot make it.
TWindowHandle CreatePlatformWindow(const TWindowDesc& desc);
// Sends WMSG_DESTROY to the window's procedure, then destroys it. Capture, focus and leave
// tracking that named it are dropped.
void DestroyPlatformWindow(TWindowHandle window);
bool IsPlatformWindow(TWindowHandle window);

void ShowPlatformWindow(TWindowHandle window);
void HidePlatformWindow(TWindowHandle window);
void MinimizePlatformWindow(TWindowHandle window);
bool IsPlatformWindowVisible(TWindowHandle window);

void SetPlatformWindowTitle(TWindowHandle window, const TString& title);
TString PlatformWindowTitle(TWindowHandle window);
uint32_t PlatformWindowFlags(TWindowHandle window);

// Client rectangle: top-left corner in screen coordinates and size. False for a stale handle.
bool PlatformWindowClientRect(TWindowHandle window, int32_t& x, int32_t& y, int32_t& width,
                              int32_t& height);
bool MovePlatformWindow(TWindowHandle window, int32_t x, int32_t y);
bool ResizePlatformWindow(TWindowHandle window, int32_t width, int32_t height);

// Conversions between a window's client coordinates and screen coordinates.
bool ClientToScreen(TWindowHandle window, int32_t& x, int32_t& y);
bool ScreenToClient(TWindowHandle window, int32_t& x, int32_t& y);

// The window the user works in (the one with the keyboard focus among ours), or 0.
TWindowHandle ActiveWindow();
TWindowHandle FocusWindow();
// Gives the window the keyboard focus; 0 takes it from our windows. Returns the previous one.
TWindowHandle SetFocusWindow(TWindowHandle window);
// The window last given the focus by SetFocusWindow, while it exists: the window system reports
// the focus it gets later, and until then ActiveWindow may still answer 0.
TWindowHandle FocusAskedWindow();

// Owns one window and destroys it with itself.
class TPlatformWindow {
 public:
  TPlatformWindow() = default;
  explicit TPlatformWindow(const TWindowDesc& desc) : handle_(CreatePlatformWindow(desc)) {}
  TPlatformWindow(const TPlatformWindow&) = delete;
  TPlatformWindow& operator=(const TPlatformWindow&) = delete;
  TPlatformWindow(TPlatformWindow&& o) noexcept : handle_(o.Release()) {}
  TPlatformWindow& operator=(TPlatformWindow&& o) noexcept {
    if (this != &o) Reset(o.Release());
    return *this;
  }
  ~TPlatformWindow() { Reset(); }

  TWindowHandle Handle() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != 0; }
  // Gives the window up without destroying it.
  TWindowHandle Release() noexcept {
    TWindowHandle h = handle_;
    handle_ = 0;
    return h;
  }
  void Reset(TWindowHandle handle = 0) {
    if (handle_ != 0) DestroyPlatformWindow(handle_);
    handle_ = handle;
  }

 private:
  TWindowHandle handle_ = 0;
};
