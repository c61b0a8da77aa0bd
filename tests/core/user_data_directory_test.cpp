/*
 * Checks which folder UserDataDirectory answers, that it makes the folder on demand, and that it
 * refuses bad names with an empty text and a warning. The fixture gives each test a fresh scratch
 * folder, and ScopedEnv points the environment at it. The guards are locals of the test body, so
 * the old values are back before TearDown removes the folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/file_system.h"
#include "core/warning.h"
#include "tests/core/system_calls.h"
#include "tests/core/utf8_path.h"

namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // A null value clears the variable. The old value is copied first, because a later change to the
  // environment may invalidate the pointer that getenv gave.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      SetEnv(name, value);
    else
      UnsetEnv(name);
  }
  ~ScopedEnv() {
    if (old_)
      SetEnv(name_, old_->c_str());
    else
      UnsetEnv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; the string literals used here
  // do.
  const char* name_;
  // Empty when the variable was not set, so the destructor clears it again instead of leaving it
  // set to an empty text.
  std::optional<std::string> old_;
};

// The variable that names the folder holding the data folders.
constexpr const char* kDataHome = kOnWindows ? "APPDATA" : "XDG_DATA_HOME";

class UserData : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run side by side out of each other's folder.
    root_ = fs::path(::testing::TempDir()) / ("user_data_" + std::to_string(getpid()));
    // Clears what a run that ended early may have left under the same id.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
};

TEST_F(UserData, InsideTheDataHomeMadeOnDemand) {
  // Only root_ exists so far, so the call has to make both xdg and breakout.
  ScopedEnv dataHome(kDataHome, (root_ / "xdg").string().c_str());
  TString dir = UserDataDirectory(Str("breakout"));
  EXPECT_EQ(StringToBytes(dir), Utf8Of(root_ / "xdg" / "breakout"));
  EXPECT_EQ(PathKind(dir), PATH_DIR);
  // Windows has no mode bits; the folder inherits the profile's permissions there.
  if (!kOnWindows) {
    // The mask leaves out the set-id and sticky bits; what remains must be 0700, access for the
    // owner alone.
    EXPECT_EQ(fs::status(root_ / "xdg" / "breakout").permissions() & fs::perms::all,
              fs::perms::owner_all);
  }
  // A second call finds it and leaves what the game saved there.
  SaveText(Str("best 42"), dir + Str("/scores.txt"));
  // The trailing slash must not show in the answer.
  EXPECT_EQ(UserDataDirectory(Str("breakout/")), dir);
  EXPECT_EQ(LoadText(dir + Str("/scores.txt")), Str("best 42"));
}

TEST_F(UserData, HomeLocalShareWhenXdgIsUnsetOrRelative) {
  if (kOnWindows) GTEST_SKIP() << "Windows has neither XDG_DATA_HOME nor ~/.local/share";
  ScopedEnv home("HOME", root_.string().c_str());
  const fs::path expected = root_ / ".local" / "share" / "studio" / "game";
  {
    // The inner scope ends this guard before the next one sets the same variable.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(StringToBytes(UserDataDirectory(Str("studio/game"))), expected.string());
  }
  // A relative value counts as unset, so the answer is the same folder under HOME.
  ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(StringToBytes(UserDataDirectory(Str("studio/game"))), expected.string());
  EXPECT_TRUE(fs::is_directory(expected));
}

TEST_F(UserData, NoAppDataNoDataFolder) {
  if (!kOnWindows) GTEST_SKIP() << "APPDATA names the data home on Windows only";
  // The cast gives both list elements one type; a bare nullptr beside a string literal would not
  // compile here.
  for (const char* value : {static_cast<const char*>(nullptr), "relative\\data"}) {
    ScopedEnv appData("APPDATA", value);
    testing::internal::CaptureStderr();
    EXPECT_EQ(UserDataDirectory(Str("game")), TString());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("APPDATA"), std::string::npos);
  }
}

TEST_F(UserData, BadNamesAndUnmakableFoldersAnswerEmptyWithAWarning) {
  ScopedEnv dataHome(kDataHome, root_.string().c_str());
  for (const char* name : {"", "/etc", "C:/games", "C:games", "..", "a/../../b", "a//b", "./a"}) {
    // Captured afresh for each name, so one name's warning cannot stand in for another's.
    testing::internal::CaptureStderr();
    EXPECT_EQ(UserDataDirectory(Str(name)), TString()) << name;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("warning: "), std::string::npos) << name;
  }
  EXPECT_EQ(PathKind(Str(Utf8Of(root_ / "b"))), PATH_NONE);
  // A file where the folder should be.
  SaveText(Str("x"), Str(Utf8Of(root_ / "taken")));
  testing::internal::CaptureStderr();
  EXPECT_EQ(UserDataDirectory(Str("taken")), TString());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("taken"), std::string::npos);
}

}  // namespace
