// Catch: move the bat with the arrow keys and catch the falling ball. Escape ends the game.
#include <quorvex/quorvex.h>

#include <algorithm>

// The look of an old screen: every other row of pixels at half the light. pixel is the
// position on the screen, y downwards, so the top row stays bright.
constexpr char kScanlines[] = R"(vec4 effect(vec4 color, sampler2D image, vec2 uv, vec2 pixel) {
  vec4 c = texture2D(image, uv) * color;
  if (mod(floor(pixel.y), 2.0) == 1.0) c.rgb *= 0.5;
  return c;
})";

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
  // Each frame is drawn into this image, then onto the screen through the shader. The image is
  // null where OpenGL cannot draw into images: the game then draws straight onto the screen.
  TRef<TImage> frame = CreateRenderImage(640, 480, 0);
  // Null, after a warning, on the OpenGL 1.1 2D driver, which has no shaders.
  TRef<TShader> scanlines = CreateShader(Str(kScanlines));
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
    SetDrawTarget(frame);
    ClearGraphics();
    SetDrawColor(255, 255, 255);
    DrawFilledRect(batX, 450, 80, 12);
    SetDrawColor(255, 200, 0);
    DrawFilledOval(ballX - 8, ballY - 8, 16, 16);
    DrawString(FormatString("Score {}   Best {}", score, best), 8, 8);
    if (frame != nullptr) {
      SetDrawTarget(nullptr);
      TDrawStateScope keep;  // the blend, colour and shader of this one picture
      SetDrawBlend(BLEND_OPAQUE);
      SetDrawColor(255, 255, 255);
      SetDrawShader(scanlines);
      DrawImageFrame(frame, 0, 0, 0);
    }
    FlipGraphics(-1);
  }
  if (!folder.empty()) SaveText(StringFromInt(best), bestFile);
}

int main(int argc, char** argv) {
  return RunEngine(argc, argv, Catch);
}
