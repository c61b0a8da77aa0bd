#include "platform/quiet_alsa.h"

#include <dlfcn.h>

namespace {

// libasound's snd_lib_error_handler_t and snd_lib_error_set_handler, by name: the engine does
// not link libasound, SDL loads it at run time.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaErrors() {
  static bool done = false;
  if (done) return;
  done = true;
  // Never unloaded: SDL's own dlopen of the library then finds this copy, handler and all.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (alsa == nullptr) return;
  auto setHandler = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(DropAlsaError);
}
