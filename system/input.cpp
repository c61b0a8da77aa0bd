#include "system/input.h"

#include <array>

#include "system/event.h"
#include "system/hooks.h"
#include "system/system_driver.h"

namespace {

// Key codes run 0-255; mouse buttons 1-3 index their table directly.
constexpr int32_t KEY_COUNT = 256;
constexpr int32_t BUTTON_SLOTS = MOUSE_MIDDLE + 1;
// Typed characters waiting for NextChar; a power of two, so that the counts wrap into it.
constexpr int32_t CHAR_QUEUE_LENGTH = 256;

// Which keys or buttons are held and how often each went down since last asked. Indices come
// from event data, which any code may emit: out-of-range values are ignored rather than written
// outside the table.
template <int32_t N>
struct TPressTable {
  std::array<int32_t, N> down{};
  std::array<int32_t, N> hits{};

  static bool Holds(int32_t index) { return index >= 0 && index < N; }
  // A press of what is already down is a repeat, and counts no hit.
  void Press(int32_t index) {
    if (!Holds(index) || down[index] != 0) return;
    down[index] = 1;
    ++hits[index];
  }
  void Release(int32_t index) {
    if (Holds(index)) down[index] = 0;
  }
  int32_t IsDown(int32_t index) const { return Holds(index) ? down[index] : 0; }
  int32_t TakeHits(int32_t index) {
    if (!Holds(index)) return 0;
    const int32_t n = hits[index];
    hits[index] = 0;
    return n;
  }
  void Reset() {
    down.fill(0);
    hits.fill(0);
  }
};

struct TPolledInput {
  TPressTable<KEY_COUNT> keys;
  TPressTable<BUTTON_SLOTS> buttons;
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  int32_t wheel = 0;
  std::array<int32_t, CHAR_QUEUE_LENGTH> chars{};
  int32_t readCount = 0;
  int32_t writeCount = 0;
  bool suspended = false;
  bool terminateRequested = false;
  bool enabled = false;
  TRef<TObject> sourceFilter;
};

TPolledInput& State() {
  static TPolledInput state;
  return state;
}

// The left and right codes of Shift, Control and Alt come in pairs, left first, in that order.
bool IsSideKey(int32_t key) {
  return key >= KEY_LEFT_SHIFT && key <= KEY_RIGHT_ALT;
}

int32_t EitherSideOf(int32_t sideKey) {
  return KEY_SHIFT + (sideKey - KEY_LEFT_SHIFT) / 2;
}

// The events carry the side; the either-side code goes down with the first side of its pair
// and up with the last.
void PressKey(TPressTable<KEY_COUNT>& keys, int32_t key) {
  keys.Press(key);
  if (IsSideKey(key)) keys.Press(EitherSideOf(key));
}

void ReleaseKey(TPressTable<KEY_COUNT>& keys, int32_t key) {
  keys.Release(key);
  if (!IsSideKey(key)) return;
  const int32_t left = KEY_LEFT_SHIFT + (key - KEY_LEFT_SHIFT) / 2 * 2;
  if (keys.IsDown(left) == 0 && keys.IsDown(left + 1) == 0) keys.Release(EitherSideOf(key));
}

void ResetKeys(TPolledInput& s) {
  s.readCount = 0;
  s.writeCount = 0;
  s.keys.Reset();
}

void ResetMouse(TPolledInput& s) {
  s.buttons.Reset();
  s.wheel = 0;
}

TRef<TObject> PolledInputHook(int32_t, TRef<TObject> data, TRef<TObject>) {
  TPolledInput& s = State();
  TRef<TEvent> event = data.As<TEvent>();
  if (!event) return data;
  if (s.sourceFilter && !(event->Source == s.sourceFilter)) return data;
  int32_t d = event->Data;
  switch (event->Id) {
    case EVT_APP_SUSPEND:
    case EVT_APP_RESUME:
      ClearKeyHits();
      ClearMouseHits();
      s.suspended = event->Id == EVT_APP_SUSPEND;
      break;
    case EVT_APP_TERMINATE:
      s.terminateRequested = true;
      break;
    case EVT_KEY_DOWN:
      PressKey(s.keys, d);
      break;
    case EVT_KEY_UP:
      ReleaseKey(s.keys, d);
      break;
    case EVT_KEY_CHAR:
      if (s.writeCount - s.readCount >= CHAR_QUEUE_LENGTH) break;
      s.chars[s.writeCount & (CHAR_QUEUE_LENGTH - 1)] = d;
      ++s.writeCount;
      break;
    case EVT_MOUSE_DOWN:
      s.buttons.Press(d);
      break;
    case EVT_MOUSE_UP:
      s.buttons.Release(d);
      break;
    case EVT_MOUSE_MOVE:
      s.mouseX = event->X;
      s.mouseY = event->Y;
      break;
    case EVT_MOUSE_WHEEL:
      s.wheel += d;
      break;
    default:
      break;
  }
  return data;
}

}  // namespace

