#pragma once

#include <filesystem>
#include <string>

// Test files named the way the engine names them: UTF-8 bytes with "/" separators. Windows
// would read a plain std::string as its ANSI code page instead.

inline std::filesystem::path PathFromUtf8(const std::string& bytes) {
  return std::filesystem::path(std::u8string(bytes.begin(), bytes.end()));
}

inline std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}
