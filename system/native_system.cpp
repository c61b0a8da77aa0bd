/*
 * Turns window messages into events and keeps the modifier bits, the tracked window and the
 * pointer wish in one process-wide state. TranslateWindowMessage decodes a message and sends it
 * through Emit, which adds the modifier bits last stored, so RefreshModifiers has to run before a
 * modifier key's message is translated. Moves, leaves and destroyed windows go through
 * TrackPointerWindow, which emits the leave and enter events and settles whether the pointer
 * shows.
 */
#include "system/native_system.h"

#include "core/application.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/pointer.h"
#include "system/event.h"

namespace {

struct TNativeState {
  bool started = false;
  int32_t modifiers = 0;
  bool pointerVisible = true;
  TWindowHandle trackedWindow = 0;
  TRef<TObject> trackedSource;
};

TNativeState& State() {
  static TNativeState state;
  return state;
}

void ReleaseTimerResolution() {
  if (State().started) ReleaseFinestTimerSlack();
}

bool IsModifierKey(uint32_t virtualKey) {
  return virtualKey == VKEY_SHIFT || virtualKey == VKEY_CONTROL || virtualKey == VKEY_MENU ||
         virtualKey == VKEY_LWIN || virtualKey == VKEY_RWIN;
}

// Gives one button even when several are held: right before middle before left. The middle button
// is 4 here, while the down and up events number it 3.
int32_t ButtonOfMoveFlags(uint32_t wParam) {
  if (wParam & MK_RBUTTON) return 2;
  if (wParam & MK_MBUTTON) return 4;
  if (wParam & MK_LBUTTON) return 1;
  return 0;
}

// Enter and leave events do not pass through here and carry no modifier bits.
void Emit(int32_t id, const TRef<TObject>& source, int32_t data, int32_t x = 0, int32_t y = 0) {
  EmitNewEvent(id, source, data, State().modifiers, x, y, nullptr);
}

}  // namespace

void StartSystemLayer() {
  TNativeState& s = State();
  if (s.started) return;
  RequestFinestTimerSlack();
  s.started = true;
  AddExitHandler(ReleaseTimerResolution);
  s.pointerVisible = true;
}

int32_t TranslateKeyCode(uint32_t virtualKey, int32_t lParam) {
  uint32_t bits = static_cast<uint32_t>(lParam);
  // Seven scan code bits, plus 128 for an extended key: both Control keys have scan code 0x1D, so
  // the right one, being extended, gives 0x9D.
  uint32_t s = ((bits >> 16) & 0x7F) + ((bits & KEY_PARAM_EXTENDED) ? 128 : 0);
  switch (s) {
    case 0x2A:
      return VKEY_LSHIFT;
    case 0x36:
      return VKEY_RSHIFT;
    case 0x1D:
      return VKEY_LCONTROL;
    case 0x9D:
      return VKEY_RCONTROL;
    case 0x38:
      return VKEY_LMENU;
    case 0xB8:
      return VKEY_RMENU;
    default:
      return static_cast<int32_t>(virtualKey);
  }
}

// Builds the bits afresh from the keys' present state, so a missed release does not leave a bit
// set.
void RefreshModifiers() {
  int32_t bits = 0;
  if (IsKeyHeld(VKEY_SHIFT)) bits |= MODIFIER_SHIFT;
  if (IsKeyHeld(VKEY_CONTROL)) bits |= MODIFIER_CONTROL;
  if (IsKeyHeld(VKEY_MENU)) bits |= MODIFIER_ALT;
  if (IsKeyHeld(VKEY_LWIN) || IsKeyHeld(VKEY_RWIN)) bits |= MODIFIER_SYSTEM;
  State().modifiers = bits;
}

int32_t ModifierBits() {
  return State().modifiers;
}

