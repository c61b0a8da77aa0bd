/*
 * Tracks pointer visibility, capture and leave notices on top of the current window system. The
 * state is one shared record without a lock. Capture and leave requests are accepted for
 * registered windows, and ForgetPointerWindow clears what the record holds about a window, so that
 * no stale handle remains.
 */
#include "platform/pointer.h"

#include <set>

#include "platform/messages.h"
#include "platform/window_registry.h"
#include "platform/window_system.h"

namespace {

struct TPointerState {
  // The pointer is shown while this is 0 or more.
  int32_t displayCount = 0;
  TWindowHandle capture = 0;
  std::set<TWindowHandle> leaveArmed;
};

TPointerState& State() {
  static TPointerState state;
  return state;
}

}  // namespace

int32_t ShowPointerCount(bool show) {
  TPointerState& s = State();
  bool wasShown = s.displayCount >= 0;
  s.displayCount += show ? 1 : -1;
  bool shown = s.displayCount >= 0;
  // Hiding twice goes from 0 to -1 to -2, and just the first step reaches the window system; one
  // show then gives -1, still hidden.
  if (shown != wasShown) CurrentWindowSystem().ShowNativePointer(shown);
  return s.displayCount;
}

bool IsPointerShown() {
  return State().displayCount >= 0;
}

bool GetPointerPosition(int32_t& x, int32_t& y) {
  return CurrentWindowSystem().NativePointerPosition(x, y);
}

void SetPointerPosition(int32_t x, int32_t y) {
  CurrentWindowSystem().SetNativePointerPosition(x, y);
}

TWindowHandle CapturePointer(TWindowHandle window) {
  TPointerState& s = State();
  TWindowHandle previous = s.capture;
  // An unknown window leaves the present capture as it was.
  if (!FindWindowRecord(window)) return previous;
  s.capture = window;
  CurrentWindowSystem().CaptureNativePointer(true);
  return previous;
}

void ReleasePointerCapture() {
  TPointerState& s = State();
  if (s.capture == 0) return;
  s.capture = 0;
  CurrentWindowSystem().CaptureNativePointer(false);
}

TWindowHandle PointerCapture() {
  return State().capture;
}

void TrackPointerLeave(TWindowHandle window) {
  if (!FindWindowRecord(window)) return;
  // If the pointer is already elsewhere, no later leave would be reported, so the message is
  // posted at once.
  if (CurrentWindowSystem().NativeWindowUnderPointer() != window) {
    PostWindowMessage(window, WMSG_MOUSE_LEAVE, 0, 0);
    return;
  }
  State().leaveArmed.insert(window);
}

void ReportPointerLeft(TWindowHandle window) {
  // Erasing the entry disarms the window, so one request yields one message however often leaving
  // is reported.
  if (State().leaveArmed.erase(window) == 0) return;
  PostWindowMessage(window, WMSG_MOUSE_LEAVE, 0, 0);
}

void ForgetPointerWindow(TWindowHandle window) {
  TPointerState& s = State();
  s.leaveArmed.erase(window);
  if (s.capture == window) ReleasePointerCapture();
}
