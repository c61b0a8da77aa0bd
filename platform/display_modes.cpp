#include "platform/display_modes.h"

#include <algorithm>
#include <iterator>

#include "platform/scaled_window.h"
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

// Sizes games commonly ask for. Those up to the desktop's size are offered on every display,
// served by a scaled window where the display cannot switch to them.
constexpr TDisplayMode kUsualSizes[] = {
    {320, 240, 0, 0},   {640, 480, 0, 0},   {800, 600, 0, 0},   {1024, 768, 0, 0},
    {1280, 720, 0, 0},  {1280, 800, 0, 0},  {1280, 1024, 0, 0}, {1366, 768, 0, 0},
    {1440, 900, 0, 0},  {1600, 900, 0, 0},  {1600, 1200, 0, 0}, {1680, 1050, 0, 0},
    {1920, 1080, 0, 0}, {1920, 1200, 0, 0}, {2560, 1440, 0, 0}, {2560, 1600, 0, 0},
    {3840, 2160, 0, 0},
};

bool HasSize(const TDisplayMode& wanted) {
  const int count = SDL_GetNumDisplayModes(kDisplay);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode candidate{};
    if (SDL_GetDisplayMode(kDisplay, i, &candidate) != 0) continue;
    if (candidate.w == wanted.Width && candidate.h == wanted.Height) return true;
  }
  return false;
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

// The display keeps the desktop's mode; the window covers the desktop and shows the picture
// scaled. A requested rate other than the desktop's cannot be had this way.
bool EnterScaledFullScreen(TWindowHandle window, SDL_Window* sdlWindow, const TDisplayMode& mode) {
  SDL_DisplayMode desktop{};
  SDL_Rect bounds{};
  if (SDL_GetDesktopDisplayMode(kDisplay, &desktop) != 0 ||
      SDL_GetDisplayBounds(kDisplay, &bounds) != 0) {
    return false;
  }
  if (mode.Hertz != 0 && mode.Hertz != desktop.refresh_rate) return false;
  // At the desktop's own size the picture is shown as it is. This is the way there where the
  // switch to the desktop's own mode fails, as it did under Wine.
  const bool desktopSize = mode.Width == bounds.w && mode.Height == bounds.h;
  SetScaledPictureSize(window, desktopSize ? 0 : mode.Width, desktopSize ? 0 : mode.Height);
  if (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(sdlWindow);
  // Placed and sized by hand first: without a window manager nobody else would.
  SDL_SetWindowPosition(sdlWindow, bounds.x, bounds.y);
  SDL_SetWindowSize(sdlWindow, bounds.w, bounds.h);
  SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
  SyncScreenFramebuffer(window);
  return true;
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
  SDL_DisplayMode desktopMode{};
  if (SDL_GetDesktopDisplayMode(kDisplay, &desktopMode) != 0) return modes;
  const TDisplayMode desktop = ModeFromSdl(desktopMode);
  // Largest first, after the display's own, as the display lists its own.
  for (auto it = std::rbegin(kUsualSizes); it != std::rend(kUsualSizes); ++it) {
    if (it->Width > desktop.Width || it->Height > desktop.Height || HasSize(*it)) continue;
    TDisplayMode usual = desktop;
    usual.Width = it->Width;
    usual.Height = it->Height;
    modes.push_back(usual);
  }
  return modes;
}

bool EnterFullScreenMode(TWindowHandle window, const TDisplayMode& mode) {
  SDL_Window* sdlWindow = SdlWindowOf(window);
  if (sdlWindow == nullptr) return false;
  // The engine's window procedure minimises the window and restores the desktop itself when
  // the focus goes.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_DisplayMode sdlMode{};
  if (FindMode(mode, sdlMode) && SDL_SetWindowDisplayMode(sdlWindow, &sdlMode) == 0) {
    if (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(sdlWindow);
    if (SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN) == 0) {
      SetScaledPictureSize(window, 0, 0);
      SyncScreenFramebuffer(window);
      return true;
    }
  }
  // The size at another rate: the caller may settle for any rate.
  if (mode.Hertz != 0 && HasSize(mode)) return false;
  return EnterScaledFullScreen(window, sdlWindow, mode);
}

void LeaveFullScreenMode(TWindowHandle window) {
  SDL_Window* sdlWindow = SdlWindowOf(window);
  if (sdlWindow == nullptr) return;
  SDL_SetWindowFullscreen(sdlWindow, 0);
  // A window shown scaled goes back to its picture's size, shown as it is.
  int32_t width = 0, height = 0;
  if (ScaledPictureSize(window, width, height)) SDL_SetWindowSize(sdlWindow, width, height);
}
