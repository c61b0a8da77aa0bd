// The vector loops against the plain ones: random voices of every shape, speed, gain, pan and
// length, mixed block by block through each instruction set the processor runs, must leave the
// accumulator exactly as the plain loops leave it.
#include "audio/mixer/mix_kernels.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "audio/mixer/mixer.h"
#include "mix_test_support.h"

using namespace sonvra;

namespace {

// A set that this processor cannot run is looked up as null and left out, so the list may be empty
// and the callers then skip.
std::vector<const mix_kernels*> vector_sets() {
  std::vector<const mix_kernels*> sets;
  for (const char* name : {"sse2", "avx2"})
    if (const mix_kernels* set = find_mix_kernels(name)) sets.push_back(set);
  return sets;
}

// Gives up the test's reference through the mixer's own release function, not delete, because
// voices can hold references to the same sample.
struct sample_deleter {
  void operator()(pcm_sample* s) const { release_pcm_sample(s); }
};
using sample_ptr = std::unique_ptr<pcm_sample, sample_deleter>;

// Draws everything from one seeded engine, so a seed fixes the whole run of cases and an added or
// removed draw shifts all that follow. The distributions are left to the standard library, so
// another library may produce other cases from the same seed.
class random_source {
 public:
  explicit random_source(uint32_t seed) : engine_(seed) {}
  // Both bounds are included, here and in between64.
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
  int64_t between64(int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(engine_);
  }
  // 32 random bits, for bulk data.
  int32_t word() { return static_cast<int32_t>(engine_()); }
  bool chance(int percent) { return between(0, 99) < percent; }
  template <class T>
  T pick(std::initializer_list<T> values) {
    return values.begin()[between(0, static_cast<int>(values.size()) - 1)];
  }
  // A 4.12 parameter: mostly at or near the limits, where overflow would show.
  int16_t q12() {
    // 4096 is 1.0 in this format, so the fixed values sit at and next to one, a half, zero and the
    // ends of the range.
    if (chance(25)) return static_cast<int16_t>(between(INT16_MIN, INT16_MAX));
    return pick<int16_t>({INT16_MIN, INT16_MIN + 1, -4096, -4095, -2048, -1, 0, 1, 2048, 4095, 4096,
                          4097, INT16_MAX});
  }
  // Speed 16.16 from 0 to 256 times natural, with the awkward ones among them.
  int32_t speed() {
    // About 30 percent of the speeds come from the full range, 21 percent from half to three times
    // natural, and the rest from the fixed list.
    if (chance(30)) return between(0, 256 << 16);
    if (chance(30)) return between(1 << 15, 3 << 16);
    return pick<int32_t>({0, 1, 65535, 65536, 65537, 1 << 15, 3 << 15, 256 << 16, -65536});
  }

