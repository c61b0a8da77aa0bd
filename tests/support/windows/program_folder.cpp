#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "tests/support/program_folder.h"

#include <windows.h>

#include <string>

std::filesystem::path ThisProgramFolder() {
  std::wstring name(MAX_PATH, L'\0');
  // The name is cut to the buffer's size when longer: grow until it fits.
  while (GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size())) == name.size())
    name.resize(name.size() * 2);
  return std::filesystem::path(name.c_str()).parent_path();
}
