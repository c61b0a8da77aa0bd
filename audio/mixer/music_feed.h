#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "audio/mixer/pcm_sample.h"

namespace sonvra {

// A source of 16-bit interleaved frames that a music feed decodes from: one file, read front to
// back. Used on one thread at a time: the game thread until the feed is handed to the decoder
// thread, that thread afterwards.
class music_decoder {
 public:
  virtual ~music_decoder() = default;
  // Decodes up to frames frames into dst: the frames written, 0 at the end, -1 for damaged data
  // or a failed read.
  virtual int read(int16_t* dst, int frames) = 0;
  // Back to the first frame: false when the file no longer opens.
  virtual bool restart() = 0;
  int channels = 0;
  int rate = 0;
};

// Frames a feed's ring holds: about 0.74 s at 44.1 kHz.
constexpr int MUSIC_RING_FRAMES = 1 << 15;
// Frames decoded on the game thread before a feed is queued, so that the first pass finds sound.
constexpr int MUSIC_PREFILL_FRAMES = 8192;
// A streamed voice reads at most this many source frames per output frame (16.16), so that the
// frames one pass needs always fit its window: 4x speed at the output rate, or a file at 176.4
// kHz played at its own speed.
constexpr int64_t STREAM_MAX_STEP = int64_t{4} << 16;

// What a streamed voice plays from: a ring of decoded frames that the decoder thread fills ahead
// of the mixing thread, and the window the mixing thread copies the frames of one pass into, so
// that the mixer's own loops play them. The ring is lock-free with one producer and one consumer:
// the producer writes frames before publishing written (release), the consumer copies them before
// giving them back through read (release). The mixing thread never frees a feed: when its voice
// is recycled it sets voice_done, and the decoder thread frees the feed.
struct music_feed {
  music_feed(std::unique_ptr<music_decoder> source, bool loop, int window_frames);
  ~music_feed();
  music_feed(const music_feed&) = delete;
  music_feed& operator=(const music_feed&) = delete;

  // Decoder side (game thread before the hand-over, then the decoder thread): decodes until the
  // ring holds at least target frames, or is full, or the music has ended.
  void fill(int target);

  std::unique_ptr<music_decoder> decoder;
  const bool looping;
  const int channels;
  std::unique_ptr<int16_t[]> ring;
  // Frames ever written and ever read; their difference is what the ring holds.
  std::atomic<uint64_t> written{0};
  std::atomic<uint64_t> read{0};
  // Set (release) once the last frame is written: no more will come.
  std::atomic<bool> finished{false};
  // Set by whoever gives the voice up; the feed may then be freed by the decoder thread.
  std::atomic<bool> voice_done{false};
  // The mixer's sample for the frames of one pass. The feed holds a reference only until its
  // voice is queued: the voice's is then the last, so that the window is freed on the game thread
  // as every sample is, never while the game thread may still read it through the voice.
  pcm_sample* window = nullptr;
  bool owns_window = true;
  int window_frames = 0;
  // Passes of this feed's voice that found too few frames and played silence for the rest.
  std::atomic<int64_t> underruns{0};

 private:
  // Frames of the current round of a looping feed; a round that gives none ends the music.
  int64_t round_frames_ = 0;
};

// The audio module's decoder thread, started with the first feed handed to it.
// Game thread: from now on the decoder thread keeps the feed's ring filled and frees the feed
// once its voice is done.
void hand_over_feed(music_feed* feed);
// Game thread, with every device closed: ends the decoder thread and frees the feeds it holds
// whose voices are done. A later hand-over starts it again.
void stop_music_decoder();

// Where a system has no threads (a page), the decoder's passes run from the program's own thread
// instead: with a pump installed before the first hand-over, the hand-over calls it once in
// place of starting the thread, and the pump then calls run_music_decoder_pass every few
// milliseconds. Each pass fills every ring and frees the feeds whose voices are done; it does
// nothing while the decoder is stopped.
using music_decoder_pump = void (*)();
void use_music_decoder_pump(music_decoder_pump start);
void run_music_decoder_pass();

// Underruns of every streamed voice since the process started; the mixing thread adds to it.
extern std::atomic<int64_t> music_underrun_total;
int64_t music_underruns();
// Processor time the decoder thread has used, in nanoseconds.
int64_t music_decoder_cpu_ns();
// Test hook: while stalled, the decoder thread decodes nothing.
void set_music_decoder_stalled(bool stalled);
// True when no feed handed over is waiting for frames: every ring is full or its music ended.
bool music_decoder_caught_up();

}  // namespace sonvra
