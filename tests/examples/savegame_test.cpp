/*
 * Checks that the savegame example brings back a saved state, first on a key press and then at its
 * next start. Both runs get the same XDG_DATA_HOME, so the second finds what the first wrote, and
 * between them the test reads those files itself.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/examples/example_run.h"

namespace fs = std::filesystem;

TEST(SaveGameExample, LoadsWhatWasSavedAndContinuesItAtTheNextStart) {
  // The process id keeps test processes running at the same time apart. Clearing the folder first
  // matters because a leftover save would be continued and move the player's starting place.
  const fs::path data =
      fs::temp_directory_path() / ("savegame_example_" + std::to_string(getpid()));
  fs::remove_all(data);
  const std::vector<std::pair<std::string, std::string>> env{{"XDG_DATA_HOME", data.string()}};
  const Rgb player{0, 120, 255}, gem{255, 220, 0}, black{0, 0, 0};
  {
    ExampleRun run("savegame", env);
    ASSERT_TRUE(run.Ready());
    // Three steps right take the gem at 160 and save; seven more take the gem at 300; loading
    // brings back the saved state: the player at 160, the second gem back, the score 1.
    ASSERT_TRUE(run.Do({"key", "--delay", "60", "Right", "Right", "Right", "s"}));
    ASSERT_TRUE(run.Do(
        {"key", "--delay", "60", "Right", "Right", "Right", "Right", "Right", "Right", "Right"}));
    TRef<TPixmap> before = run.ScreenshotWhen([&](const TRef<TPixmap>& shot) {
      return ShowsPixels(shot, {{300, 240, player}, {99, 48, gem}});
    });
    ASSERT_TRUE(before != nullptr);
    EXPECT_PIXEL(before, 300, 240, player.r, player.g, player.b);
    EXPECT_PIXEL(before, 85, 48, gem.r, gem.g, gem.b);
    EXPECT_PIXEL(before, 99, 48, gem.r, gem.g, gem.b);
    ASSERT_TRUE(run.Do({"key", "l"}));
    TRef<TPixmap> loaded = run.ScreenshotWhen([&](const TRef<TPixmap>& shot) {
      return ShowsPixels(shot, {{160, 240, player}, {300, 240, gem}});
    });
    ASSERT_TRUE(loaded != nullptr);
    EXPECT_PIXEL(loaded, 160, 240, player.r, player.g, player.b);
    EXPECT_PIXEL(loaded, 300, 240, gem.r, gem.g, gem.b);
    // Seven steps led from 160 to 300, so a step is 20 pixels and the player began at 100, which
    // must now be empty.
    EXPECT_PIXEL(loaded, 100, 240, black.r, black.g, black.b);
    EXPECT_PIXEL(loaded, 85, 48, gem.r, gem.g, gem.b);
    EXPECT_PIXEL(loaded, 99, 48, black.r, black.g, black.b);
    ChildResult result = run.PressEscape();
    EXPECT_EQ(result.exitCode, 0) << result.err;
  }
  const fs::path folder = data / "quorvex-savegame-example";
  EXPECT_TRUE(fs::is_regular_file(folder / "game.sav"));
  std::ifstream counter(folder / "saves.bin", std::ios::binary);
  char saves[4] = {};
  counter.read(saves, 4);
  // At least four bytes must be there, but only the first is compared, with the one save made.
  EXPECT_EQ(counter.gcount(), 4);
  EXPECT_EQ(saves[0], 1);
  {
    // Started again, the saved game continues.
    ExampleRun run("savegame", env);
    ASSERT_TRUE(run.Ready());
    // No key is sent in this run, so a player at 160 instead of 100 comes from the saved game.
    TRef<TPixmap> again = run.Screenshot();
    ASSERT_TRUE(again != nullptr);
    EXPECT_PIXEL(again, 160, 240, player.r, player.g, player.b);
    EXPECT_PIXEL(again, 100, 240, black.r, black.g, black.b);
    EXPECT_PIXEL(again, 440, 240, gem.r, gem.g, gem.b);
    ChildResult result = run.PressEscape();
    EXPECT_EQ(result.exitCode, 0) << result.err;
  }
  fs::remove_all(data);
}
