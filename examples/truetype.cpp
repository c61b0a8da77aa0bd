// Text in an outline font: DejaVu Sans at three sizes, made bold and slanted, with characters
// beyond ASCII and with the font's kerning, measured against the same text without it. Escape
// ends the program.
#include <quorvex/quorvex.h>

#include <cstdint>

// Shipped beside the program (quorvex_add_assets in CMakeLists.txt copies it there) and loaded
// by its bare name from the program's folder: a path of the build machine's, such as Debian's
// /usr/share/fonts/..., is not there on a player's machine.
const char* const kFontFile = "DejaVuSans.ttf";

// The font or, when it is missing, an error that says where it should be.
TRef<TImageFont> Font(float size, int32_t style) {
  TRef<TImageFont> font = OpenFontFile(Str(kFontFile), size, style);
  if (font == nullptr)
    ThrowText(Str(kFontFile) + Str(" did not load: it ships beside the program"));
  return font;
}

void Say(const TRef<TImageFont>& font, const TString& text, float x, float y, int32_t r, int32_t g,
         int32_t b) {
  SetDrawFont(font);
  SetDrawColor(r, g, b);
  DrawString(text, x, y);
}

struct Sized {
  TRef<TImageFont> font;
  int32_t r, g, b;
};

void TrueType() {
  SetApplicationTitle(Str("truetype example"));
  if (OpenGraphics(640, 480, 0, 60, 0) == nullptr) ThrowText(Str("Cannot open a window"));
  SetClearColor(0, 0, 0);
  const TRef<TImageFont> small = Font(14, 0), medium = Font(24, 0), large = Font(48, 0);
  const TRef<TImageFont> regular = Font(32, 0), bold = Font(32, FONT_BOLD),
                         italic = Font(32, FONT_ITALIC), both = Font(32, FONT_BOLD | FONT_ITALIC);
  const TString word = Str("Quorvex");
  // Engine strings are 16-bit: any character the font has can be drawn.
  const TString beyondAscii = u"Ελληνικά Привет ßüé €½";
  const TString kerned = Str("AVATAR Wave To");
  // Each character measured on its own: the width the text would have without kerning.
  SetDrawFont(large);
  int32_t unkernedWidth = 0;
  for (char16_t c : kerned) unkernedWidth += StringWidth(TString(1, c));
  const int32_t kernedWidth = StringWidth(kerned);

  while (!KeyWasHit(KEY_ESCAPE) && !AppTerminateRequested()) {
    ClearGraphics();
    // The glyphs' edges are shaded in alpha: blended, they come out smooth.
    SetDrawBlend(BLEND_TRANSLUCENT);
    float y = 10;
    for (const Sized& s :
         {Sized{small, 255, 255, 255}, {medium, 255, 255, 0}, {large, 0, 255, 255}}) {
      SetDrawFont(s.font);
      const int32_t height = StringHeight(word), width = StringWidth(word);
      Say(s.font, word, 40, y, s.r, s.g, s.b);
      Say(small,
          StringFromInt(height) + Str(" pixels high, ") + StringFromInt(width) + Str(" wide"), 360,
          y, 150, 150, 150);
      y += height + 6;
    }
    Say(regular, word, 40, 140, 0, 255, 0);
    Say(bold, word, 330, 140, 255, 0, 255);
    Say(italic, word, 40, 185, 255, 128, 0);
    Say(both, word, 330, 185, 0, 128, 255);
    Say(medium, beyondAscii, 40, 245, 255, 255, 128);
    Say(large, kerned, 40, 290, 255, 255, 255);
    // The bars are as wide as the text with kerning and without it.
    SetDrawColor(80, 220, 80);
    DrawFilledRect(40, 352, static_cast<float>(kernedWidth), 4);
    SetDrawColor(220, 80, 80);
    DrawFilledRect(40, 362, static_cast<float>(unkernedWidth), 4);
    Say(small,
        Str("kerned ") + StringFromInt(kernedWidth) + Str(", letter by letter ") +
            StringFromInt(unkernedWidth) + Str(" pixels"),
        40, 375, 150, 150, 150);
    Say(small, Str("DejaVu Sans at 14, 24, 32 and 48 pixels. Escape ends."), 40, 440, 150, 150,
        150);
    FlipGraphics(-1);
  }
}

int main(int argc, char** argv) {
  return RunEngine(argc, argv, TrueType);
}
