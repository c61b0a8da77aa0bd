#include "graphics/modules.h"

#include "core/module_init.h"

void InitGraphicsModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "graphics")) return;
}

void InitGLGraphicsModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "OpenGL graphics")) return;
  InitGraphicsModule();
}
