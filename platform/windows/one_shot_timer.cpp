#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "platform/one_shot_timer.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <atomic>

#include "core/object.h"
#include "core/text.h"

namespace {

constexpr int MAX_TIMERS = 256;

std::atomic<bool> stalled_timers{false};
std::atomic<int> running_callbacks{0};

// A timer's state lives in a slot of this table for the whole process: a firing that the
// multimedia timer delivers after its timer has gone still reads valid memory, and its firing
// id, which no later owner of the slot is given again, shows that it is stale. That is why
// nothing here ever kills an event: a stale one fires into nothing.
struct TSlot {
  std::atomic<bool> used{false};
  std::atomic<bool> stopping{false};
  // Firing ids go on counting across owners.
  std::atomic<uint32_t> lastId{0};
  // The firing that is wanted next; 0 when none.
  std::atomic<uint32_t> pendingId{0};
  // Callbacks of this slot under way, stale ones included.
  std::atomic<int> inCallback{0};
  // Written by the owner before its first Schedule, read only by the firing that it schedules.
  TOneShotTimer::TCallback callback = nullptr;
  void* context = nullptr;
};

TSlot slots[MAX_TIMERS];

void CALLBACK Fire(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

// Any thread, the timer thread included: one system call. The firing carries its slot and id.
// A firing the system refuses to arm never comes.
void Arm(uint32_t slot, uint32_t id, int millis) {
  const auto delay = static_cast<UINT>(millis < 1 ? 1 : millis);
  timeSetEvent(delay, delay, &Fire, static_cast<DWORD_PTR>(id) << 32 | slot,
               TIME_ONESHOT | TIME_CALLBACK_FUNCTION);
}

// The multimedia timer thread: runs the callback when the firing is still the one wanted, or,
// while timers are stalled, arms it again a millisecond on. Never allocates, locks or waits.
void CALLBACK Fire(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  const auto index = static_cast<uint32_t>(user & 0xFFFFFFFFu);
  const auto id = static_cast<uint32_t>(user >> 32);
  TSlot& slot = slots[index];
  // Counted before anything is looked at: Stop and a stall wait for what they count.
  slot.inCallback.fetch_add(1);
  running_callbacks.fetch_add(1);
  if (!slot.stopping.load() && slot.pendingId.load() == id) {
    uint32_t expected = id;
    if (stalled_timers.load())
      Arm(index, id, 1);
    else if (slot.pendingId.compare_exchange_strong(expected, 0))
      slot.callback(slot.context);
  }
  running_callbacks.fetch_sub(1);
  slot.inCallback.fetch_sub(1);
}

uint32_t TakeSlot() {
  for (uint32_t i = 0; i < MAX_TIMERS; ++i) {
    bool free = false;
    if (slots[i].used.compare_exchange_strong(free, true)) return i;
  }
  ThrowText(Str("Too many one-shot timers"));
}

}  // namespace

// The multimedia timer's own thread runs the callbacks; the state names the timer's slot.
struct TOneShotTimer::TState {
  uint32_t slot;
};

TOneShotTimer::TOneShotTimer(TCallback callback, void* context)
    : state_(std::make_unique<TState>(TState{TakeSlot()})) {
  TSlot& slot = slots[state_->slot];
  slot.callback = callback;
  slot.context = context;
  slot.pendingId.store(0);
  slot.stopping.store(false);
}

TOneShotTimer::~TOneShotTimer() {
  Stop();
  slots[state_->slot].used.store(false);
}

uint32_t TOneShotTimer::Schedule(int millis) {
  TSlot& slot = slots[state_->slot];
  uint32_t id = slot.lastId.fetch_add(1) + 1;
  if (id == 0) id = slot.lastId.fetch_add(1) + 1;
  if (slot.stopping.load()) return id;
  // A firing of the id it replaces finds itself stale.
  slot.pendingId.store(id);
  Arm(state_->slot, id, millis);
  return id;
}

void TOneShotTimer::Stop() {
  TSlot& slot = slots[state_->slot];
  slot.stopping.store(true);
  slot.pendingId.store(0);
  // A firing that starts from here on sees the stop and leaves the callback alone.
  while (slot.inCallback.load() != 0) Sleep(1);
}

void StallOneShotTimers(bool stalled) {
  stalled_timers.store(stalled);
  if (!stalled) return;
  while (running_callbacks.load() != 0) Sleep(0);
}

bool OneShotTimersFireOnProgramThread() {
  return false;
}
