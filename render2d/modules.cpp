#include "render2d/modules.h"

#include "core/application.h"
#include "core/builtin_font.h"
#include "core/module_init.h"
#include "graphics/current_graphics.h"
#include "graphics/modules.h"
#include "pixmap/modules.h"
#include "render2d/collision.h"
#include "render2d/driver_choice.h"
#include "render2d/freetype_font.h"
#include "render2d/gl_vell2d_driver.h"
#include "render2d/image_data_type.h"
#include "render2d/shader_vell2d_driver.h"

void InitImageModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "images")) return;
  InitPixmapModule();
  InitGraphicsModule();
  RegisterImageDataType();
}

void InitImageFontModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "image fonts")) return;
  // BuiltInFont looks the font up under this exact name.
  RegisterEmbeddedFile(Str("quorvfont.bin"), kBuiltinFontBytes, kBuiltinFontSize);
  InitImageModule();
}

void InitOutlineFontModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "outline fonts")) return;
  InitImageFontModule();
  RegisterFontLoader(MakeRef<TFreeTypeFontLoader>());
}

void InitDraw2DModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "2D drawing")) return;
  InitImageFontModule();
  // This calls InitImageFontModule too, which by then returns at once.
  InitOutlineFontModule();
  CreateCollisionLayers();
}

void InitGLVell2DModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "OpenGL 2D")) return;
  InitDraw2DModule();
  InitGLGraphicsModule();
  SetGraphicsDriverDefault(GLVell2DDriver(), GFX_BACKBUFFER);
}

void InitShaderVell2DModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "shader 2D")) return;
  InitGLVell2DModule();
  // Whether shaders run is known only once a context exists: a context the shader driver cannot
  // draw in is handed to the OpenGL 1.1 driver, which then becomes current.
  if (Environment2DDriverChoice() != T2DDriverChoice::GL) {
    SetGraphicsDriverDefault(ShaderVell2DDriver(), GFX_BACKBUFFER);
  }
}
