/*
 * Supplies the out-of-line parts of the object base: class-name text, null errors and string
 * unboxing. Both null errors build on one constant, so their common beginning cannot drift apart.
 */
#include "core/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "core/exceptions.h"
#include "core/null_argument.h"

// By default an object reads as its class name.
TString TObject::ToString() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // __cxa_demangle returns malloc'd memory, so the pointer frees it with std::free; when
  // demangling fails, the mangled name is used.
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return Str(status == 0 && name ? name.get() : mangled);
}

namespace {

constexpr const char* kNullObjectText = "Attempt to access field or method of Null object";

}  // namespace

void ThrowNullObjectError() {
  throw TRuntimeException(Str(kNullObjectText));
}

void ThrowNullArgument(const char* call, const char* what) {
  throw TRuntimeException(Str(kNullObjectText) + Str(" (") + Str(call) + Str(": the ") + Str(what) +
                          Str(" is null)"));
}

TString ObjectToString(const TRef<TObject>& object) {
  return object ? object->ToString() : TString();
}

TString UnboxString(const TRef<TObject>& o) {
  // As gives null for a null reference and for another class alike, so one test covers both.
  auto s = o.As<TStringObject>();
  return s ? s->Text() : TString();
}

void ThrowText(TString text) {
  throw TStringObject(std::move(text));
}
