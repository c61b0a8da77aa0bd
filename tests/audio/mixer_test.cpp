#include "audio/mixer/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "mix_test_support.h"

using namespace sonvra;
using mixtest::fake_now;
using mixtest::make_mixer;
using mixtest::render;
using mixtest::stereo_frames;

namespace {

// Drops the test's own reference. A sound still queued or active holds another, so the sample can
// outlive its sample_ptr.
struct sample_deleter {
  void operator()(pcm_sample* s) const { release_pcm_sample(s); }
};
using sample_ptr = std::unique_ptr<pcm_sample, sample_deleter>;

// Takes interleaved values, so the frame count is the size over the channels: {1, 2, 3, 4} with
// two channels is two frames.
sample_ptr make(const std::vector<int16_t>& pcm, int channels, int rate, int loop = 0) {
  const int frames = static_cast<int>(pcm.size()) / channels;
  return sample_ptr(make_pcm_sample(frames, 16, channels, rate, pcm.data(), loop));
}

// Queues a sound that starts on the first frame of the next pass.
sound* queue_at_once(mixer& m, pcm_sample* s, const output* tmpl = nullptr,
                     int status = SOUND_PLAYING, int released = 0) {
  sound* v = m.queue_sound(s, tmpl, status, 0, released);
  // The clock moves after the sound is stamped, so its wait is already over when the next pass
  // reads the time.
  fake_now += START_LATENCY_MS + 5;
  return v;
}

// A parameter carrier for templates.
struct params : sound {
  // Speed is 16.16 fixed point, 65536 being natural speed, and a gain of 4096 is full volume. The
  // carrier is never queued itself; queue_sound takes the four values from it.
  params(int32_t speed, int16_t gain, int16_t balance, int16_t spread) : sound(nullptr) {
    set_speed(speed);
    set_gain(gain);
    set_balance(balance);
    set_spread(spread);
  }
};

// Both shifts round down, so a ramp isn't symmetric about zero: at gain 4, 20000 gives 19 but
// -20000 gives -20.
int16_t ramp_sample(int32_t value, int32_t gain) {
  return static_cast<int16_t>(((value * gain) >> 8) >> 4);
}

}  // namespace

// With equal rates and natural speed each position falls on a whole frame, and full gain gives
// value * 4096 >> 12, the value itself, so the output must match bit for bit.
TEST(Mixer, StereoSampleAtNaturalRateReproducesItsSamples) {
  auto m = make_mixer();
  auto pcm = stereo_frames(
      1024, [](int k) { return (k * 97) % 65536 - 32768; }, [](int k) { return 20000 - k * 31; });
  auto s = make(pcm, 2, 44100);
  queue_at_once(*m, s.get());
  EXPECT_EQ(render(*m, 2048), pcm);
}

// Numerators count halves: 2 leaves a side as it is, 1 halves it, 0 mutes it and -2 inverts it. A
// positive balance turns the left side down, a negative one the right.
struct PanCase {
  int16_t balance;
  int16_t spread;
  int left_numerator;  // output = value * numerator / 2 (floor)
  int right_numerator;
};

class MixerPan : public ::testing::TestWithParam<PanCase> {};

