#include "app/game.h"

#include "core/application.h"
#include "graphics/open_graphics.h"
#include "render2d/draw_primitives.h"
#include "render2d/draw_state.h"
#include "render2d/draw_text.h"
#include "system/input.h"
#include "system/system_driver.h"
#include "system/timer.h"
#include "util/random.h"

namespace {

TString Decimal(int32_t value) {
  return StringFromInt(value);
}

// Differences of ElapsedMillis readings stay right when the clock wraps round.
int32_t MillisSince(int32_t start) {
  // The subtraction is unsigned because signed overflow is undefined: from 2147483600 to a wrapped
  // reading of -2147483600 it gives 96.
  return static_cast<int32_t>(static_cast<uint32_t>(ElapsedMillis()) -
                              static_cast<uint32_t>(start));
}

// Draws again until the step is not 0, so an item starts with movement on both axes.
int32_t NonZeroStep() {
  int32_t step = 0;
  while (step == 0) step = RandomInt(-2, 2);
  return step;
}

}  // namespace

void TGame::Start() {
  LoadSounds();
  OpenDisplay();
}

void TGame::LoadSounds() {
  // The index is the kind an item has when it is touched, so this sound goes with a green one
  // turning red.
  hitSounds_[GREEN] = LoadSoundFile(Str("1.ogg"), 0);
  hitSounds_[RED] = LoadSoundFile(Str("2.ogg"), 0);
  music_ = LoadSoundFile(Str("m.ogg"), SOUNDFLAG_LOOP);
  // The music is started once and loops for the life of the program.
  PlaySoundOn(music_, nullptr);
}

void TGame::OpenDisplay() {
  OpenGraphics(kScreenWidth, kScreenHeight, 16, 50, 0);
  HidePointer();
}

void TGame::EnterTitle() {
  SetDrawAlpha(0.75f);
  SetDrawBlend(BLEND_ADDITIVE);
  // Clicks made during a run or the pause after it must not start the next run.
  ClearMouseHits();
}

bool TGame::TitleFrame() {
  // The title is drawn twice, 10 pixels apart; under additive blending the red and green copies
  // add up to yellow where they overlap.
  SetDrawColor(255, 0, 0);
  SetDrawScale(12, 15);
  DrawString(Str("GET 100!"), 15, 15);
  SetDrawColor(0, 255, 0);
  DrawString(Str("GET 100!"), 25, 25);

  SetDrawColor(255, 255, 0);
  SetDrawScale(5, 2);
  DrawString(Str("collect 100 green"), 50, 230);
  DrawString(Str("avoid the evil red!"), 20, 270);

  SetDrawColor(0, 255, 255);
  DrawString(Str("-best time-"), 170, 340);

  SetDrawColor(255, 255, 255);
  TString best = Decimal(bestSeconds_) + Str(" secs.");
  // Half of the horizontal scale 5 is 2.5, so this centres the text on x = 400: a width of 80 is
  // drawn 400 wide and starts at 200.
  DrawString(best, 400.0f - static_cast<float>(StringWidth(best)) * 2.5f, 380);

  SetDrawColor(128, 255, 0);
  TString last = Str("Last: ") + Decimal(runSeconds_) + Str(" secs.");
  DrawString(last, 400.0f - static_cast<float>(StringWidth(last)) * 2.5f, 450);

  SetDrawColor(255, 255, 255);
  // The prompt blinks; Escape is only looked at while it shows, so a press in the dark phase
  // waits in the hit count until the prompt comes back.
  if (ElapsedMillis() % 500 > 250) {
    DrawString(Str("Click mouse to play!"), 0, 530);
    if (KeyWasHit(KEY_ESCAPE)) EndProgram();
  }

  DrawBackgroundLines(20);
  FlipGraphics(-1);
  ClearGraphics();
  return MouseWasHit(MOUSE_LEFT) != 0;
}

void TGame::DrawBackgroundLines(double colourRange) {
  for (int line = 0; line < 100; ++line) {
    // Separate locals fix the order of the random draws; as arguments of one call they could be
    // evaluated in any order.
    const auto blue = static_cast<int32_t>(RandomDouble(colourRange, 0));
    const auto green = static_cast<int32_t>(RandomDouble(colourRange, 0));
    const auto red = static_cast<int32_t>(RandomDouble(colourRange, 0));
    SetDrawColor(red, green, blue);
    const auto y = static_cast<float>(RandomDouble(kScreenHeight, 0));
    DrawFilledRect(0, y, kScreenWidth, 1);
  }
}

