#pragma once

#include <cstdint>

#include "platform/window.h"

// Window messages. The ids and parameter layouts follow the long-standing PC conventions so that
// the system layer reads them the way every desktop program does.
enum : uint32_t {
  WMSG_NULL = 0x0000,
  WMSG_DESTROY = 0x0002,
  WMSG_MOVE = 0x0003,        // lParam: client top-left in screen coordinates (point)
  WMSG_SIZE = 0x0005,        // lParam: client width (low half), height (high half)
  WMSG_SET_FOCUS = 0x0007,   // wParam: the window that lost the focus, or 0
  WMSG_KILL_FOCUS = 0x0008,  // wParam: the window that gains the focus, or 0
  WMSG_PAINT = 0x000F,
  WMSG_CLOSE = 0x0010,         // the user asks to close the window
  WMSG_ACTIVATE_APP = 0x001C,  // wParam: 1 when the program becomes active, 0 when it stops
  WMSG_KEY_DOWN = 0x0100,      // wParam: virtual key; lParam: key layout below
  WMSG_KEY_UP = 0x0101,
  WMSG_CHAR = 0x0102,          // wParam: character code
  WMSG_SYS_KEY_DOWN = 0x0104,  // key messages while Alt is held, and F10
  WMSG_SYS_KEY_UP = 0x0105,
  WMSG_SYS_CHAR = 0x0106,
  WMSG_SYS_COMMAND = 0x0112,  // wParam: SYSCMD_*
  WMSG_MOUSE_MOVE = 0x0200,   // wParam: MK_* buttons held; lParam: client point
  WMSG_LBUTTON_DOWN = 0x0201,
  WMSG_LBUTTON_UP = 0x0202,
  WMSG_RBUTTON_DOWN = 0x0204,
  WMSG_RBUTTON_UP = 0x0205,
  WMSG_MBUTTON_DOWN = 0x0207,
  WMSG_MBUTTON_UP = 0x0208,
  WMSG_MOUSE_WHEEL = 0x020A,  // wParam: MK_* low half, steps x 120 high half; lParam: screen point
  WMSG_MOUSE_LEAVE = 0x02A3,  // once per TrackPointerLeave
};

// Buttons and keys held, in the low half of the mouse messages' wParam.
enum : uint32_t {
  MK_LBUTTON = 0x01,
  MK_RBUTTON = 0x02,
  MK_SHIFT = 0x04,
  MK_CONTROL = 0x08,
  MK_MBUTTON = 0x10
};

enum : uint32_t { SYSCMD_SCREENSAVE = 0xF140, SYSCMD_MONITORPOWER = 0xF170 };

// Wheel units per step.
constexpr int32_t WHEEL_DELTA = 120;

struct TWindowMessage {
  TWindowHandle Window = 0;
  uint32_t Message = WMSG_NULL;
  uint32_t WParam = 0;
  int32_t LParam = 0;
};

// A point as two signed 16-bit halves: x low, y high.
constexpr int32_t MakePointParam(int32_t x, int32_t y) {
  return static_cast<int32_t>((static_cast<uint32_t>(y) << 16) |
                              (static_cast<uint32_t>(x) & 0xFFFF));
}
constexpr int32_t PointParamX(int32_t lParam) {
  return static_cast<int16_t>(static_cast<uint32_t>(lParam) & 0xFFFF);
}
constexpr int32_t PointParamY(int32_t lParam) {
  return static_cast<int16_t>(static_cast<uint32_t>(lParam) >> 16);
}

// Key-message lParam: repeat count 1 in bits 0-15, the 8-bit PC scan code in bits 16-23, the
// extended-key bit 24, Alt held in bit 29, the previous state (key already down) in bit 30 and
// the transition (1 on release) in bit 31.
constexpr uint32_t KEY_PARAM_EXTENDED = 1u << 24;
constexpr uint32_t KEY_PARAM_ALT = 1u << 29;
constexpr uint32_t KEY_PARAM_PREVIOUS = 1u << 30;
constexpr uint32_t KEY_PARAM_RELEASE = 1u << 31;
constexpr int32_t MakeKeyParam(uint32_t scanCode, bool extended, bool previous, bool release,
                               bool alt = false) {
  return static_cast<int32_t>(1u | ((scanCode & 0xFF) << 16) | (extended ? KEY_PARAM_EXTENDED : 0) |
                              (alt ? KEY_PARAM_ALT : 0) | (previous ? KEY_PARAM_PREVIOUS : 0) |
                              (release ? KEY_PARAM_RELEASE : 0));
}

// Removes the next pending message, first taking in whatever the window system has reported.
// Never blocks; false when nothing is pending. Taking a key or focus message updates the key
// state and focus that the queries below report, as the message is taken.
bool PeekWindowMessage(TWindowMessage& message);
// Blocks until a message is pending or timeoutMillis have passed (negative: no limit). Leaves
// the message in the queue. True when one is pending.
bool WaitWindowInput(int32_t timeoutMillis = -1);
// For key-down messages of keys that type a control character (Backspace, Tab, Enter, Escape,
// and Control with a letter) queues the matching WMSG_CHAR (WMSG_SYS_CHAR while Alt is held) as
// the next message. Printable characters come from the window system's text input instead.
void TranslateKeyMessage(const TWindowMessage& message);
// Hands the message to its window's procedure; 0 when the window is gone.
int32_t DispatchWindowMessage(const TWindowMessage& message);
// Calls the window's procedure at once, bypassing the queue.
int32_t SendWindowMessage(TWindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
// Appends a message to the queue as if the window system had reported it.
void PostWindowMessage(TWindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
// Default handling: WMSG_CLOSE destroys the window, Alt+F4 (WMSG_SYS_KEY_DOWN of VKEY_F4) sends
// WMSG_CLOSE; everything answers 0.
int32_t DefaultWindowProcedure(TWindowHandle window, uint32_t message, uint32_t wParam,
                               int32_t lParam);
