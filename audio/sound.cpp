/*
 * Loads sounds and starts them through whichever driver is current. LoadFrom turns its argument
 * into a sample and lets the driver build the sound, and the free functions are thin entries to it
 * and to the virtual StartOn and PrepareOn. The base versions of those two return a plain
 * TChannel, not null.
 */
#include "audio/sound.h"

#include "audio/audio_driver.h"
#include "audio/audio_sample_loader.h"
#include "core/null_argument.h"

TRef<TChannel> TSound::StartOn(const TRef<TChannel>&) {
  return MakeRef<TChannel>();
}

TRef<TChannel> TSound::PrepareOn(const TRef<TChannel>&) {
  return MakeRef<TChannel>();
}

TRef<TSound> TSound::LoadFrom(const TRef<TObject>& url, int32_t flags) {
  // A ready sample is used as it is, so several sounds can be made from it without loading again.
  TRef<TAudioSample> sample = url.As<TAudioSample>();
  if (!sample) sample = LoadAudioSampleFrom(url);
  if (!sample) return nullptr;
  return CurrentAudioDriver()->MakeSound(sample, flags);
}

TRef<TSound> LoadSoundFile(const TRef<TObject>& url, int32_t flags) {
  return TSound::LoadFrom(url, flags);
}

TRef<TSound> LoadSoundFile(const TString& url, int32_t flags) {
  return TSound::LoadFrom(BoxString(url), flags);
}

TRef<TChannel> PlaySoundOn(const TRef<TSound>& sound, const TRef<TChannel>& channel) {
  // Only sound goes through NeedObject, since a null channel is a valid argument.
  return NeedObject(sound, "PlaySoundOn", "sound").StartOn(channel);
}

TRef<TChannel> CueSoundOn(const TRef<TSound>& sound, const TRef<TChannel>& channel) {
  return NeedObject(sound, "CueSoundOn", "sound").PrepareOn(channel);
}
