// Writes the arguments it was given after its own name, as the engine reads them, for the tests
// of starting programs: each as the hex digits of its bytes and a comma, so that no byte of an
// argument can pass for a separator or be changed on the way out.
#include <cstdio>

#include "platform/program_arguments.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = ProgramArguments(argc, argv);
  for (size_t i = 1; i < arguments.size(); ++i) {
    for (unsigned char c : arguments[i]) std::printf("%02x", c);
    std::printf(",");
  }
  return 0;
}
