#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "tests/support/child_process.h"

#include <windows.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/windows/wide_text.h"

const int kExitCodeOfMinusOne = -1;

namespace fs = std::filesystem;

namespace {

// One argument as CommandLineToArgvW and the C runtime split it back: quotes around anything
// with blanks or quotes, a backslash before each quote, and the backslashes that precede a quote
// (or the closing one) doubled.
std::wstring Quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

// The program's own name is split by other rules: everything up to the next quote, no escapes.
std::wstring CommandLine(const std::wstring& program, const std::vector<std::string>& args) {
  std::wstring line = L"\"" + program + L"\"";
  for (const auto& a : args) line += L" " + Quoted(WideText(a));
  return line;
}

std::wstring NameOf(const std::wstring& entry) {
  // Entries such as "=C:=C:\work" keep their leading "=" as part of the name.
  return entry.substr(0, entry.find(L'=', 1));
}

bool SameName(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// This process's environment with the additions, as the block CreateProcessW takes: sorted by
// name without regard to case, as Windows keeps it.
std::wstring EnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& env) {
  std::vector<std::wstring> entries;
  wchar_t* own = GetEnvironmentStringsW();
  for (const wchar_t* at = own; *at; at += wcslen(at) + 1) entries.emplace_back(at);
  FreeEnvironmentStringsW(own);
  for (const auto& [name, value] : env) {
    const std::wstring wideName = WideText(name);
    std::erase_if(entries, [&](const std::wstring& e) { return SameName(NameOf(e), wideName); });
    entries.push_back(wideName + L"=" + WideText(value));
  }
  std::sort(entries.begin(), entries.end(), [](const std::wstring& a, const std::wstring& b) {
    const std::wstring left = NameOf(a);
    const std::wstring right = NameOf(b);
    return CompareStringOrdinal(left.data(), static_cast<int>(left.size()), right.data(),
                                static_cast<int>(right.size()), TRUE) == CSTR_LESS_THAN;
  });
  std::wstring block;
  for (const auto& e : entries) block += e + L'\0';
  return block + L'\0';
}

fs::path TempFile(const wchar_t* prefix) {
  wchar_t name[MAX_PATH];
  GetTempFileNameW(fs::temp_directory_path().c_str(), prefix, 0, name);
  return name;
}

// A handle the child can inherit, for its standard input or output.
HANDLE Inheritable(const wchar_t* path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Ctrl-C reaches every process of one console, and only a process attached to it can send it:
// this process joins the child's own console for the while, ignoring the event itself, and then
// goes back to the console it was started with, if any.
void SendInterrupt(DWORD child) {
  DWORD own = 0;
  const bool hadConsole = GetConsoleProcessList(&own, 1) != 0;
  FreeConsole();
  // The child's console may not be made yet just after its start.
  const ULONGLONG deadline = GetTickCount64() + 10000;
  bool attached = AttachConsole(child);
  while (!attached && GetTickCount64() < deadline) {
    Sleep(10);
    attached = AttachConsole(child);
  }
  if (attached) {
    SetConsoleCtrlHandler(nullptr, TRUE);
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    FreeConsole();
    SetConsoleCtrlHandler(nullptr, FALSE);
  }
  if (hadConsole) AttachConsole(ATTACH_PARENT_PROCESS);
}

}  // namespace

struct TChildProcess::TState {
  HANDLE process = nullptr;
  DWORD id = 0;
  bool done = false;
  bool killed = false;
  std::string startError;
  fs::path outName;
  fs::path errName;
};

TChildProcess::TChildProcess(const std::string& program, const std::vector<std::string>& args,
                             const std::string& workingDirectory,
                             const std::vector<std::pair<std::string, std::string>>& env)
    : state_(std::make_unique<TState>()) {
  state_->outName = TempFile(L"out");
  state_->errName = TempFile(L"err");
  HANDLE in = Inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE out = Inheritable(state_->outName.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE err = Inheritable(state_->errName.c_str(), GENERIC_WRITE, CREATE_ALWAYS);

  // Only these three handles go to the child, not whatever else this process holds open.
  HANDLE handles[] = {in, out, err};
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> attributes(size);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
  InitializeProcThreadAttributeList(list, 1, 0, &size);
  UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles, sizeof handles,
                            nullptr, nullptr);

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = in;
  startup.StartupInfo.hStdOutput = out;
  startup.StartupInfo.hStdError = err;
  startup.lpAttributeList = list;

  const std::wstring wideProgram = WideText(program);
  std::wstring line = CommandLine(wideProgram, args);
  std::wstring block = EnvironmentBlock(env);
  const std::wstring folder = WideText(workingDirectory);
  // A console of its own, without a window, so that Signal's Ctrl-C goes to the child alone. A
  // new process group would have the child ignore Ctrl-C, and Wine sends Ctrl-Break to no group.
  startup.StartupInfo.dwFlags |= STARTF_USESHOWWINDOW;
  startup.StartupInfo.wShowWindow = SW_HIDE;
  const DWORD flags =
      CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_CONSOLE | EXTENDED_STARTUPINFO_PRESENT;
  PROCESS_INFORMATION info{};
  if (CreateProcessW(wideProgram.c_str(), line.data(), nullptr, nullptr, TRUE, flags, block.data(),
                     folder.empty() ? nullptr : folder.c_str(), &startup.StartupInfo, &info)) {
    CloseHandle(info.hThread);
    state_->process = info.hProcess;
    state_->id = info.dwProcessId;
  } else {
    state_->done = true;
    state_->startError = "cannot start " + program + ": error " + std::to_string(GetLastError());
  }
  DeleteProcThreadAttributeList(list);
  for (HANDLE h : handles) CloseHandle(h);
}

TChildProcess::~TChildProcess() {
  if (!state_->done) {
    TerminateProcess(state_->process, 1);
    WaitForSingleObject(state_->process, INFINITE);
  }
  if (state_->process) CloseHandle(state_->process);
  std::error_code ignored;
  fs::remove(state_->outName, ignored);
  fs::remove(state_->errName, ignored);
}

bool TChildProcess::Running() {
  if (!state_->done && WaitForSingleObject(state_->process, 0) == WAIT_OBJECT_0)
    state_->done = true;
  return !state_->done;
}

void TChildProcess::Signal(int signal) {
  if (!Running()) return;
  if (signal == SIGINT) {
    SendInterrupt(state_->id);
  } else {
    state_->killed = true;
    TerminateProcess(state_->process, 1);
  }
}

ChildResult TChildProcess::Wait(int timeoutMillis) {
  ChildResult result;
  if (!state_->startError.empty()) {
    result.exitCode = 127;
    result.err = state_->startError;
    return result;
  }
  if (WaitForSingleObject(state_->process, static_cast<DWORD>(timeoutMillis)) != WAIT_OBJECT_0) {
    state_->killed = true;
    TerminateProcess(state_->process, 1);
    WaitForSingleObject(state_->process, INFINITE);
  }
  state_->done = true;
  DWORD code = 0;
  GetExitCodeProcess(state_->process, &code);
  // Exception codes (0xC...) mark an end by a fault, as a signal does on Linux.
  const bool fault = (code & 0xF0000000u) == 0xC0000000u;
  if (!state_->killed && !fault) {
    result.exitCode = static_cast<int>(code);
    result.exited = true;
  }
  result.out = Slurp(state_->outName);
  result.err = Slurp(state_->errName);
  return result;
}
