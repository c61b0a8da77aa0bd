// The real game executable on a private 800 by 600 X server: what a player sees and hears.
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "pixmap/modules.h"
#include "pixmap/pixmap.h"
#include "pixmap/pixmap_loader.h"
#include "tests/app/game/game_screen_support.h"
#include "tests/support/child_process.h"
#include "tests/support/x_server.h"

namespace fs = std::filesystem;

namespace {

fs::path TempPath(const std::string& name) {
  return fs::temp_directory_path() / (name + "_" + std::to_string(getpid()));
}

// Items are solid squares: count the connected patches of item colour big enough to be one.
int CountItems(const TRef<TPixmap>& p) {
  const int w = p->width;
  const int h = p->height;
  std::vector<uint8_t> seen(static_cast<size_t>(w * h), 0);
  int items = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (seen[y * w + x]) continue;
      Rgb c = At(p, x, y);
      if (!IsRed(c) && !IsGreen(c)) continue;
      const bool red = IsRed(c);
      int size = 0;
      std::vector<std::pair<int, int>> todo{{x, y}};
      seen[y * w + x] = 1;
      while (!todo.empty()) {
        auto [px, py] = todo.back();
        todo.pop_back();
        ++size;
        for (auto [nx, ny] : {std::pair{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}}) {
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny * w + nx]) continue;
          Rgb n = At(p, nx, ny);
          if (red ? !IsRed(n) : !IsGreen(n)) continue;
          seen[ny * w + nx] = 1;
          todo.push_back({nx, ny});
        }
      }
      if (size >= 9) ++items;  // a square cut by the screen edge still counts
    }
  }
  return items;
}

std::vector<int16_t> DecodeOgg(const std::string& path, int& channels) {
  OggVorbis_File vf;
  std::vector<int16_t> pcm;
  if (ov_fopen(path.c_str(), &vf) != 0) return pcm;
  channels = ov_info(&vf, -1)->channels;
  char buffer[8192];
  int section = 0;
  long n;
  while ((n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) {
    const auto* s = reinterpret_cast<const int16_t*>(buffer);
    pcm.insert(pcm.end(), s, s + n / 2);
  }
  ov_clear(&vf);
  return pcm;
}

std::vector<int16_t> ReadCapture(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

const fs::path kGame = fs::canonical(GAME_EXECUTABLE);

}  // namespace

TEST(GameProcess, TitleScreenARunTheMusicAndEscape) {
  TXServer x("800x600x24");
  ASSERT_TRUE(x.Started());
  const fs::path capture = TempPath("game_audio.raw");
  // Started from another directory, the game still finds its sounds next to it.
  TChildProcess game(kGame.string(), {}, fs::temp_directory_path().string(),
                     {{"DISPLAY", x.Display()},
                      {"LIBGL_ALWAYS_SOFTWARE", "1"},
                      {"SDL_AUDIODRIVER", "disk"},
                      {"SDL_DISKAUDIOFILE", capture.string()}});
  ASSERT_TRUE(WaitForGameWindow(x));

  TRef<TPixmap> title = ScreenshotWhen(x, "game_title", TitleShows);
  ASSERT_TRUE(title != nullptr);
  const Heading heading = CountHeading(title);
  // "GET 100!" twice, in red and in green, scaled 12 by 15.
  EXPECT_GT(heading.red, 2000);
  EXPECT_GT(heading.green, 2000);

  // A click far from the middle starts a run: 100 items spread over the screen. Items of one
  // colour that touch count as one, and the places are random, so a run with 16 such merges was
  // seen; the lower bound only has to tell a run from the title.
  ASSERT_EQ(x.Run("xdotool", {"mousemove", "2", "598", "click", "1"}), 0);
  TRef<TPixmap> run = ScreenshotWhen(x, "game_run", [&](const TRef<TPixmap>& shot) {
    return CountHeading(shot).red < heading.red / 2;
  });
  ASSERT_TRUE(run != nullptr);
  const int items = CountItems(run);
  EXPECT_GE(items, 70);
  EXPECT_LE(items, 100);

  // The music checked below: the game plays on, however slowly, until the capture holds it.
  const size_t skip = 2 * 8192;  // past the start, where the first block ramps in
  const size_t length = 2 * 44100;
  const auto musicStart = [](const std::vector<int16_t>& captured) {
    size_t start = 0;
    while (start < captured.size() && captured[start] == 0) ++start;
    return start & ~size_t{1};
  };
  WaitUntil(
      [&] {
        const std::vector<int16_t> captured = ReadCapture(capture);
        return captured.size() > musicStart(captured) + skip + length;
      },
      kWaitBoundMillis, 200);

  ASSERT_EQ(x.Run("xdotool", {"key", "Escape"}), 0);
  ChildResult result = game.Wait(20000);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out.find("signal!"), std::string::npos) << result.out;

  // The device played the music: after the start, the capture is the decoded file, sample for
  // sample, for the second of the title screen the test looks at.
  int channels = 0;
  std::vector<int16_t> music = DecodeOgg((kGame.parent_path() / "m.ogg").string(), channels);
  ASSERT_EQ(channels, 2);
  std::vector<int16_t> captured = ReadCapture(capture);
  fs::remove(capture);
  const size_t start = musicStart(captured);
  ASSERT_GT(captured.size(), start + skip + length);
  size_t same = 0;
  for (size_t i = skip; i < skip + length; ++i) same += captured[start + i] == music[i];
  EXPECT_EQ(same, length);
}

TEST(GameProcess, AMissingMusicFileEndsTheProgramWithAnError) {
  TXServer x("800x600x24");
  ASSERT_TRUE(x.Started());
  const fs::path folder = TempPath("game_without_music");
  fs::create_directories(folder);
  for (const char* file : {"1.ogg", "2.ogg"})
    fs::copy_file(kGame.parent_path() / file, folder / file);
  fs::copy_file(kGame, folder / "get100");
  TChildProcess game((folder / "get100").string(), {}, "",
                     {{"DISPLAY", x.Display()}, {"SDL_AUDIODRIVER", "dummy"}});
  ChildResult result = game.Wait(20000);
  fs::remove_all(folder);
  EXPECT_EQ(result.exitCode, 255);
  EXPECT_NE(result.err.find("Null object"), std::string::npos) << result.err;
}
