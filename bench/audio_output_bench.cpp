// Ogg loading through the engine's loader against a plain ov_read loop over the same file, and
// the latency from PlaySoundOn to the first sample of the sound reaching the output's callback,
// for both output devices. The output is SDL's, with whatever driver SDL_AUDIODRIVER names
// ("disk" plays in real time into a file when the machine has no sound hardware).
#include <sys/wait.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_driver.h"
#include "audio/audio_sample_loader.h"
#include "audio/modules.h"
#include "audio/sound.h"
#include "first_sound_tap.h"
#include "platform/audio_playback.h"

namespace {

using clock_type = std::chrono::steady_clock;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double ms_since(clock_type::time_point t0) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

// 30 s of stereo music-like PCM at 44100 Hz, encoded by oggenc.
bool make_ogg(const std::string& raw, const std::string& ogg) {
  FILE* f = std::fopen(raw.c_str(), "wb");
  if (!f) return false;
  uint32_t noise = 1;
  for (int k = 0; k < 44100 * 30; ++k) {
    for (int c = 0; c < 2; ++c) {
      noise = noise * 1664525u + 1013904223u;
      const double t = k / 44100.0;
      const auto s = static_cast<int16_t>(8000 * std::sin(2 * M_PI * (220 + 110 * c) * t) +
                                          4000 * std::sin(2 * M_PI * 1760 * t * (1 + t / 30)) +
                                          static_cast<int>(noise >> 21) - 1024);
      std::fwrite(&s, 2, 1, f);
    }
  }
  std::fclose(f);
  const pid_t child = fork();
  if (child == 0) {
    execl("/usr/bin/oggenc", "oggenc", "-Q", "-r", "-B", "16", "-C", "2", "-R", "44100",
          "--raw-endianness", "0", "-q", "5", "-o", ogg.c_str(), raw.c_str(), nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The plain decode the loader is measured against: the same calls into one buffer.
int64_t plain_load(const std::string& path) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return -1;
  const int64_t frames = ov_pcm_total(&vf, 0);
  const int64_t bytes = frames * 2 * ov_info(&vf, -1)->channels;
  std::unique_ptr<char[]> pcm(new char[static_cast<size_t>(bytes)]);
  int64_t done = 0;
  int bitstream = 0;
  while (done < bytes) {
    const long n =
        ov_read(&vf, pcm.get() + done, static_cast<int>(std::min<int64_t>(bytes - done, 1 << 20)),
                0, 2, 1, &bitstream);
    if (n <= 0) break;
    done += n;
  }
  ov_clear(&vf);
  return done;
}

// PlaySoundOn to the first sample in the callback, trials times, in milliseconds.
std::vector<double> latencies(const char* driver, int trials) {
  std::vector<double> out;
  if (!SelectAudioDriver(Str(driver))) return out;
  // A 10 ms click of full-scale frames.
  auto sample = AllocAudioSample(441, 44100, AUDIOFMT_STEREO_S16_LE);
  std::fill(reinterpret_cast<int16_t*>(sample->pcm), reinterpret_cast<int16_t*>(sample->pcm) + 882,
            int16_t{12000});
  const auto sound = LoadSoundFile(sample, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int i = 0; i < trials; ++i) {
    const auto t0 = first_sound::arm();
    PlaySoundOn(sound, nullptr);
    const double heard = first_sound::wait_ms(t0, std::chrono::milliseconds(2000));
    if (heard >= 0) out.push_back(heard);
    // Let the click and the output's lead play out before the next one.
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
  }
  ShutdownAudioDriver();
  return out;
}

}  // namespace

int main() {
  const std::string folder = "/tmp/audio_output_bench_" + std::to_string(getpid());
  const std::string raw = folder + ".raw";
  const std::string ogg = folder + ".ogg";
  if (!make_ogg(raw, ogg)) {
    std::fprintf(stderr, "oggenc failed\n");
    return 1;
  }
  InitSonvraDriverModule();
  InitOggLoaderModule();

  constexpr int runs = 15;
  std::vector<double> engine_ms, plain_ms;
  int64_t engine_bytes = 0, plain_bytes = 0;
  for (int i = 0; i < runs; ++i) {
    auto t0 = clock_type::now();
    const auto sample = LoadAudioSampleFrom(StringFromBytes(ogg));
    engine_ms.push_back(ms_since(t0));
    engine_bytes = sample ? int64_t{sample->frameCount} * 4 : -1;
    t0 = clock_type::now();
    plain_bytes = plain_load(ogg);
    plain_ms.push_back(ms_since(t0));
  }
  std::printf("Ogg load, 30 s stereo 44100 Hz (%ju bytes of Ogg), median of %d runs\n",
              static_cast<uintmax_t>(std::filesystem::file_size(ogg)), runs);
  std::printf("  engine loader: %.2f ms (%lld PCM bytes)\n", median(engine_ms),
              static_cast<long long>(engine_bytes));
  std::printf("  plain ov_read: %.2f ms (%lld PCM bytes)\n", median(plain_ms),
              static_cast<long long>(plain_bytes));
  std::printf("  speed engine / plain: %.3f\n", median(plain_ms) / median(engine_ms));

  SetAudioTap(&first_sound::tap, nullptr);
  for (const char* driver : {"Sonvra Multimedia", "Sonvra DirectSound"}) {
    const auto l = latencies(driver, 20);
    if (l.empty()) {
      std::printf("%s: no output\n", driver);
      continue;
    }
    std::printf(
        "%s: PlaySoundOn to first sample in the callback, %zu trials: median %.1f ms, "
        "min %.1f ms, max %.1f ms\n",
        driver, l.size(), median(l), *std::min_element(l.begin(), l.end()),
        *std::max_element(l.begin(), l.end()));
  }
  SetAudioTap(nullptr, nullptr);
  std::remove(raw.c_str());
  std::remove(ogg.c_str());
  return 0;
}
