#include "platform/window.h"

#include <map>
#include <memory>

#include "platform/backends.h"
#include "platform/messages.h"
#include "platform/window_registry.h"
#include "platform/window_system.h"

namespace {

struct TWindowState {
  std::unique_ptr<TWindowSystem> system;
  bool headless = false;
  std::map<TWindowHandle, TWindowRecord> windows;
  TWindowHandle nextHandle = 1;
  TWindowHandle focus = 0;
  TWindowHandle focusAsked = 0;
};

// The state is built on the first call, so it is ready even for code that runs during static
// initialization.
TWindowState& State() {
  static TWindowState state;
  return state;
}

}  // namespace

TWindowSystem& CurrentWindowSystem() {
  TWindowState& s = State();
  if (!s.system) s.system = MakeSdlWindowSystem();
  return *s.system;
}

void UseHeadlessWindowSystem() {
  TWindowState& s = State();
  // Existing windows have their native side in the current system, so the switch is refused once
  // there are any; a system made earlier but without windows is simply replaced.
  if (s.headless || !s.windows.empty()) return;
  s.system = MakeHeadlessWindowSystem();
  s.headless = true;
}

bool PlatformDisplayAvailable() {
  return CurrentWindowSystem().HasNativeDisplay();
}

bool IsHeadlessWindowSystem() {
  return State().headless;
}

// The pointer stays valid while other windows come and go, since map entries do not move, but not
// past the erase of its own window.
TWindowRecord* FindWindowRecord(TWindowHandle window) {
  auto& windows = State().windows;
  auto it = windows.find(window);
  return it == windows.end() ? nullptr : &it->second;
}

TWindowHandle CreatePlatformWindow(const TWindowDesc& desc) {
  TWindowState& s = State();
  if (desc.Width <= 0 || desc.Height <= 0) return 0;
  TWindowHandle handle = s.nextHandle;
  TWindowSystem& system = CurrentWindowSystem();
  if (!system.CreateNativeWindow(handle, desc)) return 0;
  // The handle is used up only when the native window was made, so a failed attempt leaves the
  // number for the next one. The record is entered after that too, so a focus report arriving
  // during creation finds no window and is dropped.
  ++s.nextHandle;
  s.windows[handle] = TWindowRecord{desc.Title, desc.Flags, desc.Procedure, false};
  return handle;
}

void DestroyPlatformWindow(TWindowHandle window) {
  if (!FindWindowRecord(window)) return;
  // Sent while the record and the native window still exist, so the procedure can still query its
  // window.
  SendWindowMessage(window, WMSG_DESTROY, 0, 0);
  // The procedure may have destroyed the window itself while handling WMSG_DESTROY.
  if (!FindWindowRecord(window)) return;
  ForgetFocusWindow(window);
  ForgetPointerWindow(window);
  CurrentWindowSystem().DestroyNativeWindow(window);
  State().windows.erase(window);
  // Comes after the native teardown and the erase, so messages queued for the window during those
  // steps are covered too.
  ForgetQueuedMessages(window);
}

bool IsPlatformWindow(TWindowHandle window) {
  return FindWindowRecord(window) != nullptr;
}

void ShowPlatformWindow(TWindowHandle window) {
  TWindowRecord* r = FindWindowRecord(window);
  if (!r || r->Visible) return;
  // The record changes before the native call, so code that runs inside that call already sees the
  // new state.
  r->Visible = true;
  CurrentWindowSystem().SetNativeVisible(window, true);
}

void HidePlatformWindow(TWindowHandle window) {
  TWindowRecord* r = FindWindowRecord(window);
  if (!r || !r->Visible) return;
  r->Visible = false;
  CurrentWindowSystem().SetNativeVisible(window, false);
}

void MinimizePlatformWindow(TWindowHandle window) {
  if (FindWindowRecord(window)) CurrentWindowSystem().MinimizeNativeWindow(window);
}

bool IsPlatformWindowVisible(TWindowHandle window) {
  TWindowRecord* r = FindWindowRecord(window);
  return r && r->Visible;
}

void SetPlatformWindowTitle(TWindowHandle window, const TString& title) {
  TWindowRecord* r = FindWindowRecord(window);
  if (!r) return;
  r->Title = title;
  CurrentWindowSystem().SetNativeTitle(window, title);
}

