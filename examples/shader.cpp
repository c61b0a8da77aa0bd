// A post effect: each frame the scene is drawn into a render image the size of the window, and
// that image onto the screen through a shader of our own, an old screen's sepia tone, red
// slipped a pixel to the right and dark lines. The shader's effect function is in old_screen.glsl,
// a file the build copies beside the program (and packs into its Windows zip). Escape ends the
// program.
#include <quorvex/quorvex.h>

#include <array>
#include <cstdint>

constexpr int32_t kWidth = 640, kHeight = 480;

// The scene in the render image's own pixels. Text and edges lie on even rows, so that each
// pair of rows shows the same picture, one bright and one dark.
void DrawScene(int32_t frame) {
  ClearGraphics();
  SetDrawColor(255, 220, 80);  // the sun
  DrawFilledOval(480, 40, 100, 100);
  SetDrawColor(50, 160, 60);  // the ground
  DrawFilledRect(0, 380, kWidth, 100);
  SetDrawColor(255, 255, 255);  // a sign on a post
  DrawFilledRect(150, 256, 12, 124);
  DrawFilledRect(60, 180, 200, 80);
  SetDrawColor(0, 0, 0);
  SetDrawScale(2, 2);
  DrawString(Str("SHADER"), 112, 204);
  SetDrawScale(1, 1);
  // A ball rolling along the ground, back to the left edge when it leaves on the right.
  SetDrawColor(220, 40, 40);
  DrawFilledOval(static_cast<float>(frame * 3 % (kWidth + 40) - 40), 340, 40, 40);
  SetDrawColor(255, 255, 255);
  DrawString(Str("LoadShader(\"old_screen.glsl\")"), 20, 20);
}

void Shader() {
  SetApplicationTitle(Str("shader example"));
  if (OpenGraphics(kWidth, kHeight, 0, 60, 0) == nullptr) ThrowText(Str("Cannot open a window"));
  // Flags 0: drawn at its own size, the image needs no filtering.
  TRef<TImage> scene = CreateRenderImage(kWidth, kHeight, 0);
  if (scene == nullptr) ThrowText(Str("Cannot make the render image"));
  // Null, after one warning that says why, on the OpenGL 1.1 2D driver (which has no shaders)
  // or when the file is missing or does not build: the scene then shows as it was drawn.
  TRef<TShader> oldScreen = LoadShader(Str("old_screen.glsl"));
  if (oldScreen != nullptr) SetShaderFloat(oldScreen, Str("lineBrightness"), 0.5f);

  for (int32_t frame = 0; !KeyWasHit(KEY_ESCAPE) && !AppTerminateRequested(); ++frame) {
    {
      TDrawStateScope saved;  // the target and the colours stay inside this block
      SetDrawTarget(scene);
      SetClearColor(30, 50, 110);
      DrawScene(frame);
      if (oldScreen == nullptr) {
        SetDrawColor(255, 255, 0);
        DrawString(Str("No shader here: the scene as drawn, without the effect"), 20, 444);
      }
    }
    TDrawStateScope saved;  // and the shader and the blend inside this one
    SetDrawBlend(BLEND_OPAQUE);
    SetDrawShader(oldScreen);
    DrawImageFrame(scene, 0, 0, 0);
    FlipGraphics(-1);
  }
}

int main(int argc, char** argv) {
  return RunEngine(argc, argv, Shader);
}
