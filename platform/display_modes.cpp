#include "platform/display_modes.h"

#include "platform/sdl_access.h"

namespace {

constexpr int kDisplay = 0;

TDisplayMode ModeFromSdl(const SDL_DisplayMode& sdlMode) {
  TDisplayMode mode;
  mode.Width = sdlMode.w;
  mode.Height = sdlMode.h;
  mode.BitsPerPixel = static_cast<int32_t>(SDL_BYTESPERPIXEL(sdlMode.format)) * 8;
  mode.Hertz = sdlMode.refresh_rate;
  return mode;
}

// The display's mode that serves the request: same size, same rate when one is asked for, and
// the requested depth when the display has it at all.
bool FindMode(const TDisplayMode& wanted, SDL_DisplayMode& found) {
  bool haveAny = false;
  const int count = SDL_GetNumDisplayModes(kDisplay);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode candidate{};
    if (SDL_GetDisplayMode(kDisplay, i, &candidate) != 0) continue;
    TDisplayMode mode = ModeFromSdl(candidate);
    if (mode.Width != wanted.Width || mode.Height != wanted.Height) continue;
    if (wanted.Hertz != 0 && mode.Hertz != wanted.Hertz) continue;
    if (mode.BitsPerPixel == wanted.BitsPerPixel) {
      found = candidate;
      return true;
    }
    if (!haveAny) {
      found = candidate;
      haveAny = true;
    }
  }
  return haveAny;
}

}  // namespace

std::vector<TDisplayMode> ListDisplayModes() {
  std::vector<TDisplayMode> modes;
  if (!StartSdlVideo()) return modes;
  const int count = SDL_GetNumDisplayModes(kDisplay);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode sdlMode{};
    if (SDL_GetDisplayMode(kDisplay, i, &sdlMode) == 0) modes.push_back(ModeFromSdl(sdlMode));
  }
  return modes;
}

bool EnterFullScreenMode(TWindowHandle window, const TDisplayMode& mode) {
  SDL_Window* sdlWindow = SdlWindowOf(window);
  SDL_DisplayMode sdlMode{};
  if (sdlWindow == nullptr || !FindMode(mode, sdlMode)) return false;
  // The engine's window procedure minimises the window and restores the desktop itself when
  // the focus goes.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_SetWindowDisplayMode(sdlWindow, &sdlMode) != 0) return false;
  if (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(sdlWindow);
  return SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN) == 0;
}

void LeaveFullScreenMode(TWindowHandle window) {
  SDL_Window* sdlWindow = SdlWindowOf(window);
  if (sdlWindow != nullptr) SDL_SetWindowFullscreen(sdlWindow, 0);
}
