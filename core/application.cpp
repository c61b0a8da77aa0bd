#include "core/application.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/file_system_backend.h"

namespace {

struct Globals {
  TString startDirectory;
  TString programDirectory;
  TString programPath;
  TString applicationTitle = Str("Quorvex Application");
  std::vector<TString> commandArguments;
  UncaughtErrorNotice uncaughtErrorNotice = nullptr;
};

// Built on first use, so code that runs during static initialisation can call it too.
Globals& AppGlobals() {
  static Globals globals;
  return globals;
}

struct EmbeddedFile {
  TString name;
  // Only the address is kept, so the bytes must stay valid for as long as the entry can be found.
  const uint8_t* data;
  int32_t length;
  std::unique_ptr<EmbeddedFile> next;
};

std::unique_ptr<EmbeddedFile>& EmbeddedFiles() {
  static std::unique_ptr<EmbeddedFile> head;
  return head;
}

const EmbeddedFile* FindEmbeddedFile(const TString& name) {
  for (const EmbeddedFile* f = EmbeddedFiles().get(); f; f = f->next.get())
    if (f->name == name) return f;
  return nullptr;
}

// Never destroyed: the handlers run from the C runtime's exit processing, after static
// objects may already be gone.
std::vector<ExitHandler>& ExitHandlers() {
  static auto* handlers = new std::vector<ExitHandler>;
  return *handlers;
}

std::string Slashes(std::string s) {
  for (auto& c : s)
    if (c == '\\') c = '/';
  return s;
}

}  // namespace

// Runs our handlers newest first. A handler that throws must not stop the others from running.
void RunExitHandlers() {
  auto& handlers = ExitHandlers();
  while (!handlers.empty()) {
    // Copied and removed before the call, so a handler may add another one or end the program
    // itself without running twice; one added here runs next.
    ExitHandler h = handlers.back();
    handlers.pop_back();
    try {
      h();
    } catch (...) {
      std::fputs("error in exit handler\n", stderr);
    }
  }
}

void StartApplication(int argc, const char* const* argv, const std::string& programDirectory,
                      const std::string& programPath) {
  Globals& g = AppGlobals();
  std::string cwd;
  // Has to come before ChangeDirectory below, which replaces the directory being recorded.
  g.startDirectory = CurrentDirectory(cwd) ? Str(Slashes(cwd)) : TString();
  g.programDirectory = Str(programDirectory);
  g.programPath = Str(programPath);
  g.commandArguments.clear();
  for (int i = 0; i < argc; ++i) g.commandArguments.push_back(Str(argv[i] ? argv[i] : ""));
  if (!programDirectory.empty() && !ChangeDirectory(programDirectory))
    std::perror("cannot change to the program directory");
}

const TString& StartDirectory() {
  return AppGlobals().startDirectory;
}
const TString& ProgramDirectory() {
  return AppGlobals().programDirectory;
}
const TString& ProgramPath() {
  return AppGlobals().programPath;
}
const TString& ApplicationTitle() {
  return AppGlobals().applicationTitle;
}
void SetApplicationTitle(const TString& title) {
  AppGlobals().applicationTitle = title;
}
const std::vector<TString>& CommandArguments() {
  return AppGlobals().commandArguments;
}

ProgramLocation LocateProgram(std::string executablePath) {
  ProgramLocation loc;
  loc.path = Slashes(std::move(executablePath));
  loc.directory = loc.path;
  // "C:/games/run" gives "C:/games", "C:/run" gives "C:/" and "/run" gives "/".
  auto slash = loc.directory.rfind('/');
  if (slash != std::string::npos) {
    // A file in a drive's root keeps its "C:/".
    bool driveRoot = slash > 0 && loc.directory[slash - 1] == ':';
    // Likewise a file in the Linux root keeps "/".
    loc.directory.resize(driveRoot || slash == 0 ? slash + 1 : slash);
  }
  return loc;
}

int RegisterEmbeddedFile(const TString& name, const uint8_t* data, int32_t length) {
  if (FindEmbeddedFile(name)) return 0;
  auto& head = EmbeddedFiles();
  // The new node takes over the old head first, which leaves head empty, so reset frees nothing.
  head.reset(new EmbeddedFile{name, data, length, std::move(head)});
  return 1;
}

const uint8_t* EmbeddedFileData(const TString& name) {
  const EmbeddedFile* f = FindEmbeddedFile(name);
  return f ? f->data : nullptr;
}

int32_t EmbeddedFileLength(const TString& name) {
  const EmbeddedFile* f = FindEmbeddedFile(name);
  return f ? f->length : 0;
}

void AddExitHandler(ExitHandler handler) {
  // A static initialiser runs once, so atexit gets one entry however many handlers are added.
  static const bool registered = std::atexit(RunExitHandlers) == 0;
  (void)registered;
  ExitHandlers().push_back(handler);
}

void EndProgram() {
  RunExitHandlers();
  std::exit(0);
}

void EndWithUncaughtError(const TString& text) {
  std::string bytes = StringToBytes(text);
  std::fprintf(stderr, "%s\n", bytes.c_str());
  std::fflush(stderr);
  RunExitHandlers();
  if (UncaughtErrorNotice notice = AppGlobals().uncaughtErrorNotice) notice(text);
  std::exit(-1);
}

void SetUncaughtErrorNotice(UncaughtErrorNotice notice) {
  AppGlobals().uncaughtErrorNotice = notice;
}
