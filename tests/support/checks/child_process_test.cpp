/*
 * Tests starting, watching and ending child processes, using the helper program CHILD_PROBE, whose
 * first argument picks what it does. RunChild covers the cases that run to their end, and
 * TChildProcess those where the test waits with a limit, sends a signal or lets the object go. An
 * exit code of -1 stands for a child that was ended from outside, and 127 for one that could not
 * start. Time limits are wide, so that a slow machine does not fail them.
 */
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wine.h"

namespace {

// Splits at the zero that ends each part, so empty arguments survive: "a", zero, zero gives "a"
// and "". Text after the last zero would be dropped.
std::vector<std::string> Split(const std::string& nulEnded) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t nul = nulEnded.find('\0'); nul != std::string::npos;
       nul = nulEnded.find('\0', start)) {
    parts.push_back(nulEnded.substr(start, nul - start));
    start = nul + 1;
  }
  return parts;
}

// The probe sends its arguments back with a zero after each, a byte that no argument can contain,
// so spaces, quotes and backslashes cannot blur where one ends.
TEST(ChildProcess, ArgumentsArriveAsGiven) {
  // The cases that a command line's quoting rules treat specially on Windows.
  const std::vector<std::string> args = {"plain",
                                         "",
                                         "two words",
                                         "tab\there",
                                         "\"quoted\"",
                                         "inner \"quote\" here",
                                         R"(back\slash)",
                                         R"(ends\)",
                                         R"(ends with space\ )",
                                         R"(two\\)",
                                         R"(slash\"quote)",
                                         R"(\\"\\)",
                                         "*?<>|&^%PATH%"};
  std::vector<std::string> call = {"arguments"};
  call.insert(call.end(), args.begin(), args.end());
  const ChildResult r = RunChild(CHILD_PROBE, call);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Split(r.out), args);
}

TEST(ChildProcess, OutputErrorAndExitCodeAreCollected) {
  // 255 is the largest code that a POSIX exit status can carry. 127 is also the code for a failed
  // start, but here the two outputs show that the child ran.
  for (int code : {0, 1, 3, 127, 255}) {
    const ChildResult r = RunChild(CHILD_PROBE, {"end", std::to_string(code)});
    EXPECT_EQ(r.exitCode, code);
    EXPECT_EQ(r.out, "to out");
    EXPECT_EQ(r.err, "to err");
  }
}

TEST(ChildProcess, StartsInTheWorkingDirectoryGiven) {
  TTempFolder folder("child_folder");
  const ChildResult r = RunChild(CHILD_PROBE, {"folder"}, EnginePath(folder.Path()));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Compares the last folder name, not the full path, which the system may spell differently for
  // the same folder.
  EXPECT_EQ(r.out, folder.Path().filename().string());
}

// Three variables cover the three cases: inherited unchanged, replaced for the child, and present
// in the child alone. The later runs without additions show that the parent's own environment was
// not touched.
TEST(ChildProcess, EnvironmentAdditionsReachTheChildAlone) {
  SetEnvironment("CHILD_PROBE_KEPT", "parent's");
  SetEnvironment("CHILD_PROBE_REPLACED", "parent's");
  struct Case {
    const char* name;
    const char* expected;
  };
  for (const Case& c : {Case{"CHILD_PROBE_KEPT", "parent's"},
                        Case{"CHILD_PROBE_REPLACED", "child's"}, Case{"CHILD_PROBE_NEW", "new"}}) {
    TChildProcess child(CHILD_PROBE, {"variable", c.name}, "",
                        {{"CHILD_PROBE_REPLACED", "child's"}, {"CHILD_PROBE_NEW", "new"}});
    const ChildResult r = child.Wait(30000);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.expected) << c.name;
  }
  EXPECT_EQ(RunChild(CHILD_PROBE, {"variable", "CHILD_PROBE_REPLACED"}).out, "parent's");
  EXPECT_EQ(RunChild(CHILD_PROBE, {"variable", "CHILD_PROBE_NEW"}).out, "(unset)");
  UnsetEnvironment("CHILD_PROBE_KEPT");
  UnsetEnvironment("CHILD_PROBE_REPLACED");
  // Removing a variable in the parent reaches children started afterwards.
  EXPECT_EQ(RunChild(CHILD_PROBE, {"variable", "CHILD_PROBE_KEPT"}).out, "(unset)");
}

TEST(ChildProcess, WaitEndsAChildThatOutstaysIt) {
  TChildProcess child(CHILD_PROBE, {"stay"});
  EXPECT_TRUE(child.Running());
  const auto start = std::chrono::steady_clock::now();
  // The child would stay far longer than 200 milliseconds, so Wait has to end it, and returns with
  // it gone.
  const ChildResult r = child.Wait(200);
  EXPECT_EQ(r.exitCode, -1);
  EXPECT_FALSE(child.Running());
  // Far less than the five minutes the child would stay.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

TEST(ChildProcess, InterruptEndsAChildWithoutAHandler) {
  TChildProcess child(CHILD_PROBE, {"stay"});
  child.Signal(SIGINT);
  // Ended by the interrupt itself, not by the kill that a wait running out of time sends.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Polls instead of calling Wait, because Wait would end the child itself when its time ran out
  // and hide a lost interrupt.
  while (child.Running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(child.Running());
  // The child has already ended at this point, so a limit of 0 just collects the result.
  const int exitCode = child.Wait(0).exitCode;
  if (exitCode == 0 && UnderWine())
    GTEST_SKIP() << "Wine ends a process at Ctrl-C with exit code 0, where Windows gives "
                    "STATUS_CONTROL_C_EXIT: the child ended, but how cannot be told";
  EXPECT_EQ(exitCode, -1);
}

TEST(ChildProcess, AProgramThatCannotStartReports127) {
  TTempFolder folder("child_missing");
  // The folder is new and empty, so the name cannot exist in it.
  const ChildResult r = RunChild(folder.File("absent"), {});
  EXPECT_EQ(r.exitCode, 127);
}

TEST(ChildProcess, AChildLeftRunningIsEndedWithItsObject) {
  const auto start = std::chrono::steady_clock::now();
  { TChildProcess child(CHILD_PROBE, {"stay"}); }
  // The closing brace above destroys the object while its child still runs. Had the destructor
  // waited for the child to finish by itself, this would take minutes.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

}  // namespace