// The shift rounds down for negative values too: -27 halved is -14. The inputs stay well away from
// -32768, whose inverse wouldn't fit in 16 bits.
TEST_P(MixerPan, ScalesEachSide) {
  const PanCase c = GetParam();
  auto m = make_mixer();
  auto pcm = stereo_frames(
      1024, [](int k) { return k * 31 - 15000; }, [](int k) { return 9000 - k * 17; });
  auto s = make(pcm, 2, 44100);
  params p(65536, 4096, c.balance, c.spread);
  queue_at_once(*m, s.get(), &p);
  const auto out = render(*m, 2048);
  for (int k = 0; k < 1024; ++k) {
    ASSERT_EQ(out[2 * k], (pcm[2 * k] * c.left_numerator) >> 1) << k;
    ASSERT_EQ(out[2 * k + 1], (pcm[2 * k + 1] * c.right_numerator) >> 1) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerPan,
                         ::testing::Values(PanCase{4096, 0, 0, 2},    // hard right
                                           PanCase{-2048, 0, 2, 1},   // right halved
                                           PanCase{0, -4096, 2, -2},  // right inverted
                                           PanCase{0, -1, 2, -2},     // any negative depth
                                           PanCase{0, 4096, 2, 2}));  // positive: no change

// The sound first plays a pass at gain 0, so the ramp runs over the full range. Its 4096 frames
// outlast the three passes, so it can't end during the check.
TEST(Mixer, GainChangeRampsOverOneBlockThenHoldsExactly) {
  auto m = make_mixer();
  const int value = 20000;
  auto pcm = stereo_frames(
      4096, [&](int) { return value; }, [&](int) { return -value; });
  auto s = make(pcm, 2, 44100);
  params silent(65536, 0, 0, 0);
  sound* v = queue_at_once(*m, s.get(), &silent);
  EXPECT_EQ(render(*m, 2048), std::vector<int16_t>(2048, 0));

  v->set_gain(4096);
  const auto ramp = render(*m, 2048);
  // Gain growth per frame in 1/256 steps: 1048576 / 1024 = 1024, or 4 gain units. Frame 0 is still
  // silent, frame 512 has gain 2048 and plays 20000 as 10000, and frame 1023 has 4092. Full gain
  // is reached with the next pass.
  const int32_t growth = (4096 << 8) / 1024;
  for (int k = 0; k < 1024; ++k) {
    const int32_t gain = static_cast<int16_t>((k * growth) >> 8);
    ASSERT_EQ(ramp[2 * k], ramp_sample(value, gain)) << k;
    ASSERT_EQ(ramp[2 * k + 1], ramp_sample(-value, gain)) << k;
  }
  EXPECT_LT(ramp[2], ramp[1000]);
  const auto after = render(*m, 2048);
  for (int k = 0; k < 1024; ++k) {
    ASSERT_EQ(after[2 * k], value);
    ASSERT_EQ(after[2 * k + 1], -value);
  }
  EXPECT_EQ(v->gain(0), 4096);
}

TEST(Mixer, SoundStartsLatencyAfterItWasQueued) {
  auto m = make_mixer();
  auto pcm = stereo_frames(
      2048, [](int k) { return k + 1; }, [](int k) { return -k - 1; });
  auto s = make(pcm, 2, 44100);
  m->queue_sound(s.get(), nullptr, SOUND_PLAYING);
  // 5 ms of the 20 ms latency have passed, leaving 15 ms: 15 * 44100 / 1000 = 661.5, cut to 661
  // silent frames.
  fake_now += 5;
  const auto out = render(*m, 2048);
  for (int k = 0; k < 661; ++k) ASSERT_EQ(out[2 * k], 0) << k;
  for (int k = 661; k < 1024; ++k) ASSERT_EQ(out[2 * k], pcm[2 * (k - 661)]) << k;
}

TEST(Mixer, SoundQueuedLongAgoStartsOnTheFirstFrame) {
  auto m = make_mixer();
  auto pcm = stereo_frames(
      1024, [](int k) { return k + 1; }, [](int k) { return k + 2; });
  auto s = make(pcm, 2, 44100);
  m->queue_sound(s.get(), nullptr, SOUND_PLAYING);
  // The wait ended 5 ms ago. A late sound still begins with its frame 0; the lateness doesn't skip
  // any frames.
  fake_now += 25;
  EXPECT_EQ(render(*m, 2048), pcm);
}

// The delay is the queue time plus the latency less the pass's clock, however the clock reads
// relative to the stamp: a sound stamped after the pass read its clock waits longer than the
// latency, and differences hold across the clock's wrap.
TEST(Mixer, StartDelayFollowsTheQueueStampAcrossTheClock) {
  struct Case {
    const char* name;
    int queued_at;
    int pass_clock;
    int silent_frames;  // d * 44100 / 1000, truncated
  };
  // Each wait is queued_at + 20 - pass_clock in ms. The first gives 25 ms, or 1102.5 frames cut to
  // 1102; the second gives 60 ms, or 2646. From -3 to 2 the clock moves 5 ms, as it does from
  // INT32_MAX - 1 to INT32_MIN + 3, so 15 ms remain in both. The last gives -1 and counts as no
  // wait.
  const Case cases[] = {
      {"stamped 5 ms after the pass clock", 1000, 995, 1102},
      {"stamped 40 ms after the pass clock", 1000, 960, 2646},
      {"15 ms to go", 1000, 1005, 661},
      {"15 ms to go across the wrap", -3, 2, 661},
      {"15 ms to go across the sign change", INT32_MAX - 1, INT32_MIN + 3, 661},
      {"stamped after the pass clock, across the wrap", 2, -3, 1102},
      {"queued long ago", 1000, 1021, 0},
  };
  // Later tests go on from this clock, so the extreme values used here must not stay in it.
  const int saved_now = fake_now;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 4096 frames per pass, enough for the longest wait of 2646 frames and a stretch of sound
    // after it.
    auto m = make_mixer(8192);
    auto pcm = stereo_frames(
        4096, [](int k) { return k + 1; }, [](int k) { return -k - 1; });
    auto s = make(pcm, 2, 44100);
    fake_now = c.queued_at;
    m->queue_sound(s.get(), nullptr, SOUND_PLAYING);
    fake_now = c.pass_clock;
    const auto out = render(*m, 8192);
    for (int k = 0; k < c.silent_frames; ++k) ASSERT_EQ(out[2 * k], 0) << k;
    for (int k = c.silent_frames; k < 4096; ++k)
      ASSERT_EQ(out[2 * k], pcm[2 * (k - c.silent_frames)]) << k;
  }
  fake_now = saved_now;
}

