#include "core/modules.h"

#include "core/module_init.h"

void InitStreamsModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "streams")) return;
}

void InitDataModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "data objects and types")) return;
  InitStreamsModule();
}

void InitBankModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "banks")) return;
  InitDataModule();
}

void InitBankStreamModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "bank streams")) return;
  InitBankModule();
}

void InitFileSystemModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "file system")) return;
  InitStreamsModule();
}

void InitListModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "linked list")) return;
  InitDataModule();
}
