/*
 * Keeps key, mouse and character state in one shared record that an event hook writes and the
 * query functions read. StartInputPolling links the hook in; from then on each query pumps the
 * platform first, so waiting messages become events and reach the hook before the answer is read.
 * Reading clears hit counts and the close request, while positions and held states stay. The
 * waiting functions clear old input, then block and scan the same counters, so they need polling
 * to be on.
 */
#include "system/input.h"

#include <array>

#include "system/event.h"
#include "system/hooks.h"
#include "system/system_driver.h"

namespace {

struct TPolledInput {
  std::array<int32_t, 256> keyDown{};
  std::array<int32_t, 256> keyHit{};
  std::array<int32_t, 4> mouseDown{};
  std::array<int32_t, 4> mouseHit{};
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  int32_t wheel = 0;
  // A ring of 256 characters. The two counts run on and only their low 8 bits pick a slot, so
  // character number 256 lands in slot 0 again.
  std::array<int32_t, 256> chars{};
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

bool IsKey(int32_t key) {
  return key >= 0 && key < 256;
}

bool IsButton(int32_t button) {
  return button >= 0 && button < 4;
}

// Held keys are forgotten too: a key still down reads as up until a new EVT_KEY_DOWN, as repeats
// are not recorded. Equal counts make the character queue empty.
void ResetKeys(TPolledInput& s) {
  s.readCount = 0;
  s.writeCount = 0;
  s.keyDown.fill(0);
  s.keyHit.fill(0);
}

void ResetMouse(TPolledInput& s) {
  s.mouseDown.fill(0);
  s.mouseHit.fill(0);
  s.wheel = 0;
}

// Table indices come from event data, which any code may emit: out-of-range values are
// ignored rather than written outside the tables.
void Press(std::array<int32_t, 256>& down, std::array<int32_t, 256>& hit, int32_t key) {
  // Only the change from up to down counts, so two downs without an up between them give one hit.
  if (!IsKey(key) || down[key] != 0) return;
  down[key] = 1;
  ++hit[key];
}

TRef<TObject> PolledInputHook(int32_t, TRef<TObject> data, TRef<TObject>) {
  TPolledInput& s = State();
  TRef<TEvent> event = data.As<TEvent>();
  // Data that is no event, or comes from another source, is passed on unchanged for the next hook
  // in the chain.
  if (!event) return data;
  if (s.sourceFilter && !(event->Source == s.sourceFilter)) return data;
  int32_t d = event->Data;
  switch (event->Id) {
    case EVT_APP_SUSPEND:
    case EVT_APP_RESUME:
      // Cleared on both changes, because the release of a key held while switching away may never
      // arrive here. When the event comes from the pump, the nested PollPlatform returns at once.
      ClearKeyHits();
      ClearMouseHits();
      s.suspended = event->Id == EVT_APP_SUSPEND;
      break;
    case EVT_APP_TERMINATE:
      s.terminateRequested = true;
      break;
    case EVT_KEY_DOWN:
      Press(s.keyDown, s.keyHit, d);
      break;
    case EVT_KEY_UP:
      if (IsKey(d)) s.keyDown[d] = 0;
      break;
    case EVT_KEY_CHAR:
      // With 256 characters unread the new one is dropped and the older ones are kept.
      if (s.writeCount - s.readCount > 255) break;
      s.chars[s.writeCount & 255] = d;
      ++s.writeCount;
      break;
    case EVT_MOUSE_DOWN:
      if (IsButton(d) && s.mouseDown[d] == 0) {
        s.mouseDown[d] = 1;
        ++s.mouseHit[d];
      }
      break;
    case EVT_MOUSE_UP:
      if (IsButton(d)) s.mouseDown[d] = 0;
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
  if (!IsKey(key)) return 0;
  int32_t n = State().keyHit[key];
  State().keyHit[key] = 0;
  return n;
}

int32_t KeyIsDown(int32_t key) {
  PollPlatform();
  return IsKey(key) ? State().keyDown[key] : 0;
}

int32_t NextChar() {
  PollPlatform();
  TPolledInput& s = State();
  if (s.readCount == s.writeCount) return 0;
  int32_t c = s.chars[s.readCount & 255];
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
  if (!IsButton(button)) return 0;
  int32_t n = State().mouseHit[button];
  State().mouseHit[button] = 0;
  return n;
}

int32_t MouseIsDown(int32_t button) {
  PollPlatform();
  return IsButton(button) ? State().mouseDown[button] : 0;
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
    // When several keys were hit, the lowest code wins and the others keep their counts.
    for (int32_t key = 1; key < 256; ++key) {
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
    for (int32_t button = 1; button <= 3; ++button) {
      if (MouseWasHit(button)) return button;
    }
  }
}
