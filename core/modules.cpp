#include "core/modules.h"

#include "core/bank.h"
#include "core/bank_stream.h"
#include "core/data_stream.h"
#include "core/list.h"
#include "core/module_init.h"

void InitStreamsModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "streams")) return;
}

void InitDataModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "data objects and types")) return;
  InitStreamsModule();
  // The factory enters itself in the stream factory list, which keeps it alive.
  MakeRef<TDataStreamFactory>();
}

void InitBankModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "banks")) return;
  InitDataModule();
  RegisterBankDataType();
}

void InitBankStreamModule() {
  static bool done = false;
  if (!BeginModuleInit(done, "bank streams")) return;
  InitBankModule();
  // Registered after the data factory, so a bank URL is recognised first.
  MakeRef<TBankStreamFactory>();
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
  RegisterListDataType();
}
