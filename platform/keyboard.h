#pragma once

#include <cstdint>

// Virtual-key codes the platform layer produces (the common PC codes).
enum : int32_t {
  VKEY_BACK = 0x08,
  VKEY_TAB = 0x09,
  VKEY_CLEAR = 0x0C,
  VKEY_RETURN = 0x0D,
  VKEY_SHIFT = 0x10,
  VKEY_CONTROL = 0x11,
  VKEY_MENU = 0x12,  // Alt
  VKEY_PAUSE = 0x13,
  VKEY_CAPITAL = 0x14,
  VKEY_ESCAPE = 0x1B,
  VKEY_SPACE = 0x20,
  VKEY_PRIOR = 0x21,
  VKEY_NEXT = 0x22,
  VKEY_END = 0x23,
  VKEY_HOME = 0x24,
  VKEY_LEFT = 0x25,
  VKEY_UP = 0x26,
  VKEY_RIGHT = 0x27,
  VKEY_DOWN = 0x28,
  VKEY_SNAPSHOT = 0x2C,
  VKEY_INSERT = 0x2D,
  VKEY_DELETE = 0x2E,
  VKEY_0 = 0x30,  // digits 0x30-0x39, letters 0x41-0x5A as their capital ASCII codes
  VKEY_A = 0x41,
  VKEY_LWIN = 0x5B,
  VKEY_RWIN = 0x5C,
  VKEY_APPS = 0x5D,
  VKEY_NUMPAD0 = 0x60,
  VKEY_MULTIPLY = 0x6A,
  VKEY_ADD = 0x6B,
  VKEY_SUBTRACT = 0x6D,
  VKEY_DECIMAL = 0x6E,
  VKEY_DIVIDE = 0x6F,
  VKEY_F1 = 0x70,  // F1-F24: 0x70-0x87
  VKEY_F4 = 0x73,
  VKEY_F10 = 0x79,
  VKEY_NUMLOCK = 0x90,
  VKEY_SCROLL = 0x91,
  VKEY_LSHIFT = 0xA0,
  VKEY_RSHIFT = 0xA1,
  VKEY_LCONTROL = 0xA2,
  VKEY_RCONTROL = 0xA3,
  VKEY_LMENU = 0xA4,
  VKEY_RMENU = 0xA5,
};

// Whether the key is held, as far as the key messages taken from the queue so far tell (a key
// goes down when its key-down message is taken and up with its key-up). VKEY_SHIFT, VKEY_CONTROL
// and VKEY_MENU report either side; the left and right codes 0xA0-0xA5 one side.
bool IsKeyHeld(int32_t virtualKey);

// A physical key as the window system's key messages report it.
struct TKeyCode {
  int32_t VirtualKey = 0;  // 0: the key has no code
  int32_t ScanCode = 0;    // 8-bit PC (set 1) scan code
  bool Extended = false;   // the E0-prefixed keys
};

// The code of a physical key given by its USB HID usage id (keyboard page, the numbering SDL's
// scancodes use). Keypad digits follow Num Lock: with it off they are the navigation keys.
TKeyCode KeyCodeForUsage(int32_t usage, bool numLock = true);
