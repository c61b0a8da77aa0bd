#pragma once

#include <SDL.h>

#include <cstdint>

#include "core/text.h"

// For platform/ sources only: the message box of the system the SDL window system runs on,
// owned by the SDL window given (null: none). Styles and answers are those of message_box.h;
// 0 when the box could not be shown. On Linux it is SDL's box; on Windows the system's own.
int32_t ShowSystemMessageBox(SDL_Window* owner, const TString& text, const TString& caption,
                             uint32_t style);
