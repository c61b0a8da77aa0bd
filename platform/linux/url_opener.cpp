#include "platform/url_opener.h"

#include <optional>

#include "platform/external_program.h"
#include "platform/window_system.h"

namespace {

std::optional<std::string>& ChosenOpener() {
  static std::optional<std::string> opener;
  return opener;
}

}  // namespace

void UseUrlOpenerProgram(const std::string& path) {
  ChosenOpener() = path;
}

void ForgetUrlOpenerProgram() {
  ChosenOpener().reset();
}

std::string CurrentUrlOpenerProgram() {
  if (ChosenOpener()) return *ChosenOpener();
  if (IsHeadlessWindowSystem()) return std::string();
  return FindProgramOnPath("xdg-open");
}

bool OpenUrlWithDesktop(const TString& url) {
  std::string opener = CurrentUrlOpenerProgram();
  // The URL reaches the opener as a C string: text after a 0 character is not part of it.
  std::string bytes = StringToBytes(url.substr(0, url.find(u'\0')));
  if (opener.empty() || bytes.empty() || bytes[0] == '-') return false;
  return StartProgram(opener, {bytes});
}
