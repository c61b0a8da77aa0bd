/*
 * Runs KeepShot with its variable unset, with a folder it has to make, and with a folder or source
 * file that makes the copy fail. Each test gets a fresh temporary folder holding one small source
 * file. The fixture saves the variable before a test and restores it afterwards, so the tests may
 * change it freely.
 */
#include "tests/support/shot_copy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The variable as the test found it comes back afterwards: the checks may themselves run under
// the script that sets it.
class KeepShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string at once, because a later change to the environment may invalidate the
    // pointer from getenv.
    if (const char* value = std::getenv("QUORVEX_SHOT_DIR")) saved_ = value;
    // The 15 bytes include the literal's closing NUL (8 + 6 + 1), so the comparison also covers
    // line-end bytes and a NUL.
    Write(folder_.Path() / "shot.png", std::string("\x89PNG\r\n\x1a\n first", 15));
  }
  void TearDown() override {
    if (saved_)
      SetEnvironment("QUORVEX_SHOT_DIR", *saved_);
    else
      UnsetEnvironment("QUORVEX_SHOT_DIR");
  }
  std::string Shot() const { return (folder_.Path() / "shot.png").string(); }

  TTempFolder folder_{"keep_shot"};
  std::optional<std::string> saved_;
};

}  // namespace

TEST_F(KeepShotTest, WithoutTheVariableNothingIsCopied) {
  UnsetEnvironment("QUORVEX_SHOT_DIR");
  EXPECT_TRUE(KeepShot(Shot(), "keep_shot_unset"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "keep_shot_unset.png"));
  // One entry is shot.png alone: no copy landed beside the source.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 1);
}

TEST_F(KeepShotTest, CopiesIntoTheNamedFolderMadeOnDemandAndReplacesAnOlderCopy) {
  const fs::path shots = folder_.Path() / "docs" / "shots";
  SetEnvironment("QUORVEX_SHOT_DIR", shots.string());
  ASSERT_TRUE(KeepShot(Shot(), "title"));
  EXPECT_EQ(Read(shots / "title.png"), Read(Shot()));

  // 14 bytes over the former 15: without truncation the old last byte would remain and the
  // comparison would fail.
  Write(Shot(), "second picture");
  ASSERT_TRUE(KeepShot(Shot(), "title"));
  EXPECT_EQ(Read(shots / "title.png"), "second picture");
}

TEST_F(KeepShotTest, AnswersFalseWhenTheCopyCannotBeMade) {
  // A folder that cannot be made, under a plain file; and a screenshot that is not there.
  Write(folder_.Path() / "plain", "x");
  SetEnvironment("QUORVEX_SHOT_DIR", (folder_.Path() / "plain" / "shots").string());
  EXPECT_FALSE(KeepShot(Shot(), "title"));
  SetEnvironment("QUORVEX_SHOT_DIR", (folder_.Path() / "shots").string());
  EXPECT_FALSE(KeepShot((folder_.Path() / "missing.png").string(), "title"));
  // KeepShot may have made the folder by now, but it opens the source before the target, so no
  // empty picture is left behind.
  EXPECT_FALSE(fs::exists(folder_.Path() / "shots" / "title.png"));
}
