// The child that the test support's checks start: what it does is named by its first argument.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "arguments") {
    // Each argument after the mode, ended by a NUL, so that any text inside shows as it came.
    for (int i = 2; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, stdout);
    return 0;
  }
  if (mode == "variable") {
    const char* value = std::getenv(argv[2]);
    std::fputs(value ? value : "(unset)", stdout);
    return 0;
  }
  if (mode == "folder") {
    std::fputs(std::filesystem::current_path().filename().string().c_str(), stdout);
    return 0;
  }
  if (mode == "end") {
    std::fputs("to out", stdout);
    std::fputs("to err", stderr);
    return std::atoi(argv[2]);
  }
  if (mode == "stay") {
    // Far longer than any test waits; the test ends it.
    std::this_thread::sleep_for(std::chrono::minutes(5));
    return 0;
  }
  return 2;
}
