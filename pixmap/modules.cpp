#include "pixmap/modules.h"

#include "core/module_init.h"

void InitPixelFormatModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "pixel format tables")) return;
}

void InitPixmapModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "pixmaps")) return;
  InitPixelFormatModule();
}