// Odd output frames lie halfway between two source frames, a fraction of 32768: between -10000 and
// -9950 frame 1 gives -9975. The pass uses 512 of the 600 source frames, so the end isn't reached.
TEST(Mixer, HalfRateSampleAdvancesHalfAFramePerOutputFrame) {
  auto m = make_mixer();
  std::vector<int16_t> pcm;
  for (int k = 0; k < 600; ++k) pcm.push_back(static_cast<int16_t>(k * 50 - 10000));
  auto s = make(pcm, 1, 22050);
  queue_at_once(*m, s.get());
  const auto out = render(*m, 2048);
  for (int k = 0; k < 1024; ++k) {
    const int i = k / 2;
    const int expected = (k % 2 == 0) ? pcm[i] : pcm[i] + ((pcm[i + 1] - pcm[i]) * 32768 >> 16);
    ASSERT_EQ(out[2 * k], expected) << k;
    ASSERT_EQ(out[2 * k + 1], expected) << k;
  }
}

// The rate ratio of one half and the speed of two multiply to a step of exactly one frame, so
// nothing is interpolated.
TEST(Mixer, HalfRateSampleAtDoubleSpeedPlaysEveryFrame) {
  auto m = make_mixer();
  auto pcm = stereo_frames(
      1024, [](int k) { return k * 7; }, [](int k) { return -k * 5; });
  auto s = make(pcm, 2, 22050);
  params fast(2 * 65536, 4096, 0, 0);
  queue_at_once(*m, s.get(), &fast);
  EXPECT_EQ(render(*m, 2048), pcm);
}

// One loop takes ten output frames. The last of them lies between frame 4 and frame 0 again: 500 +
// (500 * 32768 >> 16) = 750.
TEST(Mixer, LoopInterpolatesAcrossTheGuardFrame) {
  auto m = make_mixer();
  const std::vector<int16_t> pcm = {1000, 3000, -2000, 8000, 500};
  auto s = make(pcm, 1, 22050, -1);
  queue_at_once(*m, s.get(), nullptr, SOUND_LOOPING);
  const auto out = render(*m, 2048);
  for (int k = 0; k < 1024; ++k) {
    const int i = (k / 2) % 5;
    const int j = (i + 1) % 5;
    const int expected = (k % 2 == 0) ? pcm[i] : pcm[i] + ((pcm[j] - pcm[i]) * 32768 >> 16);
    ASSERT_EQ(out[2 * k], expected) << k;
  }
}

// Interpolating at the last frame reads one frame further, which the guard provides. Played once,
// the last frame blends with itself; looped, it blends with the first.
TEST(Mixer, NonLoopingGuardFrameRepeatsTheLastFrame) {
  auto s = make({10, 20, 30}, 1, 44100);
  const auto* data = reinterpret_cast<const int16_t*>(s->data);
  EXPECT_EQ(data[3], 30);
  auto looped = make({10, 20, 30}, 1, 44100, 1);
  EXPECT_EQ(reinterpret_cast<const int16_t*>(looped->data)[3], 10);
}

