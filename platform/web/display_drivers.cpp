#include "platform/sdl_access.h"

const char* RealDisplayDrivers() {
  return "emscripten";
}

std::string NoDisplayReason() {
  return "the page has no canvas to draw on (Module.canvas), or the browser refused WebGL";
}
