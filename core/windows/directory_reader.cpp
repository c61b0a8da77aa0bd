/*
 * Lists the names in a folder through a Windows file search. OpenDirectoryReader hands the caller
 * an opaque Reader, NextDirectoryName yields one name per call until it answers false, and
 * CloseDirectoryReader must follow to release the search and the memory.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <memory>

#include "core/file_system_backend.h"
#include "core/windows/wide_text.h"

namespace {

struct Reader {
  HANDLE find = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW found;
  // The search hands out its first name when it starts; it waits in `found`.
  bool pending = false;
};

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

void* OpenDirectoryReader(const std::string& path) {
  std::wstring folder;
  if (path.empty() || !WideFromUtf8(path, folder)) return nullptr;
  std::wstring pattern = folder;
  if (pattern.back() != L'/' && pattern.back() != L'\\') pattern += L'/';
  pattern += L'*';
  auto reader = std::make_unique<Reader>();
  reader->find = FindFirstFileW(pattern.c_str(), &reader->found);
  reader->pending = reader->find != INVALID_HANDLE_VALUE;
  // An empty drive root lists nothing at all, not even "." and "..".
  if (!reader->pending && (GetLastError() != ERROR_FILE_NOT_FOUND || !IsFolder(folder)))
    return nullptr;
  return reader.release();
}

bool NextDirectoryName(void* reader, std::string& name) {
  auto* r = static_cast<Reader*>(reader);
  // The first call hands out the name already in `found`; later ones advance the search first. An
  // empty drive root has no search handle and ends at once.
  if (!r->pending && (r->find == INVALID_HANDLE_VALUE || !FindNextFileW(r->find, &r->found)))
    return false;
  r->pending = false;
  name = Utf8FromWide(r->found.cFileName);
  return true;
}

void CloseDirectoryReader(void* reader) {
  auto* r = static_cast<Reader*>(reader);
  if (r->find != INVALID_HANDLE_VALUE) FindClose(r->find);
  delete r;
}
