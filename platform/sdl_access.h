#pragma once

// For platform/ sources only: the SDL objects behind the platform handles. Nothing outside this
// folder includes SDL.
#include <SDL.h>

#include "platform/window.h"

// Starts SDL's video subsystem once (later calls answer the first result); false when there is
// no display to talk to.
bool StartSdlVideo();
// The SDL window behind a handle, or null for a stale handle or the headless window system.
SDL_Window* SdlWindowOf(TWindowHandle window);
// Hands a game-controller event taken from SDL's queue by another reader to the gamepad source.
void ForwardSdlGamepadEvent(const SDL_Event& event);
