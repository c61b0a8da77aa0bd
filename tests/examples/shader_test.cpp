#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/examples/example_run.h"

namespace {

const Rgb kSky{30, 50, 110}, kGround{50, 160, 60}, kWhite{255, 255, 255}, kSun{255, 220, 80};

// What old_screen.glsl makes of a colour on a row of the screen, with red from the pixel to its
// left: the sepia tone, and half of it on odd rows.
Rgb OldScreen(Rgb c, Rgb left, int row) {
  const float r = left.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
  const float share = row % 2 == 1 ? 0.5f : 1.0f;
  const auto channel = [&](float v) {
    return static_cast<int>(std::lround(std::min(v * share, 1.0f) * 255));
  };
  return {channel(0.393f * r + 0.769f * g + 0.189f * b),
          channel(0.349f * r + 0.686f * g + 0.168f * b),
          channel(0.272f * r + 0.534f * g + 0.131f * b)};
}

// The 2D driver the example draws with: CTest runs the examples' tests once more with
// QUORVEX_2D_DRIVER=gl, the OpenGL 1.1 driver, which the example inherits.
bool OnTheOpenGL11Driver() {
  const char* driver = std::getenv("QUORVEX_2D_DRIVER");
  return driver != nullptr && std::string(driver) == "gl";
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct Spot {
  int x, y;
  Rgb colour;
  const char* what;
  Rgb left;  // the scene's colour one pixel to the left
};

}  // namespace

// On the shader driver each pair of rows shows the scene's colour in sepia, bright then dark,
// its red a pixel to the right; on the OpenGL 1.1 driver, which has no shaders, the scene as drawn,
// with a note, after one warning.
TEST(ShaderExample, ShowsTheSceneThroughTheShaderFromItsFile) {
  const bool plain = OnTheOpenGL11Driver();
  ExampleRun run("shader");
  ASSERT_TRUE(run.Ready());
  TRef<TPixmap> shot = run.Screenshot();
  ASSERT_TRUE(shot != nullptr);
  const auto want = [&](Rgb c, Rgb left, int row) { return plain ? c : OldScreen(c, left, row); };

  const Spot spots[] = {
      {320, 300, kSky, "sky", kSky},
      {320, 430, kGround, "ground", kGround},
      {80, 190, kWhite, "the sign", kWhite},
      {156, 300, kWhite, "the post", kWhite},
      {530, 90, kSun, "the sun", kSun},
      {131, 214, {0, 0, 0}, "the sign's text", {0, 0, 0}},
      {136, 214, kWhite, "between its letters", kWhite},
      {150, 300, kWhite, "the post's left edge", kSky},
      {162, 300, kSky, "the sky right of the post", kWhite},
  };
  for (const Spot& s : spots) {
    for (int y = s.y; y < s.y + 2; ++y) {
      const Rgb wanted = want(s.colour, s.left, y);
      EXPECT_TRUE(Near(PixelAt(shot, s.x, y), wanted, 3))
          << s.what << " at (" << s.x << ", " << y << ") is " << PixelAt(shot, s.x, y)
          << ", wanted " << wanted;
    }
  }
  // Every row down the left edge, past the rows the ball rolls along: row 0 at the top bright.
  int wrongRows = 0, firstWrong = -1;
  for (int y = 0; y < 480; ++y) {
    if (y >= 340 && y < 380) continue;
    const Rgb c = y < 380 ? kSky : kGround;
    if (!Near(PixelAt(shot, 4, y), want(c, c, y), 3) && wrongRows++ == 0) firstWrong = y;
  }
  EXPECT_EQ(wrongRows, 0) << "first at row " << firstWrong << ": " << PixelAt(shot, 4, firstWrong);
  // The note that there is no effect shows only without one.
  const int note = CountNear(shot, 20, 444, 480, 460, {255, 255, 0}, 8);
  if (plain) {
    EXPECT_GT(note, 300);
  } else {
    EXPECT_EQ(note, 0);
  }

  ChildResult result = run.PressEscape();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  if (plain) {
    EXPECT_EQ(Count(result.err, "warning:"), 1) << result.err;
    EXPECT_EQ(Count(result.err,
                    "LoadShader: the OpenGL 1.1 2D driver is fixed-function and has "
                    "no shaders"),
              1)
        << result.err;
  } else {
    EXPECT_EQ(Count(result.err, "warning:"), 0) << result.err;
  }
}
