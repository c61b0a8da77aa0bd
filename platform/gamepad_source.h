#pragma once

#include <cstdint>
#include <vector>

#include "core/text.h"

// Gamepads as the platform reports them. Pads are known by an id that stays the same while the
// pad is connected and is never reused. Buttons and axes use the platform's game-controller
// layout: buttons 0 A (bottom face button), 1 B (right), 2 X (left), 3 Y (top), 4 back,
// 5 guide, 6 start, 7 left stick, 8 right stick, 9 left shoulder, 10 right shoulder,
// 11-14 d-pad up, down, left, right; axes 0-1 left stick x and y, 2-3 right stick x and y
// (y downwards), 4 left trigger, 5 right trigger. Stick values run from -32768 to 32767,
// triggers from 0 to 32767.
struct TGamepadReport {
  enum Kind { kConnected, kDisconnected, kButtonDown, kButtonUp, kAxis };
  Kind kind = kConnected;
  int32_t pad = 0;
  int32_t control = 0;  // button or axis
  int32_t value = 0;    // axis position
};

class TGamepadSource {
 public:
  virtual ~TGamepadSource() = default;
  // Appends what happened since the last call, oldest first. The first call reports the pads
  // already connected.
  virtual void TakeReports(std::vector<TGamepadReport>& out) = 0;
  // The pad's product name; empty for an unknown id.
  virtual TString PadName(int32_t pad) = 0;
};

// The source in use: SDL's game controllers unless the headless source was chosen first.
TGamepadSource& CurrentGamepadSource();
// With on, switches to a source that reports only what PostHeadlessGamepadReport gives it;
// without, back to SDL's.
void UseHeadlessGamepads(bool on = true);
void PostHeadlessGamepadReport(const TGamepadReport& report, const TString& name = TString());

// Virtual pads with the full game-controller layout, attached through the platform's real
// device path (for tests and tools). Attach gives an id for the calls below, or -1.
int32_t AttachVirtualGamepad();
void DetachVirtualGamepad(int32_t id);
void SetVirtualGamepadButton(int32_t id, int32_t button, bool down);
void SetVirtualGamepadAxis(int32_t id, int32_t axis, int32_t value);