void TranslateWindowMessage(TWindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam,
                            const TRef<TObject>& source) {
  int32_t x = PointParamX(lParam);
  int32_t y = PointParamY(lParam);
  switch (message) {
    case WMSG_CLOSE:
      Emit(EVT_APP_TERMINATE, source, 0);
      break;
    case WMSG_ACTIVATE_APP:
      Emit(wParam != 0 ? EVT_APP_RESUME : EVT_APP_SUSPEND, source, 0);
      break;
    case WMSG_KEY_DOWN:
    case WMSG_SYS_KEY_DOWN:
      if (wParam < 1 || wParam > 255) break;
      // The previous-state bit is set when the key was already down, which tells auto-repeat from
      // a first press.
      Emit((static_cast<uint32_t>(lParam) & KEY_PARAM_PREVIOUS) ? EVT_KEY_REPEAT : EVT_KEY_DOWN,
           source, TranslateKeyCode(wParam, lParam));
      break;
    case WMSG_KEY_UP:
    case WMSG_SYS_KEY_UP:
      if (wParam < 1 || wParam > 255) break;
      Emit(EVT_KEY_UP, source, TranslateKeyCode(wParam, lParam));
      break;
    case WMSG_CHAR:
    case WMSG_SYS_CHAR:
      Emit(EVT_KEY_CHAR, source, static_cast<int32_t>(wParam));
      break;
    case WMSG_MOUSE_MOVE: {
      int32_t left, top, width, height;
      // A captured pointer still sends moves from outside the client area. Such a move, say x =
      // -5, counts as leaving the window, yet is emitted with its coordinates.
      bool inside = PlatformWindowClientRect(window, left, top, width, height) && x >= 0 &&
                    x < width && y >= 0 && y < height;
      TrackPointerWindow(inside ? window : 0, x, y, source);
      Emit(EVT_MOUSE_MOVE, source, ButtonOfMoveFlags(wParam), x, y);
      break;
    }
    case WMSG_LBUTTON_DOWN:
    case WMSG_RBUTTON_DOWN:
    case WMSG_MBUTTON_DOWN:
      // Capture brings the button's release to this window even when the pointer has left it by
      // then.
      CapturePointer(window);
      Emit(EVT_MOUSE_DOWN, source,
           message == WMSG_LBUTTON_DOWN   ? 1
           : message == WMSG_RBUTTON_DOWN ? 2
                                          : 3,
           x, y);
      break;
    case WMSG_LBUTTON_UP:
    case WMSG_RBUTTON_UP:
    case WMSG_MBUTTON_UP:
      ReleasePointerCapture();
      Emit(EVT_MOUSE_UP, source,
           message == WMSG_LBUTTON_UP   ? 1
           : message == WMSG_RBUTTON_UP ? 2
                                        : 3,
           x, y);
      break;
    case WMSG_MOUSE_WHEEL:
      // The high word is signed: 0xFF88 is -120, one step back, giving -1. A turn smaller than
      // WHEEL_DELTA gives 0.
      Emit(EVT_MOUSE_WHEEL, source, static_cast<int16_t>(wParam >> 16) / WHEEL_DELTA);
      break;
    case WMSG_MOUSE_LEAVE:
      // If another window is tracked by now, its entry has already reported this leave.
      if (window == State().trackedWindow) TrackPointerWindow(0, x, y, nullptr);
      break;
    case WMSG_DESTROY:
      // A window that goes away under the pointer has been left. Kept as tracked, it would
      // hold its source, keep a hidden pointer hidden over other windows and report its leave
      // only when the pointer next entered a window.
      if (window == State().trackedWindow) TrackPointerWindow(0, 0, 0, nullptr);
      break;
    default:
      break;
  }
}

void TrackPointerWindow(TWindowHandle window, int32_t x, int32_t y, const TRef<TObject>& source) {
  TNativeState& s = State();
  // Moves within the same window end here, so enter and leave come only on a change.
  if (window == s.trackedWindow) return;
  if (s.trackedWindow != 0) {
    int32_t cx = 0, cy = 0;
    // The leave position is read afresh and converted to the old window's client coordinates, as x
    // and y may belong to another window.
    GetPointerPosition(cx, cy);
    ScreenToClient(s.trackedWindow, cx, cy);
    // The local reference keeps the source for the event while the state lets go of it.
    TRef<TObject> left = std::move(s.trackedSource);
    s.trackedSource = nullptr;
    EmitNewEvent(EVT_MOUSE_LEAVE, left, 0, 0, cx, cy, nullptr);
  }
  s.trackedWindow = window;
  // Comes after the window is stored, since the result depends on it.
  UpdatePointerVisibility();
  if (window != 0) {
    s.trackedSource = source;
    EmitNewEvent(EVT_MOUSE_ENTER, source, 0, 0, x, y, nullptr);
    // Asked for again on each entry, because a leave request is used up once it reports.
    TrackPointerLeave(window);
  }
}

TWindowHandle TrackedWindow() {
  return State().trackedWindow;
}

void UpdatePointerVisibility() {
  TNativeState& s = State();
  bool show = s.pointerVisible || s.trackedWindow == 0;
  int32_t count = ShowPointerCount(show);
  // Keeps the show count at 0 or -1 by undoing a step beyond them: showing at 0 gives 1 and is
  // taken back to 0, hiding at -1 gives -2 and is taken back to -1.
  if (count != 0 && count != -1) ShowPointerCount(!show);
}

void SetPointerVisibleWish(bool visible) {
  State().pointerVisible = visible;
  UpdatePointerVisibility();
}

bool IsModifierKeyMessage(uint32_t message, uint32_t wParam) {
  bool key = message == WMSG_KEY_DOWN || message == WMSG_KEY_UP || message == WMSG_SYS_KEY_DOWN ||
             message == WMSG_SYS_KEY_UP;
  return key && IsModifierKey(wParam);
}
