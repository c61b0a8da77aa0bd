// Catch: move the bat with the arrow keys and catch the falling ball. Escape ends the game.
#include <quorvex/quorvex.h>

#include <algorithm>

void Catch() {
  SetApplicationTitle(Str("Catch"));
  if (OpenGraphics(640, 480, 0, 60, 0) == nullptr) ThrowText(Str("Cannot open a window"));
  // The best score lives in the player's own data folder, ~/.local/share/catch.
  TString folder = UserDataDirectory(Str("catch"));
  TString bestFile = folder + Str("/best.txt");
  // No file yet (the first run) or text that is not a number: a best score of 0.
  int32_t best = StringToInt(LoadText(bestFile, Str("")), 0);
  // The score is drawn in DejaVu Sans, which the build copies beside the game.
  TRef<TImageFont> font = OpenFontFile(Str("DejaVuSans.ttf"), 20, 0);
  if (font == nullptr) ThrowText(Str("DejaVuSans.ttf did not load: it ships beside the game"));
  SetDrawFont(font);
  float batX = 280, ballX = 320, ballY = 0, speed = 3;
  int32_t score = 0;
  while (!KeyWasHit(KEY_ESCAPE) && !AppTerminateRequested()) {
    if (KeyIsDown(KEY_LEFT)) batX -= 8;
    if (KeyIsDown(KEY_RIGHT)) batX += 8;
    batX = std::clamp(batX, 0.0f, 560.0f);
    ballY += speed;
    if (ballY > 440 && ballY < 452 && ballX > batX && ballX < batX + 80) {
      score += 1;
      speed += 0.5f;
      ballY = 0;
      ballX = static_cast<float>(RandomInt(20, 620));
    } else if (ballY > 480) {
      score = 0;
      speed = 3;
      ballY = 0;
    }
    best = std::max(best, score);
    SetDrawColor(255, 255, 255);
    DrawFilledRect(batX, 450, 80, 12);
    SetDrawColor(255, 200, 0);
    DrawFilledOval(ballX - 8, ballY - 8, 16, 16);
    DrawString(FormatString("Score {}   Best {}", score, best), 8, 8);
    FlipGraphics(-1);
    ClearGraphics();
  }
  if (!folder.empty()) SaveText(StringFromInt(best), bestFile);
}

int main(int argc, char** argv) {
  return RunEngine(argc, argv, Catch);
}
