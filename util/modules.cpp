#include "util/modules.h"

#include "core/module_init.h"

// The generator needs no set-up: its state starts at the fixed seed.
void InitRandomModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "random numbers")) return;
}
