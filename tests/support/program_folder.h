#pragma once

#include <filesystem>

// The folder of the running test binary, where the build puts the programs and data it uses.
std::filesystem::path ThisProgramFolder();
