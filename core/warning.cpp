#include "core/warning.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#include "core/file_system_backend.h"
#include "core/system_path.h"
#include "core/tried_path.h"

namespace {

constexpr size_t kLongestName = 300;

std::atomic<bool> warningsOn{true};

}  // namespace

void WriteWarning(std::string_view text) {
  if (!warningsOn.load(std::memory_order_relaxed)) return;
  std::string line = "warning: ";
  line.append(text);
  line.push_back('\n');
  // One write, so that lines from several threads do not interleave.
  size_t done = 0;
  while (done < line.size()) {
    ssize_t n = write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void WriteWarning(const TString& text) {
  WriteWarning(StringToBytes(text));
}

namespace {

// The one form of every load warning. described adds where a relative name led; names that are
// not file names (objects in memory) and names cut short are shown as they are.
void WarnLoad(std::string_view what, const TString& name, bool described, std::string_view reason) {
  std::string shown = StringToBytes(name);
  std::string where;
  if (shown.size() > kLongestName) {
    shown.resize(kLongestName);
    shown += "...";
  } else if (described) {
    where = DescribeTriedPath(name);
  }
  std::string text = "cannot load ";
  text.append(what);
  text += " \"" + shown + "\"";
  if (!where.empty()) text += " (" + where + ")";
  text += ": ";
  text.append(reason);
  WriteWarning(text);
}

}  // namespace

void WarnLoadFailed(std::string_view what, const TString& name, std::string_view reason) {
  WarnLoad(what, name, true, reason);
}

void WarnLoadFailed(std::string_view what, const TRef<TObject>& url, std::string_view reason) {
  // Objects that are not names (a pixmap, a stream) have no file to name.
  TString name = IsString(url) ? UnboxString(url) : Str(url ? "(object in memory)" : "(null)");
  // A folder opens as a file that cannot be read; say what it is.
  std::string path;
  PathFacts facts;
  if (IsString(url) && SystemPath(name, path) && ExaminePath(path, facts) == 0 &&
      facts.kind == PATH_DIR)
    reason = "it is a folder";
  WarnLoad(what, name, IsString(url), reason);
}

std::string WhyUrlDidNotOpen(const TRef<TObject>& url) {
  std::string path;
  if (!IsString(url) || !SystemPath(UnboxString(url), path) || path.empty())
    return "it does not open";
  if (path.find("::") != std::string::npos) return "nothing opens that protocol and path";
  PathFacts facts;
  if (int error = ExaminePath(path, facts); error != 0)
    return error == ENOENT ? "no such file" : std::strerror(error);
  if (facts.kind == PATH_DIR) return "it is a folder";
  if (facts.kind == PATH_FILE && facts.size > std::numeric_limits<int32_t>::max())
    return "it holds 2 GiB or more, beyond what a stream reaches";
  if (int error = ReadAccessError(path); error != 0) return std::strerror(error);
  return "it does not open";
}

void SetWarningsEnabled(int32_t enabled) {
  warningsOn.store(enabled != 0, std::memory_order_relaxed);
}

int32_t WarningsEnabled() {
  return warningsOn.load(std::memory_order_relaxed) ? 1 : 0;
}
