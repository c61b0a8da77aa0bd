/*
 * Keeps the process-wide selection of driver and context in one state record and routes mode
 * queries and context creation through the selected driver. Creating or attaching a context only
 * returns it; SelectGraphics then makes it current, switching to the driver that owns it and
 * caching its settings. Closing the selected context deselects it first. A driver has to be
 * installed, by SetGraphicsDriverDefault or through SelectGraphics, before modes are listed.
 */
#include "graphics/current_graphics.h"

#include "core/exceptions.h"
#include "graphics/graphics_driver.h"
#include "graphics/open_graphics.h"

namespace {

struct TSettings {
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 0;
  int32_t hertz = 0;
  int32_t flags = 0;
};

struct TGraphicsState {
  TRef<TGraphicsDriver> driver;
  int32_t defaultFlags = 0;
  std::vector<TRef<TGraphicsMode>> modes;
  TRef<TGraphics> context;
  TSettings settings;
};

// Never destroyed: exit handlers may still close contexts after static destructors ran.
TGraphicsState& State() {
  static TGraphicsState* state = new TGraphicsState;
  return *state;
}

// Leaves the current driver with no context current before it is replaced.
void ReleaseDriverContext(TGraphicsState& s) {
  if (s.driver != nullptr && s.context != nullptr) s.driver->MakeCurrent(nullptr);
}

// The old driver must let go of its context while s.driver still points to it, and the cached
// modes are dropped because they belong to that driver. Both callers set s.context themselves
// afterwards.
void SwitchDriver(TGraphicsState& s, const TRef<TGraphicsDriver>& driver) {
  ReleaseDriverContext(s);
  s.modes.clear();
  s.driver = driver;
}

const std::vector<TRef<TGraphicsMode>>& CachedModes() {
  TGraphicsState& s = State();
  // An empty list means not fetched yet, so a driver that reports no modes is asked again on the
  // next call.
  if (s.modes.empty()) s.modes = s.driver->ListModes();
  return s.modes;
}

}  // namespace

void SetGraphicsDriverDefault(const TRef<TGraphicsDriver>& driver, int32_t flags) {
  TGraphicsState& s = State();
  if (!(driver == s.driver)) SwitchDriver(s, driver);
  s.defaultFlags = flags;
  s.context = nullptr;
  s.settings = TSettings{};
}

TRef<TGraphicsDriver> CurrentGraphicsDriver() {
  return State().driver;
}

int32_t DefaultContextFlags() {
  return State().defaultFlags;
}

std::vector<TRef<TGraphicsMode>> ListGraphicsModes() {
  return CachedModes();
}

int32_t GraphicsModeCount() {
  return static_cast<int32_t>(CachedModes().size());
}

void GraphicsModeAt(int32_t index, int32_t& width, int32_t& height, int32_t& depth,
                    int32_t& hertz) {
  const auto& modes = CachedModes();
  if (index < 0 || index >= static_cast<int32_t>(modes.size())) {
    throw TRuntimeException(Str("Graphics mode index out of range"));
  }
  const TRef<TGraphicsMode>& mode = modes[static_cast<size_t>(index)];
  width = mode->Width;
  height = mode->Height;
  depth = mode->Depth;
  hertz = mode->Hertz;
}

// Zero acts as a wildcard: 800, 600, 0, 0 accepts an 800 by 600 mode of any depth and rate.
int32_t HasGraphicsMode(int32_t width, int32_t height, int32_t depth, int32_t hertz) {
  for (const TRef<TGraphicsMode>& mode : CachedModes()) {
    if (mode == nullptr) continue;
    if (width != 0 && mode->Width != width) continue;
    if (height != 0 && mode->Height != height) continue;
    if (depth != 0 && mode->Depth != depth) continue;
    if (hertz != 0 && mode->Hertz != hertz) continue;
    return 1;
  }
  return 0;
}

TRef<TGraphics> CreateGraphicsContext(int32_t width, int32_t height, int32_t depth, int32_t hertz,
                                      int32_t flags) {
  try {
    // The default flags can only add bits, so a caller cannot switch one off by leaving it out.
    return State().driver->CreateContext(width, height, depth, hertz, flags | State().defaultFlags);
  } catch (...) {
    return nullptr;
  }
}

TRef<TGraphics> AttachGraphicsContext(TWindowHandle window, int32_t flags) {
  try {
    return State().driver->AttachToWindow(window, flags | State().defaultFlags);
  } catch (...) {
    return nullptr;
  }
}

void CloseGraphicsContext(const TRef<TGraphics>& context) {
  // This reference keeps the context alive when SelectGraphics(nullptr) drops the one held in the
  // state.
  TRef<TGraphics> keep = context;
  ForgetPacedContext(keep);
  if (keep == State().context) SelectGraphics(nullptr);
  keep->CloseContext();
}

void SelectGraphics(const TRef<TGraphics>& context) {
  TGraphicsState& s = State();
  if (context == nullptr) {
    ReleaseDriverContext(s);
    s.context = nullptr;
    s.settings = TSettings{};
    return;
  }
  TRef<TGraphicsDriver> driver = context->OwnerDriver();
  if (!(driver == s.driver)) SwitchDriver(s, driver);
  TSettings settings;
  // Read into a local so that the cached settings change only once the query has returned.
  context->QuerySettings(settings.width, settings.height, settings.depth, settings.hertz,
                         settings.flags);
  s.settings = settings;
  // Current before the driver switches to it: a 2D context's first selection presents frames.
  s.context = context;
  driver->MakeCurrent(context);
}

TRef<TGraphics> CurrentGraphics() {
  return State().context;
}

void ThrowNoGraphicsOpen(const char* call) {
  throw TRuntimeException(Str(call) + Str(": no graphics open; call OpenGraphics first"));
}

// The cached sizes date from the last selection: an attached window resized later reports its new
// size only after SelectGraphics is called again.
int32_t CurrentGraphicsWidth() {
  return State().settings.width;
}
int32_t CurrentGraphicsHeight() {
  return State().settings.height;
}
int32_t CurrentGraphicsDepth() {
  return State().settings.depth;
}
int32_t CurrentGraphicsHertz() {
  return State().settings.hertz;
}
int32_t CurrentGraphicsFlags() {
  return State().settings.flags;
}
