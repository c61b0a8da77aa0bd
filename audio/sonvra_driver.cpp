#include "audio/sonvra_driver.h"

#include "audio/dsound_device.h"
#include "audio/mixer/mix_channels.h"
#include "audio/mixer/music_feed.h"
#include "audio/sonvra_channel.h"
#include "audio/sonvra_sound.h"
#include "audio/winmm_device.h"

namespace {

uint32_t session = 0;

// 0 when the device of that kind opened, else -1.
int OpenDevice(int32_t kind) {
  // Counted before the attempt, so older handles are dead even if opening fails. A start that
  // falls back to the second device counts twice.
  ++session;
  return sonvra::mx_open_device(kind == SONVRA_WAVE_OUTPUT ? sonvra::mx_new_winmm_device()
                                                           : sonvra::mx_new_dsound_device());
}

}  // namespace

uint32_t MixerSession() {
  return session;
}

int TSonvraAudioDriver::Start() {
  int result = 0;
  if (deviceMode == SONVRA_ANY_OUTPUT) {
    result = OpenDevice(SONVRA_WAVE_OUTPUT);
    if (result == -1) result = OpenDevice(SONVRA_STREAMING_OUTPUT);
  } else {
    result = OpenDevice(deviceMode);
  }
  // The result is turned round: the device reports success as 0, the driver as 1.
  return result == 0 ? 1 : 0;
}

int TSonvraAudioDriver::Stop() {
  // Advanced before the device closes, so channels still held stop using their handles first.
  ++session;
  sonvra::mx_close_device();
  // No voice plays a feed any more: the decoder thread ends and frees them.
  sonvra::stop_music_decoder();
  return 0;
}

TRef<TSound> TSonvraAudioDriver::MakeSound(const TRef<TAudioSample>& sample, int32_t flags) {
  TRef<TAudioSample> source = sample;
  // The mixer plays native little-endian 16-bit samples.
  if (source->sampleFormat == AUDIOFMT_MONO_S16_BE)
    source = source->ToFormat(AUDIOFMT_MONO_S16_LE);
  else if (source->sampleFormat == AUDIOFMT_STEREO_S16_BE)
    source = source->ToFormat(AUDIOFMT_STEREO_S16_LE);
  const int32_t loopMode = (flags & SOUNDFLAG_LOOP) ? -1 : 0;
  const int32_t format = source->sampleFormat;
  // The format must be known before it indexes the two tables below.
  if (!IsAudioFormat(format)) return nullptr;
  const int32_t channels = AUDIOFMT_CHANNELS[format];
  // A format without channels would make the next line divide by zero.
  if (channels == 0) return nullptr;
  // The table holds bytes per frame, so the channels are divided out: stereo 16-bit gives 4 * 8 /
  // 2 = 16, mono 8-bit gives 1 * 8 / 1 = 8.
  const int32_t bits = AUDIOFMT_BYTES[format] * 8 / channels;
  sonvra::pcm_sample* mixSample = sonvra::mx_create_sample(
      source->frameCount, bits, channels, source->sampleRate, source->pcm, loopMode);
  return TSonvraSound::Wrap(mixSample, sample);
}

TRef<TChannel> TSonvraAudioDriver::ReserveChannel() {
  const int32_t handle = sonvra::mx_new_channel();
  // Handle 0 stands for no channel, so it is never wrapped.
  if (handle == 0) return nullptr;
  return TSonvraChannel::Wrap(handle);
}

TRef<TSonvraAudioDriver> TSonvraAudioDriver::Create(const TString& name, int32_t mode) {
  auto driver = MakeRef<TSonvraAudioDriver>();
  driver->driverName = name;
  driver->deviceMode = mode;
  return driver;
}

void RegisterSonvraDrivers(bool streamingOutput) {
  if (streamingOutput)
    TSonvraAudioDriver::Create(Str("Sonvra DirectSound"), SONVRA_STREAMING_OUTPUT);
  TSonvraAudioDriver::Create(Str("Sonvra Multimedia"), SONVRA_WAVE_OUTPUT);
  TSonvraAudioDriver::Create(Str("Sonvra"), SONVRA_ANY_OUTPUT);
}
