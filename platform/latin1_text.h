#pragma once

#include <string>

#include "core/text.h"

// Engine text is Latin-1 where it meets the window system and the desktop's programs, which
// want UTF-8. Each character is taken as its low 8 bits.
std::string Latin1ToUtf8(const TString& text);
