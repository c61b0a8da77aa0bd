/*
 * Copies the UTF-8 bytes one by one between char8_t and char strings, which do not convert to each
 * other.
 */
#include "tests/support/engine_path.h"

std::string EnginePath(const std::filesystem::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path SystemPath(const std::string& enginePath) {
  return std::filesystem::path(std::u8string(enginePath.begin(), enginePath.end()));
}