// A looped sound with no frames has no length to wrap its position by, so it must stop just as one
// played once does.
TEST(Mixer, SampleOfNoFramesEndsAtOnceLoopedOrNot) {
  for (int status : {SOUND_PLAYING, SOUND_LOOPING}) {
    auto m = make_mixer();
    sample_ptr s(make_pcm_sample(0, 16, 2, 44100, nullptr, status == SOUND_LOOPING));
    sound* v = queue_at_once(*m, s.get(), nullptr, status);
    EXPECT_EQ(render(*m, 2048), std::vector<int16_t>(2048, 0));
    EXPECT_EQ(v->status.load(), SOUND_STOPPED);
  }
}

// Both sounds start on frame 0, so the left sums are -65536 and 65534 and the right sum is 60000.
// They have to be held in more than 16 bits and limited on output, not wrapped.
TEST(Mixer, ClipsTheSumOnlyWhenRendering) {
  auto m = make_mixer();
  auto pcm = stereo_frames(
      1024, [](int k) { return k % 2 ? 32767 : -32768; }, [](int) { return 30000; });
  auto s = make(pcm, 2, 44100);
  queue_at_once(*m, s.get());
  queue_at_once(*m, s.get());
  const auto out = render(*m, 2048);
  for (int k = 0; k < 1024; ++k) {
    ASSERT_EQ(out[2 * k], k % 2 ? 32767 : -32768);
    ASSERT_EQ(out[2 * k + 1], 32767);
  }
}

// Half gain leaves 2048. The balance halves that again on the right and the negative spread flips
// it, hence -1024: the first frame, 1000 and -1000, plays as 500 and 250.
TEST(Mixer, TemplateParametersApplyFromTheFirstFrameWithoutRamp) {
  auto m = make_mixer();
  auto pcm = stereo_frames(
      2048, [](int k) { return 1000 + k; }, [](int k) { return -1000 - k; });
  auto s = make(pcm, 2, 22050);
  params p(2 * 65536, 2048, -2048, -4096);
  sound* v = queue_at_once(*m, s.get(), &p);
  EXPECT_EQ(v->speed(0), 2 * 65536);
  EXPECT_EQ(v->gain(0), 2048);
  EXPECT_EQ(v->balance(0), -2048);
  EXPECT_EQ(v->spread(0), -4096);
  const auto out = render(*m, 2048);
  for (int k = 0; k < 1024; ++k) {
    ASSERT_EQ(out[2 * k], (pcm[2 * k] * 2048 >> 8) >> 4) << k;
    ASSERT_EQ(out[2 * k + 1], (pcm[2 * k + 1] * -1024 >> 8) >> 4) << k;
  }
}

TEST(Mixer, EightBitAndMonoPathsLiftToSixteenBits) {
  auto m = make_mixer();
  std::vector<uint8_t> mono8;
  for (int k = 0; k < 1024; ++k) mono8.push_back(static_cast<uint8_t>(k * 13));
  std::vector<uint8_t> stereo8;
  for (int k = 0; k < 1024; ++k) {
    stereo8.push_back(static_cast<uint8_t>(k));
    stereo8.push_back(static_cast<uint8_t>(255 - k));
  }
  for (int channels : {1, 2}) {
    const auto& bytes = channels == 1 ? mono8 : stereo8;
    // The sample goes away with each round, but the mixer's sound keeps its own reference. The
    // mono sound uses up its 1024 frames in its pass, so it adds nothing to the stereo round.
    sample_ptr s(make_pcm_sample(1024, 8, channels, 44100, bytes.data(), 0));
    queue_at_once(*m, s.get());
    const auto out = render(*m, 2048);
    for (int k = 0; k < 1024; ++k) {
      // Unsigned bytes are centred on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
      const int left = bytes[channels * k] * 256 - 32768;
      // For mono this picks the same byte as the left side, for stereo the second one of the
      // frame.
      const int right = bytes[channels * k + channels - 1] * 256 - 32768;
      ASSERT_EQ(out[2 * k], left) << channels << " " << k;
      ASSERT_EQ(out[2 * k + 1], right) << channels << " " << k;
    }
  }
}

