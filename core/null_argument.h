#pragma once

#include "core/object.h"

// A public call handed a null reference where it needs an object. The error starts with the text
// of every null access, which callers match, and then names the call and what was null:
// "Attempt to access field or method of Null object (DrawImageFrame: the image is null)".
[[noreturn]] void ThrowNullArgument(const char* call, const char* what);

// The object behind a public call's argument; null raises the error above.
template <class T>
T& NeedObject(const TRef<T>& ref, const char* call, const char* what) {
  if (ref == nullptr) ThrowNullArgument(call, what);
  return *ref.Get();
}
