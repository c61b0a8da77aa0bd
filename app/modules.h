#pragma once

// Runs every engine module initialiser in the fixed start-up order, which decides the
// registration order of drivers, loaders, factories and data types. Safe to call again.
void InitAllModules();