TString PlatformWindowTitle(TWindowHandle window) {
  TWindowRecord* r = FindWindowRecord(window);
  return r ? r->Title : TString();
}

uint32_t PlatformWindowFlags(TWindowHandle window) {
  TWindowRecord* r = FindWindowRecord(window);
  return r ? r->Flags : 0;
}

bool PlatformWindowClientRect(TWindowHandle window, int32_t& x, int32_t& y, int32_t& width,
                              int32_t& height) {
  if (!FindWindowRecord(window)) return false;
  return CurrentWindowSystem().NativeClientRect(window, x, y, width, height);
}

bool MovePlatformWindow(TWindowHandle window, int32_t x, int32_t y) {
  if (!FindWindowRecord(window)) return false;
  CurrentWindowSystem().MoveNativeWindow(window, x, y);
  return true;
}

bool ResizePlatformWindow(TWindowHandle window, int32_t width, int32_t height) {
  if (!FindWindowRecord(window) || width <= 0 || height <= 0) return false;
  CurrentWindowSystem().ResizeNativeWindow(window, width, height);
  return true;
}

// Adds the client area's screen corner: with the corner at (100, 50), client point (10, 5) becomes
// (110, 55). On failure x and y keep their values.
bool TWindowSystem::NativeClientToScreen(TWindowHandle window, int32_t& x, int32_t& y) {
  int32_t left, top, width, height;
  if (!NativeClientRect(window, left, top, width, height)) return false;
  x += left;
  y += top;
  return true;
}

bool TWindowSystem::NativeScreenToClient(TWindowHandle window, int32_t& x, int32_t& y) {
  int32_t left, top, width, height;
  if (!NativeClientRect(window, left, top, width, height)) return false;
  x -= left;
  y -= top;
  return true;
}

bool ClientToScreen(TWindowHandle window, int32_t& x, int32_t& y) {
  if (!FindWindowRecord(window)) return false;
  return CurrentWindowSystem().NativeClientToScreen(window, x, y);
}

bool ScreenToClient(TWindowHandle window, int32_t& x, int32_t& y) {
  if (!FindWindowRecord(window)) return false;
  return CurrentWindowSystem().NativeScreenToClient(window, x, y);
}

TWindowHandle ActiveWindow() {
  return State().focus;
}

TWindowHandle FocusWindow() {
  return State().focus;
}

TWindowHandle SetFocusWindow(TWindowHandle window) {
  TWindowHandle previous = State().focus;
  if (window == 0 || FindWindowRecord(window)) {
    State().focusAsked = window;
    CurrentWindowSystem().RequestNativeFocus(window);
  }
  return previous;
}

TWindowHandle FocusAskedWindow() {
  return State().focusAsked;
}

// Messages are posted, not sent, so no window procedure runs while the state is being changed.
// Moving from window 1 to window 2 posts WMSG_KILL_FOCUS to 1 naming 2, then WMSG_SET_FOCUS to 2
// naming 1; WMSG_ACTIVATE_APP is posted only when the focus comes from or goes to none of our
// windows.
void ReportFocusChange(TWindowHandle window, bool gained) {
  TWindowState& s = State();
  if (!FindWindowRecord(window)) return;
  if (gained) {
    if (s.focus == window) return;
    TWindowHandle previous = s.focus;
    if (previous != 0) {
      PostWindowMessage(previous, WMSG_KILL_FOCUS, window, 0);
    } else {
      PostWindowMessage(window, WMSG_ACTIVATE_APP, 1, 0);
    }
    s.focus = window;
    PostWindowMessage(window, WMSG_SET_FOCUS, previous, 0);
  } else {
    // When the gain of window 2 is reported before the loss of window 1, that late loss must not
    // clear the focus 2 now holds.
    if (s.focus != window) return;
    s.focus = 0;
    PostWindowMessage(window, WMSG_ACTIVATE_APP, 0, 0);
    PostWindowMessage(window, WMSG_KILL_FOCUS, 0, 0);
  }
}

void ForgetFocusWindow(TWindowHandle window) {
  if (State().focus == window) State().focus = 0;
  if (State().focusAsked == window) State().focusAsked = 0;
}
