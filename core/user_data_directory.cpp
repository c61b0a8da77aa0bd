#include <errno.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/file_system.h"
#include "core/warning.h"

namespace {

// The user's data folder: $XDG_DATA_HOME when it is an absolute path (relative values are to
// be ignored), else the home folder's .local/share.
std::string DataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] != '/') return "";
  return std::string(home) + "/.local/share";
}

// Each part between "/" must be a plain folder name.
bool PlainRelativeName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// Makes every missing folder along path; answers the errno of the first failure, or 0.
int MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string prefix = path.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    if (slash == std::string::npos) break;
  }
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

}  // namespace

TString UserDataDirectory(const TString& name) {
  std::string plain = StringToBytes(name);
  for (char& c : plain)
    if (c == '\\') c = '/';
  while (!plain.empty() && plain.back() == '/') plain.pop_back();
  if (!PlainRelativeName(plain)) {
    WriteWarning("no data folder for \"" + plain + "\": not a plain folder name");
    return TString();
  }
  std::string home = DataHome();
  if (home.empty()) {
    WriteWarning(std::string("no data folder: neither XDG_DATA_HOME nor HOME is set"));
    return TString();
  }
  std::string path = home + "/" + plain;
  if (int error = MakeFolders(path); error != 0) {
    WriteWarning("cannot make the data folder \"" + path + "\": " + std::strerror(error));
    return TString();
  }
  return StringFromBytes(path);
}
