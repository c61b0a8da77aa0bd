/*
 * Finds the spelling a path has on disk when its letter case may differ. It corrects the parent by
 * recursion, then looks for the last name in that folder's listing: "Data/Pic.png" first gives
 * "data", then "data/pic.PNG".
 */
#include "core/file_system_backend.h"
#include "core/stream.h"

TString MatchFileCase(const TString& path) {
  const std::string bytes = StringToBytes(path);
  // The NUL test comes first because a C call would cut the path there.
  if (bytes.find('\0') == std::string::npos && ExistsAsSpelled(bytes)) return path;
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
  void* reader = OpenDirectoryReader(dir);
  if (!reader) return TString();
  TString wanted = LowerAscii(name);
  TString found;
  for (std::string entry; NextDirectoryName(reader, entry);) {
    TString entryName = StringFromBytes(entry);
    // The first match wins, so directory order decides between "Readme" and "README".
    if (LowerAscii(entryName) == wanted) {
      found = prefix.empty() ? entryName : prefix + u"/" + entryName;
      break;
    }
  }
  CloseDirectoryReader(reader);
  return found;
}
