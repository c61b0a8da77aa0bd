#pragma once

#include <array>
#include <cstdint>

#include "audio/sound.h"

// GET 100!: touch the 100 drifting squares to turn them red, against the clock.
//
// The game is a sequence of frames; each phase is one method, so that the program's loop (Run)
// and the tests drive exactly the same rules frame by frame.
class TGame {
 public:
  static constexpr int kItems = 100;
  static constexpr int kScreenWidth = 800;
  static constexpr int kScreenHeight = 600;

  // Item table columns.
  enum Column { KIND = 0, X = 1, Y = 2, STEP_X = 3, STEP_Y = 4 };
  enum Kind { GREEN = 0, RED = 1 };

  // LoadSounds, then OpenDisplay.
  void Start();
  // Loads the three sounds from the working directory and starts the music. A sound that cannot
  // be loaded ends the program when it is first played (the music at once).
  void LoadSounds();
  // Opens the 800 by 600 full-screen display at 50 Hz and hides the pointer.
  void OpenDisplay();

  // Title screen: EnterTitle once, then TitleFrame until it answers true (left click).
  void EnterTitle();
  bool TitleFrame();

  // A run: StartRun once, RunFrame until it answers true (all 100 red), then EndRun.
  void StartRun();
  bool RunFrame();
  // Keeps a new best time, then holds the final frame on screen for five seconds.
  void EndRun();

  // The whole game: Start, then title screens and runs until Escape ends the program.
  [[noreturn]] void Run();

  int32_t Item(int row, Column column) const { return items_[row][column]; }
  void SetItem(int row, Column column, int32_t value) { items_[row][column] = value; }
  int32_t RedCount() const { return redCount_; }
  int32_t RunSeconds() const { return runSeconds_; }
  int32_t BestSeconds() const { return bestSeconds_; }
  int32_t RunStartMillis() const { return runStartMillis_; }
  // The message the last frame of a run showed: "NEW BEST!", "TOO SLOW!" or empty.
  const char* Verdict() const { return verdict_; }

 private:
  void DrawBackgroundLines(double colourRange);
  void MoveItem(int row);

  // Rows 1 to 100 are the items; row 0 is never used.
  std::array<std::array<int32_t, 5>, kItems + 1> items_{};
  std::array<TRef<TSound>, 2> hitSounds_;
  TRef<TSound> music_;
  int32_t pointerX_ = 0;
  int32_t pointerY_ = 0;
  int32_t runStartMillis_ = 0;
  int32_t runSeconds_ = 0;
  int32_t bestSeconds_ = 9999;
  int32_t redCount_ = 0;
  const char* verdict_ = "";
};

// The game itself, started by RunEngine once every engine module is initialised.
void RunGame();
