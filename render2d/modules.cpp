#include "render2d/modules.h"

#include "core/module_init.h"

void InitImageModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "images")) return;
}

void InitImageFontModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "image fonts")) return;
  InitImageModule();
}

void InitDraw2DModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "2D drawing")) return;
  InitImageFontModule();
}

void InitGLVell2DModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "OpenGL 2D")) return;
  InitDraw2DModule();
}
