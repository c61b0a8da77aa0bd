/*
 * Starts the graphics modules, each guarded by its own static flag, which BeginModuleInit checks
 * before any work is done. The OpenGL module brings up the graphics and pixmap modules before it
 * installs its driver as the default.
 */
#include "graphics/modules.h"

#include "core/application.h"
#include "core/builtin_font.h"
#include "core/module_init.h"
#include "graphics/current_graphics.h"
#include "graphics/gl_graphics_driver.h"
#include "graphics/open_graphics.h"
#include "pixmap/modules.h"
#include "system/modules.h"

void InitGraphicsModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "graphics")) return;
  InitHooksModule();
  InitSystemModule();
  InitPolledInputModule();
  // Gives FlipGraphics the hook id it fires; until this runs the id is 0.
  InitFlipHook();
}

void InitGLGraphicsModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "OpenGL graphics")) return;
  RegisterEmbeddedFile(Str("gldrawtextfont.bin"), kBuiltinFontBytes, kBuiltinFontSize);
  InitGraphicsModule();
  InitPixmapModule();
  SetGraphicsDriverDefault(GetGLGraphicsDriver(), GFX_BACKBUFFER);
}
