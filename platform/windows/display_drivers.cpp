/*
 * Names SDL's Windows video driver and words its latest error.
 */
#include "platform/sdl_access.h"

const char* RealDisplayDrivers() {
  return "windows";
}

std::string NoDisplayReason() {
  return std::string("the Windows desktop refused SDL's video: ") + SDL_GetError();
}
