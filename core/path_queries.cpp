/*
 * Answers path questions and makes simple file changes for callers that hold text paths. Each path
 * goes through SystemPath to become bytes, and one that it refuses does not reach the backend. The
 * queries share Examine, so they agree on which paths count as missing. EraseFile and
 * MakeEmptyFile take their result from PathKind afterwards, not from the calls that made the
 * change.
 */
#include <cstdio>
#include <string>

#include "core/file_system.h"
#include "core/file_system_backend.h"
#include "core/system_path.h"

namespace {

bool NeverExamined(const TString& path) {
  return path.find_first_of(u"<>") != TString::npos;
}

bool Examine(const TString& path, PathFacts& facts) {
  std::string p;
  return !NeverExamined(path) && SystemPath(path, p) && ExaminePath(p, facts) == 0;
}

}  // namespace

int32_t PathKind(const TString& path) {
  PathFacts facts;
  return Examine(path, facts) ? facts.kind : PATH_NONE;
}

int64_t PathModifiedTime(const TString& path) {
  PathFacts facts;
  return Examine(path, facts) ? facts.modified : 0;
}

int64_t PathByteSize(const TString& path) {
  PathFacts facts;
  return Examine(path, facts) ? facts.size : -1;
}

int32_t PathPermissions(const TString& path) {
  PathFacts facts;
  return Examine(path, facts) ? facts.permissions : -1;
}

void SetPathPermissions(const TString& path, int32_t mode) {
  std::string p;
  if (SystemPath(path, p)) ChangePermissions(p, mode);
}

int EraseFile(const TString& path) {
  std::string p;
  if (!SystemPath(path, p)) return 0;
  // Directories are not files to erase.
  if (!RemoveFileOrLink(p)) return 0;
  // A file that was already missing counts as erased.
  return PathKind(path) == PATH_NONE ? 1 : 0;
}

int MakeEmptyFile(const TString& path) {
  std::string p;
  // Such a file could be created but never found again, so it is not created at all.
  if (NeverExamined(path) || !SystemPath(path, p)) return 0;
  // Erasing first replaces a link with a new file instead of emptying the file it leads to.
  EraseFile(path);
  if (std::FILE* file = OpenFile(p, "wb")) std::fclose(file);
  return PathKind(path) == PATH_FILE ? 1 : 0;
}

int MovePath(const TString& from, const TString& to) {
  std::string f;
  std::string t;
  if (!SystemPath(from, f) || !SystemPath(to, t)) return 0;
  return RenamePath(f, t) ? 1 : 0;
}
