#pragma once

#include <cstdint>

#include "platform/window.h"

// What a window system provides beneath window.h, messages.h and pointer.h. The SDL one drives
// real windows; the headless one keeps windows and the pointer in memory, for tests and for
// programs without a display. Both report what happens by posting messages and through the
// Report functions below.
class TWindowSystem {
 public:
  virtual ~TWindowSystem() = default;

  // Whether there is a display to show windows on; the headless system always has one.
  virtual bool HasNativeDisplay() { return true; }
  virtual bool CreateNativeWindow(TWindowHandle window, const TWindowDesc& desc) = 0;
  virtual void DestroyNativeWindow(TWindowHandle window) = 0;
  virtual void SetNativeVisible(TWindowHandle window, bool visible) = 0;
  virtual void MinimizeNativeWindow(TWindowHandle window) = 0;
  virtual void SetNativeTitle(TWindowHandle window, const TString& title) = 0;
  virtual bool NativeClientRect(TWindowHandle window, int32_t& x, int32_t& y, int32_t& width,
                                int32_t& height) = 0;
  // Between client and screen coordinates. Here the client area is where the rectangle above
  // says; a window system that shows windows scaled maps the points through the scale.
  virtual bool NativeClientToScreen(TWindowHandle window, int32_t& x, int32_t& y);
  virtual bool NativeScreenToClient(TWindowHandle window, int32_t& x, int32_t& y);
  virtual void MoveNativeWindow(TWindowHandle window, int32_t x, int32_t y) = 0;
  virtual void ResizeNativeWindow(TWindowHandle window, int32_t width, int32_t height) = 0;
  // Asks for the keyboard focus; the change is reported by ReportFocusChange when it happens.
  virtual void RequestNativeFocus(TWindowHandle window) = 0;

  // Turns what the system has reported since the last call into messages.
  virtual void PumpNativeEvents() = 0;
  // Blocks until the system has something to report or the time is up (negative: no limit).
  virtual bool WaitNativeEvents(int32_t timeoutMillis) = 0;

  virtual bool NativePointerPosition(int32_t& x, int32_t& y) = 0;
  virtual void SetNativePointerPosition(int32_t x, int32_t y) = 0;
  virtual void ShowNativePointer(bool show) = 0;
  virtual void CaptureNativePointer(bool capture) = 0;
  // Our window the pointer is over, or 0.
  virtual TWindowHandle NativeWindowUnderPointer() = 0;

  virtual int32_t ShowNativeMessageBox(TWindowHandle owner, const TString& text,
                                       const TString& caption, uint32_t style) = 0;
};

// The window system in use. The SDL one unless a headless one was chosen before the first
// window was made.
TWindowSystem& CurrentWindowSystem();
// Switches to the in-memory window system. Only before the first window exists.
void UseHeadlessWindowSystem();
bool IsHeadlessWindowSystem();

// The headless message box shows nothing: it records what it was asked and gives the answer set
// here (initially 0, a box that could not be shown).
struct TMessageBoxRequest {
  TWindowHandle Owner = 0;
  TString Text;
  TString Caption;
  uint32_t Style = 0;
};
void SetHeadlessMessageBoxAnswer(int32_t answer);
const TMessageBoxRequest& LastHeadlessMessageBox();

// Reports from a window system. A focus change posts WMSG_ACTIVATE_APP when our program as a
// whole gains or loses the focus, then WMSG_SET_FOCUS or WMSG_KILL_FOCUS.
void ReportFocusChange(TWindowHandle window, bool gained);
// The pointer left the window: posts the WMSG_MOUSE_LEAVE that TrackPointerLeave armed.
void ReportPointerLeft(TWindowHandle window);