TEST(Mixer, EightBitInterpolationAtHalfRate) {
  auto m = make_mixer();
  const std::vector<uint8_t> bytes = {0, 255, 128, 64, 64, 200};
  sample_ptr s(make_pcm_sample(6, 8, 1, 22050, bytes.data(), 0));
  queue_at_once(*m, s.get());
  const auto out = render(*m, 20);
  for (int k = 0; k < 10; ++k) {
    const int i = k / 2;
    const int u0 = bytes[i];
    const int u1 = bytes[std::min(i + 1, 5)];
    const int f = k % 2 ? 32768 : 0;
    // Shifting by 8 rather than 16 applies the fraction and lifts to 16 bits in one step: halfway
    // from 0 to 255 is 32640 - 32768 = -128.
    ASSERT_EQ(out[2 * k], (((u1 - u0) * f) >> 8) + u0 * 256 - 32768) << k;
  }
}

// The step between neighbours is 65535, and 65535 * 0xC000 is about 3.2 billion, more than a
// signed 32-bit product can hold.
TEST(Mixer, FullScaleSwingInterpolatesWithoutOverflow) {
  auto m = make_mixer();
  auto s = make({-32768, 32767, -32768, 32767, -32768}, 1, 44100);
  params slow(3 * 65536 / 4, 4096, 0, 0);
  queue_at_once(*m, s.get(), &slow);
  const auto out = render(*m, 8);
  // Frame 1 sits at position 0.75 between -32768 and 32767.
  EXPECT_EQ(out[2], -32768 + static_cast<int>((int64_t{65535} * 0xC000) >> 16));
  EXPECT_EQ(out[2], 16383);
}

TEST(Mixer, NonLoopingSoundEndsWhereItsPositionReachesTheEnd) {
  auto m = make_mixer();
  auto pcm = stereo_frames(
      300, [](int) { return 1000; }, [](int) { return 1000; });
  auto s = make(pcm, 2, 44100);
  sound* v = queue_at_once(*m, s.get());
  const auto out = render(*m, 2048);
  EXPECT_EQ(out[2 * 299], 1000);
  EXPECT_EQ(out[2 * 300], 0);
  EXPECT_EQ(v->status.load(), SOUND_STOPPED);
  EXPECT_EQ(v->frames_played(), 300);
  // Ended but not released, the sound stays in the active list, where its status and position can
  // still be read.
  EXPECT_EQ(m->active, v);
}

// Gain 0 must not stop the position from advancing: 1024 of the 1500 frames pass in the first
// block and the other 476 in the second.
TEST(Mixer, SilentSoundStillEndsOnTime) {
  auto m = make_mixer();
  auto pcm = stereo_frames(
      1500, [](int) { return 1000; }, [](int) { return 1000; });
  auto s = make(pcm, 2, 44100);
  params silent(65536, 0, 0, 0);
  sound* v = queue_at_once(*m, s.get(), &silent);
  render(*m, 2048);
  EXPECT_EQ(v->status.load(), SOUND_PLAYING);
  EXPECT_EQ(v->frames_played(), 1024);
  render(*m, 2048);
  EXPECT_EQ(v->status.load(), SOUND_STOPPED);
}

// 200 samples are 100 frames, so the sound resumes with the value 100, and out[18], the left side
// of the tenth frame, is 109.
TEST(Mixer, PausedSoundHoldsItsPlace) {
  auto m = make_mixer();
  auto pcm = stereo_frames(
      4096, [](int k) { return k; }, [](int k) { return k; });
  auto s = make(pcm, 2, 44100);
  sound* v = queue_at_once(*m, s.get());
  render(*m, 200);
  v->hold(true);
  EXPECT_EQ(render(*m, 2048), std::vector<int16_t>(2048, 0));
  EXPECT_EQ(v->frames_played(), 100);
  v->hold(false);
  const auto out = render(*m, 20);
  EXPECT_EQ(out[0], 100);
  EXPECT_EQ(out[18], 109);
}

TEST(Mixer, ReleasedSoundIsRecycledAndItsObjectReused) {
  auto m = make_mixer();
  auto s = make({1, 2, 3, 4}, 2, 44100);
  sound* v = queue_at_once(*m, s.get(), nullptr, SOUND_PLAYING, 1);
  // One reference is the test's, the other the queued sound's.
  EXPECT_EQ(s->references.load(), 2);
  render(*m, 2048);
  EXPECT_EQ(m->active, nullptr);
  EXPECT_EQ(v->status.load(), SOUND_IDLE);
  EXPECT_EQ(s->references.load(), 1);
  // take_sound hands the object over to the caller, which has to delete it; the recycled one comes
  // back reset, without a sample.
  std::unique_ptr<sound> taken(m->take_sound(nullptr));
  EXPECT_EQ(taken.get(), v);
  EXPECT_EQ(v->status.load(), SOUND_STOPPED);
  EXPECT_EQ(v->sample.load(), nullptr);
}

