#include <gtest/gtest.h>

#include "audio/audio_driver.h"
#include "audio/modules.h"
#include "audio/sound.h"
#include "disk_output_support.h"
#include "ogg_test_support.h"
#include "output_test_support.h"
#include "tests/support/own_process.h"

namespace {

// SDL's disk audio driver plays into a file, which the test then reads, slowed down
// (disk_output_support.h says why).
class DiskOutput : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    InitSonvraDriverModule();
    InitOggLoaderModule();
  }

  TTempFolder temp{"audio"};
  disktest::TSlowDiskOutput disk{temp.Path()};
};

TEST_P(DiskOutput, OggSoundReachesTheDeviceSampleForSample) {
  // The real output is only reached in a process that has not switched to the headless one.
  owntest::InOwnProcess([&] {
    const std::string folder = temp.File("");
    std::vector<TString> expected;
    for (const char* n : {"Sonvra", "Sonvra Multimedia", "Sonvra DirectSound", "Null"})
      expected.push_back(Str(n));
    EXPECT_EQ(ListAudioDrivers(), expected);
    ASSERT_EQ(SelectAudioDriver(Str(GetParam())), 1);

    const std::string path = folder + "sound.ogg";
    ASSERT_TRUE(oggtest::encode(path, 8000, 2, 44100));
    const auto decoded = outtest::as_samples(oggtest::plain_decode(path).pcm);
    ASSERT_EQ(decoded.size(), 16000u);
    const auto sound = LoadSoundFile(StringFromBytes(path), 0);
    ASSERT_NE(sound, nullptr);
    const auto channel = PlaySoundOn(sound, nullptr);
    ASSERT_NE(channel, nullptr);
    // The output runs slower than real time, and slower still on a loaded machine: the waits
    // follow what it has played, with bounds far beyond what a quiet machine needs.
    EXPECT_TRUE(
        outtest::wait_for([&] { return ChannelActive(channel) == 0; }, outtest::PROGRESS_BOUND));
    // The sound has been mixed to its end; once the output has played past what the device had
    // mixed ahead of it, the device closes and the file is whole.
    EXPECT_TRUE(outtest::wait_for_output_to_catch_up());
    ShutdownAudioDriver();

    const auto captured = outtest::as_samples(oggtest::read_file(disk.Capture()));
    const long at = outtest::find_run(captured, decoded);
    EXPECT_GE(at, 0);
    // Nothing but silence comes before it: the start latency.
    for (long i = 0; i < at; ++i) ASSERT_EQ(captured[static_cast<size_t>(i)], 0) << i;
  });
}

INSTANTIATE_TEST_SUITE_P(BothDevices, DiskOutput,
                         testing::Values("Sonvra Multimedia", "Sonvra DirectSound"),
                         [](const auto& test) { return std::string(test.param).substr(7); });

}  // namespace
