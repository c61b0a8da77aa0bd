#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/external_program.h"
#include "platform/program_path.h"
#include "tests/support/environment.h"

namespace {

// Quotes, backslashes before quotes and at the end, blanks, nothing at all, text beyond ASCII,
// and what a shell or the C runtime would expand: each must reach the program as it is.
const std::vector<std::string> kAwkward = {
    "",
    "plain",
    "two words",
    " leading and trailing ",
    "tab\there",
    "line\nbreak",
    "\"",
    "\"\"",
    "say \"hi\"",
    "back\\slash",
    "trailing\\",
    "trailing blank\\",
    "\\\\server\\share\\",
    "\\\"",
    "a\\\\\"b",
    "\\\\\\",
    "'single'",
    "*.txt",
    "%PATH%",
    "$HOME",
    "--option=value with blanks",
    "\u00fcn\u00efc\u00f6d\u00e9 \u2713",
    "\U0001F600",  // beyond 16 bits
};

// The folder of this test binary, with its separator, where the program lies.
std::string OwnFolder() {
  std::string path = ProgramFilePath();
  return path.substr(0, path.find_last_of("/\\") + 1);
}

std::string PrintArguments() {
  return OwnFolder() + PRINT_ARGUMENTS_NAME;
}

std::vector<std::string> Decode(const std::string& output) {
  std::vector<std::string> arguments(1);
  for (size_t i = 0; i < output.size();) {
    if (output[i] == ',') {
      arguments.emplace_back();
      ++i;
      continue;
    }
    arguments.back() += static_cast<char>(std::stoi(output.substr(i, 2), nullptr, 16));
    i += 2;
  }
  arguments.pop_back();
  return arguments;
}

std::vector<std::string> PassedThrough(const std::vector<std::string>& arguments) {
  TProgramResult result = RunProgram(PrintArguments(), arguments, 1 << 16);
  EXPECT_EQ(result.ExitCode, 0);
  return Decode(result.Output);
}

TEST(ArgumentPassing, AwkwardArgumentsArriveExactly) {
  EXPECT_EQ(PassedThrough(kAwkward), kAwkward);
  for (const std::string& argument : kAwkward) {
    // Alone, and between others, where a quote or backslash left open would swallow them.
    EXPECT_EQ(PassedThrough({argument}), std::vector<std::string>{argument});
    const std::vector<std::string> between{"a", argument, "b"};
    EXPECT_EQ(PassedThrough(between), between);
  }
}

// Puts PATH back as it was.
class TPathVariable {
 public:
  TPathVariable() : saved_(std::getenv("PATH") ? std::getenv("PATH") : "") {}
  ~TPathVariable() { SetEnvironment("PATH", saved_); }
  TPathVariable(const TPathVariable&) = delete;
  TPathVariable& operator=(const TPathVariable&) = delete;

 private:
  std::string saved_;
};

TEST(ArgumentPassing, ProgramIsFoundOnPathByItsNameAlone) {
  TPathVariable restore;
  std::string folder = OwnFolder();
  folder.pop_back();
  SetEnvironment("PATH", folder);
  std::string name = PRINT_ARGUMENTS_NAME;
  // On Windows without ".exe": the extensions of PATHEXT are tried.
  std::string stem = name.substr(0, name.rfind(".exe"));
  EXPECT_EQ(FindProgramOnPath(stem), PrintArguments());
  EXPECT_EQ(PassedThrough({"found"}), std::vector<std::string>{"found"});
}

}  // namespace
