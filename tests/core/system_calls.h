#pragma once

// The few calls the tests need whose names differ between Linux and Windows, so that the switch
// between them stands in this one place.

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>

constexpr bool kOnWindows = true;

inline void SetEnv(const char* name, const char* value) {
  _putenv_s(name, value);
}
// Windows removes a variable set to the empty text.
inline void UnsetEnv(const char* name) {
  _putenv_s(name, "");
}
inline int MakePipe(int fds[2]) {
  return _pipe(fds, 4096, _O_BINARY);
}
#else
#include <stdlib.h>
#include <unistd.h>

constexpr bool kOnWindows = false;

inline void SetEnv(const char* name, const char* value) {
  setenv(name, value, 1);
}
inline void UnsetEnv(const char* name) {
  unsetenv(name);
}
inline int MakePipe(int fds[2]) {
  return pipe(fds);
}
#endif
