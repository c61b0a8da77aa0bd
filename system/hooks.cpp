#include "system/hooks.h"

#include <array>

#include "core/exceptions.h"

namespace {

// Stands in for a hook function that was never set, so that running such a hook raises an
// error instead of calling through a null pointer.
TRef<TObject> UninitializedHook(int32_t, TRef<TObject>, TRef<TObject>) {
  ThrowText(Str("Attempt to call uninitialized function pointer"));
}

HookFunction CallableHook(HookFunction function) {
  return function != nullptr ? function : UninitializedHook;
}

class THook : public TObject {
 public:
  TRef<THook> NextHook;
  int32_t Priority = 0;
  HookFunction Function = UninitializedHook;
  TRef<TObject> HookContext;
};

struct HookTable {
  int32_t idCounter = 0;
  std::array<TRef<THook>, kMaxHookIds + 1> chains;
};

HookTable& Table() {
  static HookTable table;
  return table;
}

// The table is indexed by id directly, so an id that was never handed out must not reach it.
TRef<THook>& Chain(int32_t id) {
  if (id < 1 || id > kMaxHookIds) throw TRuntimeException(Str("Invalid hook id"));
  return Table().chains[static_cast<size_t>(id)];
}

}  // namespace

void InitHookTable() {
  Table();
}

int32_t NewHookId() {
  HookTable& t = Table();
  if (++t.idCounter > kMaxHookIds) {
    t.idCounter = kMaxHookIds + 1;  // stays raised without ever wrapping round
    ThrowText(Str("Too many hook ids"));
  }
  return t.idCounter;
}

void InsertHook(int32_t id, HookFunction function, TRef<TObject> context, int32_t priority) {
  auto hook = MakeRef<THook>();
  hook->Priority = priority;
  hook->Function = CallableHook(function);
  hook->HookContext = std::move(context);
  TRef<THook>* link = &Chain(id);
  while (*link && (*link)->Priority >= priority) link = &(*link)->NextHook;
  hook->NextHook = *link;
  *link = hook;
}

void DeleteHook(int32_t id, HookFunction function, const TRef<TObject>& context) {
  function = CallableHook(function);
  for (TRef<THook>* link = &Chain(id); *link; link = &(*link)->NextHook) {
    if ((*link)->Function == function && (*link)->HookContext == context) {
      *link = (*link)->NextHook;
      return;
    }
  }
}

TRef<TObject> FireHooks(int32_t id, TRef<TObject> data) {
  // Hold each hook while it runs, so a hook that deletes itself does not pull the chain away.
  for (TRef<THook> hook = Chain(id); hook; hook = hook->NextHook)
    data = hook->Function(id, std::move(data), hook->HookContext);
  return data;
}