// A looping sound doesn't end by itself, so it takes both the released flag and the stop for the
// mixer to recycle it.
TEST(Mixer, StoppedAndReleasedSoundIsRecycledOnTheNextPass) {
  auto m = make_mixer();
  auto s = make(std::vector<int16_t>(8000, 5), 2, 44100, 1);
  sound* v = queue_at_once(*m, s.get(), nullptr, SOUND_LOOPING);
  render(*m, 2048);
  v->released.store(1);
  v->stop();
  EXPECT_EQ(render(*m, 2048), std::vector<int16_t>(2048, 0));
  EXPECT_EQ(m->active, nullptr);
}

TEST(Mixer, QueueRefusesSamplesWithoutChannelsAndUnsetRate) {
  auto m = make_mixer();
  sample_ptr none(make_pcm_sample(10, 16, 0, 44100, nullptr, 0));
  EXPECT_EQ(m->queue_sound(none.get(), nullptr, SOUND_PLAYING), nullptr);
  auto s = make({1, 2}, 2, 44100);
  m->output_rate = 0;
  EXPECT_EQ(m->queue_sound(s.get(), nullptr, SOUND_PLAYING), nullptr);
  // A refused sound must not leave a reference behind.
  EXPECT_EQ(s->references.load(), 1);
}

TEST(Mixer, FullIncomingRingRefusesTheNextSoundAndChangesNothing) {
  auto m = make_mixer();
  auto s = make({1, 2}, 2, 44100);
  std::vector<sound*> queued;
  for (int i = 0; i < RING_SIZE - 1; ++i) {
    sound* v = m->queue_sound(s.get(), nullptr, SOUND_PLAYING);
    ASSERT_NE(v, nullptr) << i;
    queued.push_back(v);
  }
  EXPECT_EQ(m->queue_sound(s.get(), nullptr, SOUND_PLAYING), nullptr);
  // RING_SIZE - 1 queued sounds hold one each and the test holds one; the refused call added none.
  EXPECT_EQ(s->references.load(), RING_SIZE);
  // The pass moves the queued sounds to the active list, which makes room in the ring again.
  render(*m, 2048);
  int listed = 0;
  for (sound* v = m->active; v; v = v->next) ++listed;
  EXPECT_EQ(listed, RING_SIZE - 1);
  EXPECT_NE(m->queue_sound(s.get(), nullptr, SOUND_PLAYING), nullptr);
}

// These sounds are neither stopped nor released. Flush recycles them all the same, without another
// pass.
TEST(Mixer, FlushRecyclesEveryActiveSoundAndDropsItsReference) {
  auto m = make_mixer();
  auto s = make(std::vector<int16_t>(100, 1), 1, 44100, 1);
  for (int i = 0; i < 3; ++i) queue_at_once(*m, s.get(), nullptr, SOUND_LOOPING);
  render(*m, 2048);
  EXPECT_EQ(s->references.load(), 4);
  m->flush();
  EXPECT_EQ(m->active, nullptr);
  EXPECT_EQ(s->references.load(), 1);
}

// Once the test lets go, the sound holds the last reference. The pass doesn't free the sample but
// parks it in dead_sample, and take_sound frees it, so s must not be read after that call.
TEST(Mixer, LastReferenceDroppedByTheMixerIsFreedWhenTheObjectIsTakenBack) {
  auto m = make_mixer();
  pcm_sample* s = make_pcm_sample(4, 16, 1, 44100, nullptr, 0);
  sound* v = queue_at_once(*m, s, nullptr, SOUND_PLAYING, 1);
  release_pcm_sample(s);
  render(*m, 2048);
  EXPECT_EQ(v->dead_sample, s);
  std::unique_ptr<sound> taken(m->take_sound(nullptr));
  EXPECT_EQ(taken.get(), v);
  EXPECT_EQ(v->dead_sample, nullptr);
}

