#pragma once

#include <cstdint>
#include <vector>

#include "core/object.h"
#include "core/stream.h"

// Paths use "/" as separator; "\" is accepted everywhere and turned into "/". A drive prefix
// (a letter and ":") is handled as text: "C:" and "C:games" become "C:/" and "C:/games". A name
// is bytes, one per character; Windows takes them as UTF-8 and is handed UTF-16, so there a name
// that is not UTF-8 names no file.
// Failures are reported through results (0, -1, null, empty text, "<bad_dir>"), never thrown,
// except that DuplicateFile lets errors other than a stream write error pass.

constexpr int32_t PATH_NONE = 0;
constexpr int32_t PATH_FILE = 1;
constexpr int32_t PATH_DIR = 2;

// The parent of a path that has none. It never names anything: paths holding "<" or ">" are
// never examined.
inline TString BadDirectory() {
  return Str("<bad_dir>");
}

TString NormalizePath(const TString& path, int asDir);
TString TrimTrailingSlash(const TString& path);

TString FileNameOf(const TString& path);
TString PathWithoutExtension(const TString& path);
TString ExtensionOf(const TString& path);
TString BaseNameOf(const TString& path);
TString ParentDirectory(const TString& path);

int32_t PathKind(const TString& path);
// Seconds since 1970, or 0 when the path cannot be examined.
int64_t PathModifiedTime(const TString& path);
// -1 when the path cannot be examined.
int64_t PathByteSize(const TString& path);
// The low 9 mode bits, or -1. Windows has none: there the answer is 0444 for a read-only file,
// 0666 for another and 0777 for a folder, and setting them sets a file's read-only attribute
// when the owner's write bit (0200) is clear and clears it when it is set; folders stay as
// they are, since Windows does not stop writing into one marked read-only.
int32_t PathPermissions(const TString& path);
void SetPathPermissions(const TString& path, int32_t mode);

int EraseFile(const TString& path);
int MakeEmptyFile(const TString& path);
int MovePath(const TString& from, const TString& to);
int MakeDirectory(const TString& path, int recurse);
// Erasing a tree removes the links in it without following them. Copying one copies a link to a
// folder as that folder on Linux and leaves it out on Windows, where every reparse point
// (junctions too) counts as a link, since profiles hold junctions that lead back up the tree.
int EraseDirectory(const TString& path, int recurse);
int DuplicateFile(const TString& from, const TString& to);
int DuplicateDirectory(const TString& from, const TString& to);
int CopyDirectoryContents(const TString& from, const TString& to);

TString WorkingDirectory();
int SetWorkingDirectory(const TString& path);
TString AbsolutePath(const TString& path);

// The folder where the game keeps its own files (scores, settings, saved games): name inside the
// user's data folder, on Linux $XDG_DATA_HOME or else ~/.local/share, on Windows %APPDATA%. It
// is made (on Linux with mode 0700) when it does not exist yet. Name is a folder name such as
// "breakout" or "studio/breakout"; an empty or absolute name, or one with "." or ".." parts,
// answers the empty text with a warning, and so does a folder that cannot be made. No trailing "/".
TString UserDataDirectory(const TString& name);

// An open directory listing; closed by CloseDirectory or when the last reference goes.
class TDirectoryHandle : public TObject {
 public:
  explicit TDirectoryHandle(void* dir) : dir_(dir) {}
  TDirectoryHandle(const TDirectoryHandle&) = delete;
  TDirectoryHandle& operator=(const TDirectoryHandle&) = delete;
  ~TDirectoryHandle() override;
  // The next entry name ("." and ".." included), or the empty text after the last.
  TString NextEntry();
  void Close();

 private:
  void* dir_;  // the system's directory reader; null once closed
};

TRef<TDirectoryHandle> OpenDirectory(const TString& path);
TString NextDirectoryEntry(const TRef<TDirectoryHandle>& handle);
void CloseDirectory(const TRef<TDirectoryHandle>& handle);
// Entry names in the order the directory gives them; empty when it cannot be read.
std::vector<TString> ListDirectory(const TString& path, int skipDots);

// OpenUrlStream, except that a stream that cannot seek is read whole into a bank and a bank
// stream over it is returned instead (the unseekable stream is left open).
TRef<TStream> OpenFileStream(const TRef<TObject>& url, int readable, int writeable);
TRef<TStream> OpenFileStream(const TString& url, int readable, int writeable);
TRef<TStream> OpenFileForReading(const TRef<TObject>& url);
TRef<TStream> OpenFileForReading(const TString& url);
TRef<TStream> OpenFileForWriting(const TRef<TObject>& url);
TRef<TStream> OpenFileForWriting(const TString& url);
void CloseFileStream(const TRef<TStream>& stream);
