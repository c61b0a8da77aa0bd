/*
 * Makes, erases, copies and lists folders, and copies single files, on top of the backend's system
 * calls. Text paths become the backend's bytes through SystemPath, and an open listing is owned by
 * a TDirectoryHandle. Making and erasing judge success by what PathKind finds afterwards, not by
 * what the backend call returned. Erasing and copying trees work depth first, calling themselves
 * for subfolders.
 */
#include "core/file_system.h"
#include "core/file_system_backend.h"
#include "core/system_path.h"

namespace {

// Adds the separator only when it is missing: "/" and "a" give "/a", "/x" and "a" give "/x/a".
TString Join(const TString& dir, const TString& name) {
  if (!dir.empty() && dir.back() == u'/') return dir + name;
  return dir + u"/" + name;
}

bool IsSymbolicLink(const TString& path) {
  std::string p;
  return SystemPath(path, p) && IsLink(p);
}

bool CreateDirectory(const TString& path) {
  std::string p;
  return SystemPath(path, p) && MakeFolder(p);
}

}  // namespace

TDirectoryHandle::~TDirectoryHandle() {
  Close();
}

TString TDirectoryHandle::NextEntry() {
  std::string name;
  if (!dir_ || !NextDirectoryName(dir_, name)) return TString();
  return StringFromBytes(name);
}

// Nulling dir_ lets the destructor run after an explicit close without closing the reader twice,
// and makes a later NextEntry answer the empty text.
void TDirectoryHandle::Close() {
  if (dir_) CloseDirectoryReader(dir_);
  dir_ = nullptr;
}

TRef<TDirectoryHandle> OpenDirectory(const TString& path) {
  std::string p;
  if (!SystemPath(NormalizePath(path, 1), p)) return nullptr;
  void* dir = OpenDirectoryReader(p);
  if (!dir) return nullptr;
  return MakeRef<TDirectoryHandle>(dir);
}

TString NextDirectoryEntry(const TRef<TDirectoryHandle>& handle) {
  return handle->NextEntry();
}

void CloseDirectory(const TRef<TDirectoryHandle>& handle) {
  handle->Close();
}

std::vector<TString> ListDirectory(const TString& path, int skipDots) {
  std::vector<TString> names;
  auto handle = OpenDirectory(path);
  if (!handle) return names;
  names.reserve(100);
  for (TString name = handle->NextEntry(); !name.empty(); name = handle->NextEntry()) {
    if (skipDots && (name == u"." || name == u"..")) continue;
    names.push_back(name);
  }
  handle->Close();
  return names;
}

int SetWorkingDirectory(const TString& path) {
  std::string p;
  return SystemPath(NormalizePath(path, 1), p) && ChangeDirectory(p) ? 1 : 0;
}

int MakeDirectory(const TString& path, int recurse) {
  TString dir = NormalizePath(path, 1);
  if (!recurse) {
    CreateDirectory(dir);
    // A folder that was already there also answers 1, since only the final state is checked.
    return PathKind(dir) == PATH_DIR ? 1 : 0;
  }
  TString full = AbsolutePath(dir);
  // "<bad_dir>" and other names that are never examined cannot be built up.
  if (full.find_first_of(u"<>") != TString::npos) return 0;
  // The added slash makes the loop reach the last part too: "/a/b" is checked as "/", "/a/" and
  // "/a/b/".
  full += u'/';
  for (size_t slash = full.find(u'/'); slash != TString::npos; slash = full.find(u'/', slash + 1)) {
    TString partial = full.substr(0, slash + 1);
    int32_t kind = PathKind(partial);
    if (kind == PATH_DIR) continue;
    // Something other than a folder is in the way; folders made in earlier rounds stay.
    if (kind != PATH_NONE) return 0;
    CreateDirectory(full.substr(0, slash));
    if (PathKind(partial) != PATH_DIR) return 0;
  }
  return 1;
}

int EraseDirectory(const TString& path, int recurse) {
  TString dir = NormalizePath(path, 1);
  if (recurse) {
    auto handle = OpenDirectory(dir);
    if (!handle) return 0;
    for (TString name = handle->NextEntry(); !name.empty(); name = handle->NextEntry()) {
      if (name == u"." || name == u"..") continue;
      TString entry = Join(dir, name);
      // A link is removed itself; following it would erase whatever it points at.
      if (IsSymbolicLink(entry) || PathKind(entry) == PATH_FILE)
        EraseFile(entry);
      else if (PathKind(entry) == PATH_DIR)
        EraseDirectory(entry, 1);
    }
    // Closed before the removal below, because an open listing can keep Windows from removing the
    // folder.
    handle->Close();
  }
  std::string p;
  if (SystemPath(dir, p)) RemoveFolder(p);
  // RemoveFolder takes only an empty folder, so an entry that could not be erased ends in 0 here.
  // A folder that never existed answers 1 without recurse, but 0 with it, as its listing cannot be
  // opened.
  return PathKind(dir) == PATH_NONE ? 1 : 0;
}

int DuplicateFile(const TString& from, const TString& to) {
  TRef<TStream> source = OpenForReading(from);
  if (!source) return 0;
  TRef<TStream> target = OpenForWriting(to);
  if (!target) {
    source->CloseIO();
    return 0;
  }
  int result = 1;
  try {
    PumpStream(source, target, 4096);
  } catch (const TStreamWriteException&) {
    result = 0;
  }
  target->CloseIO();
  source->CloseIO();
  return result;
}

int CopyDirectoryContents(const TString& from, const TString& to) {
  if (PathKind(to) == PATH_NONE) MakeDirectory(to, 0);
  if (PathKind(to) != PATH_DIR) return 0;
  // The names are collected before copying starts, so files added meanwhile do not disturb the
  // loop. The first failure ends it and leaves what was already copied.
  for (const TString& name : ListDirectory(from, 1)) {
    TString source = Join(from, name);
    TString target = Join(to, name);
    int32_t kind = PathKind(source);
    if (kind == PATH_DIR && !kCopyEntersFolderLinks && IsSymbolicLink(source)) continue;
    if (kind == PATH_DIR && !CopyDirectoryContents(source, target)) return 0;
    if (kind == PATH_FILE && !DuplicateFile(source, target)) return 0;
  }
  return 1;
}

int DuplicateDirectory(const TString& from, const TString& to) {
  TString source = NormalizePath(from, 0);
  if (PathKind(source) != PATH_DIR) return 0;
  return CopyDirectoryContents(source, NormalizePath(to, 0));
}
