#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace fs = std::filesystem;

namespace {

// Output with Unix line ends: on Windows the C runtime writes "\r\n" for each "\n" of a text
// stream.
ChildResult UnixLineEnds(ChildResult r) {
  std::erase(r.out, '\r');
  std::erase(r.err, '\r');
  return r;
}

ChildResult RunProbe(const std::vector<std::string>& args, const std::string& folder = "") {
  return UnixLineEnds(RunChild(STARTUP_PROBE, args, folder));
}

#ifdef STARTUP_GUI_PROBE
// The subsystem field of a program's PE header: 2 for a GUI program, 3 for a console one.
int Subsystem(const std::string& program) {
  std::ifstream in(program, std::ios::binary);
  uint32_t peHeader = 0;
  in.seekg(0x3c);
  in.read(reinterpret_cast<char*>(&peHeader), sizeof peHeader);
  // The signature and the file header come first, then the optional header: the field is at
  // its byte 68.
  uint16_t subsystem = 0;
  in.seekg(peHeader + 4 + 20 + 68);
  in.read(reinterpret_cast<char*>(&subsystem), sizeof subsystem);
  return in ? subsystem : -1;
}
#endif

}  // namespace

TEST(Startup, GlobalsAndWorkingDirectoryFromAnotherDirectory) {
  fs::path probe = fs::canonical(STARTUP_PROBE);
  fs::path start = fs::canonical(fs::temp_directory_path());
  // An argument beyond ASCII and beyond the ANSI code pages arrives as the UTF-8 it was.
  const std::string wide = "\u00fc \u2713 \U0001F600";
  ChildResult r = RunProbe({"globals", wide}, start.string());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The engine's own paths are written with forward slashes; the C runtime's with the system's.
  EXPECT_NE(r.out.find("start=" + start.generic_string() + "\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("dir=" + probe.parent_path().generic_string() + "\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("path=" + probe.generic_string() + "\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("cwd=" + probe.parent_path().string() + "\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("title=Quorvex Application\n"), std::string::npos);
  // Started with two arguments: the program name plus them.
  EXPECT_NE(r.out.find("args=3\n"), std::string::npos);
  EXPECT_NE(r.out.find("arg=globals\narg=" + wide + "\n"), std::string::npos) << r.out;
}

TEST(Startup, EndProgramRunsExitHandlersNewestFirst) {
  ChildResult r = RunProbe({"exit"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "second registered\nfirst registered\n");
}

TEST(Startup, UncaughtErrorWritesItsTextAndExitsWithMinusOne) {
  ChildResult r = RunProbe({"throw"});
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.exitCode, kExitCodeOfMinusOne);
  EXPECT_EQ(r.err, "Unable to calculate tex size\n");
  EXPECT_EQ(r.out, "handler ran\n");
}

TEST(Startup, UncaughtErrorNoticeGetsTheTextOnceTheExitHandlersRan) {
  ChildResult r = RunProbe({"notice"});
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.exitCode, kExitCodeOfMinusOne);
  EXPECT_EQ(r.err, "Unable to calculate tex size\n");
  EXPECT_EQ(r.out, "handler ran\nnotice=Unable to calculate tex size\n");
}

#ifdef STARTUP_GUI_PROBE
// The game and the examples are GUI programs on Windows. Started with their output redirected
// to files, as here and as `wine program.exe >log 2>&1` starts them, they write it there; an
// uncaught error's text goes there too, and no message box (which would hold the probe until
// the wait ran out) is shown.
TEST(Startup, GuiProgramWritesToTheFilesItsOutputIsRedirectedTo) {
  ASSERT_EQ(Subsystem(STARTUP_GUI_PROBE), 2);
  const struct {
    const char* mode;
    int exitCode;
    const char* out;
    const char* err;
  } cases[] = {
      {"exit", 0, "second registered\nfirst registered\n", ""},
      {"throw", kExitCodeOfMinusOne, "handler ran\n", "Unable to calculate tex size\n"},
      {"signal", 255, "signal!:15\n", "Received Signal\n"},
  };
  for (const auto& c : cases) {
    TChildProcess child(STARTUP_GUI_PROBE, {c.mode});
    ChildResult r = UnixLineEnds(child.Wait(30000));
    EXPECT_EQ(r.exitCode, c.exitCode) << c.mode;
    EXPECT_EQ(r.out, c.out) << c.mode;
    EXPECT_EQ(r.err, c.err) << c.mode;
  }
}
#endif

TEST(Startup, SignalIsReportedAndEndsTheProgram) {
  ChildResult r = RunProbe({"signal"});
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_EQ(r.out, "signal!:15\n");
  EXPECT_EQ(r.err, "Received Signal\n");
}

TEST(Startup, RunEngineRunsEveryModuleInitialiserOnceInOrderBeforeTheGame) {
  ChildResult r = RunProbe({"modules"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Registration order matters where one module's body uses another's registrations.
  const char* expected[] = {"streams",
                            "audio sample formats",
                            "audio",
                            "Sonvra audio driver",
                            "Ogg loader",
                            "WAV, AIFF and FLAC loader",
                            "data objects and types",
                            "hooks",
                            "events",
                            "banks",
                            "bank streams",
                            "system",
                            "polled input",
                            "graphics",
                            "linked list",
                            "pixmaps",
                            "images",
                            "image fonts",
                            "outline fonts",
                            "2D drawing",
                            "OpenGL graphics",
                            "OpenGL 2D"};
  size_t at = 0;
  for (const char* name : expected) {
    size_t found = r.out.find(std::string(name) + "\n", at);
    ASSERT_NE(found, std::string::npos) << name << " missing or out of order in\n" << r.out;
    at = found;
  }
  for (const char* name : expected) {
    std::string line = std::string("\n") + name + "\n";
    std::string all = "\n" + r.out;
    EXPECT_EQ(all.find(line), all.rfind(line)) << name << " ran twice";
  }
}

TEST(Startup, NoAlsaLinesWhenTheMachineHasNoSoundCard) {
  // On a machine without sound hardware, opening ALSA's default device fails; the engine says
  // so its own way, without the library's dozen lines per attempt.
  TChildProcess child(STARTUP_PROBE, {"sound"}, "", {{"SDL_AUDIODRIVER", "alsa"}});
  ChildResult r = child.Wait(30000);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("driver="), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << r.err;
}
