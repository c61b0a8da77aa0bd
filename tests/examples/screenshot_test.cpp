#include <unistd.h>

#include <filesystem>

#include "pixmap/pixmap_loader.h"
#include "tests/examples/example_run.h"

namespace fs = std::filesystem;

TEST(ScreenshotExample, SavesTheSceneAsPngFilesAndShowsTheLastOneLoadedBack) {
  const fs::path data =
      fs::temp_directory_path() / ("screenshot_example_" + std::to_string(getpid()));
  fs::remove_all(data);
  const fs::path folder = data / "quorvex-screenshot-example";
  {
    ExampleRun run("screenshot", {{"XDG_DATA_HOME", data.string()}});
    ASSERT_TRUE(run.Ready());
    // Before any shot: nothing in the corner.
    TRef<TPixmap> before = run.Screenshot();
    ASSERT_TRUE(before != nullptr);
    EXPECT_PIXEL(before, 485, 390, 20, 30, 60);
    EXPECT_FALSE(fs::exists(folder / "shot-1.png"));

    ASSERT_TRUE(run.Do({"key", "--delay", "80", "s", "F12"}));
    TRef<TPixmap> after = run.ScreenshotWhen([](const TRef<TPixmap>& shot) {
      return ShowsPixels(shot, {{485, 390, {255, 0, 0}}, {555, 390, {0, 0, 255}}});
    });
    ASSERT_TRUE(after != nullptr);
    // The scene at a quarter of its size, loaded back from the last file: red, green and blue
    // bars from (470, 365), (505, 365) and (540, 365), each 30 by 50.
    EXPECT_PIXEL(after, 485, 390, 255, 0, 0);
    EXPECT_PIXEL(after, 520, 390, 0, 255, 0);
    EXPECT_PIXEL(after, 555, 390, 0, 0, 255);
    EXPECT_PIXEL(after, 485, 425, 20, 30, 60);
    ChildResult result = run.PressEscape();
    EXPECT_EQ(result.exitCode, 0) << result.err;
  }
  // Each press made a file; each holds the whole scene without the text drawn after the grab.
  EXPECT_FALSE(fs::exists(folder / "shot-3.png"));
  for (const char* name : {"shot-1.png", "shot-2.png"}) {
    SCOPED_TRACE(name);
    TRef<TPixmap> shot = LoadPixmapFrom(Str((folder / name).string()));
    ASSERT_TRUE(shot != nullptr);
    EXPECT_EQ(shot->width, 640);
    EXPECT_EQ(shot->height, 480);
    EXPECT_PIXEL(shot, 100, 160, 255, 0, 0);
    EXPECT_PIXEL(shot, 240, 160, 0, 255, 0);
    EXPECT_PIXEL(shot, 380, 160, 0, 0, 255);
    EXPECT_PIXEL(shot, 170, 160, 255, 255, 255);
    EXPECT_PIXEL(shot, 240, 50, 255, 255, 255);
    EXPECT_PIXEL(shot, 240, 40, 20, 30, 60);
    // Where the message and the corner picture are drawn, only the clear colour.
    EXPECT_EQ(CountNear(shot, 0, 0, 640, 40, {20, 30, 60}, 0), 640 * 40);
    EXPECT_EQ(CountNear(shot, 0, 280, 640, 480, {20, 30, 60}, 0), 640 * 200);
  }
  fs::remove_all(data);
}
