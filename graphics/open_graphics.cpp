#include "graphics/open_graphics.h"

#include "core/application.h"
#include "graphics/current_graphics.h"
#include "graphics/frame_log.h"
#include "graphics/frame_pacing.h"
#include "graphics/graphics_driver.h"
#include "platform/clock.h"
#include "system/hooks.h"
#include "system/input.h"
#include "system/system_driver.h"
#include "system/timer.h"

namespace {

struct TPacingState {
  TRef<TGraphics> pacedContext;
  bool pacingOn = false;
  TFramePacer pacer;
  int32_t generation = 1;
  int32_t flipHookId = 0;
  TFlipTiming timing;
  bool exitHandlerRegistered = false;
};

// Never destroyed: CloseGraphics runs as an exit handler.
TPacingState& State() {
  static TPacingState* state = new TPacingState;
  return *state;
}

void BumpGeneration() {
  TPacingState& s = State();
  s.generation = static_cast<int32_t>(static_cast<uint32_t>(s.generation) + 1u);
  if (s.generation == 0) s.generation = 1;
}

}  // namespace

TRef<TGraphics> OpenGraphics(int32_t width, int32_t height, int32_t depth, int32_t hertz,
                             int32_t flags) {
  CloseGraphics();
  TRef<TGraphics> graphics =
      CreateGraphicsContext(width, height, depth, hertz, flags | DefaultContextFlags());
  if (graphics == nullptr) return nullptr;
  TPacingState& s = State();
  BumpGeneration();
  SelectGraphics(graphics);

  s.pacingOn = hertz != 0;
  if (s.pacingOn && depth != 0 && RetracePacesFrames(*CurrentGraphicsDriver(), hertz)) {
    s.pacingOn = false;
  }
  s.pacer.Start(hertz, ElapsedMillis());
  s.pacedContext = graphics;

  if (depth != 0) MovePointer(width / 2, height / 2);
  StartInputPolling(nullptr);
  if (!s.exitHandlerRegistered) {
    s.exitHandlerRegistered = true;
    AddExitHandler(CloseGraphics);
  }
  return graphics;
}

void CloseGraphics() {
  TPacingState& s = State();
  if (s.pacedContext == nullptr) return;
  BumpGeneration();
  StopInputPolling();
  CloseGraphicsContext(s.pacedContext);
}

void FlipGraphics(int32_t sync) {
  if (CurrentGraphics() == nullptr) ThrowNoGraphicsOpen("FlipGraphics");
  TPacingState& s = State();
  FireHooks(s.flipHookId, nullptr);
  TRef<TGraphicsDriver> driver = CurrentGraphicsDriver();
  TFlipTiming& t = s.timing;
  t.entered = MonotonicNanos();
  t.deadline = 0;
  t.finished = t.slept = t.reached = t.entered;
  if (sync == -1 && !(CurrentGraphics() == s.pacedContext && s.pacingOn)) {
    sync = CurrentGraphicsDepth() != 0 ? 1 : 0;
  }
  if (sync == -1) {
    // The schedule is kept on the millisecond timer; the frame is due at the instant that timer
    // reaches the scheduled millisecond, not a whole number of milliseconds after whatever
    // fraction of a millisecond now happens to be.
    const int32_t now = static_cast<int32_t>(static_cast<uint32_t>(t.entered / 1000000u));
    const int32_t wait = s.pacer.NextWait(now);
    if (wait > 0) {
      // Drawing still queued would otherwise be done while presenting, after the deadline, and
      // the time it takes would vary the interval.
      driver->FinishFrame();
      t.finished = MonotonicNanos();
      t.deadline = t.entered - t.entered % 1000000u + static_cast<uint64_t>(wait) * 1000000u;
      t.slept = WaitUntilNanos(t.deadline);
      t.reached = MonotonicNanos();
    }
    sync = 0;
  }
  driver->PresentFrame(sync);
  t.presented = MonotonicNanos();
  LogFramePresented();
}

const TFlipTiming& LastFlipTiming() {
  return State().timing;
}

int32_t ContextGeneration() {
  return State().generation;
}

int32_t FlipHookId() {
  return State().flipHookId;
}

TRef<TGraphics> PacedGraphics() {
  return State().pacedContext;
}

void ForgetPacedContext(const TRef<TGraphics>& context) {
  TPacingState& s = State();
  if (context == s.pacedContext) s.pacedContext = nullptr;
}

void InitFlipHook() {
  State().flipHookId = NewHookId();
}
