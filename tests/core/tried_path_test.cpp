/*
 * Checks both answers of DescribeTriedPath: a relative name gives the full path it led to and the
 * working folder, while a name that already fixes its place gives an empty text. The expected
 * texts are built from the live working folder.
 */
#include "core/tried_path.h"

#include <gtest/gtest.h>

#include <string>

#include "core/file_system.h"

namespace {

TEST(TriedPath, RelativeNamesLeadFromTheWorkingFolder) {
  const std::string folder = StringToBytes(WorkingDirectory());
  // A root parent already ends in the separator, so the last row adds none: from /work,
  // "../boom.ogg" gives /boom.ogg, not //boom.ogg.
  const std::string parent = StringToBytes(ParentDirectory(WorkingDirectory()));
  const struct {
    const char* name;
    std::string expected;
  } cases[] = {
      {"boom.ogg", folder + "/boom.ogg, relative to the working folder " + folder},
      {"./sfx/boom.ogg", folder + "/sfx/boom.ogg, relative to the working folder " + folder},
      {"sfx\\boom.ogg", folder + "/sfx/boom.ogg, relative to the working folder " + folder},
      {"../boom.ogg",
       parent + (parent == "/" ? "" : "/") + "boom.ogg, relative to the working folder " + folder},
  };
  for (const auto& c : cases) EXPECT_EQ(DescribeTriedPath(Str(c.name)), c.expected) << c.name;
}

TEST(TriedPath, NamesThatSayWhereTheyAreNeedNoMore) {
  for (const char* name : {"", "/usr/share/boom.ogg", "\\\\server\\boom.ogg", "C:/game/boom.ogg",
                           "C:\\game\\boom.ogg", "data::scores.dat"})
    EXPECT_EQ(DescribeTriedPath(Str(name)), "") << name;
}

}  // namespace
