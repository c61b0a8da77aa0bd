// Renders one second of 44100 Hz stereo output with 1, 64, 512 and 2048 voices through the mixer
// and, in the same run, through OpenAL Soft's loopback device with linear resampling, and prints
// the share of one core that real-time playback would take with each. The mixer uses the loops
// it would pick for this processor; QUORVEX_MIXER_ISA=plain, sse2 or avx2 asks for others. The
// last line is for scripts: mixer voices=512 engine_core_pct=X openal_core_pct=Y ratio=Z.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "audio/mixer/mix_kernels.h"
#include "audio/mixer/mixer.h"

namespace {

// Each run renders RATE frames, one second of sound, so CPU seconds per run are directly the share
// of one core: 0.012 s is 1.2%.
constexpr int RATE = 44100;
constexpr int BLOCK_FRAMES = 1024;
constexpr int RUNS = 7;
// Off 1.0 so that even the 44100 Hz sources need resampling: they advance 0.9 source frames per
// output frame, the 22050 Hz ones 0.45.
constexpr float SPEED = 0.9f;

// One source sound: 2 seconds of a tone, mono or stereo, at 22050 or 44100 Hz.
struct source {
  int channels;
  int rate;
  std::vector<int16_t> pcm;
};

std::vector<source> make_sources() {
  std::vector<source> sources;
  // This nesting fixes the order that v % 4 picks from: mono 22050, mono 44100, stereo 22050,
  // stereo 44100.
  for (int channels : {1, 2}) {
    for (int rate : {22050, 44100}) {
      source s{channels, rate, {}};
      const int frames = 2 * rate;
      // Samples are interleaved, 220 Hz in the first channel and 330 Hz in the second. Two seconds
      // hold 440 and 660 whole cycles, so the loop point has no jump.
      for (int k = 0; k < frames; ++k)
        for (int c = 0; c < channels; ++c)
          s.pcm.push_back(
              static_cast<int16_t>(12000 * std::sin(2 * M_PI * (220.0 + 110 * c) * k / rate)));
      sources.push_back(std::move(s));
    }
  }
  return sources;
}

// Voice v plays source v % 4 with a pan that sweeps from left to right across the voices.
float pan_of(int v, int voices) {
  // A lone voice sits in the centre, which also avoids dividing by zero. With 64 voices, voice 0
  // gets -1 and voice 63 gets exactly 1, so 1 - pan * pan in time_openal cannot go negative.
  return voices == 1 ? 0.0f : -1.0f + 2.0f * v / (voices - 1);
}

// CPU time of this thread, so that other processes on a shared machine do not count.
double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double best(const std::vector<double>& v) {
  // The fastest run is the one least disturbed by caches and interrupts. The vector must not be
  // empty, which holds while RUNS is at least 1.
  return *std::min_element(v.begin(), v.end());
}

// A constant clock for the mixer, so nothing it derives from m.clock depends on when a run
// happens.
int zero_clock() {
  return 0;
}

double time_mixer(const std::vector<source>& sources, int voices) {
  sonvra::mixer m(2 * BLOCK_FRAMES);
  m.output_rate = RATE;
  m.output_channels = 2;
  m.clock = &zero_clock;
  std::vector<sonvra::pcm_sample*> samples;
  // pcm.size() counts single values, so it is divided by the channels to get frames: 88200 values
  // of stereo at 22050 Hz are 44100 frames. The samples keep the order of sources.
  for (const auto& s : sources)
    samples.push_back(sonvra::make_pcm_sample(static_cast<int>(s.pcm.size()) / s.channels, 16,
                                              s.channels, s.rate, s.pcm.data(), 1));
  for (int v = 0; v < voices; ++v) {
    sonvra::sound params(nullptr);
    // Fixed point with 65536 as 1.0, so 0.9 becomes 58982.
    params.set_speed(static_cast<int32_t>(SPEED * 65536));
    // Follows the same 1/sqrt(voices) law as time_openal, with 4096 in place of 1.0: 512 for 64
    // voices, 181 for 512.
    params.set_gain(static_cast<int16_t>(4096 / std::sqrt(voices)));
    params.set_balance(static_cast<int16_t>(pan_of(v, voices) * 4096));
    // Looping keeps the load constant. At speed 0.9 a two-second sound lasts about 2.2 s, so
    // without it voices would end during the third run and best() would pick a run with nothing
    // left to mix.
    m.queue_sound(samples[v % samples.size()], &params, sonvra::SOUND_LOOPING);
  }
  std::vector<int16_t> out(2 * BLOCK_FRAMES);
  m.render_s16(out.data(), 2);  // takes the queued voices in
  std::vector<double> times;
  for (int run = 0; run < RUNS; ++run) {
    const double start = cpu_seconds();
    // 44100 is not a multiple of 1024: 43 full blocks are followed by one of 68 frames.
    for (int done = 0; done < RATE; done += BLOCK_FRAMES) {
      const int frames = std::min(BLOCK_FRAMES, RATE - done);
      // The count here is in single values, two per stereo frame, whereas OpenAL's render call in
      // time_openal counts frames.
      m.render_s16(out.data(), 2 * frames);
    }
    times.push_back(cpu_seconds() - start);
  }
  // The looping voices still refer to the samples, so the mixer is flushed before they are
  // released.
  m.flush();
  for (auto* s : samples) sonvra::release_pcm_sample(s);
  return best(times);
}

// OpenAL Soft reads its settings from ALSOFT_CONF: linear resampling everywhere, room for 4096
// sources, no dithering, no HRTF.
void configure_openal() {
  // Must run before the first OpenAL call, since the library reads its settings once, when it
  // starts up. The file is closed first so that its text is on disk by then.
  const std::string path = "/tmp/mixer_bench_alsoft.conf";
  std::ofstream conf(path);
  conf << "[general]\nresampler = linear\nsources = 4096\ndither = false\nhrtf = false\n";
  conf.close();
  setenv("ALSOFT_CONF", path.c_str(), 1);
  setenv("ALSOFT_LOGLEVEL", "0", 1);
}

struct openal {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT render = nullptr;
  // Index of the linear resampler, or -1 if none was found, in which case sources keep the default
  // one.
  ALint linear = -1;
};

bool open_openal(openal& al) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  // The loopback functions belong to an extension, so they are looked up at run time and not
  // linked.
  auto open_loopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  al.render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  al.device = open_loopback(nullptr);
  if (!al.device) return false;
  // Pairs of name and value ended by 0. The format has to match the int16_t stereo buffer that
  // time_openal renders into, and the 2048 mono and 2048 stereo sources add up to the 4096 in the
  // settings file.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT,
                               ALC_FREQUENCY,
                               RATE,
                               ALC_MONO_SOURCES,
                               2048,
                               ALC_STEREO_SOURCES,
                               2048,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT,
                               ALC_FALSE,
                               0};
  al.context = alcCreateContext(al.device, attributes);
  // The context has to be current before the al* queries below, which act on the current context.
  if (!al.context || !alcMakeContextCurrent(al.context)) return false;
  if (alIsExtensionPresent("AL_SOFT_source_resampler")) {
    // Resampler indices can differ between builds, so the linear one is found by name.
    auto name_of = reinterpret_cast<LPALGETSTRINGISOFT>(alGetProcAddress("alGetStringiSOFT"));
    const ALint count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
    for (ALint i = 0; i < count; ++i)
      if (std::string(name_of(AL_RESAMPLER_NAME_SOFT, i)).find("Linear") != std::string::npos)
        al.linear = i;
  }
  return true;
}

