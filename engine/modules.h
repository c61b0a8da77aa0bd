#pragma once

// Runs every engine module initialiser in the fixed start-up order, which decides the
// registration order of drivers, loaders, factories and data types. Safe to call again.
// RunEngine calls it before the game; new loaders and drivers are registered by adding their
// module's initialiser to the list in engine/modules.cpp.
void InitAllModules();
