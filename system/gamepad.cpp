/*
 * Tracks connected gamepads in a fixed set of slots and answers queries about them. Each query
 * first goes through Update, which takes the platform's waiting reports and applies them in order,
 * so no separate polling step is needed. Reports name pads by platform id while callers use slot
 * numbers; SlotOf maps the one to the other.
 */
#include "system/gamepad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/gamepad_source.h"

namespace {

struct PadState {
  bool connected = false;
  int32_t id = 0;  // the platform's id of the pad in this slot
  std::array<bool, PAD_BUTTONS> down{};
  std::array<int32_t, PAD_BUTTONS> hits{};
  std::array<int32_t, PAD_AXES> axes{};  // raw platform values
};

struct Pads {
  std::array<PadState, PAD_SLOTS> slots;
  float deadZone = 0.15f;
  // Kept between updates so that its storage is reused.
  std::vector<TGamepadReport> reports;
};

Pads& State() {
  static Pads pads;
  return pads;
}

PadState* SlotOf(int32_t id) {
  for (PadState& s : State().slots) {
    // The connected test matters because an empty slot also has id 0.
    if (s.connected && s.id == id) return &s;
  }
  return nullptr;
}

void Apply(const TGamepadReport& r) {
  Pads& pads = State();
  if (r.kind == TGamepadReport::kConnected) {
    // A repeated connect report must not take a second slot or reset the pad's state.
    if (SlotOf(r.pad)) return;
    for (PadState& s : pads.slots) {
      if (!s.connected) {
        s = PadState{};
        s.connected = true;
        s.id = r.pad;
        return;
      }
    }
    return;  // more pads than slots: the extra ones are not seen
  }
  PadState* s = SlotOf(r.pad);
  if (!s) return;
  switch (r.kind) {
    case TGamepadReport::kDisconnected:
      *s = PadState{};
      break;
    case TGamepadReport::kButtonDown:
      if (r.control >= 0 && r.control < PAD_BUTTONS) {
        // Tested before down is set, so only a change from up to down counts as a hit and repeated
        // reports add nothing.
        if (!s->down[r.control]) ++s->hits[r.control];
        s->down[r.control] = true;
      }
      break;
    case TGamepadReport::kButtonUp:
      if (r.control >= 0 && r.control < PAD_BUTTONS) s->down[r.control] = false;
      break;
    case TGamepadReport::kAxis:
      if (r.control >= 0 && r.control < PAD_AXES) s->axes[r.control] = r.value;
      break;
    default:
      break;
  }
}

// Takes the platform's reports and returns the slot, or null for an empty or invalid one.
PadState* Update(int32_t pad) {
  Pads& pads = State();
  pads.reports.clear();
  CurrentGamepadSource().TakeReports(pads.reports);
  for (const TGamepadReport& r : pads.reports) Apply(r);
  // Callers that only want the reports applied pass -1 and ignore the null.
  if (pad < 0 || pad >= PAD_SLOTS || !pads.slots[pad].connected) return nullptr;
  return &pads.slots[pad];
}

}  // namespace

int32_t GamepadCount() {
  Update(-1);
  return static_cast<int32_t>(std::count_if(State().slots.begin(), State().slots.end(),
                                            [](const PadState& s) { return s.connected; }));
}

int32_t GamepadConnected(int32_t pad) {
  return Update(pad) ? 1 : 0;
}

TString GamepadName(int32_t pad) {
  PadState* s = Update(pad);
  return s ? CurrentGamepadSource().PadName(s->id) : TString();
}

int32_t PadButtonIsDown(int32_t pad, int32_t button) {
  PadState* s = Update(pad);
  if (!s || button < 0 || button >= PAD_BUTTONS) return 0;
  return s->down[button] ? 1 : 0;
}

int32_t PadButtonWasHit(int32_t pad, int32_t button) {
  PadState* s = Update(pad);
  if (!s || button < 0 || button >= PAD_BUTTONS) return 0;
  // Reading empties the counter: three presses since the last call give 3, then 0.
  return std::exchange(s->hits[button], 0);
}

float PadAxis(int32_t pad, int32_t axis) {
  PadState* s = Update(pad);
  if (!s || axis < 0 || axis >= PAD_AXES) return 0.0f;
  const int32_t raw = s->axes[axis];
  if (axis == PAD_LEFT_TRIGGER || axis == PAD_RIGHT_TRIGGER) {
    // Triggers skip the dead zone, and negative raw values read as 0.
    return std::clamp(static_cast<float>(raw) / 32767.0f, 0.0f, 1.0f);
  }
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  const float zone = State().deadZone;
  const float magnitude = std::fabs(v);
  if (magnitude <= zone) return 0.0f;
  // Rescales what lies beyond the dead zone so the result grows from 0 at its edge to 1 at full
  // tilt. With a zone of 0.15, a magnitude of 0.5 gives 0.35 / 0.85, about 0.41.
  return std::copysign(std::min(1.0f, (magnitude - zone) / (1.0f - zone)), v);
}

void SetPadDeadZone(float fraction) {
  // Written as a negation so that NaN also becomes 0. The cap of 0.9 below keeps the divisor in
  // PadAxis well above zero.
  if (!(fraction >= 0.0f)) fraction = 0.0f;
  State().deadZone = std::min(fraction, 0.9f);
}

void ClearPadHits() {
  // Waiting reports are applied first, so presses made before this call are cleared too instead of
  // showing up as hits later.
  Update(-1);
  for (PadState& s : State().slots) s.hits.fill(0);
}
