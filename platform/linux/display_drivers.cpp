#include <cstdlib>

#include "platform/sdl_access.h"

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

const char* RealDisplayDrivers() {
  // Without WAYLAND_DISPLAY there is no Wayland display to find; trying anyway makes the Wayland
  // library complain about XDG_RUNTIME_DIR on every attempt when that is not set either.
  return IsSet("WAYLAND_DISPLAY") ? "x11,wayland" : "x11";
}

std::string NoDisplayReason() {
  std::string where;
  if (IsSet("DISPLAY"))
    where = std::string("the X server at DISPLAY=") + std::getenv("DISPLAY") + " does not answer";
  else if (IsSet("WAYLAND_DISPLAY"))
    where = std::string("the Wayland display WAYLAND_DISPLAY=") + std::getenv("WAYLAND_DISPLAY") +
            " does not answer";
  else
    where = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  return where + "; run the program on a desktop, or without one under xvfb-run";
}
