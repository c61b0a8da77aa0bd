// The engine's key names must be the codes the platform reports, or a game that asks for
// KEY_ESCAPE would wait for a key that never comes.
#include "system/key_codes.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace {

// Goes through a table of pairs, each an engine name beside the platform code it must equal. Runs
// are sampled rather than listed in full: where the platform side is an offset, 9 is VKEY_0 + 9, Z
// is VKEY_A + 25 and F12 is VKEY_F1 + 11, so the last key is tied to the first.
TEST(KeyCodes, EngineNamesAreThePlatformCodes) {
  const struct {
    // Engine name first, platform code second; a new key needs one more row in that order.
    int32_t engine, platform;
  } pairs[] = {
      {KEY_BACKSPACE, VKEY_BACK},
      {KEY_TAB, VKEY_TAB},
      {KEY_CLEAR, VKEY_CLEAR},
      {KEY_RETURN, VKEY_RETURN},
      {KEY_SHIFT, VKEY_SHIFT},
      {KEY_CONTROL, VKEY_CONTROL},
      {KEY_ALT, VKEY_MENU},
      {KEY_PAUSE, VKEY_PAUSE},
      {KEY_CAPS_LOCK, VKEY_CAPITAL},
      {KEY_ESCAPE, VKEY_ESCAPE},
      {KEY_SPACE, VKEY_SPACE},
      {KEY_PAGE_UP, VKEY_PRIOR},
      {KEY_PAGE_DOWN, VKEY_NEXT},
      {KEY_END, VKEY_END},
      {KEY_HOME, VKEY_HOME},
      {KEY_LEFT, VKEY_LEFT},
      {KEY_UP, VKEY_UP},
      {KEY_RIGHT, VKEY_RIGHT},
      {KEY_DOWN, VKEY_DOWN},
      {KEY_PRINT_SCREEN, VKEY_SNAPSHOT},
      {KEY_INSERT, VKEY_INSERT},
      {KEY_DELETE, VKEY_DELETE},
      {KEY_0, VKEY_0},
      {KEY_9, VKEY_0 + 9},
      {KEY_A, VKEY_A},
      {KEY_Z, VKEY_A + 25},
      {KEY_LEFT_SYSTEM, VKEY_LWIN},
      {KEY_RIGHT_SYSTEM, VKEY_RWIN},
      {KEY_MENU, VKEY_APPS},
      {KEY_NUMPAD_0, VKEY_NUMPAD0},
      {KEY_NUMPAD_MULTIPLY, VKEY_MULTIPLY},
      {KEY_NUMPAD_ADD, VKEY_ADD},
      {KEY_NUMPAD_SUBTRACT, VKEY_SUBTRACT},
      {KEY_NUMPAD_DECIMAL, VKEY_DECIMAL},
      {KEY_NUMPAD_DIVIDE, VKEY_DIVIDE},
      {KEY_F1, VKEY_F1},
      {KEY_F4, VKEY_F4},
      {KEY_F10, VKEY_F10},
      {KEY_F12, VKEY_F1 + 11},
      {KEY_NUM_LOCK, VKEY_NUMLOCK},
      {KEY_SCROLL_LOCK, VKEY_SCROLL},
      {KEY_LEFT_SHIFT, VKEY_LSHIFT},
      {KEY_RIGHT_SHIFT, VKEY_RSHIFT},
      {KEY_LEFT_CONTROL, VKEY_LCONTROL},
      {KEY_RIGHT_CONTROL, VKEY_RCONTROL},
      {KEY_LEFT_ALT, VKEY_LMENU},
      {KEY_RIGHT_ALT, VKEY_RMENU},
  };
  // EXPECT rather than ASSERT, so one wrong pair does not hide those after it. A failure prints
  // the two numbers without the key's name.
  for (const auto& p : pairs) EXPECT_EQ(p.engine, p.platform);
}

}  // namespace
