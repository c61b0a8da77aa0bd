/*
 * Keeps window messages in one queue and delivers them to window procedures. A message goes in at
 * the back, is taken from the front by PeekWindowMessage and reaches its window through
 * DispatchWindowMessage, or the default procedure if the window has none of its own.
 * TranslateKeyMessage belongs between taking a key message and taking the next, because it puts
 * the character at the front. SendWindowMessage skips the queue.
 */
#include "platform/messages.h"

#include <deque>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/window_registry.h"
#include "platform/window_system.h"

namespace {

std::deque<TWindowMessage>& Queue() {
  static std::deque<TWindowMessage> queue;
  return queue;
}

}  // namespace

void PostWindowMessage(TWindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam) {
  Queue().push_back(TWindowMessage{window, message, wParam, lParam});
}

void ForgetQueuedMessages(TWindowHandle window) {
  std::erase_if(Queue(), [window](const TWindowMessage& m) { return m.Window == window; });
}

bool PeekWindowMessage(TWindowMessage& message) {
  auto& queue = Queue();
  // Native events are pumped just when the queue has run dry, so messages already waiting come out
  // first.
  if (queue.empty()) CurrentWindowSystem().PumpNativeEvents();
  if (queue.empty()) return false;
  message = queue.front();
  queue.pop_front();
  NoteKeyMessage(message.Message, message.WParam, message.LParam);
  return true;
}

bool WaitWindowInput(int32_t timeoutMillis) {
  auto& queue = Queue();
  TWindowSystem& system = CurrentWindowSystem();
  if (queue.empty()) system.PumpNativeEvents();
  // A negative timeout makes this value meaningless, but the loop reads it only when there is a
  // limit.
  uint64_t deadline = MonotonicNanos() + static_cast<uint64_t>(timeoutMillis) * 1000000u;
  // Native events that make no message (a window being shown, say) do not end the wait.
  while (queue.empty()) {
    int32_t wait = -1;
    if (timeoutMillis >= 0) {
      uint64_t now = MonotonicNanos();
      if (now >= deadline) return false;
      // Rounded up: with 300000 ns left the wait is 1 ms, where rounding down would give 0 and
      // spin until the deadline.
      wait = static_cast<int32_t>((deadline - now + 999999u) / 1000000u);
    }
    // Without a limit a failed wait ends the call; with one, the deadline decides.
    if (!system.WaitNativeEvents(wait) && timeoutMillis < 0) return false;
    system.PumpNativeEvents();
  }
  return true;
}

void TranslateKeyMessage(const TWindowMessage& message) {
  bool sys = message.Message == WMSG_SYS_KEY_DOWN;
  if (message.Message != WMSG_KEY_DOWN && !sys) return;
  uint32_t character = 0;
  switch (message.WParam) {
    case VKEY_BACK:
    case VKEY_TAB:
    case VKEY_RETURN:
    case VKEY_ESCAPE:
      character = message.WParam;
      break;
    default:
      // Control with a letter types the control character of that letter (1 to 26).
      if (message.WParam >= VKEY_A && message.WParam < VKEY_A + 26 && !sys &&
          IsKeyHeld(VKEY_CONTROL) && !IsKeyHeld(VKEY_MENU)) {
        // Control+C gives 3, since C lies two after A.
        character = message.WParam - VKEY_A + 1;
      }
      break;
  }
  if (character == 0) return;
  // The character comes next, ahead of whatever else is pending.
  Queue().push_front(
      TWindowMessage{message.Window, sys ? WMSG_SYS_CHAR : WMSG_CHAR, character, message.LParam});
}

int32_t SendWindowMessage(TWindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam) {
  TWindowRecord* r = FindWindowRecord(window);
  if (!r) return 0;
  // The record is not touched after this call, as the procedure may destroy the window.
  if (r->Procedure) return r->Procedure(window, message, wParam, lParam);
  return DefaultWindowProcedure(window, message, wParam, lParam);
}

int32_t DispatchWindowMessage(const TWindowMessage& message) {
  return SendWindowMessage(message.Window, message.Message, message.WParam, message.LParam);
}

int32_t DefaultWindowProcedure(TWindowHandle window, uint32_t message, uint32_t wParam,
                               int32_t lParam) {
  if (message == WMSG_CLOSE) DestroyPlatformWindow(window);
  // Alt+F4 asks to close the window, once per press.
  bool repeat = (static_cast<uint32_t>(lParam) & KEY_PARAM_PREVIOUS) != 0;
  if (message == WMSG_SYS_KEY_DOWN && wParam == VKEY_F4 && !repeat) {
    // Sent through the window's own procedure, which can thus handle the closing itself before the
    // default destroys the window.
    SendWindowMessage(window, WMSG_CLOSE, 0, 0);
  }
  return 0;
}