 private:
  std::mt19937 engine_;
};

// Sample elements: full-range noise, full-scale square waves, or a slow ramp.
sample_ptr random_sample(random_source& r, int bits, int channels, int frames, bool looping) {
  const int elements = frames * channels;
  const int kind = r.between(0, 2);
  std::vector<int16_t> wide(elements);
  std::vector<uint8_t> narrow(elements);
  for (int i = 0; i < elements; ++i) {
    int v;
    if (kind == 0)
      v = static_cast<int16_t>(r.word());
    else if (kind == 1)
      v = (i / channels) % 2 ? INT16_MAX : INT16_MIN;
    else
      v = (i * 37) % 65536 - 32768;
    wide[i] = static_cast<int16_t>(v);
    // Eight-bit samples are unsigned around 128: -32768 becomes 0, 0 becomes 128 and 32767 becomes
    // 255.
    narrow[i] = static_cast<uint8_t>((v >> 8) + 128);
  }
  const int rate = r.pick<int>({8000, 11025, 22050, 44100, 48000, 96000, r.between(1, 200000)});
  const void* pcm = bits == 16 ? static_cast<const void*>(wide.data()) : narrow.data();
  // Both vectors end with this function, so the sample cannot go on pointing into them.
  return sample_ptr(make_pcm_sample(frames, bits, channels, rate, pcm, looping ? 1 : 0));
}

// A parameter carrier for templates.
struct voice_params : sound {
  // Belongs to no mixer and is not played; it only carries values for queue_sound to start a voice
  // with.
  voice_params(int32_t speed, int16_t gain, int16_t balance, int16_t spread) : sound(nullptr) {
    set_speed(speed);
    set_gain(gain);
    set_balance(balance);
    set_spread(spread);
  }
};

// Writes the voice's state directly instead of queueing it, so a test can start at any position.
// The current speed and gain equal their targets, so the first block has no ramp unless new
// targets are set before it.
void set_up_voice(sound& s, pcm_sample* sample, int status, int64_t position, int32_t speed,
                  int16_t gain, int16_t balance, int16_t spread, int start_delay) {
  s.status.store(status);
  s.sample.store(sample);
  s.position = position;
  s.travelled.store(0);
  s.speed_now.store(speed);
  s.speed_target.store(speed);
  s.gain_now.store(gain);
  s.gain_target.store(gain);
  s.balance_target.store(balance);
  s.spread_target.store(spread);
  s.start_delay = start_delay;
}

std::string describe(const pcm_sample& sample, const sound& s, bool looping, int block) {
  std::ostringstream text;
  text << sample.bits << "-bit " << sample.channels << " ch, " << sample.frame_count
       << " frames at " << sample.frequency << " Hz" << (looping ? ", looping" : "") << "; speed "
       << s.speed_now.load() << " -> " << s.speed_target.load() << ", gain " << s.gain_now.load()
       << " -> " << s.gain_target.load() << ", balance " << s.balance_target.load() << ", spread "
       << s.spread_target.load() << ", position " << s.position << ", delay " << s.start_delay
       << "; block " << block;
  return text.str();
}

// Mixes random voices through the plain loops and through one vector set, block by block.
void compare_voices(const mix_kernels& vector, uint32_t seed, int voices) {
  random_source r(seed);
  auto plain_mixer = mixtest::make_mixer(16);
  auto vector_mixer = mixtest::make_mixer(16);
  // The loops are the only difference between the two mixers, so any mismatch comes from them.
  plain_mixer->kernels = &plain_mix_kernels();
  vector_mixer->kernels = &vector;
  std::vector<int32_t> expected;
  std::vector<int32_t> actual;

  for (int v = 0; v < voices; ++v) {
    const int bits = r.pick<int>({8, 16});
    const int channels = r.pick<int>({1, 2});
    // One sample in five has at most 16 frames, so that loops reading several elements at once
    // keep meeting the end or the wrap.
    const int frames = r.chance(20) ? r.between(1, 16) : r.between(1, 5000);
    const bool looping = r.chance(50);
    sample_ptr sample = random_sample(r, bits, channels, frames, looping);
    ASSERT_TRUE(sample);
    // Positions count elements, not frames, with 32 fraction bits: 3 stereo frames end at 6 << 32.
    // The product is widened first, since the shift would not fit an int.
    const int64_t end = int64_t{channels} * frames << 32;
    // A random start may carry any fraction and may fall in the middle of a stereo frame.
    const int64_t position = r.chance(50) ? 0 : r.between64(0, end - 1);
    const int32_t speed = r.speed();
    const int16_t gain = r.q12();
    const int16_t balance = r.q12();
    const int16_t spread = r.q12();
    // A delay can outlast a short block, which leaves the voice silent there and starts it in a
    // later one.
    const int delay = r.chance(70) ? 0 : r.between(1, 5000);
    const int status = looping ? SOUND_LOOPING : SOUND_PLAYING;

    sound a(plain_mixer.get());
    sound b(vector_mixer.get());
    for (sound* s : {&a, &b})
      set_up_voice(*s, sample.get(), status, position, speed, gain, balance, spread, delay);

    const int blocks = r.between(1, 4);
    for (int block = 0; block < blocks; ++block) {
      // A ramp: new targets that the next block moves to.
      if (r.chance(30)) {
        // Drawn once and given to both voices; a draw for each would send them to different
        // targets.
        const int32_t new_speed = r.speed();
        const int16_t new_gain = r.q12();
        for (sound* s : {&a, &b}) {
          s->speed_target.store(new_speed);
          s->gain_target.store(new_gain);
        }
      }
      // Put together before mixing, which changes the position, speed and gain that the text
      // reports.
      const std::string what = describe(*sample, a, looping, block);
      // Always even, as left and right entries alternate. One block in ten is only 2 to 18 entries
      // long, the others run up to 8192.
      const int count = 2 * (r.chance(10) ? r.between(1, 9) : r.between(1, 4096));
      expected.resize(count);
      // Noise instead of zeros, so a loop that stores where it should add, or skips an entry,
      // shows up.
      for (int32_t& e : expected) e = r.word();
      actual = expected;
      const int plain_result = plain_mixer->mix_voice(&a, expected.data(), count);
      const int vector_result = vector_mixer->mix_voice(&b, actual.data(), count);
      ASSERT_EQ(vector_result, plain_result) << vector.name << ": " << what;
      for (int i = 0; i < count; ++i)
        ASSERT_EQ(actual[i], expected[i]) << vector.name << ", entry " << i << ": " << what;
      // The voice's state is compared too: a position slightly off might not be heard in this
      // block but would spoil the next.
      ASSERT_EQ(b.position, a.position) << vector.name << ": " << what;
      ASSERT_EQ(b.travelled.load(), a.travelled.load()) << vector.name << ": " << what;
      // An ended voice must not be mixed again; the results were found equal above, so one check
      // serves for both.
      if (plain_result == MIX_ENDED) break;
    }
  }
}

}  // namespace

