#include "audio/mixer/music_feed.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace sonvra {

std::atomic<int64_t> music_underrun_total{0};

namespace {

// Frames decoded per read: small enough that one feed does not keep the others waiting long.
constexpr int DECODE_FRAMES = 4096;
// The decoder thread looks at the rings this often; a ring lasts far longer.
constexpr auto POLL_PERIOD = std::chrono::milliseconds(5);

struct decoder_service {
  std::mutex lock;
  std::condition_variable wake;
  std::vector<music_feed*> feeds;
  std::thread thread;
  music_decoder_pump pump = nullptr;
  bool running = false;
  bool stopping = false;
  std::atomic<bool> stalled{false};
  std::atomic<int64_t> cpu_ns{0};
  // Processor time of the threads that have ended.
  int64_t cpu_before = 0;
};

// Never destroyed: the thread may outlive static destruction at an exit without a shutdown.
decoder_service& service() {
  static auto* s = new decoder_service;
  return *s;
}

int64_t thread_cpu_ns() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// Under the service's lock: frees the feeds whose voices are done.
void free_done_feeds(decoder_service& s) {
  std::erase_if(s.feeds, [](music_feed* f) {
    if (!f->voice_done.load(std::memory_order_acquire)) return false;
    delete f;
    return true;
  });
}

// One pass, entered and left with the service's lock held.
void decode_pass(decoder_service& s, std::unique_lock<std::mutex>& hold,
                 std::vector<music_feed*>& list) {
  free_done_feeds(s);
  list = s.feeds;
  hold.unlock();
  // Only the decoder frees feeds, so the ones listed stay valid without the lock.
  if (!s.stalled.load(std::memory_order_relaxed))
    for (music_feed* f : list) f->fill(MUSIC_RING_FRAMES);
  hold.lock();
}

void run_decoder(decoder_service& s) {
  std::vector<music_feed*> list;
  std::unique_lock<std::mutex> hold(s.lock);
  while (!s.stopping) {
    decode_pass(s, hold, list);
    s.cpu_ns.store(s.cpu_before + thread_cpu_ns(), std::memory_order_relaxed);
    s.wake.wait_for(hold, POLL_PERIOD);
  }
  s.cpu_before += thread_cpu_ns();
  s.cpu_ns.store(s.cpu_before, std::memory_order_relaxed);
}

}  // namespace

music_feed::music_feed(std::unique_ptr<music_decoder> source, bool loop, int frames)
    : decoder(std::move(source)),
      looping(loop),
      channels(decoder->channels),
      ring(new int16_t[static_cast<size_t>(MUSIC_RING_FRAMES) * decoder->channels]()),
      window(make_pcm_sample(frames, 16, decoder->channels, decoder->rate, nullptr, 0)),
      window_frames(frames) {}

music_feed::~music_feed() {
  if (owns_window) release_pcm_sample(window);
}

void music_feed::fill(int target) {
  while (!finished.load(std::memory_order_relaxed)) {
    const uint64_t w = written.load(std::memory_order_relaxed);
    const auto held = static_cast<int64_t>(w - read.load(std::memory_order_acquire));
    const int64_t wanted = std::min(target, MUSIC_RING_FRAMES) - held;
    if (wanted <= 0) return;
    const auto at = static_cast<int>(w % MUSIC_RING_FRAMES);
    const int n =
        static_cast<int>(std::min<int64_t>({wanted, MUSIC_RING_FRAMES - at, DECODE_FRAMES}));
    const int got = decoder->read(ring.get() + static_cast<size_t>(at) * channels, n);
    if (got > 0) {
      round_frames_ += got;
      written.store(w + static_cast<uint64_t>(got), std::memory_order_release);
      continue;
    }
    // A loop goes on with the first frame right after the last; a damaged file, or a loop whose
    // round gave nothing, ends the music where it is.
    if (got == 0 && looping && round_frames_ > 0 && decoder->restart()) {
      round_frames_ = 0;
      continue;
    }
    finished.store(true, std::memory_order_release);
  }
}

void hand_over_feed(music_feed* feed) {
  decoder_service& s = service();
  std::lock_guard<std::mutex> hold(s.lock);
  s.feeds.push_back(feed);
  if (!s.running) {
    s.running = true;
    if (s.pump != nullptr)
      s.pump();
    else
      s.thread = std::thread([&s] { run_decoder(s); });
  }
  s.wake.notify_one();
}

void use_music_decoder_pump(music_decoder_pump start) {
  decoder_service& s = service();
  std::lock_guard<std::mutex> hold(s.lock);
  s.pump = start;
}

void run_music_decoder_pass() {
  decoder_service& s = service();
  std::unique_lock<std::mutex> hold(s.lock);
  if (!s.running) return;
  std::vector<music_feed*> list;
  decode_pass(s, hold, list);
}

void stop_music_decoder() {
  decoder_service& s = service();
  {
    std::lock_guard<std::mutex> hold(s.lock);
    if (!s.running) return;
    s.stopping = true;
    s.wake.notify_one();
  }
  if (s.thread.joinable()) s.thread.join();
  std::lock_guard<std::mutex> hold(s.lock);
  s.running = false;
  s.stopping = false;
  free_done_feeds(s);
}

int64_t music_underruns() {
  return music_underrun_total.load(std::memory_order_relaxed);
}

int64_t music_decoder_cpu_ns() {
  return service().cpu_ns.load(std::memory_order_relaxed);
}

void set_music_decoder_stalled(bool stalled) {
  service().stalled.store(stalled, std::memory_order_relaxed);
}

bool music_decoder_caught_up() {
  decoder_service& s = service();
  std::lock_guard<std::mutex> hold(s.lock);
  for (const music_feed* f : s.feeds) {
    if (f->voice_done.load(std::memory_order_acquire) ||
        f->finished.load(std::memory_order_acquire))
      continue;
    if (f->written.load(std::memory_order_acquire) - f->read.load(std::memory_order_acquire) <
        MUSIC_RING_FRAMES)
      return false;
  }
  return true;
}

}  // namespace sonvra
