// A load that fails answers null as before, and says once on standard error which file and why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "audio/music_stream.h"
#include "audio/sound.h"
#include "core/bank.h"
#include "core/file_system.h"
#include "core/stream.h"
#include "core/warning.h"
#include "engine/modules.h"
#include "pixmap/pixel_format.h"
#include "pixmap/pixmap_loader.h"
#include "render2d/draw_text.h"
#include "render2d/image_functions.h"
#include "tests/support/environment.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a scratch folder that holds one file, junk.bin, which exists and can be read but
// is in no format the loaders know. That separates the two main reasons for a failed load: a
// missing file and unreadable contents.
class LoadWarnings : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Has to come before the modules start, as SDL picks its audio driver when audio starts.
    SetEnvironment("SDL_AUDIODRIVER", "dummy");
    InitAllModules();
  }
  void SetUp() override {
    // The process id keeps test programs running at the same time from sharing a folder.
    dir_ = fs::path(::testing::TempDir()) / ("load_warnings_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // a test loads it.
    std::ofstream(dir_ / "junk.bin") << "these bytes are no picture, sound or font";
  }
  void TearDown() override { fs::remove_all(dir_); }

  TString Path(const char* name) const { return Str((dir_ / name).string()); }
  std::string Name(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// Runs a load that must fail and answers what it wrote to standard error.
std::string FailedLoad(const std::function<bool()>& load) {
  testing::internal::CaptureStderr();
  const bool gotNull = load();
  std::string err = testing::internal::GetCapturedStderr();
  // Not an ASSERT, which gtest allows only in functions that return nothing. The text is still
  // returned, so the caller's own check runs too.
  EXPECT_TRUE(gotNull) << "the load did not answer null";
  return err;
}

// The whole of standard error is compared, so a second warning about the same failure, say from a
// loader called by another loader, would fail the row.
TEST_F(LoadWarnings, OneLineNamingTheFileAndTheReason) {
  const struct {
    // The word the warning uses for what was being loaded. LoadImageFile is expected to say
    // "picture", just as LoadPixmapFrom does.
    const char* kind;
    const char* file;
    std::function<bool(const TString&)> load;
    const char* reason;
  } cases[] = {
      {"picture", "missing.png", [](const TString& p) { return LoadPixmapFrom(p) == nullptr; },
       "no such file"},
      {"picture", "junk.bin", [](const TString& p) { return LoadPixmapFrom(p) == nullptr; },
       "not a picture the loaders read, or a damaged one"},
      {"picture", ".", [](const TString& p) { return LoadPixmapFrom(p) == nullptr; },
       "it is a folder"},
      {"picture", "missing.png", [](const TString& p) { return LoadImageFile(p, -1) == nullptr; },
       "no such file"},
      {"sound", "missing.ogg", [](const TString& p) { return LoadSoundFile(p, 0) == nullptr; },
       "no such file"},
      {"sound", "junk.bin", [](const TString& p) { return LoadSoundFile(p, 0) == nullptr; },
       "not a sound the loaders read, or a damaged one"},
      {"font", "missing.ttf",
       [](const TString& p) { return OpenFontFile(BoxString(p), 12, 0) == nullptr; },
       "no such file"},
      {"font", "junk.bin",
       [](const TString& p) { return OpenFontFile(BoxString(p), 12, 0) == nullptr; },
       "not a font the loaders read, or a damaged one"},
      {"bank", "missing.bin", [](const TString& p) { return LoadBankFrom(p) == nullptr; },
       "no such file"},
      {"object file", "missing.dat", [](const TString& p) { return LoadObjectFile(p) == nullptr; },
       "no such file"},
  };
  for (const auto& c : cases) {
    // The "." row stands for the scratch folder itself. Joining it like a file name would put "/."
    // at the end of the name in the expected warning.
    const std::string name = std::string(c.file) == "." ? dir_.string() : Name(c.file);
    std::string err = FailedLoad([&] { return c.load(Str(name)); });
    EXPECT_EQ(err, "warning: cannot load " + std::string(c.kind) + " \"" + name +
                       "\": " + c.reason + "\n")
        << c.kind << " " << c.file;
  }
}

// The engine works in the program's folder, not the shell's: a relative name says which file it
// led to and from which working folder; an absolute name is that file already.
TEST_F(LoadWarnings, RelativeNamesSayWhereTheyLedAndAbsoluteNamesStandAlone) {
  // Needs no reason column, as every file named here is missing. For "gfx/missing.png" the folder
  // is missing too, and the reason stays "no such file".
  const struct {
    const char* kind;
    const char* file;
    std::function<bool(const TString&)> load;
  } cases[] = {
      {"picture", "missing.png", [](const TString& p) { return LoadPixmapFrom(p) == nullptr; }},
      {"picture", "gfx/missing.png",
       [](const TString& p) { return LoadImageFile(p, -1) == nullptr; }},
      {"picture", "missing.png",
       [](const TString& p) { return LoadImageStrip(p, 4, 4, 0, 1, -1) == nullptr; }},
      {"sound", "missing.ogg", [](const TString& p) { return LoadSoundFile(p, 0) == nullptr; }},
      {"music", "missing.ogg", [](const TString& p) { return OpenMusicStream(p, 0) == nullptr; }},
      {"font", "missing.ttf",
       [](const TString& p) { return OpenFontFile(BoxString(p), 12, 0) == nullptr; }},
      {"bank", "missing.bin", [](const TString& p) { return LoadBankFrom(p) == nullptr; }},
      {"object file", "missing.dat", [](const TString& p) { return LoadObjectFile(p) == nullptr; }},
  };
  // The working folder belongs to the whole process, so it is noted here and put back at the end.
  const TString previous = WorkingDirectory();
  // Stops the test if the change fails, since the relative names would then lead to some other
  // folder and every row would fail for the wrong reason.
  ASSERT_EQ(SetWorkingDirectory(Str(dir_.string())), 1);
  // The folder as the system names it, links resolved, in the engine's forward slashes.
  const std::string folder = fs::current_path().generic_string();
  for (const auto& c : cases) {
    const std::string relative = FailedLoad([&] { return c.load(Str(c.file)); });
    EXPECT_EQ(relative, "warning: cannot load " + std::string(c.kind) + " \"" + c.file + "\" (" +
                            folder + "/" + c.file + ", relative to the working folder " + folder +
                            "): no such file\n")
        << c.kind << " " << c.file;
    // Names the same file in full, so only the part in parentheses may disappear from the warning.
    const std::string absolute = folder + "/" + c.file;
    EXPECT_EQ(
        FailedLoad([&] { return c.load(Str(absolute)); }),
        "warning: cannot load " + std::string(c.kind) + " \"" + absolute + "\": no such file\n")
        << c.kind << " " << absolute;
  }
  // The failed expectations above do not end the test, so this line is still reached after them.
  // It also has to run before TearDown, because Windows does not remove a folder that is a
  // process's working folder.
  SetWorkingDirectory(previous);
}

TEST_F(LoadWarnings, ImageStripWithTooFewCellsSaysHowManyThereAre) {
  // An 8 by 8 picture cut into cells of 4 by 4 holds 2 x 2 = 4 of them, numbered 0 to 3. The load
  // asks for 4 cells starting at cell 1, so it needs cells 1 to 4, and the last does not exist.
  // The count alone would fit; the start pushes it over.
  TRef<TPixmap> picture = AllocPixmap(8, 8, PIXFMT_RGBA8888, 4);
  std::string err =
      FailedLoad([&] { return LoadImageStrip(TRef<TObject>(picture), 4, 4, 1, 4, -1) == nullptr; });
  EXPECT_NE(err.find("picture holds 4 cells of 4 by 4, not cells 1 to 4"), std::string::npos)
      << err;
  // One line break means one warning.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(LoadWarnings, SilencedByTheGame) {
  SetWarningsEnabled(0);
  // FailedLoad still checks for null, so silence changes only what is written, not what the load
  // answers.
  std::string err = FailedLoad([&] { return LoadSoundFile(Path("missing.ogg"), 0) == nullptr; });
  // Comes before the check so that the tests that follow find warnings on again.
  SetWarningsEnabled(1);
  EXPECT_EQ(err, "");
}

}  // namespace