void CreatePolledInputTables() {
  State();
}

void StartInputPolling(TRef<TObject> sourceFilter) {
  TPolledInput& s = State();
  if (s.enabled) return;
  s.sourceFilter = std::move(sourceFilter);
  // Clearing also pumps, so input still pending from before goes by while the hook is not yet
  // linked and is not counted.
  ClearKeyHits();
  ClearMouseHits();
  InsertHook(EventHookId(), PolledInputHook, nullptr, 0);
  s.enabled = true;
}

void StopInputPolling() {
  TPolledInput& s = State();
  if (!s.enabled) return;
  // Function and null context must match those given to InsertHook, or nothing is unlinked.
  DeleteHook(EventHookId(), PolledInputHook, nullptr);
  ClearKeyHits();
  ClearMouseHits();
  s.sourceFilter = nullptr;
  s.enabled = false;
}

int32_t KeyWasHit(int32_t key) {
  PollPlatform();
  return State().keys.TakeHits(key);
}

int32_t KeyIsDown(int32_t key) {
  PollPlatform();
  return State().keys.IsDown(key);
}

int32_t NextChar() {
  PollPlatform();
  TPolledInput& s = State();
  if (s.readCount == s.writeCount) return 0;
  int32_t c = s.chars[s.readCount & (CHAR_QUEUE_LENGTH - 1)];
  ++s.readCount;
  return c;
}

// X and Y each pump, so a pair read by two calls may straddle a pointer move.
int32_t MousePosX() {
  PollPlatform();
  return State().mouseX;
}

int32_t MousePosY() {
  PollPlatform();
  return State().mouseY;
}

int32_t MouseWheelTotal() {
  PollPlatform();
  return State().wheel;
}

int32_t MouseWasHit(int32_t button) {
  PollPlatform();
  return State().buttons.TakeHits(button);
}

int32_t MouseIsDown(int32_t button) {
  PollPlatform();
  return State().buttons.IsDown(button);
}

int32_t ApplicationSuspended() {
  PollPlatform();
  return State().suspended ? 1 : 0;
}

int32_t AppTerminateRequested() {
  PollPlatform();
  bool requested = State().terminateRequested;
  State().terminateRequested = false;
  return requested ? 1 : 0;
}

void ClearKeyHits() {
  PollPlatform();
  ResetKeys(State());
}

void ClearMouseHits() {
  PollPlatform();
  ResetMouse(State());
}

int32_t WaitForKey() {
  ClearKeyHits();
  for (;;) {
    WaitPlatform();
    for (int32_t key = 1; key < KEY_COUNT; ++key) {
      if (KeyWasHit(key)) return key;
    }
  }
}

int32_t WaitForChar() {
  ClearKeyHits();
  for (;;) {
    WaitPlatform();
    if (int32_t c = NextChar()) return c;
  }
}

int32_t WaitForMouse() {
  ClearMouseHits();
  for (;;) {
    WaitPlatform();
    for (int32_t button = MOUSE_LEFT; button <= MOUSE_MIDDLE; ++button) {
      if (MouseWasHit(button)) return button;
    }
  }
}
