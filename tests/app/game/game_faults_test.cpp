// The real game executable under faults from outside: the display going away, Ctrl-C.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>

#include "tests/app/game/game_screen_support.h"
#include "tests/support/child_process.h"
#include "tests/support/x_server.h"

namespace fs = std::filesystem;

namespace {

// Resolved while the program's statics are set up: canonical throws when the file does not exist,
// so a missing game ends the test program before any test runs.
const fs::path kGame = fs::canonical(GAME_EXECUTABLE);

// The game past its start, in its frame loop: its title drawn on the screen.
bool WaitForTitle(const TXServer& x) {
  if (!WaitForGameWindow(x)) return false;
  const TRef<TPixmap> shot = ScreenshotWhen(x, "game_faults_title", TitleShows);
  // ScreenshotWhen answers its last shot even when the time bound passed, so the title is checked
  // once more here.
  return shot != nullptr && TitleShows(shot);
}

}  // namespace

TEST(GameFaults, LosingTheDisplayEndsTheGameAtOnceWithOneLine) {
  TXServer x("800x600x24");
  ASSERT_TRUE(x.Started());
  TChildProcess game(
      kGame.string(), {}, "",
      {{"DISPLAY", x.Display()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}, {"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_TRUE(WaitForTitle(x));
  // A game that had already ended by itself would otherwise pass for one that reacted to the lost
  // display.
  ASSERT_TRUE(game.Running());
  x.Stop();
  const auto lost = std::chrono::steady_clock::now();
  // The wait is longer than the 10 seconds allowed below, so a game that ends after 12 fails on
  // its time alone.
  ChildResult result = game.Wait(15000);
  const auto took = std::chrono::steady_clock::now() - lost;
  EXPECT_EQ(result.exitCode, 255) << result.err;
  EXPECT_LT(took, std::chrono::seconds(10)) << "the game kept running without its display";
  EXPECT_EQ(result.err, "The display connection was lost: the X server closed or went away\n");
}

TEST(GameFaults, CtrlCTakesTheSignalPath) {
  TXServer x("800x600x24");
  ASSERT_TRUE(x.Started());
  TChildProcess game(
      kGame.string(), {}, "",
      {{"DISPLAY", x.Display()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}, {"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_TRUE(WaitForTitle(x));
  game.Signal(SIGINT);
  ChildResult result = game.Wait(10000);
  EXPECT_EQ(result.exitCode, 255) << result.err;
  // SIGINT is number 2. The whole output is compared, so any further line fails too.
  EXPECT_EQ(result.out, "signal!:2\n");
  EXPECT_EQ(result.err, "Received Signal\n");
}

TEST(GameFaults, WithoutASoundOutputTheGameSaysSoOnceAndPlaysSilent) {
  TXServer x("800x600x24");
  ASSERT_TRUE(x.Started());
  TChildProcess game(kGame.string(), {}, "",
                     {{"DISPLAY", x.Display()},
                      {"LIBGL_ALWAYS_SOFTWARE", "1"},
                      {"SDL_AUDIODRIVER", "no-such-output"}});
  ASSERT_TRUE(WaitForTitle(x));
  ASSERT_TRUE(game.Running());
  // Escape is read while the title's prompt shows; a press waits for it.
  ASSERT_EQ(x.Run("xdotool", {"key", "Escape"}), 0);
  ChildResult result = game.Wait(20000);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string line = "warning: no sound output: ";
  const size_t at = result.err.find(line);
  ASSERT_NE(at, std::string::npos) << result.err;
  // The search resumes one character past the first match, so only a second warning can be found.
  EXPECT_EQ(result.err.find(line, at + 1), std::string::npos) << "said once: " << result.err;
  // Cut at the line's end, so the variable must be named in the warning itself: from 10 with the
  // newline at 60, 50 characters. Without a newline the rest of the text is taken.
  const std::string warning = result.err.substr(at, result.err.find('\n', at) - at);
  EXPECT_NE(warning.find("SDL_AUDIODRIVER"), std::string::npos) << warning;
}
