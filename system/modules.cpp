/*
 * Brings the layer up in dependency order: polled input calls system, system calls events, and
 * events calls hooks, so initialising the last module sets up the whole chain. Each function keeps
 * its own flag to run its body once.
 */
#include "system/modules.h"

#include "core/module_init.h"
#include "system/event.h"
#include "system/hooks.h"
#include "system/input.h"
#include "system/win32_system_driver.h"

void InitHooksModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "hooks")) return;
  InitHookTable();
}

void InitEventsModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "events")) return;
  InitHooksModule();
  AllocateEventHookId();
}

void InitSystemModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "system")) return;
  InitEventsModule();
  SetSystemDriver(MakeRef<TWin32SystemDriver>());
}

void InitPolledInputModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "polled input")) return;
  InitSystemModule();
  CreatePolledInputTables();
}
