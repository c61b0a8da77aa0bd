#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/file_system.h"

// The operating system's side of the file functions, one implementation per system in
// core/linux/ and core/windows/. Paths are the bytes SystemPath gives: on Windows they are
// taken as UTF-8 and handed to the system's wide-character calls, so that any file name works.

struct PathFacts {
  int32_t kind = PATH_NONE;  // PATH_FILE, PATH_DIR, or PATH_NONE for anything else
  int64_t modified = 0;      // seconds since 1970
  int64_t size = 0;
  int32_t permissions = 0;  // the low 9 mode bits
};

// What the path leads to, links followed; 0, or the errno value of why it cannot be examined.
int ExaminePath(const std::string& path, PathFacts& facts);
// A file or folder is at the path, each name in it spelled as on disk, letter case included.
bool ExistsAsSpelled(const std::string& path);
// A symbolic link (on Windows any reparse point, junctions included), not followed.
bool IsLink(const std::string& path);
void ChangePermissions(const std::string& path, int32_t mode);
// 0 when the process may read the file, else the errno value of why not.
int ReadAccessError(const std::string& path);

// Removes a file, read-only ones too, or a link itself without touching what it points at;
// false, removing nothing, only for a folder.
bool RemoveFileOrLink(const std::string& path);
bool MakeFolder(const std::string& path);
// Removes an empty folder.
bool RemoveFolder(const std::string& path);
// Replaces a file at `to`, as renaming does on Linux.
bool RenamePath(const std::string& from, const std::string& to);
// Whether copying a folder goes through the links to folders inside it.
extern const bool kCopyEntersFolderLinks;

std::FILE* OpenFile(const std::string& path, const char* mode);
// The size of an open regular file, or -1 for anything else.
int64_t OpenFileSize(std::FILE* file);
// The file's offset and length, the offset left as it was; false for a file that has no
// offset (a pipe, a terminal).
bool FileOffsetAndLength(std::FILE* file, int64_t& offset, int64_t& length);

// "\" separators may come back; the caller normalises.
bool CurrentDirectory(std::string& path);
bool ChangeDirectory(const std::string& path);

// A directory listing: null when the folder cannot be read. Names come in the order the
// system gives them, "." and ".." included where it gives them.
void* OpenDirectoryReader(const std::string& path);
// False after the last name.
bool NextDirectoryName(void* reader, std::string& name);
void CloseDirectoryReader(void* reader);

// The folder that holds the user's data folders of programs, with "/" separators, or false
// with what is missing in `missing`.
bool FindUserDataHome(std::string& home, std::string& missing);
// Makes every missing folder along the path, private to the user; 0, or the errno value of the
// first failure.
int MakePrivateFolders(const std::string& path);
