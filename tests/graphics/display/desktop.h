#pragma once

#include <cstdint>
#include <string>

#include "pixmap/pixmap.h"

// The desktop as the user sees and drives it, outside the engine: each system's tools in
// linux/ and windows/.

// The whole screen as shown; null when it cannot be read. The name tells a file the reading may
// leave in the working folder.
TRef<TPixmap> DesktopPicture(const std::string& name);

// Puts the system's pointer at a point of the screen, as the user's mouse would.
bool MoveSystemPointer(int32_t x, int32_t y);