// Returns a negative time when OpenAL could not make every voice.
double time_openal(openal& al, const std::vector<source>& sources, int voices) {
  std::vector<ALuint> buffers(sources.size());
  alGenBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
  for (size_t i = 0; i < sources.size(); ++i) {
    const auto& s = sources[i];
    alBufferData(buffers[i], s.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, s.pcm.data(),
                 static_cast<ALsizei>(s.pcm.size() * sizeof(int16_t)), s.rate);
  }
  std::vector<ALuint> ids(voices);
  // Clears any earlier error, so that the check after alGenSources sees only its own.
  alGetError();
  alGenSources(voices, ids.data());
  if (alGetError() != AL_NO_ERROR) return -1;
  for (int v = 0; v < voices; ++v) {
    const ALuint id = ids[v];
    const float pan = pan_of(v, voices);
    alSourcei(id, AL_BUFFER, static_cast<ALint>(buffers[v % buffers.size()]));
    alSourcei(id, AL_LOOPING, AL_TRUE);
    alSourcef(id, AL_PITCH, SPEED);
    alSourcef(id, AL_GAIN, 1.0f / std::sqrt(static_cast<float>(voices)));
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    // Puts the voice on a unit circle in front of the listener: pan 0 gives (0, 0, -1), pan -1
    // gives (-1, 0, 0). The distance stays 1, the default reference distance, so panning adds no
    // attenuation.
    alSource3f(id, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
    // Stereo buffers are not placed by AL_POSITION, so their pan turns the pair of channel angles,
    // in radians: pan 0.5 gives about 1.02 and -0.02.
    const float angles[2] = {static_cast<float>(M_PI / 6) + pan,
                             static_cast<float>(-M_PI / 6) + pan};
    alSourcefv(id, AL_STEREO_ANGLES, angles);
    if (al.linear >= 0) alSourcei(id, AL_SOURCE_RESAMPLER_SOFT, al.linear);
  }
  alSourcePlayv(voices, ids.data());
  std::vector<int16_t> out(2 * BLOCK_FRAMES);
  // One untimed frame, so that starting the voices stays out of the first run, as in time_mixer.
  al.render(al.device, out.data(), 1);
  std::vector<double> times;
  for (int run = 0; run < RUNS; ++run) {
    const double start = cpu_seconds();
    for (int done = 0; done < RATE; done += BLOCK_FRAMES)
      al.render(al.device, out.data(), std::min(BLOCK_FRAMES, RATE - done));
    times.push_back(cpu_seconds() - start);
  }
  // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
  // source.
  alSourceStopv(voices, ids.data());
  alDeleteSources(voices, ids.data());
  alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
  return best(times);
}

}  // namespace

