/*
 * Turns a name into a folder below the user's data home, makes the folder and returns its path.
 * The name is tidied and checked before the disk is touched. Each failure writes a warning and
 * returns an empty string, so callers must test for that.
 */
#include <cctype>
#include <cstring>
#include <string>

#include "core/file_system.h"
#include "core/file_system_backend.h"
#include "core/warning.h"

namespace {

// A drive prefix ("C:") makes a name absolute, as everywhere in the engine's paths.
bool HasDrive(const std::string& name) {
  // The cast matters because isalpha is undefined for negative char values.
  return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

// Each part between "/" must be a plain folder name.
bool PlainRelativeName(const std::string& name) {
  if (name.empty() || name[0] == '/' || HasDrive(name) || name.find('\0') != std::string::npos)
    return false;
  size_t start = 0;
  // The "<=" lets an empty last part be seen: "a/" yields "a", then "" at start 2, and is refused.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

TString UserDataDirectory(const TString& name) {
  std::string plain = StringToBytes(name);
  // Backslashes are turned first so that "Studio\Game\" ends as "Studio/Game"; a lone "/" becomes
  // empty and is refused below.
  for (char& c : plain)
    if (c == '\\') c = '/';
  while (!plain.empty() && plain.back() == '/') plain.pop_back();
  if (!PlainRelativeName(plain)) {
    WriteWarning("no data folder for \"" + plain + "\": not a plain folder name");
    return TString();
  }
  std::string home;
  std::string missing;
  if (!FindUserDataHome(home, missing)) {
    WriteWarning("no data folder: " + missing);
    return TString();
  }
  std::string path = home + "/" + plain;
  if (int error = MakePrivateFolders(path); error != 0) {
    WriteWarning("cannot make the data folder \"" + path + "\": " + std::strerror(error));
    return TString();
  }
  return StringFromBytes(path);
}