TEST(MixKernels, ThePlainSetIsAlwaysThereAndNamesFindTheirSets) {
  EXPECT_EQ(find_mix_kernels("plain"), &plain_mix_kernels());
  EXPECT_EQ(find_mix_kernels("mmx"), nullptr);
  for (const mix_kernels* set : vector_sets()) EXPECT_EQ(find_mix_kernels(set->name), set);
  EXPECT_NE(find_mix_kernels(default_mix_kernels().name), nullptr);
#if defined(__x86_64__)
  // SSE2 is part of every x86-64 processor, so a null here cannot be put down to the machine.
  EXPECT_NE(find_mix_kernels("sse2"), nullptr);
#endif
}

TEST(MixKernels, VectorVoicesMatchThePlainLoopsExactly) {
  const auto sets = vector_sets();
  if (sets.empty()) GTEST_SKIP() << "no vector loops for this processor";
  for (const mix_kernels* set : sets) {
    SCOPED_TRACE(set->name);
    // A fatal assertion only leaves compare_voices, so the next set still runs after a mismatch in
    // this one.
    compare_voices(*set, 20261214, 3000);
  }
}

TEST(MixKernels, VectorClipMatchesThePlainClipAndClears) {
  const auto sets = vector_sets();
  if (sets.empty()) GTEST_SKIP() << "no vector loops for this processor";
  random_source r(7);
  for (const mix_kernels* set : sets) {
    // Runs through every remainder that can be left over after whole vectors, and the empty call.
    for (int count = 0; count <= 70; ++count) {
      // The extra entry past count is a guard: neither loop may clear it, nor overwrite the 77 in
      // the output.
      std::vector<int32_t> acc(count + 1);
      // The fixed values crowd around zero and around 16 times the 16-bit limits, for example
      // 32768 * 16 = 524288, and include both ends of the 32-bit range.
      for (int32_t& e : acc)
        e = r.chance(30) ? r.pick<int32_t>({INT32_MIN, INT32_MAX, -524289, -524288, 524287, 524288,
                                            -16, -1, 0, 15, 16})
                         : static_cast<int32_t>(r.between64(INT32_MIN, INT32_MAX));
      auto plain_acc = acc;
      std::vector<int16_t> expected(count + 1, 77);
      std::vector<int16_t> actual(count + 1, 77);
      plain_mix_kernels().clip(plain_acc.data(), expected.data(), count);
      set->clip(acc.data(), actual.data(), count);
      EXPECT_EQ(actual, expected) << set->name << ", " << count;
      EXPECT_EQ(acc, plain_acc) << set->name << ", " << count;  // cleared up to count only
    }
  }
}

// The whole path: queued voices, passes and clipping, rendered into blocks of random lengths.
TEST(MixKernels, RenderedBlocksMatchThePlainMixer) {
  const auto sets = vector_sets();
  if (sets.empty()) GTEST_SKIP() << "no vector loops for this processor";
  for (const mix_kernels* set : sets) {
    // Seeded anew for each set, so all of them render the same voices and blocks.
    random_source r(99);
    auto plain_mixer = mixtest::make_mixer(8192);
    auto vector_mixer = mixtest::make_mixer(8192);
    plain_mixer->kernels = &plain_mix_kernels();
    vector_mixer->kernels = set;
    std::vector<sample_ptr> samples;
    for (int i = 0; i < 40; ++i) {
      const bool looping = r.chance(50);
      samples.push_back(
          random_sample(r, r.pick<int>({8, 16}), r.pick<int>({1, 2}), r.between(1, 5000), looping));
      // Lives only for this round, so the mixers have to take its values when the voice is queued
      // and cannot keep the pointer.
      voice_params p(r.speed(), r.q12(), r.q12(), r.q12());
      const int status = looping ? SOUND_LOOPING : SOUND_PLAYING;
      // Both mixers share the sample and get the same parameters in the same order, so their lists
      // of voices match.
      plain_mixer->queue_sound(samples.back().get(), &p, status, 0, 1);
      vector_mixer->queue_sound(samples.back().get(), &p, status, 0, 1);
    }
    for (int block = 0; block < 20; ++block) {
      const int count = 2 * r.between(1, 4096);
      // The clock moves once for the pair; moving it between the two renders would start voices at
      // different points and make the blocks differ for no fault of the loops.
      mixtest::fake_now += r.between(0, 30);
      ASSERT_EQ(mixtest::render(*vector_mixer, count), mixtest::render(*plain_mixer, count))
          << set->name << ", block " << block;
    }
    // The samples are declared after the mixers and so are released before them; flushing comes
    // first, while the test still holds every sample.
    plain_mixer->flush();
    vector_mixer->flush();
  }
}
