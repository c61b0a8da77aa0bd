#include "graphics/frame_log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/system_clock.h"

namespace {

struct TFrameLog {
  std::string path;
  std::FILE* file = nullptr;  // null when path cannot be written
};

// Never destroyed: a frame may be flipped while the program's statics go.
TFrameLog& Log() {
  static TFrameLog* log = new TFrameLog;
  return *log;
}

}  // namespace

void LogFramePresented() {
  const char* path = std::getenv("QUORVEX_FRAME_LOG");
  if (path == nullptr || *path == '\0') return;
  TFrameLog& log = Log();
  if (log.path != path) {
    if (log.file != nullptr) std::fclose(log.file);
    log.path = path;
    log.file = std::fopen(path, "w");
    if (log.file == nullptr) std::fprintf(stderr, "QUORVEX_FRAME_LOG: cannot write %s\n", path);
  }
  if (log.file == nullptr) return;
  std::fputs((std::to_string(SystemClockNanos()) + "\n").c_str(), log.file);
  std::fflush(log.file);
}
