#include "pixmap/modules.h"

#include "core/module_init.h"
#include "core/modules.h"
#include "pixmap/pixmap_data_type.h"
#include "pixmap/pixmap_loader_png.h"

void InitPixelFormatModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "pixel format tables")) return;
}

void InitPixmapModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "pixmaps")) return;
  InitDataModule();
  InitPixelFormatModule();
  RegisterPixmapDataType();
  // The loader enters itself in the loader list, which keeps it alive.
  MakeRef<TPixmapLoaderPNG>();
}
