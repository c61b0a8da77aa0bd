/*
 * Resolves a relative file name for load warnings, where an empty result adds nothing to the
 * message.
 */
#include "core/tried_path.h"

#include "core/file_system.h"

namespace {

bool IsAbsoluteName(const TString& normalized) {
  if (!normalized.empty() && normalized[0] == u'/') return true;
  // "C:/x" is absolute, while "C:x" is not; the size test keeps both indexes in range.
  return normalized.size() >= 3 && normalized[1] == u':' && normalized[2] == u'/';
}

}  // namespace

std::string DescribeTriedPath(const TString& name) {
  if (name.empty() || name.find(Str("::")) != TString::npos) return std::string();
  if (IsAbsoluteName(NormalizePath(name, 0))) return std::string();
  return StringToBytes(AbsolutePath(name)) + ", relative to the working folder " +
         StringToBytes(WorkingDirectory());
}
