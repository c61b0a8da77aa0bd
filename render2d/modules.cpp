#include "render2d/modules.h"

#include "core/module_init.h"
#include "graphics/current_graphics.h"
#include "graphics/modules.h"
#include "render2d/gl_vell2d_driver.h"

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
  InitGLGraphicsModule();
  SetGraphicsDriverDefault(GLVell2DDriver(), GFX_BACKBUFFER);
}
