/*
 * Opens files by UTF-8 path and answers size and position questions about open C streams, with
 * 64-bit offsets.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "core/file_system_backend.h"
#include "core/windows/wide_text.h"

std::FILE* OpenFile(const std::string& path, const char* mode) {
  std::wstring wide;
  if (!WideFromUtf8(path, wide)) return nullptr;
  // Widened character by character, which suits the plain ASCII mode strings of fopen.
  const std::wstring wideMode(mode, mode + std::strlen(mode));
  return _wfopen(wide.c_str(), wideMode.c_str());
}

// Answers -1 for anything but a regular file, so a pipe is not mistaken for an empty file.
int64_t OpenFileSize(std::FILE* file) {
  struct _stat64 info;
  if (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) return -1;
  return static_cast<int64_t>(info.st_size);
}

bool FileOffsetAndLength(std::FILE* file, int64_t& offset, int64_t& length) {
  // Only a file on disk has an offset; what the C runtime answers for a pipe cannot be trusted.
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) return false;
  const int64_t start = _ftelli64(file);
  if (start < 0) return false;
  _fseeki64(file, 0, SEEK_END);
  length = _ftelli64(file);
  // Measuring moved the position to the end; the caller's place is put back.
  _fseeki64(file, start, SEEK_SET);
  offset = start;
  return true;
}
