#pragma once

#include <cstdint>

#include "core/text.h"

// Gamepads, polled like the keyboard. Pads take slots 0 to PAD_SLOTS - 1 in the order they
// connect; a pad keeps its slot until it disconnects, and the next pad to connect takes the
// lowest free slot. Connecting and disconnecting are picked up while the game runs. Every
// query first takes what the platform reported since the last one. A slot without a pad, and a
// button or axis out of range, answer 0.

constexpr int32_t PAD_SLOTS = 8;

// Buttons, in the common controller layout (face buttons by position).
constexpr int32_t PAD_A = 0;  // bottom face button
constexpr int32_t PAD_B = 1;  // right face button
constexpr int32_t PAD_X = 2;  // left face button
constexpr int32_t PAD_Y = 3;  // top face button
constexpr int32_t PAD_BACK = 4;
constexpr int32_t PAD_GUIDE = 5;
constexpr int32_t PAD_START = 6;
constexpr int32_t PAD_LEFT_STICK = 7;  // pressing the stick in
constexpr int32_t PAD_RIGHT_STICK = 8;
constexpr int32_t PAD_LEFT_SHOULDER = 9;
constexpr int32_t PAD_RIGHT_SHOULDER = 10;
constexpr int32_t PAD_UP = 11;  // the d-pad
constexpr int32_t PAD_DOWN = 12;
constexpr int32_t PAD_LEFT = 13;
constexpr int32_t PAD_RIGHT = 14;
constexpr int32_t PAD_BUTTONS = 15;

// Axes: sticks from -1 to 1 (x to the right, y downwards), triggers from 0 to 1.
constexpr int32_t PAD_LEFT_X = 0;
constexpr int32_t PAD_LEFT_Y = 1;
constexpr int32_t PAD_RIGHT_X = 2;
constexpr int32_t PAD_RIGHT_Y = 3;
constexpr int32_t PAD_LEFT_TRIGGER = 4;
constexpr int32_t PAD_RIGHT_TRIGGER = 5;
constexpr int32_t PAD_AXES = 6;

// How many pads are connected.
int32_t GamepadCount();
// 1 when a pad holds the slot.
int32_t GamepadConnected(int32_t pad);
// The pad's product name; empty for an empty slot.
TString GamepadName(int32_t pad);
int32_t PadButtonIsDown(int32_t pad, int32_t button);
// Presses since last asked; asking resets the count.
int32_t PadButtonWasHit(int32_t pad, int32_t button);
// The axis position. Stick positions within the dead zone read 0, and the rest of the range is
// stretched so that values still run smoothly from 0 to 1.
float PadAxis(int32_t pad, int32_t axis);
// The dead zone of the sticks, 0 to 0.9 of their travel; 0.15 at start. Triggers have none.
void SetPadDeadZone(float fraction);
// Forgets every pad's hit counts.
void ClearPadHits();
