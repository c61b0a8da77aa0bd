/*
 * Works on paths as text: separators, names, extensions, parents and absolute forms. NormalizePath
 * turns backslashes into slashes first, so the searches that follow look only for "/". The file
 * system is asked only for the working directory, so the paths need not exist. BadDirectory()
 * stands for a missing parent and travels back through AbsolutePath as its result.
 */
#include "core/file_system.h"
#include "core/file_system_backend.h"
#include "core/system_path.h"

namespace {

bool IsDriveRoot(const TString& path) {
  return path.size() == 3 && path[1] == u':' && path[2] == u'/';
}

// The position of the last "." that belongs to the file name, or npos.
size_t ExtensionDot(const TString& path) {
  size_t dot = path.rfind(u'.');
  // A dot before a slash belongs to a folder name: "a.b/c" has no extension.
  if (dot == TString::npos || path.find(u'/', dot) != TString::npos) return TString::npos;
  return dot;
}

}  // namespace

TString NormalizePath(const TString& path, int asDir) {
  if (path.empty()) return path;
  TString out = path;
  for (auto& c : out)
    if (c == u'\\') c = u'/';
  // A drive without its slash gets one: "C:" becomes "C:/" and "C:a" becomes "C:/a".
  if (out.size() >= 2 && out[1] == u':' && (out.size() == 2 || out[2] != u'/'))
    out.insert(2, 1, u'/');
  if (asDir) out = TrimTrailingSlash(out);
  return out;
}

TString TrimTrailingSlash(const TString& path) {
  if (path.size() <= 1 || IsDriveRoot(path)) return path;
  if (path.back() == u'/') return path.substr(0, path.size() - 1);
  return path;
}

TString FileNameOf(const TString& path) {
  TString p = NormalizePath(path, 0);
  size_t slash = p.rfind(u'/');
  return slash == TString::npos ? p : p.substr(slash + 1);
}

TString PathWithoutExtension(const TString& path) {
  TString p = NormalizePath(path, 0);
  size_t dot = ExtensionDot(p);
  return dot == TString::npos ? p : p.substr(0, dot);
}

TString ExtensionOf(const TString& path) {
  TString p = NormalizePath(path, 0);
  size_t dot = ExtensionDot(p);
  return dot == TString::npos ? TString() : p.substr(dot + 1);
}

TString BaseNameOf(const TString& path) {
  // Only the last extension is cut: "a/b.tar.gz" gives "b.tar".
  return FileNameOf(PathWithoutExtension(path));
}

TString ParentDirectory(const TString& path) {
  TString p = NormalizePath(path, 0);
  size_t slash = p.rfind(u'/');
  // The roots "/" and "C:/" end in their slash and so have no parent.
  if (slash == TString::npos || slash + 1 == p.size()) return BadDirectory();
  // The parent of "/name" is the root itself, as "C:/" is for "C:/name".
  if (slash == 0) return Str("/");
  // Normalising again restores a drive root's slash: "C:/a" is cut to "C:" and becomes "C:/".
  return NormalizePath(p.substr(0, slash), 0);
}

TString WorkingDirectory() {
  std::string path;
  if (!CurrentDirectory(path)) return TString();
  return NormalizePath(StringFromBytes(path), 0);
}

TString AbsolutePath(const TString& path) {
  if (path.empty() || path == u".") return WorkingDirectory();
  TString rest = NormalizePath(path, 0);
  TString prefix;
  if (!rest.empty() && rest[0] == u'/') {
    prefix = Str("/");
    rest.erase(0, 1);
    if (!rest.empty() && rest[0] == u'/') {
      prefix = Str("//");
      rest.erase(0, 1);
    }
  }
  if (prefix.empty() && rest.size() >= 3 && rest[1] == u':' && rest[2] == u'/') {
    prefix = rest.substr(0, 3);
    rest.erase(0, 3);
  }
  if (prefix.empty()) prefix = WorkingDirectory();
  // The added slash ends the last part, so the loop needs no extra step for it.
  rest += u'/';
  size_t start = 0;
  for (size_t slash = rest.find(u'/'); slash != TString::npos;
       start = slash + 1, slash = rest.find(u'/', start)) {
    TString part = rest.substr(start, slash - start);
    if (part.empty() || part == u".") continue;
    if (part == u"..") {
      // "/a/b/../c" grows to "/a/b", falls back to "/a" and ends as "/a/c"; climbing above the
      // root, as "/.." does, fails.
      prefix = ParentDirectory(prefix);
      if (prefix == BadDirectory()) return prefix;
      continue;
    }
    if (!prefix.empty() && prefix.back() != u'/') prefix += u'/';
    prefix += part;
  }
  return prefix;
}

bool SystemPath(const TString& path, std::string& out) {
  TString p = NormalizePath(path, 0);
  // A NUL would end the path early in a C call and make it name something else.
  if (p.find(u'\0') != TString::npos) return false;
  out = StringToBytes(p);
  return true;
}
