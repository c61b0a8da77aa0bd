#include "platform/one_shot_timer.h"

#include <emscripten.h>

namespace {

bool stalled_timers = false;

// The browser's setTimeout, which runs the callback on the page's one thread when the program
// sleeps or waits for the browser. Not emscripten_set_timeout: that keeps the runtime alive
// until the timeout fires, even one cleared, and a program that ends would then not end.
EM_JS(int, StartBrowserTimeout, (int millis, void* state), {
  return setTimeout(
      function() {
        if (!ABORT) Module['_QuorvexFireOneShotTimer'](state);
      },
      millis);
});

EM_JS(void, ClearBrowserTimeout, (int id), { clearTimeout(id); });

// The stand-in for the multimedia timer: one browser timeout pending at a time. With one
// thread, no callback is ever in progress while Stop, Schedule from outside or a stall runs.
struct TBrowserTimer {
  TBrowserTimer(TOneShotTimer::TCallback callback, void* context)
      : callback_(callback), context_(context) {}

  void Arm(int millis) {
    if (timeout_ != 0) ClearBrowserTimeout(timeout_);
    timeout_ = StartBrowserTimeout(millis > 0 ? millis : 0, this);
  }

  void Disarm() {
    if (timeout_ != 0) ClearBrowserTimeout(timeout_);
    timeout_ = 0;
  }

  void Fire() {
    timeout_ = 0;
    if (stopped_) return;
    // A stalled firing waits, as on the other systems, and comes when the stall ends.
    if (stalled_timers) {
      Arm(1);
      return;
    }
    callback_(context_);
  }

  TOneShotTimer::TCallback callback_;
  void* context_;
  bool stopped_ = false;
  int timeout_ = 0;
  uint32_t lastId_ = 0;
};

}  // namespace

struct TOneShotTimer::TState : TBrowserTimer {
  using TBrowserTimer::TBrowserTimer;
};

extern "C" EMSCRIPTEN_KEEPALIVE void QuorvexFireOneShotTimer(void* timer) {
  static_cast<TBrowserTimer*>(timer)->Fire();
}

TOneShotTimer::TOneShotTimer(TCallback callback, void* context)
    : state_(std::make_unique<TState>(callback, context)) {}

TOneShotTimer::~TOneShotTimer() {
  Stop();
}

void TOneShotTimer::Stop() {
  state_->stopped_ = true;
  state_->Disarm();
}

uint32_t TOneShotTimer::Schedule(int millis) {
  TState& s = *state_;
  if (++s.lastId_ == 0) ++s.lastId_;
  if (!s.stopped_) s.Arm(millis);
  return s.lastId_;
}

void StallOneShotTimers(bool stalled) {
  stalled_timers = stalled;
}

bool OneShotTimersFireOnProgramThread() {
  return true;
}
