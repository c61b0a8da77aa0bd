/*
 * Finds the folder for per-user data from the environment or the password database, and creates
 * missing folders with owner-only access.
 */
#include <errno.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "core/file_system_backend.h"

// $XDG_DATA_HOME when it is an absolute path (relative values are to be ignored), else the home
// folder's .local/share.
bool FindUserDataHome(std::string& home, std::string& missing) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    home = xdg;
    return true;
  }
  const char* dir = std::getenv("HOME");
  if (dir == nullptr || dir[0] != '/') {
    const passwd* user = getpwuid(getuid());
    dir = user != nullptr ? user->pw_dir : nullptr;
  }
  if (dir == nullptr || dir[0] != '/') {
    missing = "neither XDG_DATA_HOME nor HOME is set";
    return false;
  }
  home = std::string(dir) + "/.local/share";
  return true;
}

int MakePrivateFolders(const std::string& path) {
  // The search starts at 1 to pass over the root slash: "/a/b" makes "/a", then "/a/b" once slash
  // is npos.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string prefix = path.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    if (slash == std::string::npos) break;
  }
  struct stat info;
  // EEXIST also comes back when a plain file has the name, so the final path must still prove to
  // be a folder.
  if (stat(path.c_str(), &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}
