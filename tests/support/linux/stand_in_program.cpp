/*
 * Writes a shell script that saves its arguments, prints a fixed text and exits with a fixed code.
 * The record file is the only link back from the script: WasRun looks for it, WaitForRun polls for
 * it and Arguments splits its contents.
 */
#include "tests/support/stand_in_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

// Within single quotes the shell takes everything literally except a single quote, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

}  // namespace

TStandInProgram::TStandInProgram(const std::string& output, int exitCode) {
  char folder[] = "/tmp/stand_in_XXXXXX";
  if (!mkdtemp(folder)) throw std::runtime_error("cannot make a folder for the stand-in");
  folder_ = folder;
  path_ = folder_ + "/program";
  record_ = folder_ + "/arguments";
  {
    // The block closes the script before anyone runs it: Linux refuses to execute a file that is
    // open for writing.
    std::ofstream script(path_, std::ios::binary);
    // The record appears whole, by renaming, so a reader never sees half of it.
    script << "#!/bin/sh\n"
           << "printf '%s\\0' \"$@\" > " << ShellQuoted(record_ + ".part") << "\n"
           << "mv " << ShellQuoted(record_ + ".part") << " " << ShellQuoted(record_) << "\n"
           << "printf '%s' " << ShellQuoted(output) << "\n"
           << "exit " << exitCode << "\n";
  }
  chmod(path_.c_str(), 0700);
}

TStandInProgram::~TStandInProgram() {
  // With an error code remove_all reports failure without throwing a filesystem error out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

bool TStandInProgram::WasRun() const {
  return access(record_.c_str(), F_OK) == 0;
}

std::vector<std::string> TStandInProgram::Arguments() const {
  std::ifstream in(record_, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::vector<std::string> args;
  std::string text = all.str();
  size_t start = 0;
  // Every argument ends with a NUL, so a, NUL, NUL, b, NUL gives "a", "" and "b".
  for (size_t nul = text.find('\0'); nul != std::string::npos; nul = text.find('\0', start)) {
    args.push_back(text.substr(start, nul - start));
    start = nul + 1;
  }
  return args;
}

bool TStandInProgram::WaitForRun(int millis) const {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
  while (!WasRun()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}
