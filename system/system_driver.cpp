/*
 * Holds the current driver and sends pump and pointer calls to it; a driver must be set first.
 * Polling and waiting share one flag, so a query made from a hook reads the state as it stands.
 */
#include "system/system_driver.h"

namespace {

TRef<TSystemDriver>& Current() {
  static TRef<TSystemDriver> driver;
  return driver;
}

bool polling = false;

// Clears the re-entry guard however the pump is left, an error from a hook included.
class TPollingGuard {
 public:
  TPollingGuard() { polling = true; }
  ~TPollingGuard() { polling = false; }
  TPollingGuard(const TPollingGuard&) = delete;
  TPollingGuard& operator=(const TPollingGuard&) = delete;
};

}  // namespace

TRef<TSystemDriver> CurrentSystemDriver() {
  return Current();
}

void SetSystemDriver(TRef<TSystemDriver> driver) {
  Current() = std::move(driver);
}

void PollPlatform() {
  // Tested before the guard exists, as an inner guard would clear the flag while the outer pump
  // still runs.
  if (polling) return;
  TPollingGuard guard;
  Current()->PollMessages();
}

void WaitPlatform() {
  if (polling) return;
  TPollingGuard guard;
  Current()->WaitMessages();
}

void MovePointer(int32_t x, int32_t y) {
  Current()->MovePointer(x, y);
}

void ShowPointer() {
  Current()->SetPointerVisible(1);
}

void HidePointer() {
  Current()->SetPointerVisible(0);
}
