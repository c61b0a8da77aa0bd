// Polled input: the arrow keys move a box while held, presses of Space and of the mouse buttons
// are counted, a cross follows the pointer and the wheel fills a gauge. Escape ends the program.
#include <quorvex/quorvex.h>

#include <algorithm>

// A row of small squares, one for each press (up to 40), and the count in figures.
void DrawTally(const TString& label, int32_t count, float y, int32_t r, int32_t g, int32_t b) {
  SetDrawColor(255, 255, 255);
  DrawString(label + Str(" ") + StringFromInt(count), 20, y);
  SetDrawColor(r, g, b);
  for (int32_t i = 0; i < std::min(count, 40); ++i) DrawFilledRect(160 + i * 14, y + 3, 10, 10);
}

void Input() {
  SetApplicationTitle(Str("input example"));
  if (OpenGraphics(640, 480, 0, 60, 0) == nullptr) ThrowText(Str("Cannot open a window"));
  HidePointer();
  float boxX = 300, boxY = 150;
  int32_t spaces = 0, lefts = 0, rights = 0;

  while (!KeyWasHit(KEY_ESCAPE) && !AppTerminateRequested()) {
    // Held keys: how long they stay down is what counts.
    if (KeyIsDown(KEY_LEFT)) boxX -= 4;
    if (KeyIsDown(KEY_RIGHT)) boxX += 4;
    if (KeyIsDown(KEY_UP)) boxY -= 4;
    if (KeyIsDown(KEY_DOWN)) boxY += 4;
    boxX = std::clamp(boxX, 0.0f, 600.0f);
    boxY = std::clamp(boxY, 40.0f, 240.0f);
    // Hits: each press counts once, however quick, even between two frames.
    spaces += KeyWasHit(KEY_SPACE);
    lefts += MouseWasHit(MOUSE_LEFT);
    rights += MouseWasHit(MOUSE_RIGHT);
    const int32_t wheel = MouseWheelTotal();

    ClearGraphics();
    SetDrawColor(255, 255, 255);
    DrawString(Str("Arrows move the box, Space, clicks and the wheel are counted"), 20, 10);
    SetDrawColor(255, 140, 0);
    DrawFilledRect(boxX, boxY, 40, 40);
    DrawTally(Str("Space"), spaces, 300, 255, 255, 0);
    DrawTally(Str("Left"), lefts, 330, 0, 255, 0);
    DrawTally(Str("Right"), rights, 360, 0, 120, 255);
    // The wheel gauge grows up from the middle for steps away from the player, down for steps
    // towards them.
    SetDrawColor(0, 255, 255);
    DrawFilledRect(600, wheel > 0 ? 240.0f - 10 * wheel : 240.0f, 20, 10.0f * std::abs(wheel));
    SetDrawColor(255, 255, 255);
    DrawString(Str("Wheel ") + StringFromInt(wheel), 520, 400);
    // The cross is red while the left button is held.
    const float x = static_cast<float>(MousePosX()), y = static_cast<float>(MousePosY());
    if (MouseIsDown(MOUSE_LEFT)) SetDrawColor(255, 0, 0);
    DrawFilledRect(x - 10, y - 1, 21, 3);
    DrawFilledRect(x - 1, y - 10, 3, 21);
    FlipGraphics(-1);
  }
}

int main(int argc, char** argv) {
  return RunEngine(argc, argv, Input);
}
