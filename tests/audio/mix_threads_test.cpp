#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "audio/mixer/mix_channels.h"

using namespace sonvra;

namespace {

// A device whose own thread renders continuously, as the real output devices do.
class threaded_device : public audiodevice {
 public:
  int open() override {
    mixer = std::make_unique<sonvra::mixer>(1024);
    mixer->output_rate = 44100;
    mixer->output_channels = 2;
    // Set before the thread starts, or the loop could read false and end at once.
    running_.store(true);
    thread_ = std::thread([this] {
      std::vector<int16_t> block(1024);
      while (running_.load(std::memory_order_acquire)) {
        mixer->render_s16(block.data(), 0);
        passes.fetch_add(1, std::memory_order_relaxed);
        std::this_thread::yield();
      }
    });
    return 0;
  }
  int close() override {
    running_.store(false, std::memory_order_release);
    // The join comes before the flush so that no pass is using the active sounds while they are
    // recycled. The joinable test lets close run twice, by way of mx_close_device and again from
    // the destructor.
    if (thread_.joinable()) thread_.join();
    if (mixer) mixer->flush();
    return 0;
  }
  ~threaded_device() override { close(); }

  std::atomic<int> passes{0};

 private:
  std::atomic<bool> running_{false};
  std::thread thread_;
};

}  // namespace

TEST(MixerThreads, GameThreadPlaysStopsAndPausesWhileTheDeviceRenders) {
  auto owned = std::make_unique<threaded_device>();
  threaded_device* device = owned.get();
  ASSERT_EQ(mx_open_device(std::move(owned)), 0);

  std::vector<pcm_sample*> samples;
  // 8000 bytes, exactly what the two largest samples read: 2000 frames of 4 bytes and 4000 frames
  // of 2.
  const std::vector<int16_t> pcm(4000, 1234);
  samples.push_back(mx_create_sample(2000, 16, 2, 44100, pcm.data(), 0));
  samples.push_back(mx_create_sample(4000, 16, 1, 22050, pcm.data(), -1));
  samples.push_back(mx_create_sample(300, 8, 2, 11025, pcm.data(), 0));
  samples.push_back(mx_create_sample(50, 16, 1, 48000, pcm.data(), 0));

  std::mt19937 random(7);
  std::vector<int> channels;
  for (int i = 0; i < 20000; ++i) {
    pcm_sample* s = samples[random() % samples.size()];
    switch (random() % 10) {
      case 0:
        mx_play(s, 0, 0);
        break;
      case 1:
        if (int h = mx_play(s, random() % 2, mx_new_channel())) channels.push_back(h);
        break;
      case 2:
        if (!channels.empty()) mx_play(s, 0, channels[random() % channels.size()]);
        break;
      case 3:
        if (!channels.empty()) {
          const size_t k = random() % channels.size();
          mx_stop_channel(channels[k]);
          // A stopped or freed handle leaves the list, so later steps don't pick it again.
          channels.erase(channels.begin() + k);
        }
        break;
      case 4:
        if (!channels.empty()) mx_hold_channel(channels[random() % channels.size()], random() % 2);
        break;
      case 5:
        if (!channels.empty()) {
          const int h = channels[random() % channels.size()];
          mx_set_channel_gain(h, (random() % 100) / 50.0f);
          mx_set_channel_speed(h, (random() % 100) / 40.0f);
          mx_set_channel_balance(h, (random() % 200) / 100.0f - 1.0f);
          mx_set_channel_spread(h, (random() % 2) ? 1.0f : -1.0f);
        }
        break;
      case 6:
        if (!channels.empty()) {
          const int h = channels[random() % channels.size()];
          EXPECT_GE(mx_channel_status(h), 0);
          EXPECT_GE(mx_channel_position(h), 0);
        }
        break;
      case 7:
        if (!channels.empty()) {
          const size_t k = random() % channels.size();
          mx_free_channel(channels[k]);
          channels.erase(channels.begin() + k);
        }
        break;
      case 8: {
        // The mixer may drop this sample's last reference while it renders.
        pcm_sample* once = mx_create_sample(100, 16, 1, 44100, pcm.data(), 0);
        mx_free_channel(mx_play(once, 0, 0));
        mx_release_sample(once);
        break;
      }
      default:
        if (i % 64 == 0) std::this_thread::yield();
        break;
    }
  }
  while (device->passes.load() < 50) std::this_thread::yield();
  // Closing joins the render thread and flushes the mixer, so the counts below are final.
  mx_close_device();
  for (pcm_sample* s : samples) {
    EXPECT_EQ(s->references.load(), 1);
    mx_release_sample(s);
  }
}