int main() {
  configure_openal();
  const auto sources = make_sources();
  openal al;
  const bool have_openal = open_openal(al);
  std::printf(
      "One second of 44100 Hz stereo 16-bit output, CPU time, best of %d runs, %d-frame blocks\n",
      RUNS, BLOCK_FRAMES);
  std::printf("voices: sources cycle mono/stereo x 22050/44100 Hz, speed %.1f, pan across voices\n",
              SPEED);
  if (have_openal)
    std::printf("OpenAL Soft %s, resampler %s\n", alGetString(AL_VERSION),
                al.linear >= 0 ? "linear" : "default");
  std::printf("mixer loops: %s (this processor runs:", sonvra::default_mix_kernels().name);
  for (const char* name : {"plain", "sse2", "avx2"})
    if (sonvra::find_mix_kernels(name)) std::printf(" %s", name);
  std::printf(")\n");
  std::printf("%6s | %12s %10s | %12s %10s | %8s\n", "voices", "mixer ms", "core %", "OpenAL ms",
              "core %", "ratio");
  double summary_ours = 0;
  double summary_theirs = -1;
  for (int voices : {1, 64, 512, 2048}) {
    const double ours = time_mixer(sources, voices);
    const double theirs = have_openal ? time_openal(al, sources, voices) : -1;
    std::printf("%6d | %12.3f %9.3f%% | ", voices, ours * 1e3, ours * 100);
    // A ratio above 1 means that OpenAL used more CPU time than the mixer. A negative time, from a
    // missing device or too few sources, prints as n/a.
    if (theirs > 0)
      std::printf("%12.3f %9.3f%% | %8.2f\n", theirs * 1e3, theirs * 100, theirs / ours);
    else
      std::printf("%12s %10s | %8s\n", "n/a", "", "");
    if (voices == 512) {
      summary_ours = ours;
      summary_theirs = theirs;
    }
  }
  // Both forms print the same fields, with nan for missing figures, so a script can parse either.
  if (summary_theirs > 0)
    std::printf("mixer voices=512 engine_core_pct=%.3f openal_core_pct=%.3f ratio=%.2f\n",
                summary_ours * 100, summary_theirs * 100, summary_theirs / summary_ours);
  else
    std::printf("mixer voices=512 engine_core_pct=%.3f openal_core_pct=nan ratio=nan\n",
                summary_ours * 100);
  if (have_openal) {
    // A context must not be current when it is destroyed, and the device closes only after its
    // context is gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(al.context);
    alcCloseDevice(al.device);
  }
  return 0;
}
