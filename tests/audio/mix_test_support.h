#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/mixer/audio_device.h"
#include "audio/mixer/mixer.h"

namespace mixtest {

// A clock the tests move by hand.
inline int fake_now = 1000;
inline int fake_clock() {
  return fake_now;
}

// A mixer as a device would set it up, on the fake clock.
inline std::unique_ptr<sonvra::mixer> make_mixer(int entries = 2048) {
  auto m = std::make_unique<sonvra::mixer>(entries);
  m->output_rate = 44100;
  m->output_channels = 2;
  m->clock = &fake_clock;
  return m;
}

// A device without a thread: the test renders by hand.
class manual_device : public sonvra::audiodevice {
 public:
  explicit manual_device(int entries = 2048, int open_result = 0)
      : entries_(entries), open_result_(open_result) {}
  int open() override {
    mixer = make_mixer(entries_);
    return open_result_;
  }
  int close() override {
    ++closes;
    if (mixer) mixer->flush();
    return 0;
  }
  int closes = 0;

 private:
  int entries_;
  int open_result_;
};

// Renders count 16-bit samples (count / 2 stereo frames).
inline std::vector<int16_t> render(sonvra::mixer& m, int count) {
  std::vector<int16_t> out(count);
  m.render_s16(out.data(), count);
  return out;
}

// A stereo 16-bit sample whose frame k holds (left(k), right(k)).
template <class L, class R>
std::vector<int16_t> stereo_frames(int frames, L left, R right) {
  std::vector<int16_t> pcm;
  for (int k = 0; k < frames; ++k) {
    pcm.push_back(static_cast<int16_t>(left(k)));
    pcm.push_back(static_cast<int16_t>(right(k)));
  }
  return pcm;
}

}  // namespace mixtest
