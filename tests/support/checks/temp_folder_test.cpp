/*
 * Checks that two folders made with the same prefix differ, that a new one starts empty and is
 * removed with nested contents, and that File joins names with a forward slash.
 */
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(TempFolder, IsMadeFreshAndGoesWithItsContents) {
  // Outlives the inner block, so the path can be checked after the destructors have run.
  fs::path kept;
  {
    TTempFolder first("temp_check");
    TTempFolder second("temp_check");
    kept = first.Path();
    EXPECT_TRUE(fs::is_directory(first.Path()));
    EXPECT_NE(first.Path(), second.Path());
    EXPECT_TRUE(fs::is_empty(first.Path()));
    fs::create_directory(first.Path() / "inner");
    std::ofstream(SystemPath(first.File("inner/file.txt"))) << "text";
    EXPECT_TRUE(fs::exists(first.Path() / "inner" / "file.txt"));
  }
  EXPECT_FALSE(fs::exists(kept));
}

TEST(TempFolder, FileNamesUseForwardSlashes) {
  TTempFolder folder("temp_check");
  const std::string name = folder.File("a.txt");
  EXPECT_EQ(name.find('\\'), std::string::npos) << name;
  EXPECT_EQ(name.substr(name.size() - 6), "/a.txt");
}
