#pragma once

#include <filesystem>
#include <string>

// Paths as the engine names files: UTF-8 with "/" between the parts, on every system. A plain
// std::string of a path would be in the ANSI code page on Windows instead.
std::string EnginePath(const std::filesystem::path& path);
std::filesystem::path SystemPath(const std::string& enginePath);
