#include "platform/gamepad_source.h"

#include "platform/backends.h"

namespace {

bool g_useHeadless = false;

}  // namespace

TGamepadSource& CurrentGamepadSource() {
  if (g_useHeadless) return HeadlessGamepadSource();
  return SdlGamepadSource();
}

void UseHeadlessGamepads(bool on) {
  g_useHeadless = on;
}
