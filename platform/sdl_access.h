#pragma once

// For platform/ sources only: the SDL objects behind the platform handles. Nothing outside this
// folder includes SDL.
#include <SDL.h>

#include <string>

#include "platform/window.h"

// Starts SDL's video subsystem once (later calls answer the first result); false when there is
// no display to talk to.
bool StartSdlVideo();
// Sets what SDL must know before any of its subsystems starts: the engine handles the signals
// itself. Called before each subsystem is started.
void PrepareSdl();
// From now on a broken connection to the display ends the process at once with one line on
// standard error and the uncaught-error exit code, without touching the display again.
void WatchDisplayConnection();
// The SDL video drivers that show windows on this system's real displays, for
// SDL_HINT_VIDEODRIVER.
const char* RealDisplayDrivers();
// Why SDL's video did not start, for the warning that there is no display.
std::string NoDisplayReason();
// The pointer's place on the screen, asked of the window system itself (on X over the window's
// connection); false when it cannot tell: the window is not on X, or the pointer is on another
// screen.
bool QuerySystemPointerPosition(SDL_Window* window, int32_t& x, int32_t& y);
// The SDL window behind a handle, or null for a stale handle or the headless window system.
SDL_Window* SdlWindowOf(TWindowHandle window);
// Hands a game-controller event taken from SDL's queue by another reader to the gamepad source.
void ForwardSdlGamepadEvent(const SDL_Event& event);
// When the current OpenGL context draws into the window, makes its drawing go where the window's
// picture is kept now: the window itself, or an off-screen framebuffer of the picture's size
// while the window is shown scaled.
void SyncScreenFramebuffer(TWindowHandle window);