TEST(Mixer, MoreFinishedSoundsThanTheSpareRingHoldsAreKept) {
  auto m = make_mixer();
  auto s = make(std::vector<int16_t>(10, 1), 1, 44100, 1);
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < RING_SIZE - 1; ++i)
      ASSERT_NE(m->queue_sound(s.get(), nullptr, SOUND_LOOPING, 0, 1), nullptr);
    // A single frame is enough to empty the incoming ring for the next round. The sounds loop, so
    // they stay active until the flush recycles both rounds at once.
    render(*m, 2);
  }
  m->flush();
  EXPECT_EQ(s->references.load(), 1);
  std::set<sound*> distinct;
  // An object handed out twice would make the set smaller than the number of calls.
  for (int i = 0; i < 2 * (RING_SIZE - 1); ++i) distinct.insert(m->take_sound(nullptr));
  EXPECT_EQ(distinct.size(), static_cast<size_t>(2 * (RING_SIZE - 1)));
  for (sound* v : distinct) delete v;
}

// The sample is one frame long. If the sums were kept, its 5000 would sound again in the second
// pass.
TEST(Mixer, RenderingClearsTheAccumulator) {
  auto m = make_mixer();
  auto s = make({5000, 5000}, 2, 44100);
  queue_at_once(*m, s.get());
  render(*m, 2048);
  EXPECT_EQ(render(*m, 2048), std::vector<int16_t>(2048, 0));
}

// The mixer is an output too, but setting it has no effect: it keeps natural speed, full gain and
// no pan.
TEST(Mixer, MixerAsOutputHasFixedParameters) {
  auto m = make_mixer();
  m->set_speed(1);
  m->set_gain(1);
  EXPECT_EQ(m->speed(1), 65536);
  EXPECT_EQ(m->gain(0), 4096);
  EXPECT_EQ(m->balance(1), 0);
  EXPECT_EQ(m->spread(1), 0);
  EXPECT_EQ(m->frames_played(), 0);
}

// Index 1 is the value asked for, index 0 the one in use. A playing sound keeps the latter so that
// a pass can ramp from it; a held one takes gain and balance at once, while spread stays pending
// even then.
TEST(Mixer, SoundSettersWriteCurrentValuesOnlyWhilePaused) {
  sound v(nullptr);
  v.status.store(SOUND_PLAYING);
  v.set_gain(100);
  v.set_speed(5);
  EXPECT_EQ(v.gain(1), 100);
  EXPECT_EQ(v.gain(0), 4096);
  EXPECT_EQ(v.speed(0), 65536);
  v.hold(true);
  v.set_gain(200);
  v.set_balance(300);
  v.set_spread(-1);
  EXPECT_EQ(v.gain(0), 200);
  EXPECT_EQ(v.balance(0), 300);
  EXPECT_EQ(v.spread(0), 0);
  EXPECT_EQ(v.spread(1), -1);
}

TEST(PcmSample, ShapesTheMixerCannotPlayAreRefused) {
  // The last two each need 2^30 bytes even before the guard frame, which is refused although the
  // number fits in an int.
  const struct {
    int frames, bits, channels;
  } cases[] = {{-1, 16, 2}, {10, 12, 2},      {10, 16, 3},
               {10, 8, -1}, {1 << 28, 16, 2}, {1 << 30, 8, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(make_pcm_sample(c.frames, c.bits, c.channels, 44100, nullptr, 0), nullptr)
        << c.frames << " " << c.bits << " " << c.channels;
}

TEST(PcmSample, FramesNotCopiedAreSilence) {
  sample_ptr s16(make_pcm_sample(3, 16, 2, 44100, nullptr, 0));
  sample_ptr s8(make_pcm_sample(3, 8, 1, 44100, nullptr, 1));
  EXPECT_EQ(s16->frame_bytes, 4);
  EXPECT_EQ(s16->byte_count, 12);
  // Three frames of 4 bytes plus the guard frame, which byte_count leaves out.
  EXPECT_EQ(s16->allocated_bytes, 16);
  EXPECT_EQ(s16->frames_written, 0);
  EXPECT_EQ(s16->references.load(), 1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(s16->data[i], 0);
  // Silence is 128 in unsigned 8-bit samples, and the fourth byte is the guard frame.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s8->data[i], 128);
}
