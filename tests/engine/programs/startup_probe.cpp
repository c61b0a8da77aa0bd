// A small program that goes through the real process entry (RunEngine for "modules") and shows
// what start-up did, driven by its first argument. The start-up tests run it as a child process;
// on Windows also built as a GUI program, as the game and the examples are.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/audio_driver.h"
#include "core/application.h"
#include "core/exceptions.h"
#include "core/module_init.h"
#include "engine/modules.h"
#include "engine/process_entry.h"
#include "engine/run_engine.h"

namespace {

std::string mode;

void Print(const char* label, const TString& value) {
  std::printf("%s=%s\n", label, StringToBytes(value).c_str());
}

void Body() {
  if (mode == "globals") {
    Print("start", StartDirectory());
    Print("dir", ProgramDirectory());
    Print("path", ProgramPath());
    Print("title", ApplicationTitle());
    char cwd[1024];
    std::printf("cwd=%s\nargs=%zu\n", getcwd(cwd, sizeof cwd), CommandArguments().size());
    for (size_t i = 1; i < CommandArguments().size(); ++i) Print("arg", CommandArguments()[i]);
  } else if (mode == "exit") {
    AddExitHandler([] { std::puts("first registered"); });
    AddExitHandler([] { std::puts("second registered"); });
    std::fflush(stdout);
    EndProgram();
  } else if (mode == "throw") {
    AddExitHandler([] { std::puts("handler ran"); });
    throw TRuntimeException(Str("Unable to calculate tex size"));
  } else if (mode == "notice") {
    // The probe's own notice, in place of the one the process entry set.
    SetUncaughtErrorNotice([](const TString& text) { Print("notice", text); });
    AddExitHandler([] { std::puts("handler ran"); });
    throw TRuntimeException(Str("Unable to calculate tex size"));
  } else if (mode == "signal") {
    std::raise(SIGTERM);
  } else if (mode == "sound") {
    std::printf("driver=%s\n", StringToBytes(CurrentAudioDriver()->DriverName()).c_str());
  } else if (mode == "modules") {
    // RunEngine has run every initialiser already; running them again adds none.
    InitAllModules();
    for (const auto& name : InitialisedModules()) std::printf("%s\n", name.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  mode = argc > 1 ? argv[1] : "";
  if (mode == "modules" || mode == "sound") return RunEngine(argc, argv, Body);
  return RunProcess(argc, argv, Body);
}
