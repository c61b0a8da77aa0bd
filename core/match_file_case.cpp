#include <dirent.h>
#include <sys/stat.h>

#include "core/stream.h"

namespace {

bool ExistsAsSpelled(const std::string& path) {
  struct stat info;
  if (path.find('\0') != std::string::npos || ::stat(path.c_str(), &info) != 0) return false;
  return S_ISREG(info.st_mode) || S_ISDIR(info.st_mode);
}

}  // namespace

TString MatchFileCase(const TString& path) {
  if (ExistsAsSpelled(StringToBytes(path))) return path;
  TString prefix;
  TString name = path;
  size_t sep = path.size() < 2 ? TString::npos : path.rfind(u'/', path.size() - 2);
  if (sep != TString::npos && sep != 0) {
    prefix = MatchFileCase(path.substr(0, sep));
    if (prefix.empty()) return TString();
    name = path.substr(sep + 1);
  }
  std::string dir = prefix.empty() ? std::string(".") : StringToBytes(prefix);
  if (dir.find('\0') != std::string::npos) return TString();
  DIR* handle = ::opendir(dir.c_str());
  if (!handle) return TString();
  TString wanted = LowerAscii(name);
  TString found;
  while (dirent* entry = ::readdir(handle)) {
    TString entryName = StringFromBytes(entry->d_name);
    if (LowerAscii(entryName) == wanted) {
      found = prefix.empty() ? entryName : prefix + u"/" + entryName;
      break;
    }
  }
  ::closedir(handle);
  return found;
}
