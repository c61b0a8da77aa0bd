#include "audio/modules.h"

#include "core/module_init.h"

void InitAudioSampleFormatsModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "audio sample formats")) return;
}

void InitAudioSamplesModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "audio samples")) return;
  InitAudioSampleFormatsModule();
}

void InitAudioModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "audio")) return;
  InitAudioSamplesModule();
}

void InitAudioOutputProbe() {
  static bool done = false;
  if (!BeginModuleInit(done, "audio output probe")) return;
}

void InitSonvraDriverModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "Sonvra audio driver")) return;
  InitAudioModule();
  InitAudioOutputProbe();
}

void InitOggLoaderModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "Ogg loader")) return;
  InitAudioSamplesModule();
}
