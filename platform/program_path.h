#pragma once

#include <string>

// The full path of the running program's file, in UTF-8; empty when the system cannot tell.
std::string ProgramFilePath();
