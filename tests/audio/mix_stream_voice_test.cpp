#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "audio/mixer/mix_sound.h"
#include "audio/mixer/music_feed.h"
#include "mix_test_support.h"

using namespace sonvra;

namespace {

// Frames from memory, as a file would give them, in reads of at most 700 frames.
class memory_decoder : public music_decoder {
 public:
  memory_decoder(std::vector<int16_t> pcm, int frame_channels) : pcm_(std::move(pcm)) {
    channels = frame_channels;
    rate = 44100;
  }
  int read(int16_t* dst, int frames) override {
    const auto left = static_cast<int>(pcm_.size() / channels - at_);
    const int n = std::min({frames, left, 700});
    std::memcpy(dst, pcm_.data() + at_ * channels, sizeof(int16_t) * n * channels);
    at_ += static_cast<size_t>(n);
    return n;
  }
  bool restart() override {
    at_ = 0;
    return true;
  }

 private:
  std::vector<int16_t> pcm_;
  size_t at_ = 0;
};

std::vector<int16_t> test_frames(int frames, int channels) {
  std::vector<int16_t> pcm;
  for (int k = 0; k < frames * channels; ++k)
    pcm.push_back(static_cast<int16_t>(((k * 7919) % 50021) - 25000));
  return pcm;
}

// What a channel does to its sound between two passes.
struct change {
  int pass;
  void (*apply)(sound*);
};

struct Case {
  const char* name;
  int channels;
  bool looped;
};

class StreamVoice : public testing::TestWithParam<Case> {};

// The same frames played whole and streamed on two mixers, through passes of uneven lengths
// with volume, speed, pan and depth changed between them (so through the ramps too), give the
// same output sample for sample; the decoder fills the ring between passes, as its thread does.
TEST_P(StreamVoice, MixesAsTheWholeSampleDoesThroughEveryControl) {
  const Case c = GetParam();
  // Long enough that the end, or the loop point, comes while the speed ramps down below one, so
  // that the last frame is played with its guard frame.
  const int frames = 10000;
  const auto pcm = test_frames(frames, c.channels);
  auto whole_mixer = mixtest::make_mixer(4096);
  auto stream_mixer = mixtest::make_mixer(4096);

  pcm_sample* sample = make_pcm_sample(frames, 16, c.channels, 44100, pcm.data(), c.looped);
  sound* whole =
      whole_mixer->queue_sound(sample, nullptr, c.looped ? SOUND_LOOPING : SOUND_PLAYING);
  release_pcm_sample(sample);
  ASSERT_NE(whole, nullptr);

  const int window = (4096 / 2 + 2) * static_cast<int>(STREAM_MAX_STEP >> 16) + 2;
  auto* feed = new music_feed(std::make_unique<memory_decoder>(pcm, c.channels), c.looped, window);
  feed->fill(MUSIC_RING_FRAMES);
  sound* streamed = stream_mixer->queue_sound(feed->window, nullptr, SOUND_PLAYING, 0, 0, feed);
  ASSERT_NE(streamed, nullptr);
  release_pcm_sample(feed->window);
  feed->owns_window = false;

  const change changes[] = {
      {2, [](sound* s) { s->set_gain(2048); }},
      {3, [](sound* s) { s->set_speed(65536 * 7 / 4); }},
      {5, [](sound* s) { s->set_balance(-1500); }},
      {6, [](sound* s) { s->set_spread(-4096); }},
      {7, [](sound* s) { s->set_speed(65536 / 3); }},
      {8, [](sound* s) { s->set_gain(0); }},
      {9, [](sound* s) { s->set_gain(4096); }},
      {10, [](sound* s) { s->set_speed(65536 * 3); }},
  };
  const int lengths[] = {1000, 2048, 512, 4096, 1538, 2, 4096, 3000, 700, 4096, 4096, 4096};
  const int64_t underruns = feed->underruns.load();
  for (int pass = 0; pass < static_cast<int>(std::size(lengths)); ++pass) {
    SCOPED_TRACE(pass);
    for (const change& ch : changes) {
      if (ch.pass != pass) continue;
      ch.apply(whole);
      ch.apply(streamed);
    }
    const auto a = mixtest::render(*whole_mixer, lengths[pass]);
    const auto b = mixtest::render(*stream_mixer, lengths[pass]);
    ASSERT_EQ(a, b);
    feed->fill(MUSIC_RING_FRAMES);
  }
  EXPECT_EQ(feed->underruns.load(), underruns);
  // Looped, both still play; once, both have ended, at the same pass.
  EXPECT_EQ(whole->status.load(), c.looped ? SOUND_LOOPING : SOUND_STOPPED);
  EXPECT_EQ(streamed->status.load(), c.looped ? SOUND_PLAYING : SOUND_STOPPED);
  EXPECT_EQ(whole->frames_played(), streamed->frames_played());
  whole_mixer.reset();
  stream_mixer.reset();
  EXPECT_TRUE(feed->voice_done.load());
  delete feed;
}

INSTANTIATE_TEST_SUITE_P(Shapes, StreamVoice,
                         testing::Values(Case{"MonoOnce", 1, false}, Case{"StereoOnce", 2, false},
                                         Case{"MonoLooped", 1, true},
                                         Case{"StereoLooped", 2, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// A ring that runs dry plays silence for the rest of the pass and counts one underrun; once
// frames come again the voice goes on with the frame it stopped before.
TEST(StreamVoiceRing, RunningDryPlaysSilenceAndResumesWhereItStopped) {
  const int frames = 6000;
  const auto pcm = test_frames(frames, 2);
  auto m = mixtest::make_mixer(2048);
  const int window = (2048 / 2 + 2) * static_cast<int>(STREAM_MAX_STEP >> 16) + 2;
  auto* feed = new music_feed(std::make_unique<memory_decoder>(pcm, 2), false, window);
  feed->fill(1500);
  sound* s = m->queue_sound(feed->window, nullptr, SOUND_PLAYING, 0, 0, feed);
  ASSERT_NE(s, nullptr);
  release_pcm_sample(feed->window);
  feed->owns_window = false;
  mixtest::fake_now += START_LATENCY_MS;
  std::vector<int16_t> out;
  for (int pass = 0; pass < 4; ++pass) {
    const auto block = mixtest::render(*m, 2048);
    out.insert(out.end(), block.begin(), block.end());
  }
  EXPECT_GT(feed->underruns.load(), 0);
  EXPECT_EQ(s->status.load(), SOUND_PLAYING);
  // Every frame but the last one decoded, whose partner had not come, then silence.
  const std::vector<int16_t> first(pcm.begin(), pcm.begin() + 2 * 1499);
  ASSERT_GE(out.size(), first.size());
  EXPECT_TRUE(std::equal(first.begin(), first.end(), out.begin()));
  for (size_t i = first.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;

  feed->fill(MUSIC_RING_FRAMES);
  std::vector<int16_t> rest;
  while (s->status.load() == SOUND_PLAYING) {
    const auto block = mixtest::render(*m, 2048);
    rest.insert(rest.end(), block.begin(), block.end());
  }
  const std::vector<int16_t> expected(pcm.begin() + 2 * 1499, pcm.end());
  ASSERT_GE(rest.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), rest.begin()));
  m.reset();
  delete feed;
}

}  // namespace
