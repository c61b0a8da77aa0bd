#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "tests/support/environment.h"

#include <stdlib.h>
#include <windows.h>

#include "tests/support/windows/wide_text.h"

namespace {}  // namespace

// The C runtime keeps a copy of the environment apart from the system's, so both are changed.
void SetEnvironment(const std::string& name, const std::string& value) {
  _putenv_s(name.c_str(), value.c_str());
  SetEnvironmentVariableW(WideText(name).c_str(), WideText(value).c_str());
}

// An empty value removes the variable from the C runtime's copy.
void UnsetEnvironment(const std::string& name) {
  _putenv_s(name.c_str(), "");
  SetEnvironmentVariableW(WideText(name).c_str(), nullptr);
}
