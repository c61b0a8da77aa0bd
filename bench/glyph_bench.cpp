// 2,000 glyphs of text per frame in an outline font (DejaVu Sans through FreeType) against the
// same text in the built-in 8 by 16 font, through the engine's OpenGL 2D driver. Prints frames
// per second for both, the first frame of the outline font (which rasterises every glyph it
// meets) apart, and one summary line. Needs a display (Xvfb will do) and fonts-dejavu-core.
// Run: LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x768x24" build/bin/glyph_bench
#include <chrono>
#include <cstdio>
#include <string>

#include "graphics/open_graphics.h"
#include "render2d/draw_primitives.h"
#include "render2d/draw_state.h"
#include "render2d/draw_text.h"
#include "render2d/modules.h"

namespace {

constexpr int kGlyphsPerFrame = 2000;
constexpr int kLineLength = 50;  // 40 lines of 50 characters
constexpr double kSeconds = 3.0;
const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Printable ASCII, which both fonts have, so both draw the same 2,000 glyphs.
std::u16string Line(int row) {
  std::u16string line;
  for (int i = 0; i < kLineLength; ++i) line += static_cast<char16_t>(33 + (row * 7 + i * 3) % 94);
  return line;
}

double Fps(const TRef<TImageFont>& font) {
  SetDrawFont(font);
  SetDrawBlend(BLEND_TRANSLUCENT);
  SetDrawColor(255, 255, 255);
  const int lines = kGlyphsPerFrame / kLineLength;
  auto frame = [&] {
    ClearGraphics();
    for (int row = 0; row < lines; ++row) DrawString(Line(row), 4, static_cast<float>(row * 15));
    FlipGraphics(0);
  };
  for (int i = 0; i < 5; ++i) frame();
  int drawn = 0;
  const auto start = std::chrono::steady_clock::now();
  double elapsed = 0;
  while (elapsed < kSeconds) {
    frame();
    ++drawn;
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return drawn / elapsed;
}

}  // namespace

int main() {
  InitGLVell2DModule();
  if (OpenGraphics(1024, 640, 0, 0, 0) == nullptr) {
    std::fprintf(stderr, "glyph_bench: no OpenGL window\n");
    return 1;
  }
  TRef<TImageFont> outline = OpenFontFile(MakeRef<TStringObject>(Str(kFontPath)), 13, 0);
  if (outline == nullptr) {
    std::fprintf(stderr, "glyph_bench: %s does not load\n", kFontPath);
    return 1;
  }
  // The first frame of the outline font makes every glyph it draws; later frames reuse them.
  SetDrawFont(outline);
  const auto first = std::chrono::steady_clock::now();
  ClearGraphics();
  for (int row = 0; row < kGlyphsPerFrame / kLineLength; ++row) DrawString(Line(row), 4, 0);
  FlipGraphics(0);
  const double firstMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();

  const double builtIn = Fps(nullptr);
  const double outlined = Fps(outline);
  std::printf("| font | glyphs per frame | frames/s |\n|---|---:|---:|\n");
  std::printf("| built-in 8x16 | %d | %.1f |\n", kGlyphsPerFrame, builtIn);
  std::printf("| DejaVu Sans 13 px (cached glyphs) | %d | %.1f |\n", kGlyphsPerFrame, outlined);
  std::printf("first outline frame, rasterising %d distinct glyphs: %.1f ms\n", 94, firstMs);
  std::printf("glyph_bench: built-in %.1f fps, outline %.1f fps, outline/built-in %.2f\n", builtIn,
              outlined, outlined / builtIn);
  CloseGraphics();
  return 0;
}
