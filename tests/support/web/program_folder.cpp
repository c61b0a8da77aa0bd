#include "tests/support/program_folder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

// Under Node.js /proc/self/exe is node; the program is the script node was given, the first of
// its arguments that names a .js file.
std::filesystem::path ThisProgramFolder() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (size_t start = 0; start < line.size();) {
    const size_t end = std::min(line.find('\0', start), line.size());
    const std::string argument = line.substr(start, end - start);
    if (argument.size() > 3 && argument.compare(argument.size() - 3, 3, ".js") == 0)
      return std::filesystem::canonical(argument).parent_path();
    start = end + 1;
  }
  return std::filesystem::current_path();
}
