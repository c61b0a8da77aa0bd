#include "app/game.h"

#include "app/modules.h"

void RunGameModule() {
  InitAllModules();
}
