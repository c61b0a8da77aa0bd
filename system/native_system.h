#pragma once

#include <cstdint>

#include "core/object.h"
#include "platform/window.h"

// The native layer beneath the system driver: it turns window messages into events and keeps
// the modifier keys, the pointer's visibility and the window the pointer is over.

// Once per process: asks for the finest timer wake-ups and gives them back at exit; the pointer
// is to be visible.
void StartSystemLayer();

// Turns one window message into events on EventHookId. Window procedures call it with every
// message they receive; source is the object the events concern (may be null).
void TranslateWindowMessage(TWindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam,
                            const TRef<TObject>& source);

// The key code of a key message: the left and right Shift, Control and Alt keys are told apart
// by their scan codes (160 to 165); every other key keeps its virtual key.
int32_t TranslateKeyCode(uint32_t virtualKey, int32_t lParam);

// Re-reads Shift (1), Control (2), Alt (4) and the Windows keys (8) into the modifier bits.
void RefreshModifiers();
int32_t ModifierBits();
// Key messages of Shift, Control, Alt and the Windows keys, after which the pump refreshes the
// modifier bits.
bool IsModifierKeyMessage(uint32_t message, uint32_t wParam);

// Notes the window the pointer is over (0 for none), emitting MouseLeave for the one it left
// and MouseEnter for the new one. A tracked window that is destroyed is left then.
void TrackPointerWindow(TWindowHandle window, int32_t x, int32_t y, const TRef<TObject>& source);
TWindowHandle TrackedWindow();

// The pointer shows unless the application hid it and it is over a tracked window.
void UpdatePointerVisibility();
void SetPointerVisibleWish(bool visible);
