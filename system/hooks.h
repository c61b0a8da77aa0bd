#pragma once

#include <cstdint>

#include "core/object.h"

// Hooks: a hook id names a chain of callbacks run in decreasing priority (equal priorities in
// the order they were added). Running the chain passes a data object from hook to hook.
using HookFunction = TRef<TObject> (*)(int32_t id, TRef<TObject> data, TRef<TObject> context);

constexpr int32_t kMaxHookIds = 255;

// Hands out ids 1 to 255 in increasing order; the 256th call throws the text
// "Too many hook ids", and so does every call after it.
int32_t NewHookId();
// A hook without a function (null) raises the text "Attempt to call uninitialized function
// pointer" when its chain runs.
void InsertHook(int32_t id, HookFunction function, TRef<TObject> context, int32_t priority);
// Unlinks the first hook with this function and this very context; does nothing if none.
void DeleteHook(int32_t id, HookFunction function, const TRef<TObject>& context);
// Returns what the last hook returned, or data itself when the chain is empty.
TRef<TObject> FireHooks(int32_t id, TRef<TObject> data);

// Creates the hook table; run once by the hooks module at start-up.
void InitHookTable();
