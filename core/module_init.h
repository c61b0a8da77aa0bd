#pragma once

#include <string>
#include <vector>

// Every engine module has one initialiser that runs its body at most once. An initialiser
// starts with BeginModuleInit: false means the module already ran and the caller returns.
bool BeginModuleInit(bool& done, const char* moduleName);

// The modules whose bodies have run, in the order they began.
const std::vector<std::string>& InitialisedModules();