void TGame::StartRun() {
  for (int row = 1; row <= kItems; ++row) {
    items_[row][KIND] = GREEN;
    items_[row][X] = RandomInt(kScreenWidth, 1);
    items_[row][Y] = RandomInt(kScreenHeight, 1);
    items_[row][STEP_X] = NonZeroStep();
    items_[row][STEP_Y] = NonZeroStep();
  }
  // The clock starts only after the table is filled. The old runSeconds_ stays until the first
  // MoveItem call replaces it.
  runStartMillis_ = ElapsedMillis();
  verdict_ = "";
}

bool TGame::RunFrame() {
  SetDrawScale(1, 1);
  pointerX_ = MousePosX();
  pointerY_ = MousePosY();
  redCount_ = 0;

  SetDrawColor(255, 255, 0);
  DrawFilledOval(static_cast<float>(pointerX_ - 1), static_cast<float>(pointerY_ - 1), 3, 3);

  DrawBackgroundLines(40);

  SetDrawColor(255, 255, 255);
  SetDrawLineWidth(5);
  for (int row = 1; row <= kItems; ++row) MoveItem(row);
  runSeconds_ = MillisSince(runStartMillis_) / 1000;

  SetDrawColor(80, 0, 80);
  SetDrawScale(6, 6);
  if (KeyWasHit(KEY_ESCAPE)) EndProgram();
  TString time = Str("Time:") + Decimal(runSeconds_);
  DrawString(time, static_cast<float>(400 - StringWidth(time) * 3), 40);

  SetDrawColor(0, 0, 80);
  SetDrawScale(30, 30);
  TString count = Decimal(redCount_);
  DrawString(count, static_cast<float>(400 - StringWidth(count) * 15), 120);

  SetDrawColor(255, 255, 255);
  SetDrawScale(8, 2);
  if (redCount_ == kItems) {
    // A tie is not a new best.
    verdict_ = runSeconds_ < bestSeconds_ ? "NEW BEST!" : "TOO SLOW!";
    DrawString(Str(verdict_), 100, 300);
  }

  FlipGraphics(-1);
  ClearGraphics();
  return redCount_ == kItems;
}

// One item's turn: it is counted before its hit test, so an item turned red now counts from the
// next frame on; the bounce test uses the position read before any jump.
void TGame::MoveItem(int row) {
  auto& item = items_[row];
  const int32_t kind = item[KIND];
  redCount_ += kind;
  if (kind == RED)
    SetDrawColor(255, 0, 0);
  else
    SetDrawColor(0, 255, 0);

  const int32_t x = item[X];
  const int32_t y = item[Y];
  if (kind == RED)
    DrawFilledRect(static_cast<float>(x - 5), static_cast<float>(y - 5), 11, 11);
  else
    DrawFilledRect(static_cast<float>(x - 3), static_cast<float>(y - 3), 7, 7);

  const int32_t dx = pointerX_ > x ? pointerX_ - x : x - pointerX_;
  const int32_t dy = pointerY_ > y ? pointerY_ - y : y - pointerY_;
  const int32_t reach = kind == RED ? 8 : 6;
  if (dx < reach && dy < reach) {
    PlaySoundOn(hitSounds_[kind], nullptr);
    SetDrawColor(140, 0, 140);
    DrawSegment(static_cast<float>(x), static_cast<float>(y), static_cast<float>(kScreenWidth - x),
                static_cast<float>(kScreenHeight - y), 1);
    item[KIND] = 1 - kind;
    item[X] = kScreenWidth - x;
    item[Y] = kScreenHeight - y;
  }

  const int32_t nextX = x + item[STEP_X];
  const int32_t nextY = y + item[STEP_Y];
  item[X] += item[STEP_X];
  if (nextX < 0 || nextX > kScreenWidth) item[STEP_X] = -item[STEP_X];
  item[Y] += item[STEP_Y];
  if (nextY < 0 || nextY > kScreenHeight) item[STEP_Y] = -item[STEP_Y];
}

void TGame::EndRun() {
  if (runSeconds_ < bestSeconds_) bestSeconds_ = runSeconds_;
  SleepMillis(5000);
}

void TGame::Run() {
  Start();
  // Nothing leaves this loop; the program ends through the Escape checks inside the frame methods.
  for (;;) {
    EnterTitle();
    while (!TitleFrame()) {
    }
    StartRun();
    while (!RunFrame()) {
    }
    EndRun();
  }
}

void RunGame() {
  static TGame game;
  game.Run();
}
