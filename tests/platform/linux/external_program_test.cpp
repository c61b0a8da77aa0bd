#include "platform/external_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/stand_in_program.h"

namespace {

TEST(ExternalProgram, FindsProgramsOnPathOnly) {
  std::string sh = FindProgramOnPath("sh");
  ASSERT_FALSE(sh.empty());
  EXPECT_EQ(sh.front(), '/');
  EXPECT_EQ(FindProgramOnPath("no-such-program-anywhere"), "");
  EXPECT_EQ(FindProgramOnPath(""), "");
  // A name with a slash is taken as a path, and must be an executable file.
  EXPECT_EQ(FindProgramOnPath("/bin/sh"), "/bin/sh");
  EXPECT_EQ(FindProgramOnPath("/etc/passwd"), "");
  EXPECT_EQ(FindProgramOnPath("/tmp"), "");
}

TEST(ExternalProgram, ArgumentsArriveExactlyWithoutAShell) {
  TStandInProgram program("answer", 3);
  const std::vector<std::string> args = {"-x",   "--help", "a b", "$(touch /tmp/never)",
                                         "; ls", "'\"",    ""};
  TProgramResult result = RunProgram(program.Path(), args, 100);
  EXPECT_EQ(result.ExitCode, 3);
  EXPECT_EQ(result.Output, "answer");
  EXPECT_FALSE(result.OutputCut);
  EXPECT_EQ(program.Arguments(), args);
}

TEST(ExternalProgram, OutputBeyondTheLimitIsCutAndTheChildStillEnds) {
  // Far more than a pipe holds, so a reader that stopped at the limit would leave it blocked.
  TStandInProgram program(std::string(200000, 'x'), 0);
  TProgramResult result = RunProgram(program.Path(), {}, 10);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output, std::string(10, 'x'));
  EXPECT_TRUE(result.OutputCut);

  TProgramResult exact = RunProgram(program.Path(), {}, 200000);
  EXPECT_EQ(exact.Output.size(), 200000u);
  EXPECT_FALSE(exact.OutputCut);
}

TEST(ExternalProgram, MissingProgramGivesNoExitCode) {
  TProgramResult result = RunProgram("/no/such/program", {"a"}, 100);
  EXPECT_EQ(result.ExitCode, -1);
  EXPECT_EQ(result.Output, "");
  EXPECT_FALSE(StartProgram("/no/such/program", {"a"}));
}

TEST(ExternalProgram, ChildGetsNoInputAndNoneOfOurDescriptors) {
  int open = ::open("/dev/null", O_RDONLY);  // not close-on-exec
  ASSERT_GE(open, 3);
  TProgramResult streams = RunProgram("/bin/readlink", {"/proc/self/fd/0", "/proc/self/fd/2"}, 100);
  // ls holds one more descriptor itself, for the folder it reads.
  TProgramResult listing = RunProgram("/bin/ls", {"/proc/self/fd"}, 100);
  close(open);
  EXPECT_EQ(streams.Output, "/dev/null\n/dev/null\n");
  EXPECT_EQ(listing.Output, "0\n1\n2\n3\n");
}

TEST(ExternalProgram, StartedProgramRunsWithoutBeingWaitedFor) {
  TStandInProgram program("", 0);
  ASSERT_TRUE(StartProgram(program.Path(), {"http:-x"}));
  ASSERT_TRUE(program.WaitForRun(5000));
  EXPECT_EQ(program.Arguments(), std::vector<std::string>{"http:-x"});
  // A later start reaps the ended child and starts the next one.
  TStandInProgram second("", 0);
  EXPECT_TRUE(StartProgram(second.Path(), {"b"}));
  EXPECT_TRUE(second.WaitForRun(5000));
}

}  // namespace
