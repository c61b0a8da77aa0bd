#include "audio/music_decoder_pump.h"

#include "audio/mixer/music_feed.h"
#include "platform/one_shot_timer.h"

namespace {

// As often as the decoder thread looks at the rings elsewhere.
constexpr int kPassMillis = 5;

void Pass(void*);

// Never destroyed: the chain runs for the rest of the program once music has streamed.
TOneShotTimer& PassTimer() {
  static auto* timer = new TOneShotTimer(&Pass, nullptr);
  return *timer;
}

void Pass(void*) {
  sonvra::run_music_decoder_pass();
  PassTimer().Schedule(kPassMillis);
}

// Called by the first hand-over, and again after a stop: the timer has one firing pending at a
// time, so there is only ever one chain.
void StartPasses() {
  PassTimer().Schedule(kPassMillis);
}

}  // namespace

void InstallMusicDecoderPump() {
  if (OneShotTimersFireOnProgramThread()) sonvra::use_music_decoder_pump(&StartPasses);
}
