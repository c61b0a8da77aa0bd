#include "core/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "core/exceptions.h"

// By default an object reads as its class name.
TString TObject::ToString() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return Str(status == 0 && name ? name.get() : mangled);
}

void ThrowNullObjectError() {
  throw TRuntimeException(Str("Attempt to access field or method of Null object"));
}

TString ObjectToString(const TRef<TObject>& object) {
  return object ? object->ToString() : TString();
}

TString UnboxString(const TRef<TObject>& o) {
  auto s = o.As<TStringObject>();
  return s ? s->Text() : TString();
}

void ThrowText(TString text) {
  throw TStringObject(std::move(text));
}
