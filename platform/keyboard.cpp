/*
 * Tracks which keys are down in one table shared by the process, indexed by virtual key.
 * NoteKeyMessage updates it from key messages, storing Shift, Control and Alt both by side and as
 * a combined key; IsKeyHeld reads it.
 */
#include "platform/keyboard.h"

#include <array>

#include "platform/messages.h"
#include "platform/window_registry.h"

namespace {

std::array<bool, 256>& Held() {
  static std::array<bool, 256> held{};
  return held;
}

// The side-specific code of a Shift, Control or Alt key message, or 0 when the scan code does
// not tell the side.
int32_t SideKey(int32_t virtualKey, int32_t lParam) {
  // The scan code sits in bits 16 to 23 of lParam.
  uint32_t scan = (static_cast<uint32_t>(lParam) >> 16) & 0xFF;
  bool extended = (static_cast<uint32_t>(lParam) & KEY_PARAM_EXTENDED) != 0;
  switch (virtualKey) {
    case VKEY_SHIFT:
      return scan == 0x2A ? VKEY_LSHIFT : scan == 0x36 ? VKEY_RSHIFT : 0;
    case VKEY_CONTROL:
      return scan == 0x1D ? (extended ? VKEY_RCONTROL : VKEY_LCONTROL) : 0;
    case VKEY_MENU:
      return scan == 0x38 ? (extended ? VKEY_RMENU : VKEY_LMENU) : 0;
    default:
      return 0;
  }
}

}  // namespace

bool IsKeyHeld(int32_t virtualKey) {
  return virtualKey >= 0 && virtualKey < 256 && Held()[virtualKey];
}

void NoteKeyMessage(uint32_t message, uint32_t wParam, int32_t lParam) {
  bool down = message == WMSG_KEY_DOWN || message == WMSG_SYS_KEY_DOWN;
  bool up = message == WMSG_KEY_UP || message == WMSG_SYS_KEY_UP;
  if ((!down && !up) || wParam == 0 || wParam > 255) return;
  auto& held = Held();
  int32_t key = static_cast<int32_t>(wParam);
  int32_t side = SideKey(key, lParam);
  if (side == 0) {
    held[key] = down;
    if (up && (key == VKEY_SHIFT || key == VKEY_CONTROL || key == VKEY_MENU)) {
      int32_t left = key == VKEY_SHIFT     ? VKEY_LSHIFT
                     : key == VKEY_CONTROL ? VKEY_LCONTROL
                                           : VKEY_LMENU;
      // A release that names no side clears both, so neither stays held.
      held[left] = held[left + 1] = false;
    }
    return;
  }
  held[side] = down;
  // Left codes are even and the right one follows: 0xA1 & ~1 is 0xA0.
  int32_t left = side & ~1;
  // Releasing one side leaves the combined key held while the other is down.
  held[key] = held[left] || held[left + 1];
}
