#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "platform/external_program.h"

#include <windows.h>

#include <cwctype>

#include "core/windows/wide_text.h"
#include "platform/windows/command_line.h"

namespace {

// Closes a handle with itself.
class THandle {
 public:
  THandle() = default;
  explicit THandle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~THandle() { Close(); }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  HANDLE Get() const { return handle_; }
  HANDLE* Out() { return &handle_; }
  void Close() {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() && Lower(text.substr(text.size() - end.size())) == end;
}

// CreateProcessW starts executables itself. A batch file it would hand to cmd.exe, which reads
// the arguments as a shell does; such files are never started.
bool IsDirectlyRunnable(const std::wstring& name) {
  return EndsWith(name, L".exe") || EndsWith(name, L".com");
}

bool IsRunnableFile(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return IsDirectlyRunnable(path) && attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring Environment(const wchar_t* name, const wchar_t* fallback) {
  DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return fallback;
  std::wstring value(size, L'\0');
  DWORD length = GetEnvironmentVariableW(name, value.data(), size);
  if (length == 0 || length >= size) return fallback;
  value.resize(length);
  return value;
}

std::vector<std::wstring> SplitList(const std::wstring& list) {
  std::vector<std::wstring> items;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(L';', start);
    if (end == std::wstring::npos) end = list.size();
    if (end > start) items.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

THandle OpenInheritableNul() {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return THandle(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0,
                             nullptr));
}

// The handles the child gets as standard input, output and errors, and no other of ours, even
// when another thread starts a program at the same time: the handle list names the only ones
// it inherits.
class TChildHandles {
 public:
  // output: the write end of a pipe, or null for NUL.
  explicit TChildHandles(HANDLE output) : nul_(OpenInheritableNul()) {
    inherited_[0] = nul_.Get();
    inherited_[1] = output;
    count_ = output != nullptr ? 2 : 1;
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    attributes_.resize(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes_.data());
    ready_ = nul_.Get() != nullptr && InitializeProcThreadAttributeList(list, 1, 0, &size);
    if (!ready_) return;
    initialised_ = true;
    ready_ = UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited_,
                                       count_ * sizeof(HANDLE), nullptr, nullptr);
    info_.StartupInfo.cb = sizeof info_;
    info_.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    info_.StartupInfo.hStdInput = nul_.Get();
    info_.StartupInfo.hStdOutput = output != nullptr ? output : nul_.Get();
    info_.StartupInfo.hStdError = nul_.Get();
    info_.lpAttributeList = list;
  }
  ~TChildHandles() {
    if (initialised_) {
      DeleteProcThreadAttributeList(
          reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes_.data()));
    }
  }
  TChildHandles(const TChildHandles&) = delete;
  TChildHandles& operator=(const TChildHandles&) = delete;

  // The child's process, or null when it could not be started.
  HANDLE Start(const std::string& path, const std::vector<std::string>& args) {
    std::wstring program;
    if (!ready_ || !WideFromUtf8(path, program) || !IsDirectlyRunnable(program)) return nullptr;
    std::vector<std::wstring> arguments{program};
    for (const std::string& a : args) {
      // An argument is a C string: text after a 0 character never reaches the program.
      std::wstring wide;
      if (!WideFromUtf8(a.substr(0, a.find('\0')), wide)) return nullptr;
      arguments.push_back(std::move(wide));
    }
    std::wstring line = JoinCommandLine(arguments);
    PROCESS_INFORMATION process{};
    // No console window of its own pops up for a console program.
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                        &info_.StartupInfo, &process)) {
      return nullptr;
    }
    CloseHandle(process.hThread);
    return process.hProcess;
  }

 private:
  THandle nul_;
  HANDLE inherited_[2] = {nullptr, nullptr};
  size_t count_ = 0;
  std::vector<char> attributes_;
  bool initialised_ = false;
  bool ready_ = false;
  STARTUPINFOEXW info_{};
};

// Exit codes at 0x80000000 and above are the system's status codes for a process that crashed
// or was ended from outside.
int ExitCodeOf(HANDLE process) {
  DWORD code = 0;
  if (WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0) return -1;
  if (!GetExitCodeProcess(process, &code) || code > 0x7FFFFFFF) return -1;
  return static_cast<int>(code);
}

}  // namespace

std::string FindProgramOnPath(const std::string& name) {
  std::wstring wide;
  if (name.empty() || !WideFromUtf8(name, wide)) return std::string();
  if (wide.find_first_of(L"/\\:") != std::wstring::npos) {
    return IsRunnableFile(wide) ? name : std::string();
  }
  // The extensions that make a name a program, in the order the system tries them.
  std::vector<std::wstring> extensions = SplitList(Environment(L"PATHEXT", L".COM;.EXE"));
  // An empty entry, or none, would mean the working directory; a desktop program is never taken
  // from there.
  for (std::wstring base : SplitList(Environment(L"PATH", L""))) {
    // An entry may stand in quotes, as cmd.exe allows.
    if (base.size() >= 2 && base.front() == L'"' && base.back() == L'"') {
      base = base.substr(1, base.size() - 2);
    }
    if (base.empty()) continue;
    if (base.back() != L'\\' && base.back() != L'/') base += L'\\';
    base += wide;
    if (IsRunnableFile(base)) return Utf8FromWide(base.c_str());
    for (const std::wstring& extension : extensions) {
      if (IsRunnableFile(base + extension)) return Utf8FromWide((base + extension).c_str());
    }
  }
  return std::string();
}

TProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                          size_t outputLimit) {
  TProgramResult result;
  THandle readEnd;
  THandle writeEnd;
  if (!CreatePipe(readEnd.Out(), writeEnd.Out(), nullptr, 0) ||
      !SetHandleInformation(writeEnd.Get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
    return result;
  }
  THandle process(TChildHandles(writeEnd.Get()).Start(path, args));
  writeEnd.Close();
  if (process.Get() == nullptr) return result;
  char buffer[4096];
  DWORD n = 0;
  // Ends when the child, and every program it passed its output on to, has closed the pipe.
  while (ReadFile(readEnd.Get(), buffer, sizeof buffer, &n, nullptr) && n > 0) {
    size_t room = outputLimit - result.Output.size();
    size_t take = n < room ? n : room;
    result.Output.append(buffer, take);
    // Reading goes on past the limit so that the child never blocks on a full pipe.
    if (take < n) result.OutputCut = true;
  }
  result.ExitCode = ExitCodeOf(process.Get());
  return result;
}

// Windows keeps nothing of an ended child once its handles are closed: there is nothing to reap.
bool StartProgram(const std::string& path, const std::vector<std::string>& args) {
  THandle process(TChildHandles(nullptr).Start(path, args));
  return process.Get() != nullptr;
}
