// Text in the built-in font: one word at four scales, measured and underlined, a line turned on
// its side, and whatever the player types. Escape ends the program.
#include <quorvex/quorvex.h>

struct Sample {
  float scale;
  int32_t r, g, b;
  float y;
};

void Text() {
  SetApplicationTitle(Str("text example"));
  if (OpenGraphics(640, 480, 0, 60, 0) == nullptr) ThrowText(Str("Cannot open a window"));
  SetClearColor(0, 0, 0);
  const TString word = Str("Quorvex");
  const Sample samples[] = {
      {1, 255, 255, 255, 40}, {2, 255, 255, 0, 80}, {3, 0, 255, 255, 140}, {4, 255, 0, 255, 220}};
  TString typed;

  while (!KeyWasHit(KEY_ESCAPE) && !AppTerminateRequested()) {
    // NextChar gives typed characters in order, one per call, then 0.
    for (int32_t c = NextChar(); c != 0; c = NextChar()) {
      if (c == 8 && !typed.empty()) {
        typed.pop_back();
      } else if (c >= 32 && c < 127 && typed.size() < 30) {
        typed += static_cast<char16_t>(c);
      }
    }
    ClearGraphics();
    for (const Sample& s : samples) {
      // StringWidth and StringHeight measure unscaled text: scale them as the text is scaled.
      const float width = StringWidth(word) * s.scale;
      const float height = StringHeight(word) * s.scale;
      SetDrawScale(s.scale, s.scale);
      SetDrawColor(s.r, s.g, s.b);
      DrawString(word, 40, s.y);
      SetDrawScale(1, 1);
      SetDrawColor(90, 90, 90);
      DrawFilledRect(40, s.y + height + 2, width, 2);
      DrawString(Str("x") + StringFromInt(static_cast<int32_t>(s.scale)) + Str(", ") +
                     StringFromInt(static_cast<int32_t>(width)) + Str(" pixels wide"),
                 300, s.y);
    }
    // Turned a quarter clockwise, the line runs down the screen.
    SetDrawRotation(90);
    SetDrawColor(0, 255, 0);
    DrawString(Str("Turned on its side"), 610, 40);
    SetDrawRotation(0);

    SetDrawColor(255, 255, 255);
    DrawString(Str("Type something:"), 40, 380);
    SetDrawScale(2, 2);
    SetDrawColor(255, 160, 0);
    DrawString(typed, 40, 410);
    SetDrawScale(1, 1);
    FlipGraphics(-1);
  }
}

int main(int argc, char** argv) {
  return RunEngine(argc, argv, Text);
}
