#pragma once

#include <cstdint>

#include "core/object.h"
#include "system/key_codes.h"

// Polled input: a hook on EventHookId keeps key, mouse and character state from the events, so
// that the application can ask once per frame. Every query first lets the platform process
// pending messages (PollPlatform).

// Hooks polled input in; with a source filter only events of that source count. Does nothing
// (and keeps the old filter) while polling is already on.
void StartInputPolling(TRef<TObject> sourceFilter);
void StopInputPolling();

// Presses since last asked; asking resets the count. Keys are the KEY_ codes (0-255) and buttons
// MOUSE_LEFT, MOUSE_RIGHT and MOUSE_MIDDLE, from system/key_codes.h; anything outside those
// answers 0. KEY_SHIFT, KEY_CONTROL and KEY_ALT are down while either side is, and count one hit
// each time the first side of the two goes down; the key events themselves carry the side.
int32_t KeyWasHit(int32_t key);
int32_t KeyIsDown(int32_t key);
// The next typed character, or 0 when none is waiting.
int32_t NextChar();
int32_t MousePosX();
int32_t MousePosY();
// Wheel steps since the last ClearMouseHits.
int32_t MouseWheelTotal();
int32_t MouseWasHit(int32_t button);
int32_t MouseIsDown(int32_t button);
int32_t ApplicationSuspended();
// Whether the user asked to close the program; asking clears it.
int32_t AppTerminateRequested();
// Forgets the key presses not yet asked for and the keys held, and empties the typed-character
// queue.
void ClearKeyHits();
// Forgets the button presses not yet asked for, the buttons held and the wheel steps.
void ClearMouseHits();
// Wait for the first key hit, character or mouse button and return it. Keys hit together
// answer the lowest code, so a Shift, Control or Alt press answers the either-side code.
int32_t WaitForKey();
int32_t WaitForChar();
int32_t WaitForMouse();

// Creates the tables; run once by the polled-input module.
void CreatePolledInputTables();
