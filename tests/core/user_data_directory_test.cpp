#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/file_system.h"
#include "core/warning.h"

namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class UserData : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("user_data_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
};

TEST_F(UserData, InsideXdgDataHomeMadeOnDemand) {
  ScopedEnv xdg("XDG_DATA_HOME", (root_ / "xdg").c_str());
  TString dir = UserDataDirectory(Str("breakout"));
  EXPECT_EQ(StringToBytes(dir), (root_ / "xdg" / "breakout").string());
  EXPECT_EQ(PathKind(dir), PATH_DIR);
  struct stat info {};
  ASSERT_EQ(stat(StringToBytes(dir).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // A second call finds it and leaves what the game saved there.
  SaveText(Str("best 42"), dir + Str("/scores.txt"));
  EXPECT_EQ(UserDataDirectory(Str("breakout/")), dir);
  EXPECT_EQ(LoadText(dir + Str("/scores.txt")), Str("best 42"));
}

TEST_F(UserData, HomeLocalShareWhenXdgIsUnsetOrRelative) {
  ScopedEnv home("HOME", root_.c_str());
  const fs::path expected = root_ / ".local" / "share" / "studio" / "game";
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(StringToBytes(UserDataDirectory(Str("studio/game"))), expected.string());
  }
  ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(StringToBytes(UserDataDirectory(Str("studio/game"))), expected.string());
  EXPECT_TRUE(fs::is_directory(expected));
}

TEST_F(UserData, BadNamesAndUnmakableFoldersAnswerEmptyWithAWarning) {
  ScopedEnv xdg("XDG_DATA_HOME", root_.c_str());
  for (const char* name : {"", "/etc", "..", "a/../../b", "a//b", "./a"}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(UserDataDirectory(Str(name)), TString()) << name;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("warning: "), std::string::npos) << name;
  }
  EXPECT_EQ(PathKind(Str((root_ / "b").string())), PATH_NONE);
  // A file where the folder should be.
  SaveText(Str("x"), Str((root_ / "taken").string()));
  testing::internal::CaptureStderr();
  EXPECT_EQ(UserDataDirectory(Str("taken")), TString());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("taken"), std::string::npos);
}

}  // namespace
