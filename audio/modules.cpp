#include "audio/modules.h"

#include "audio/audio_driver.h"
#include "audio/music_decoder_pump.h"
#include "audio/ogg_loader.h"
#include "audio/output_probe.h"
#include "audio/sndfile_loader.h"
#include "audio/sonvra_driver.h"
#include "core/application.h"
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
  InstallMusicDecoderPump();
  CreateSilentAudioDriver();
  AddExitHandler(&ShutdownAudioDriver);
}

void InitAudioOutputProbe() {
  static bool done = false;
  if (!BeginModuleInit(done, "audio output probe")) return;
  ProbeAudioOutput();
}

void InitSonvraDriverModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "Sonvra audio driver")) return;
  InitAudioModule();
  // The probe has to run before StreamingOutputFound is asked, as its answer goes into the
  // registration.
  InitAudioOutputProbe();
  RegisterSonvraDrivers(StreamingOutputFound());
}

void InitOggLoaderModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "Ogg loader")) return;
  InitAudioSamplesModule();
  RegisterOggLoader();
}

void InitSndFileLoaderModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "WAV, AIFF and FLAC loader")) return;
  InitAudioSamplesModule();
  RegisterSndFileLoader();
}
