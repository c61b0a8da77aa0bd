#pragma once

// The game module: runs every module initialiser, then the game itself.
void RunGameModule();
