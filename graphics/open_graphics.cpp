#include "graphics/open_graphics.h"

#include "core/application.h"
#include "graphics/current_graphics.h"
#include "graphics/frame_pacing.h"
#include "graphics/graphics_driver.h"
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
  TPacingState& s = State();
  FireHooks(s.flipHookId, nullptr);
  TRef<TGraphicsDriver> driver = CurrentGraphicsDriver();
  if (sync != -1) {
    driver->PresentFrame(sync);
    return;
  }
  if (!(CurrentGraphics() == s.pacedContext) || !s.pacingOn) {
    driver->PresentFrame(CurrentGraphicsDepth() != 0 ? 1 : 0);
    return;
  }
  int32_t wait = s.pacer.NextWait(ElapsedMillis());
  if (wait > 0) SleepMillis(wait);
  driver->PresentFrame(0);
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
