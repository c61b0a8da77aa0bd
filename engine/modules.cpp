#include "engine/modules.h"

#include "audio/modules.h"
#include "core/modules.h"
#include "graphics/modules.h"
#include "pixmap/modules.h"
#include "render2d/modules.h"
#include "system/modules.h"
#include "util/modules.h"

// The order is that of a depth-first walk of the game's imports: audio first, then the data
// and system modules, then graphics and the 2D layer, whose OpenGL driver is installed last
// and so is the current graphics driver when the game starts.
void InitAllModules() {
  InitStreamsModule();
  InitAudioSampleFormatsModule();
  InitAudioSamplesModule();
  InitAudioModule();
  InitAudioOutputProbe();
  InitSonvraDriverModule();
  InitOggLoaderModule();
  InitSndFileLoaderModule();
  InitRandomModule();
  InitDataModule();
  InitHooksModule();
  InitEventsModule();
  InitBankModule();
  InitBankStreamModule();
  InitFileSystemModule();
  InitSystemModule();
  InitPolledInputModule();
  InitGraphicsModule();
  InitListModule();
  InitPixelFormatModule();
  InitPixmapModule();
  InitImageModule();
  InitImageFontModule();
  InitOutlineFontModule();
  InitDraw2DModule();
  InitGLGraphicsModule();
  InitGLVell2DModule();
  InitShaderVell2DModule();
}
