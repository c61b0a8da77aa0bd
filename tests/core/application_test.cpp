/*
 * Checks the registry of files built into the program, whose lookups match names exactly, and the
 * splitting of an executable's path into a folder and a full path with forward slashes.
 */
#include "core/application.h"

#include <gtest/gtest.h>

TEST(EmbeddedFiles, FirstRegistrationWins) {
  static const uint8_t first[] = {1, 2, 3};
  static const uint8_t second[] = {9};
  EXPECT_EQ(RegisterEmbeddedFile(Str("font.bin"), first, 3), 1);
  // A refused duplicate returns 0 and leaves the first pointer and length in place.
  EXPECT_EQ(RegisterEmbeddedFile(Str("font.bin"), second, 1), 0);
  EXPECT_EQ(EmbeddedFileData(Str("font.bin")), first);
  EXPECT_EQ(EmbeddedFileLength(Str("font.bin")), 3);
  EXPECT_EQ(EmbeddedFileData(Str("FONT.bin")), nullptr);
  EXPECT_EQ(EmbeddedFileLength(Str("missing")), 0);
}

TEST(ProgramLocation, DirectoryRules) {
  struct Case {
    const char* exe;
    const char* dir;
    const char* path;
  };
  const Case cases[] = {
      {"C:\\games\\get100.exe", "C:/games", "C:/games/get100.exe"},
      {"C:\\get100.exe", "C:/", "C:/get100.exe"},
      {"/opt/game/bin/get100", "/opt/game/bin", "/opt/game/bin/get100"},
      {"/get100", "/", "/get100"},
  };
  for (const auto& c : cases) {
    ProgramLocation loc = LocateProgram(c.exe);
    EXPECT_EQ(loc.directory, c.dir) << c.exe;
    EXPECT_EQ(loc.path, c.path) << c.exe;
  }
}
