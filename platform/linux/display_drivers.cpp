#include <cstdlib>

#include "platform/sdl_access.h"

const char* RealDisplayDrivers() {
  return "x11,wayland";
}

std::string NoDisplayReason() {
  const char* display = std::getenv("DISPLAY");
  std::string where = display != nullptr && *display != '\0'
                          ? std::string("the X server at DISPLAY=") + display + " does not answer"
                          : std::string("DISPLAY is not set");
  return where + "; run the program on a desktop, or without one under xvfb-run";
}
