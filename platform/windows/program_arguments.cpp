/*
 * Gives the program's arguments as UTF-8, split from the process's own wide command line, with
 * argv used only when Windows cannot split it.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "platform/program_arguments.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "core/windows/wide_text.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
    return arguments;
  }
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  // The pointers and their strings are one block, so this single call frees both.
  LocalFree(wide);
  return arguments;
}
