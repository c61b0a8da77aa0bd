#pragma once

#include <string>
#include <vector>

// The program's command-line arguments in UTF-8, its own name first, from main's argc and argv.
// On Linux they are argv as given. Windows hands main its arguments in the ANSI code page, which
// loses every character outside it, so there they are read again from the wide command line.
std::vector<std::string> ProgramArguments(int argc, char** argv);
