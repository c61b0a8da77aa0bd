// Streamed music against the same file loaded whole: resident memory growth, the decoder's share
// of one core, and the time to the first sound. The music is a stereo 44.1 kHz Ogg file of
// --minutes minutes (10 by default), encoded at run time by oggenc from PCM made here.
//
// The stream plays to its end through the streaming output on SDL's disk driver, writing to
// /dev/null. The driver waits SDL_DISKAUDIODELAY milliseconds between blocks, set here to 1
// instead of a block's length, so the run goes several times faster than real time (it prints
// how much): the mixer and the decoder thread do exactly the work of a real-time playback, only
// with less waiting between blocks, and the decoder still fills its ring between the device's
// wake-ups as it does in real time. The decoder's share of one core is its thread's processor
// time over the length of the music, which is what it costs while the music plays in real time;
// underruns are counted and reported, since a run too fast for the decoder would show there.
// Memory growth is the largest resident size during the run less the resident size just before
// OpenMusicStream. The whole file's figures are its loader's: the resident growth once loaded,
// the process's processor time while loading over the music's length, and LoadSoundFile to the
// first sound.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>

#include "audio/audio_driver.h"
#include "audio/mixer/music_feed.h"
#include "audio/modules.h"
#include "audio/music_stream.h"
#include "audio/sonvra_channel.h"
#include "audio/sound.h"
#include "first_sound_tap.h"
#include "platform/audio_playback.h"

namespace {

using clock_type = std::chrono::steady_clock;
constexpr int RATE = 44100;

double ms_since(clock_type::time_point t0) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

int64_t process_cpu_ns() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

int64_t resident_kb() {
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Minutes of stereo music-like PCM piped into oggenc.
bool make_ogg(const std::string& ogg, int minutes) {
  const std::string command =
      "/usr/bin/oggenc -Q -r -B 16 -C 2 -R 44100 --raw-endianness 0 -q 3 -o " + ogg + " -";
  FILE* pipe = popen(command.c_str(), "w");
  if (!pipe) return false;
  uint32_t noise = 1;
  std::vector<int16_t> block(2 * RATE);
  for (int64_t second = 0; second < int64_t{minutes} * 60; ++second) {
    for (int k = 0; k < RATE; ++k) {
      const double t = static_cast<double>(second) + static_cast<double>(k) / RATE;
      for (int c = 0; c < 2; ++c) {
        noise = noise * 1664525u + 1013904223u;
        block[static_cast<size_t>(2 * k + c)] =
            static_cast<int16_t>(8000 * std::sin(2 * M_PI * (220 + 110 * c) * t) +
                                 4000 * std::sin(2 * M_PI * (1760 + 40 * std::sin(t)) * t) +
                                 static_cast<int>(noise >> 21) - 1024);
      }
    }
    if (std::fwrite(block.data(), 2, block.size(), pipe) != block.size()) {
      pclose(pipe);
      return false;
    }
  }
  return pclose(pipe) == 0;
}

struct figures {
  int64_t rss_growth_kb = 0;
  double decoder_core_pct = 0;
  double first_sound_ms = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int minutes = 10;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--minutes") == 0 && i + 1 < argc) minutes = std::atoi(argv[++i]);
  }
  if (minutes < 1) {
    std::fprintf(stderr, "usage: music_stream_bench [--minutes N], N at least 1\n");
    return 2;
  }
  const std::string ogg = "/tmp/music_stream_bench_" + std::to_string(getpid()) + ".ogg";
  std::printf("Encoding %d minutes of stereo 44.1 kHz music with oggenc...\n", minutes);
  std::fflush(stdout);
  if (!make_ogg(ogg, minutes)) {
    std::fprintf(stderr, "oggenc failed\n");
    return 1;
  }
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  // A block every millisecond instead of every block's length.
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  InitSonvraDriverModule();
  InitOggLoaderModule();
  SetAudioTap(&first_sound::tap, nullptr);
  const char* driver = "Sonvra DirectSound";
  if (!SelectAudioDriver(Str(driver))) {
    std::fprintf(stderr, "%s did not start\n", driver);
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const double music_ns = minutes * 60.0 * 1e9;

  // Streamed, played to its end.
  figures streamed;
  {
    const int64_t rss0 = resident_kb();
    int64_t rss_max = rss0;
    const int64_t cpu0 = sonvra::music_decoder_cpu_ns();
    const int64_t underruns0 = MusicStreamUnderruns();
    const auto t0 = first_sound::arm();
    const TRef<TSound> music = OpenMusicStream(StringFromBytes(ogg), 0);
    const TRef<TChannel> channel = music ? PlaySoundOn(music, nullptr) : nullptr;
    if (!channel) {
      std::fprintf(stderr, "the stream did not start\n");
      return 1;
    }
    streamed.first_sound_ms = first_sound::wait_ms(t0, std::chrono::milliseconds(5000));
    int64_t last_report = 0;
    while (ChannelActive(channel)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      rss_max = std::max(rss_max, resident_kb());
      const int64_t played = channel.As<TSonvraChannel>()->FramesPlayed() / RATE;
      if (played >= last_report + 60) {
        last_report = played;
        std::printf("  %lld s played after %.1f s, resident %lld kB\n",
                    static_cast<long long>(played), ms_since(t0) / 1000,
                    static_cast<long long>(resident_kb()));
        std::fflush(stdout);
      }
    }
    const double wall_s = ms_since(t0) / 1000;
    streamed.rss_growth_kb = rss_max - rss0;
    streamed.decoder_core_pct =
        100.0 * static_cast<double>(sonvra::music_decoder_cpu_ns() - cpu0) / music_ns;
    std::printf("Streamed: played %d min in %.1f s (%.1fx real time), %lld underruns\n", minutes,
                wall_s, minutes * 60 / wall_s,
                static_cast<long long>(MusicStreamUnderruns() - underruns0));
    std::printf("  rss growth %lld kB, decoder thread %.3f%% of one core, first sound %.1f ms\n",
                static_cast<long long>(streamed.rss_growth_kb), streamed.decoder_core_pct,
                streamed.first_sound_ms);
  }

  // Loaded whole, then started: the decoding is all done before the first sound. The output's
  // lead of the stream's last blocks plays out first.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  {
    const int64_t rss0 = resident_kb();
    const int64_t cpu0 = process_cpu_ns();
    const auto t0 = first_sound::arm();
    const TRef<TSound> whole = LoadSoundFile(StringFromBytes(ogg), 0);
    const int64_t load_cpu = process_cpu_ns() - cpu0;
    const TRef<TChannel> channel = whole ? PlaySoundOn(whole, nullptr) : nullptr;
    if (!channel) {
      std::fprintf(stderr, "the whole sound did not start\n");
      return 1;
    }
    const double first = first_sound::wait_ms(t0, std::chrono::milliseconds(5000));
    const int64_t growth = resident_kb() - rss0;
    std::printf(
        "Loaded whole: rss growth %lld kB, decoding %.3f%% of one core over the music's "
        "length (all of it before the start), first sound %.1f ms\n",
        static_cast<long long>(growth), 100.0 * static_cast<double>(load_cpu) / music_ns, first);
    HaltChannel(channel);
  }

  SetAudioTap(nullptr, nullptr);
  ShutdownAudioDriver();
  std::remove(ogg.c_str());
  std::printf("stream minutes=%d rss_growth_kb=%lld decoder_core_pct=%.3f first_sound_ms=%.1f\n",
              minutes, static_cast<long long>(streamed.rss_growth_kb), streamed.decoder_core_pct,
              streamed.first_sound_ms);
  return 0;
}
